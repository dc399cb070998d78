"""morvex study STUDY.json [--scheduler ADDRESS] [--workers N] [--outdir DIR]

Runs a study on a Dask cluster (the scheduler at ADDRESS, or a local cluster of N worker
processes started for the run) and writes its statistics as CSV, JSON and SVG maps. The
command line's `morvex study` runs this module; `python3 -m morvex.study` does the same.
"""

from __future__ import annotations

import argparse
import logging
import os
import sys
import time
from pathlib import Path
from typing import Any, TextIO

EXIT_OK, EXIT_FAILED, EXIT_USAGE, EXIT_INTERRUPTED = 0, 1, 2, 130


class _ProgressLine:
    """The samples done, on one line of a terminal, at most ten times a second."""

    def __init__(self, stream: TextIO, total: int) -> None:
        self.stream = stream
        self.total = total
        self.started = time.monotonic()
        self.shown = 0.0
        self.width = 0

    def __call__(self, done: int, total: int) -> None:
        now = time.monotonic()
        if done < total and now - self.shown < 0.1:
            return
        self.shown = now
        elapsed = now - self.started
        left = f", about {elapsed * (total - done) / done:.0f} s left" if 0 < done < total and elapsed > 1 else ""
        text = f"study: {done} of {total} samples ({100 * done // max(1, total)} %){left}"
        self.stream.write("\r" + text.ljust(self.width))
        self.width = len(text)
        self.stream.flush()

    def end(self) -> None:
        if self.width:
            self.stream.write("\n")
            self.stream.flush()


def _parser() -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(
        prog="morvex study",
        description="Run a study of uncertain soil items (docs/studies.md) on a Dask cluster and write its "
                    "per-point statistics: NAME.study.csv, NAME.study.json, NAME.p90.svg and "
                    "NAME.exceeds-LIMIT.svg for each limit.")
    parser.add_argument("study", metavar="STUDY.json", help="the study document")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="a running Dask scheduler (tcp://host:8786); default: a local cluster for this run")
    parser.add_argument("--workers", metavar="N", type=int,
                        help="worker processes of the local cluster (default: one per core); not with --scheduler")
    parser.add_argument("--outdir", metavar="DIR", help="where the outputs go (default: beside the study document)")
    parser.add_argument("--no-svg", action="store_true", help="write the CSV and JSON only")
    parser.add_argument("-q", "--quiet", action="store_true", help="no progress and no summary: errors only")
    return parser


def _summary(result: Any, written: list[Path], stream: TextIO) -> None:
    units = result.study.units
    p = int(result.mean.argmax()) if result.count else 0
    stream.write(f"{result.study.name}: {result.count} of {result.samples} samples in the statistics, "
                 f"{len(result.rejected)} rejected\n")
    if result.count:
        p90 = result.quantile(0.9)[p]
        stream.write(f"  largest mean settlement {result.mean[p]:.3g} {units.settlement} at point "
                     f"{int(result.numbers[p])} (std {result.std[p]:.3g}, p90 {p90:.3g})\n")
        for limit in result.study.limits:
            probability = result.exceedance(limit)
            k = int(probability.argmax())
            stream.write(f"  P(> {limit:g} {units.settlement}): up to {100 * probability[k]:.1f} % "
                         f"(point {int(result.numbers[k])})\n")
    for entry in result.ranking()[:3]:
        stream.write(f"  sensitivity at point {result.sensitivity_number}: {entry.name} "
                     f"swings {entry.swing(result.sensitivity_row):.3g} {units.settlement}\n")
    for reject in result.rejected[:5]:
        stream.write(f"  sample {reject.sample} rejected: {reject.reason}\n")
    if len(result.rejected) > 5:
        stream.write(f"  ... {len(result.rejected) - 5} more rejected samples in the JSON output\n")
    for path in written:
        stream.write(f"  wrote {path}\n")


def main(argv: list[str] | None = None) -> int:
    try:
        return _study(argv)
    except KeyboardInterrupt:
        # Before the study started (the cluster starting, say) or while its outputs were
        # written: each output is renamed into place only when whole.
        sys.stderr.write("morvex study: interrupted; no output left half-written\n")
        return EXIT_INTERRUPTED


def _study(argv: list[str] | None) -> int:
    arguments = _parser().parse_args(argv)
    err = sys.stderr
    if arguments.scheduler and arguments.workers is not None:
        err.write("morvex study: --workers sets up a local cluster; a --scheduler has its own workers\n")
        return EXIT_USAGE
    if arguments.workers is not None and not 1 <= arguments.workers <= 1024:
        err.write("morvex study: --workers needs a count from 1 to 1024\n")
        return EXIT_USAGE

    from . import StudyError, StudyInterrupted, load
    from ._outputs import write
    from ._run import local_cluster, start

    try:
        study = load(arguments.study)
    except StudyError as error:
        err.write(f"morvex study: {arguments.study}:\n")
        for line in error.errors:
            err.write(f"  {line}\n")
        return EXIT_FAILED
    except OSError as error:
        err.write(f"morvex study: {error}\n")
        return EXIT_FAILED
    outdir = Path(arguments.outdir) if arguments.outdir else Path(arguments.study).parent

    try:
        from distributed import Client
    except ImportError:
        err.write("morvex study: Dask's distributed package is missing (Debian: apt-get install python3-distributed)\n")
        return EXIT_FAILED
    # Dask's own log lines (workers starting, a worker lost and its batch rerun) stay out of
    # the progress line unless they are errors.
    for name in [n for n in logging.root.manager.loggerDict if n.split(".")[0] == "distributed"] + ["distributed"]:
        logging.getLogger(name).setLevel(logging.ERROR)
    cluster = None
    try:
        if arguments.scheduler:
            client = Client(arguments.scheduler, timeout="30s")
        else:
            cluster = local_cluster(arguments.workers)
            client = Client(cluster)
    except (OSError, TimeoutError) as error:
        err.write(f"morvex study: cannot reach the scheduler {arguments.scheduler}: {error}\n")
        return EXIT_FAILED

    progress = _ProgressLine(err, study.samples) if not arguments.quiet and err.isatty() else None
    try:
        with client:
            handle = start(study, client=client, progress=progress)
            try:
                result = handle.result()
            except StudyInterrupted as stopped:
                if progress:
                    progress.end()
                partial = stopped.partial
                err.write(f"morvex study: interrupted after {partial.analysed} of {partial.samples} samples; "
                          "nothing written\n")
                return EXIT_INTERRUPTED
            if progress:
                progress.end()
            written = write(result, outdir, svg=not arguments.no_svg)
    finally:
        if cluster is not None:
            cluster.close()
    if not arguments.quiet:
        _summary(result, written, sys.stdout)
    return EXIT_OK


if __name__ == "__main__":
    sys.exit(main())
