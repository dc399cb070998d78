#!/usr/bin/env python3
"""Angular distortion and rigid tilt over the warehouse example, on a grid of points.

    cmake -S . -B build && cmake --build build -j
    PYTHONPATH=build/python /usr/bin/python3 examples/python/warehouse_distortion.py \\
        [examples/warehouse-us/warehouse.dat] [--svg distortion.svg] [--limit 1/500 --limit 1/300]

Reads the input data file, puts its settlement points on a grid of about 5 ft over the loads,
analyses them with a section along the warehouse's axis and one across it, writes the map of
angular distortion with the limits marked, and prints the largest distortion and each load's
rigid tilt.
"""

from __future__ import annotations

import argparse
from pathlib import Path

import numpy as np

import morvex

EXAMPLE = Path(__file__).resolve().parents[1] / "warehouse-us" / "warehouse.dat"


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("input", nargs="?", type=Path, default=EXAMPLE, help="input data file")
    parser.add_argument("--svg", type=Path, default=Path("distortion.svg"), help="the map to write")
    parser.add_argument("--limit", action="append", help="a distortion limit such as 1/500 (repeatable)")
    parser.add_argument("--spacing", type=float, default=5.0, help="grid spacing, ft or m")
    args = parser.parse_args()

    problem = morvex.read_legacy(args.input)
    x_min, x_max, y_min, y_max = morvex.load_extent(problem, margin=args.spacing)
    xs = np.arange(np.floor(x_min / args.spacing), np.ceil(x_max / args.spacing) + 1) * args.spacing
    ys = np.arange(np.floor(y_min / args.spacing), np.ceil(y_max / args.spacing) + 1) * args.spacing
    grid = morvex.with_grid(problem, xs, ys)
    results = morvex.analyse(grid)
    sections = [[(0.0, 0.0), (130.0, 0.0)], [(20.0, -30.0), (20.0, 30.0)]]
    found = morvex.differential(grid, results, sections=sections, limits=args.limit or ["1/500", "1/300"])
    args.svg.write_text(found.svg(), encoding="utf-8")

    units = results.units
    print(f"{results.point_count} points, {len(found.pairs.distortion)} pairs of neighbours; "
          f"largest angular distortion 1/{1 / found.largest():.0f}")
    for limit in found.limits:
        beyond = int(np.count_nonzero(found.pairs.distortion > np.float32(limit)))
        print(f"  beyond 1/{1 / limit:.0f}: {beyond} pairs")
    for load in found.loads:
        if load.fitted:
            print(f"  {load.load}: mean {load.mean:.2f} {units.settlement}, tilt 1/{1 / load.tilt:.0f} "
                  f"towards {load.direction:.0f} degrees from +x ({len(load.points)} points)")
        else:
            print(f"  {load.load}: no plane, {load.reason}")


if __name__ == "__main__":
    main()
