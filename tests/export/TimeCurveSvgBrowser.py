#!/usr/bin/python3
"""The settlement-time drawing in a browser: made-up curves of 40 points (eight drawn) with two
load stages, parsed as XML, rendered by headless Chromium, the screenshot decoded and checked
to be a drawing of the page's size with the curves', the largest curve's and the load stage's
colours in it. Exits 77 (skipped) when Chromium is not installed.

usage: TimeCurveSvgBrowser.py RENDER SOURCE_DIR WORK_DIR
"""
import pathlib
import subprocess
import sys
import xml.dom.minidom

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from SvgBrowser import SKIPPED, check_rendering, chromium, page_size  # noqa: E402


def main():
    tool, work = sys.argv[1], pathlib.Path(sys.argv[3])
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
    browser = chromium("the drawing")
    if browser is None:
        return SKIPPED
    width, height = page_size(svg)
    kinds = {
        "dark (text, frame)": lambda p: max(p) < 90,
        "red (largest settlement)": lambda p: p[0] > 150 and p[1] < 90 and p[2] < 90,
        "blue (a curve)": lambda p: p[2] > 150 and p[0] < 80 and p[1] < 150,
        "green (a curve)": lambda p: p[1] > 120 and p[0] < 90 and p[2] < 90,
        "load stage (band)": lambda p: p[0] > 240 and 220 < p[1] < 245 and 195 < p[2] < 225,
    }
    # Thresholds well below what the page draws, well above what a blank or broken page shows.
    least = {"dark (text, frame)": 3000, "red (largest settlement)": 300, "blue (a curve)": 300,
             "green (a curve)": 300, "load stage (band)": 2000}
    return check_rendering(browser, svg, png, (width, height), kinds, least)


if __name__ == "__main__":
    sys.exit(main())
