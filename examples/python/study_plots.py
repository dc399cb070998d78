#!/usr/bin/env python3
"""A study of the warehouse example: the probability of exceeding a settlement on a plan, and
the tornado chart of the one-at-a-time sensitivity at the point that settles most.

    cmake -S . -B build && cmake --build build -j
    PYTHONPATH=build/python /usr/bin/python3 examples/python/study_plots.py \\
        [--limit 2] [--samples 400] [--exceedance exceedance.png] [--tornado tornado.png]

Lays a 47 x 30 grid over the loads, varies the sand's unit weight, the two soil curves and
the second warehouse bay's load, runs the study on every core and saves both plots.
"""

from __future__ import annotations

import argparse
import json
from pathlib import Path

import matplotlib

matplotlib.use("Agg")  # files only, no display

import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import morvex  # noqa: E402
import morvex.plot  # noqa: E402
import morvex.study  # noqa: E402

EXAMPLE = Path(__file__).resolve().parents[1] / "warehouse-us" / "warehouse.dat"

VARIATIONS = [
    {"item": "/layers/0/unitWeight", "name": "sand unit weight (pcf)", "distribution": "normal", "mean": 115,
     "sd": 6},
    {"item": "/curves/0/slope", "name": "sand F-log p slope", "distribution": "lognormal", "factor": True,
     "median": 1.0, "cov": 0.2},
    {"item": "/curves/1/table/*/pressure", "name": "clay curve pressures", "distribution": "lognormal",
     "factor": True, "median": 1.0, "cov": 0.15},
    {"item": "/curves/2/slope", "name": "silt F-p slope", "distribution": "lognormal", "factor": True,
     "median": 1.0, "cov": 0.25},
    {"item": "/areas/1/loading", "name": "W2 loading", "distribution": "triangular", "factor": True, "low": 0.8,
     "mode": 1.0, "high": 1.3},
]


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--limit", type=float, default=2.0, help="the settlement limit to map, in")
    parser.add_argument("--samples", type=int, default=400, help="samples in the study")
    parser.add_argument("--exceedance", type=Path, default=Path("study_exceedance.png"), help="the map to write")
    parser.add_argument("--tornado", type=Path, default=Path("study_tornado.png"), help="the chart to write")
    args = parser.parse_args()

    problem = morvex.read_legacy(EXAMPLE)
    x_min, x_max, y_min, y_max = morvex.load_extent(problem, margin=15.0)
    grid = morvex.with_grid(problem, np.linspace(x_min, x_max, 47), np.linspace(y_min, y_max, 30))
    study = morvex.study.load({"title": "Warehouse, tank and basement: uncertain soils and loads",
                               "problem": json.loads(grid.to_json()), "samples": args.samples, "seed": 7,
                               "variations": VARIATIONS, "limits": [args.limit], "quantiles": [0.1, 0.5, 0.9]})
    result = morvex.study.run(study)

    ax = morvex.plot.exceedance(result, args.limit)
    ax.figure.savefig(args.exceedance, dpi=100)
    plt.close(ax.figure)
    ax = morvex.plot.tornado(result)
    ax.figure.savefig(args.tornado, dpi=100)
    plt.close(ax.figure)

    point = result.sensitivity_point
    print(f"{result.count} samples, {len(result.rejected)} rejected; at point {result.numbers[point]} the mean "
          f"settlement is {result.mean[point]:.3f} in, P(> {args.limit:g} in) = {result.exceedance(args.limit)[point]:.0%}")
    print(f"plots written to {args.exceedance} and {args.tornado}")


if __name__ == "__main__":
    main()
