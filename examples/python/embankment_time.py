#!/usr/bin/env python3
"""Settlement against time and the pore-pressure isochrones of the embankment example.

    cmake -S . -B build && cmake --build build -j
    PYTHONPATH=build/python /usr/bin/python3 examples/python/embankment_time.py \\
        [--time-png time.png] [--isochrones-png isochrones.png]

Reads examples/embankment-si/embankment.json, asks for each sublayer's excess pore
pressure, analyses it, saves settlement against log time (every point, its 50 % and 90 %
marks, the two fill stages) and the isochrones below the centre, and prints each point's t50
and t90.
"""

from __future__ import annotations

import argparse
from pathlib import Path

import matplotlib

matplotlib.use("Agg")  # files only, no display

import morvex  # noqa: E402
import morvex.plot  # noqa: E402

EXAMPLE = Path(__file__).resolve().parents[1] / "embankment-si" / "embankment.json"


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--time-png", type=Path, default=Path("embankment-time.png"))
    parser.add_argument("--isochrones-png", type=Path, default=Path("embankment-isochrones.png"))
    args = parser.parse_args()

    problem = morvex.read_json(EXAMPLE)
    problem.consolidation.pore_pressures = True  # a view: the problem itself changes
    results = morvex.analyse(problem)

    morvex.plot.settlement_time(results, problem=problem).figure.savefig(args.time_png, dpi=90)
    # Point 1, at the centre: points are named by their numbers, as the tables print them.
    morvex.plot.isochrones(results, 1, problem=problem).figure.savefig(args.isochrones_png, dpi=90)
    for p in range(results.point_count):
        print(f"point {results.number[p]}: final {results.total[p]:.1f} {results.units.settlement}, "
              f"t50 {results.t50[p]:.0f} days, t90 {results.t90[p]:.0f} days")


if __name__ == "__main__":
    main()
