#!/usr/bin/env python3
"""A study on a local Dask cluster of worker processes, against the same loop in one process.

    PYTHONPATH=build/python /usr/bin/python3 bench/study.py [--samples 1000] [--grid 25 10]
        [--workers 2 4] [--threads 4] [--repeat 3]

The study is the bundled warehouse study (examples/warehouse-us/warehouse.study.json) with
its grid and sample count set here. The loop makes each variant as the study does and calls
morvex.analyse on --threads threads, reducing nothing: its time is the engine's and the
variants'. Each cluster is started before its runs are timed (its start-up is shown apart);
every time is the best of --repeat. The studies must agree bit for bit with a run on local
threads, which is checked.
"""

from __future__ import annotations

import argparse
import os
import time
from pathlib import Path

import numpy as np

import morvex
import morvex.study as ms
from morvex.study._run import _plan_of
from morvex.study._variants import Base

ROOT = Path(__file__).resolve().parents[1]


def best_of(repeat: int, run) -> float:
    times = []
    for _ in range(repeat):
        started = time.perf_counter()
        run()
        times.append(time.perf_counter() - started)
    return min(times)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--samples", type=int, default=1000)
    parser.add_argument("--grid", type=int, nargs=2, default=[25, 10])
    parser.add_argument("--workers", type=int, nargs="+", default=[2, 4])
    parser.add_argument("--threads", type=int, default=4)
    parser.add_argument("--repeat", type=int, default=3)
    arguments = parser.parse_args()

    import json

    document = json.loads((ROOT / "examples/warehouse-us/warehouse.study.json").read_text())
    document.update(problem=str(ROOT / "examples/warehouse-us/warehouse.dat"), grid=arguments.grid,
                    samples=arguments.samples, sensitivity=False)
    study = ms.load(document)
    points = len(study.problem.points)
    print(f"study: {arguments.samples} samples of the warehouse on a {arguments.grid[0]} x {arguments.grid[1]} grid "
          f"({points} points), {len(study.variations)} variations; {os.cpu_count()} cores")

    plan = _plan_of(study)
    base = Base(study.document, {path[0] for v in study.variations for path in v.paths})
    values = study.sample_values()

    def loop() -> None:
        for row in values:
            text, broken = base.variant_text(plan, row)
            if text is not None:
                morvex.analyse(morvex.read_json_text(text), threads=arguments.threads)

    seconds = best_of(arguments.repeat, loop)
    print(f"one process, analyse on {arguments.threads} threads: {seconds:.2f} s")
    local = ms.run(study)
    seconds = best_of(arguments.repeat, lambda: ms.run(study))
    print(f"morvex.study.run on local threads ({os.cpu_count()}): {seconds:.2f} s")

    from distributed import Client

    for workers in arguments.workers:
        started = time.perf_counter()
        cluster = ms.local_cluster(workers)
        with Client(cluster) as client:
            start_up = time.perf_counter() - started
            result = ms.run(study, client=client)
            assert np.array_equal(result.mean, local.mean) and np.array_equal(result.std, local.std)
            assert np.array_equal(result.quantile(0.9), local.quantile(0.9))
            seconds = best_of(arguments.repeat, lambda: ms.run(study, client=client))
        cluster.close()
        print(f"local cluster of {workers} worker processes: {seconds:.2f} s (cluster start-up {start_up:.1f} s)")


if __name__ == "__main__":
    main()
