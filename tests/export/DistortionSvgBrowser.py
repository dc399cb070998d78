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

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from SvgBrowser import SKIPPED, check_rendering, chromium, page_size  # noqa: E402


def near(colour, slack=24):
    """Whether a pixel is within `slack` of `colour` in each channel."""
    return lambda p: all(abs(a - b) <= slack for a, b in zip(colour, p))


def main():
    morvex, source, work = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    browser = chromium("the map")
    if browser is None:
        return SKIPPED
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    subprocess.run([morvex, "run", str(source / "examples/warehouse-us/warehouse.dat"), "--outdir", str(work), "--svg",
                    "--section", "-10,0 130,0", "--section", "20,-25 20,25", "--distortion-limit", "1/500",
                    "--distortion-limit", "1/300", "-q"], check=True)
    svg = work / "warehouse.distortion.svg"
    png = work / "warehouse.distortion.png"
    width, height = page_size(svg)
    kinds = {
        "not white": lambda p: p != (255, 255, 255),
        "dark (text, frame)": lambda p: max(p) < 90,
        "loaded area fill": lambda p: p == (0xf4, 0xea, 0xd8),
        "orange (between the limits)": near((0xf3, 0x9c, 0x12)),
        "red (beyond 1/300)": near((0xd7, 0x30, 0x1f)),
        "purple (tilt arrows)": near((0x6a, 0x3d, 0x9a)),
    }
    # Thresholds well below what the page draws, well above what a blank or broken page shows.
    # The warehouse's points form no grid and no load has three under it, so the only purple
    # is the legend's arrow.
    least = {"not white": 0.03 * width * height, "dark (text, frame)": 3000, "loaded area fill": 5000,
             "orange (between the limits)": 80, "red (beyond 1/300)": 300, "purple (tilt arrows)": 20}
    return check_rendering(browser, svg, png, (width, height), kinds, least)


if __name__ == "__main__":
    sys.exit(main())
