#!/usr/bin/python3
"""The map of angular distortion in a browser: the warehouse example with two sections and two
limits, written by the command line, rendered by headless Chromium, the screenshot decoded and
checked to be a drawing of the page's size with the map's colours in it: the loads, segments
within the limits (blues), between them (orange) and beyond the second (red), and the tilt
arrows. Exits 77 (skipped) when Chromium is not installed.

usage: DistortionSvgBrowser.py MORVEX SOURCE_DIR WORK_DIR
"""
import pathlib
import shutil
import subprocess
import sys
import xml.dom.minidom

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from PlanSvgBrowser import SKIPPED, read_png, screenshot  # noqa: E402


def main():
    morvex, source, work = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    browser = shutil.which("chromium")
    if browser is None:
        print("SKIP: chromium is not installed (Debian: apt-get install chromium); the map was not rendered")
        return SKIPPED
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    subprocess.run([morvex, "run", str(source / "examples/warehouse-us/warehouse.dat"), "--outdir", str(work), "--svg",
                    "--section", "-10,0 130,0", "--section", "20,-25 20,25", "--distortion-limit", "1/500",
                    "--distortion-limit", "1/300", "-q"], check=True)
    svg = work / "warehouse.distortion.svg"
    png = work / "warehouse.distortion.png"
    root = xml.dom.minidom.parse(str(svg)).documentElement
    width, height = round(float(root.getAttribute("width"))), round(float(root.getAttribute("height")))
    if not screenshot(browser, svg, png, width, height):
        return 1

    shot_width, shot_height, rows = read_png(png)
    pixels = [p for row in rows for p in row]

    def near(colour, p, slack=24):
        return all(abs(a - b) <= slack for a, b in zip(colour, p))

    counts = {
        "not white": sum(1 for p in pixels if p != (255, 255, 255)),
        "dark (text, frame)": sum(1 for p in pixels if max(p) < 90),
        "loaded area fill": sum(1 for p in pixels if p == (0xf4, 0xea, 0xd8)),
        "orange (between the limits)": sum(1 for p in pixels if near((0xf3, 0x9c, 0x12), p)),
        "red (beyond 1/300)": sum(1 for p in pixels if near((0xd7, 0x30, 0x1f), p)),
        "purple (tilt arrows)": sum(1 for p in pixels if near((0x6a, 0x3d, 0x9a), p)),
    }
    print("screenshot %d x %d; %s" % (shot_width, shot_height, ", ".join("%s %d" % kv for kv in counts.items())))
    # Thresholds well below what the page draws, well above what a blank or broken page shows.
    # The warehouse's points form no grid and no load has three under it, so the only purple
    # is the legend's arrow.
    least = {"not white": 0.03 * len(pixels), "dark (text, frame)": 3000, "loaded area fill": 5000,
             "orange (between the limits)": 80, "red (beyond 1/300)": 300, "purple (tilt arrows)": 20}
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
