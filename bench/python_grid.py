#!/usr/bin/env python3
"""A 10,000-point grid under a bundled example, analysed from Python on all cores.

    PYTHONPATH=build/python /usr/bin/time -v /usr/bin/python3 bench/python_grid.py \\
        [examples/tanks-si/tanks.dat] [--size 100] [--threads 0] [--repeat 5] [--times N]

Reads the example (an input data file, or a JSON problem: *.json), puts size x size points on
a grid over its loads (15 length units of margin) and times morvex.analyse on it: the first
run and the best of --repeat. --times N: the time analysis at N output times from 1 to
100,000 days, logarithmically spaced (the problem's own consolidation data, or, for a problem
without, every layer with cv 1 length unit^2 a day, the surface drained). The peak memory is
the process's (what /usr/bin/time -v reports as its maximum resident set).
"""

from __future__ import annotations

import argparse
import os
import resource
import time
from pathlib import Path

import numpy as np

import morvex
from example_problem import read_example

ROOT = Path(__file__).resolve().parents[1]


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("input", nargs="?", type=Path, default=ROOT / "examples" / "tanks-si" / "tanks.dat")
    parser.add_argument("--size", type=int, default=100, help="points along each side of the grid")
    parser.add_argument("--threads", type=int, default=0, help="0: one per core")
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--times", type=int, default=0, help="output times of a time analysis (0: none)")
    args = parser.parse_args()

    problem = read_example(args.input, args.times, pore_pressures=False)
    x_min, x_max, y_min, y_max = morvex.load_extent(problem, margin=15.0)
    grid = morvex.with_grid(problem, np.linspace(x_min, x_max, args.size), np.linspace(y_min, y_max, args.size))

    times = []
    for _ in range(max(1, args.repeat)):
        start = time.perf_counter()
        results = morvex.analyse(grid, threads=args.threads)
        times.append(time.perf_counter() - start)
    peak_mib = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024

    print(f"{args.input.name}: {results.point_count} points, {len(problem.areas)} loaded areas, "
          f"{len(problem.pile_groups)} pile groups, {results.level_count} levels; "
          f"{results.times.size} output times; threads {args.threads or os.cpu_count()}")
    print(f"analyse: first {times[0] * 1000:.1f} ms, best of {len(times)} {min(times) * 1000:.1f} ms "
          f"({results.point_count / min(times):,.0f} points/s)")
    print(f"largest settlement {results.total.max():.3f} {results.units.settlement}; peak RSS {peak_mib:.0f} MiB")


if __name__ == "__main__":
    main()
