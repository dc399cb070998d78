#!/usr/bin/python3
"""The plan view in a browser: the warehouse example with a 60 x 60 contour grid rendered by
headless Chromium, the screenshot decoded and checked to be a drawing of the page's size with
the plan's colours in it. Exits 77 (skipped) when Chromium is not installed.

usage: PlanSvgBrowser.py RENDER SOURCE_DIR WORK_DIR
"""
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from SvgBrowser import SKIPPED, check_rendering, chromium, page_size  # noqa: E402


def main():
    tool, source, work = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    browser = chromium("the plan view")
    if browser is None:
        return SKIPPED
    work.mkdir(parents=True, exist_ok=True)
    svg = work / "plan-warehouse.svg"
    png = work / "plan-warehouse.png"
    png.unlink(missing_ok=True)
    subprocess.run([tool, str(source / "examples/warehouse-us/warehouse.dat"), str(svg), "--grid", "60", "60"],
                   check=True)
    width, height = page_size(svg)
    kinds = {
        "not white": lambda p: p != (255, 255, 255),
        "dark (text, frame, markers)": lambda p: max(p) < 90,
        "loaded area fill": lambda p: p == (0xf3, 0xd9, 0xae),
        "blue (contours)": lambda p: p[2] > p[0] + 60 and p[2] > p[1] + 20,
        "red (largest settlement)": lambda p: p[0] > 150 and p[1] < 90 and p[2] < 90,
    }
    # Thresholds well below what the page draws, well above what a blank or broken page shows.
    least = {"not white": 0.04 * width * height, "dark (text, frame, markers)": 3000, "loaded area fill": 5000,
             "blue (contours)": 1500, "red (largest settlement)": 30}
    return check_rendering(browser, svg, png, (width, height), kinds, least)


if __name__ == "__main__":
    sys.exit(main())
