#!/usr/bin/env python3
"""The warehouse example's study: the probability of exceeding a settlement on a plan, and
the tornado chart of the one-at-a-time sensitivity at the point that settles most.

    cmake -S . -B build && cmake --build build -j
    PYTHONPATH=build/python /usr/bin/python3 examples/python/study_plots.py \\
        [--limit 4] [--samples N] [--scheduler tcp://host:8786] \\
        [--exceedance exceedance.png] [--tornado tornado.png]

Runs examples/warehouse-us/warehouse.study.json (unit weights, curve slopes and strains and
the tank's contents varied over a 40 x 20 grid, 2000 samples) on every core, or on a Dask
cluster's workers, and saves both plots.
"""

from __future__ import annotations

import argparse
from pathlib import Path

import matplotlib

matplotlib.use("Agg")  # files only, no display

import matplotlib.pyplot as plt  # noqa: E402

import morvex.plot  # noqa: E402
import morvex.study  # noqa: E402

STUDY = Path(__file__).resolve().parents[1] / "warehouse-us" / "warehouse.study.json"


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--limit", type=float, default=4.0, help="the settlement limit to map (one of the study's), in")
    parser.add_argument("--samples", type=int, help="samples in the study (default: the study's 2000)")
    parser.add_argument("--scheduler", help="a Dask scheduler's address; default: threads of this process")
    parser.add_argument("--exceedance", type=Path, default=Path("study_exceedance.png"), help="the map to write")
    parser.add_argument("--tornado", type=Path, default=Path("study_tornado.png"), help="the chart to write")
    args = parser.parse_args()

    study = morvex.study.load(STUDY)
    if args.samples:
        study.samples = args.samples
    client = None
    if args.scheduler:
        from distributed import Client

        client = Client(args.scheduler)
    result = morvex.study.run(study, client=client)

    ax = morvex.plot.exceedance(result, args.limit)
    ax.figure.savefig(args.exceedance, dpi=100)
    plt.close(ax.figure)
    ax = morvex.plot.tornado(result)
    ax.figure.savefig(args.tornado, dpi=100)
    plt.close(ax.figure)

    point = result.sensitivity_row  # the row of the arrays; its number is result.sensitivity_number
    print(f"{result.count} samples, {len(result.rejected)} rejected; at point {result.numbers[point]} the mean "
          f"settlement is {result.mean[point]:.3f} in, P(> {args.limit:g} in) = {result.exceedance(args.limit)[point]:.0%}")
    print(f"plots written to {args.exceedance} and {args.tornado}")


if __name__ == "__main__":
    main()
