#!/usr/bin/env python3
"""Pickling a grid problem and its results, as a parameter study sends them to its workers.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_pickle.py \\
        [examples/tanks-si/tanks.dat] [--size 300] [--repeat 3] [--times N]

Reads the example (an input data file, or a JSON problem: *.json), puts size x size points
evenly over its loads (morvex.grid_over_loads), analyses it once, then times pickle.dumps and
pickle.loads (protocol 5) of the problem and of its results: the best of --repeat, with the
pickle's size and its rate. --times N: the problem's time analysis at N output times from 1
to 100,000 days, with the pore pressures kept (a problem without consolidation data gets
every layer with cv 1 length unit^2 a day).
"""

from __future__ import annotations

import argparse
import pickle
import time
from pathlib import Path


import morvex
from example_problem import read_example

ROOT = Path(__file__).resolve().parents[1]


def best_of(repeat: int, run) -> tuple[float, object]:
    times, value = [], None
    for _ in range(max(1, repeat)):
        start = time.perf_counter()
        value = run()
        times.append(time.perf_counter() - start)
    return min(times), value


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("input", nargs="?", type=Path, default=ROOT / "examples" / "tanks-si" / "tanks.dat")
    parser.add_argument("--size", type=int, default=300, help="points along each side of the grid (2 to 2000)")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--times", type=int, default=0, help="output times of a time analysis (0: none)")
    args = parser.parse_args()

    problem = read_example(args.input, args.times, pore_pressures=True)
    grid = morvex.grid_over_loads(problem, args.size, args.size)
    results = morvex.analyse(grid)
    print(f"{args.input.name}: {results.point_count} points, {results.sublayer_count} sublayers, "
          f"{results.level_count} levels, {results.times.size} output times, {len(results.warnings)} warnings")
    for name, value in (("problem", grid), ("results", results)):
        dumps, data = best_of(args.repeat, lambda: pickle.dumps(value, protocol=5))
        loads, _ = best_of(args.repeat, lambda: pickle.loads(data))
        size = len(data) / 2**20
        print(f"{name}: {size:.1f} MiB; dumps {dumps * 1000:.1f} ms ({size / dumps:.0f} MiB/s), "
              f"loads {loads * 1000:.1f} ms ({size / loads:.0f} MiB/s)")


if __name__ == "__main__":
    main()
