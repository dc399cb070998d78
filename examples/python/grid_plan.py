#!/usr/bin/env python3
"""Contours of total settlement on a 100 x 100 grid around the loads of a bundled example.

    cmake -S . -B build && cmake --build build -j
    PYTHONPATH=build/python /usr/bin/python3 examples/python/grid_plan.py \\
        [examples/warehouse-us/warehouse.dat] [--png plan.png] [--margin 15]

Reads the input data file, puts 10,000 settlement points on a grid that covers every loaded
area and pile group with a margin, analyses them on every core, saves the plan with its
contours and prints the largest settlement.
"""

from __future__ import annotations

import argparse
from pathlib import Path

import matplotlib

matplotlib.use("Agg")  # files only, no display

import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import morvex  # noqa: E402

EXAMPLE = Path(__file__).resolve().parents[1] / "warehouse-us" / "warehouse.dat"


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("input", nargs="?", type=Path, default=EXAMPLE, help="input data file")
    parser.add_argument("--png", type=Path, default=Path("grid_plan.png"), help="the plan to write")
    parser.add_argument("--margin", type=float, default=15.0, help="grid margin around the loads, ft or m")
    parser.add_argument("--size", type=int, default=100, help="points along each side of the grid")
    args = parser.parse_args()

    problem = morvex.read_legacy(args.input)
    x_min, x_max, y_min, y_max = morvex.load_extent(problem, margin=args.margin)
    grid = morvex.with_grid(problem, np.linspace(x_min, x_max, args.size), np.linspace(y_min, y_max, args.size))
    results = morvex.analyse(grid)

    ax = morvex.plot.plan(grid, results)
    ax.figure.savefig(args.png, dpi=150)
    plt.close(ax.figure)

    largest = int(np.argmax(results.total))
    units = results.units
    print(f"{results.point_count} points; largest settlement {results.total[largest]:.3f} {units.settlement} "
          f"at x = {results.x[largest]:.2f} {units.length}, y = {results.y[largest]:.2f} {units.length}")
    print(f"plan written to {args.png}")


if __name__ == "__main__":
    main()
