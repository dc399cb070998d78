#!/usr/bin/python3
"""The plan view in a browser: the warehouse example with a 60 x 60 contour grid rendered by
headless Chromium, the screenshot decoded (PNG by hand: zlib and the five row filters) and
checked to be a drawing of the page's size with the plan's colours in it. Exits 77 (skipped)
when Chromium is not installed.

usage: PlanSvgBrowser.py RENDER SOURCE_DIR WORK_DIR
"""
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.dom.minidom
import zlib

SKIPPED = 77


def read_png(path):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit RGB or RGBA PNG."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError("unexpected PNG format: depth %d, colour type %d, interlace %d" % (depth, colour, interlace))
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[x] = (line[x] + predictor) & 0xFF
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        previous = line
    return width, height, rows


def screenshot(browser, svg, png, width, height):
    """Renders `svg` with headless Chromium into `png` at width x height; False (with what
    Chromium said) when it wrote no screenshot."""
    with tempfile.TemporaryDirectory(prefix="morvex-chromium-") as profile:
        command = [browser, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                   "--hide-scrollbars", "--user-data-dir=" + profile, "--screenshot=" + str(png),
                   "--window-size=%d,%d" % (width, height), svg.resolve().as_uri()]
        run = subprocess.run(command, capture_output=True, text=True, timeout=240)
    if not png.exists():
        print("chromium wrote no screenshot (exit %d):\n%s" % (run.returncode, run.stderr[-2000:]))
        return False
    return True


def main():
    tool, source, work = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    browser = shutil.which("chromium")
    if browser is None:
        print("SKIP: chromium is not installed (Debian: apt-get install chromium); the plan view was not rendered")
        return SKIPPED
    work.mkdir(parents=True, exist_ok=True)
    svg = work / "plan-warehouse.svg"
    png = work / "plan-warehouse.png"
    png.unlink(missing_ok=True)
    subprocess.run([tool, str(source / "examples/warehouse-us/warehouse.dat"), str(svg), "--grid", "60", "60"],
                   check=True)
    root = xml.dom.minidom.parse(str(svg)).documentElement
    width, height = round(float(root.getAttribute("width"))), round(float(root.getAttribute("height")))
    if not screenshot(browser, svg, png, width, height):
        return 1

    shot_width, shot_height, rows = read_png(png)
    pixels = [p for row in rows for p in row]
    counts = {
        "not white": sum(1 for p in pixels if p != (255, 255, 255)),
        "dark (text, frame, markers)": sum(1 for p in pixels if max(p) < 90),
        "loaded area fill": sum(1 for p in pixels if p == (0xf3, 0xd9, 0xae)),
        "blue (contours)": sum(1 for p in pixels if p[2] > p[0] + 60 and p[2] > p[1] + 20),
        "red (largest settlement)": sum(1 for p in pixels if p[0] > 150 and p[1] < 90 and p[2] < 90),
    }
    print("screenshot %d x %d; %s" % (shot_width, shot_height, ", ".join("%s %d" % kv for kv in counts.items())))
    # Thresholds well below what the page draws, well above what a blank or broken page shows.
    least = {"not white": 0.04 * len(pixels), "dark (text, frame, markers)": 3000, "loaded area fill": 5000,
             "blue (contours)": 1500, "red (largest settlement)": 30}
    ok = (shot_width, shot_height) == (width, height)
    if not ok:
        print("the screenshot is not the page's %d x %d" % (width, height))
    for name, minimum in least.items():
        if counts[name] < minimum:
            print("too few %s pixels: %d, expected at least %d" % (name, counts[name], minimum))
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
