#!/usr/bin/env python3
"""A problem built in code: a 30 x 60 m warehouse slab and two 12 m tanks on sand over soft clay.

    cmake -S . -B build && cmake --build build -j
    PYTHONPATH=build/python /usr/bin/python3 examples/python/build_problem.py [--outdir site] [--png profile.png]

Builds the problem record by record (S.I. units: m, kPa, kN/m3), edits it in place as a
design develops (a heavier tank, one more point, a thicker clay), and writes what the command
line writes for a problem file: the legacy report, plot file and run log, the CSV files, the
results JSON and the SVG plan, with the problem's own JSON document beside them. Then draws the
stress and settlement below the most settling point, named by its number as the tables name it.
"""

from __future__ import annotations

import argparse
from pathlib import Path

import matplotlib

matplotlib.use("Agg")  # files only, no display

import numpy as np  # noqa: E402

import morvex  # noqa: E402


def site() -> morvex.Problem:
    problem = morvex.Problem(unit_system="SI", title=["WAREHOUSE SLAB AND TWO TANKS", "SAND OVER SOFT CLAY"])
    problem.curves.append(morvex.CompressibilityCurve(number=1, title="MEDIUM SAND", slope=-0.0001))
    problem.curves.append(morvex.CompressibilityCurve(
        number=2, title="SOFT CLAY",  # strains are fractions, pressures ascending
        table=[morvex.CurvePoint(0.0, 10.0), morvex.CurvePoint(0.02, 50.0), morvex.CurvePoint(0.08, 150.0),
               morvex.CurvePoint(0.15, 400.0)]))
    problem.layers = [
        morvex.SoilLayer(number=1, bottom_depth=3.0, unit_weight=19.0, curve=1),   # unit weights in kN/m3
        morvex.SoilLayer(number=2, bottom_depth=11.0, unit_weight=16.0, curve=2),
        morvex.SoilLayer(number=3, bottom_depth=14.0, unit_weight=20.0, curve=1),
    ]
    problem.areas = [
        morvex.LoadedArea(id="SLAB", shape="rectangle", x=15.0, y=30.0, x_length=30.0, y_length=60.0, loading=25.0),
        morvex.LoadedArea(id="TK1", shape="circle", x=50.0, y=15.0, x_length=12.0, loading=110.0),
        morvex.LoadedArea(id="TK2", shape="circle", x=50.0, y=45.0, x_length=12.0, loading=110.0),
    ]
    # Points across the slab and through both tanks, numbered 1.. by their place.
    problem.points = [(x, y, 1) for y in (15.0, 30.0, 45.0) for x in (0.0, 15.0, 30.0, 44.0, 50.0, 56.0)]
    return problem


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--outdir", type=Path, default=Path("site"), help="folder of the files written")
    parser.add_argument("--png", type=Path, default=Path("site-profile.png"), help="the profile drawn")
    args = parser.parse_args()

    problem = site()
    # Edits in place reach the problem: the lists and their records are views of it.
    tank = problem.areas[1]
    tank.loading += 20.0                                           # the first tank is to hold more
    problem.points.append(morvex.SettlementPoint(number=50, x=62.0, y=15.0))   # beside it
    problem.layers[1].bottom_depth = 11.5                          # the clay as the borehole found it
    problem.layers[2].bottom_depth = 14.5

    results = morvex.analyse(problem)
    for path in morvex.write(problem, results, outdir=args.outdir, name="site"):
        print(f"wrote {path}")
    row = int(np.argmax(results.total))
    number = int(results.number[row])  # plots take point numbers, as the tables print them
    units = results.units
    print(f"largest settlement {results.total[row]:.1f} {units.settlement} at point {number}")
    morvex.plot.profile(results, number, problem=problem).savefig(args.png, dpi=90)


if __name__ == "__main__":
    main()
