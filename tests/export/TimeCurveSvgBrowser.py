#!/usr/bin/python3
"""The settlement-time drawing in a browser: made-up curves of 40 points (eight drawn) with two
load stages, parsed as XML, rendered by headless Chromium, the screenshot decoded and checked
to be a drawing of the page's size with the curves', the largest curve's and the load stage's
colours in it. Exits 77 (skipped) when Chromium is not installed.

usage: TimeCurveSvgBrowser.py RENDER SOURCE_DIR WORK_DIR
"""
import pathlib
import shutil
import subprocess
import sys
import xml.dom.minidom

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from PlanSvgBrowser import SKIPPED, read_png, screenshot  # noqa: E402


def main():
    tool, work = sys.argv[1], pathlib.Path(sys.argv[3])
    browser = shutil.which("chromium")
    work.mkdir(parents=True, exist_ok=True)
    svg = work / "time-curves.svg"
    png = work / "time-curves.png"
    png.unlink(missing_ok=True)
    subprocess.run([tool, "--points", "40", str(svg)], check=True)
    document = xml.dom.minidom.parse(str(svg))
    root = document.documentElement
    curves = [e for e in root.getElementsByTagName("g") if e.getAttribute("class") == "curve"]
    if root.getAttribute("version") != "1.1" or len(curves) != 8:
        print("expected an SVG 1.1 drawing of 8 curves, found %d" % len(curves))
        return 1
    if browser is None:
        print("SKIP: chromium is not installed (Debian: apt-get install chromium); the drawing was not rendered")
        return SKIPPED
    width, height = round(float(root.getAttribute("width"))), round(float(root.getAttribute("height")))
    if not screenshot(browser, svg, png, width, height):
        return 1

    shot_width, shot_height, rows = read_png(png)
    pixels = [p for row in rows for p in row]
    counts = {
        "dark (text, frame)": sum(1 for p in pixels if max(p) < 90),
        "red (largest settlement)": sum(1 for p in pixels if p[0] > 150 and p[1] < 90 and p[2] < 90),
        "blue (a curve)": sum(1 for p in pixels if p[2] > 150 and p[0] < 80 and p[1] < 150),
        "green (a curve)": sum(1 for p in pixels if p[1] > 120 and p[0] < 90 and p[2] < 90),
        "load stage (band)": sum(1 for p in pixels if p[0] > 240 and 220 < p[1] < 245 and 195 < p[2] < 225),
    }
    print("screenshot %d x %d; %s" % (shot_width, shot_height, ", ".join("%s %d" % kv for kv in counts.items())))
    # Thresholds well below what the page draws, well above what a blank or broken page shows.
    least = {"dark (text, frame)": 3000, "red (largest settlement)": 300, "blue (a curve)": 300,
             "green (a curve)": 300, "load stage (band)": 2000}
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
