"""What the drawings' tests in a browser share: headless Chromium found, the drawing rendered at
its own size, the screenshot decoded (PNG by hand: zlib and the five row filters), and its pixels
of each kind counted and held against the least a good page shows.
"""
import shutil
import struct
import subprocess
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


def chromium(what):
    """Chromium's path; None, with a line that `what` was not rendered, when it is not installed."""
    browser = shutil.which("chromium")
    if browser is None:
        print("SKIP: chromium is not installed (Debian: apt-get install chromium); %s was not rendered" % what)
    return browser


def page_size(svg):
    """The width and height of the drawing in the file `svg`, in whole pixels."""
    root = xml.dom.minidom.parse(str(svg)).documentElement
    return round(float(root.getAttribute("width"))), round(float(root.getAttribute("height")))


def check_rendering(browser, svg, png, size, kinds, least):
    """Renders `svg` into `png` at `size` (its page_size) and counts the screenshot's pixels of
    each kind: counts[name] those for which kinds[name]((r, g, b)) holds, printed. 0 when the
    screenshot is of that size and every count reaches least[name], else 1, saying what fell
    short."""
    if not screenshot(browser, svg, png, *size):
        return 1
    shot_width, shot_height, rows = read_png(png)
    pixels = [p for row in rows for p in row]
    counts = {name: sum(1 for p in pixels if kind(p)) for name, kind in kinds.items()}
    print("screenshot %d x %d; %s" % (shot_width, shot_height, ", ".join("%s %d" % kv for kv in counts.items())))
    ok = (shot_width, shot_height) == size
    if not ok:
        print("the screenshot is not the page's %d x %d" % size)
    for name, minimum in least.items():
        if counts[name] < minimum:
            print("too few %s pixels: %d, expected at least %d" % (name, counts[name], minimum))
            ok = False
    return 0 if ok else 1
