"""Running a study: the samples drawn on the caller's side, cut into batches, analysed on
local threads or on a Dask cluster's workers, and their tallies merged as they come."""

from __future__ import annotations

import concurrent.futures
import math
import os
import threading
import time
import uuid
import warnings
from dataclasses import dataclass
from typing import Any, Callable

import numpy as np
import numpy.typing as npt

from ._document import Study
from ._statistics import EXACT_VALUES, Tally
from ._variants import Base, BatchResult, Plan, analyse_batch, analyse_variant

# Batches per worker thread: enough that a slow worker or a rerun batch leaves the others
# something to do, few enough that each batch outlasts its scheduling.
BATCHES_PER_THREAD = 8
# The most values (samples × points) one batch sends back whole (exact quantiles).
BATCH_VALUES = 4_000_000
# About how long a batch should take at most, so that progress and a lost worker's rerun stay
# short: judged from the time of the reference analysis.
BATCH_SECONDS = 2.0

Progress = Callable[[int, int], None]


@dataclass(frozen=True)
class Rejected:
    """A sample excluded from the statistics: its number (1..samples) and why."""

    sample: int
    reason: str


@dataclass
class SensitivityEntry:
    """One variation's one-at-a-time runs: its sample at the low and the high quantile and
    the settlement per point with it there, every other variation at its median."""

    name: str
    item: str
    low_value: float
    high_value: float
    low: npt.NDArray[np.float64]  # per point (NaN when that run broke a rule)
    high: npt.NDArray[np.float64]
    low_reason: str | None = None
    high_reason: str | None = None

    def swing(self, row: int) -> float:
        """|high - low| at a row of the arrays ``low`` and ``high`` (row ``i`` is point
        ``result.numbers[i]``; ``StudyResult.ranking`` takes the point's number)."""
        return float(abs(self.high[row] - self.low[row]))


class StudyResult:
    """A study's per-point statistics of the settlement (in or mm; the final total, or the
    settlement at the study's ``time``). Points are in the order of ``study.problem.points``.

    ``mean``, ``std`` (sample standard deviation), ``minimum``, ``maximum``: numpy arrays per
    point. ``quantile(q)`` and ``exceedance(limit)`` (the fraction of samples above the
    limit) likewise. ``count`` samples entered the statistics; ``rejected`` lists the
    excluded ones. ``completed`` is False for a study that was interrupted: its statistics
    are those of the ``analysed`` samples it finished.
    """

    def __init__(self, study: Study, tally: Tally, rejected: list[Rejected], analysed: int, completed: bool,
                 sensitivity: list[SensitivityEntry] | None, reference: npt.NDArray[np.float64] | None) -> None:
        self.study = study
        self._tally = tally
        self.rejected = sorted(rejected, key=lambda r: r.sample)
        self.analysed = analysed
        self.completed = completed
        self.sensitivity = sensitivity
        self.reference = reference
        self.mean, self.std = tally.mean_and_std()
        self.minimum = tally.minimum.astype(np.float64)
        self.maximum = tally.maximum.astype(np.float64)
        if tally.count == 0:
            self.minimum[:] = np.nan
            self.maximum[:] = np.nan

    @property
    def count(self) -> int:
        return self._tally.count

    @property
    def samples(self) -> int:
        return self.study.samples

    @property
    def exact_quantiles(self) -> bool:
        return self._tally.keep_values

    @property
    def x(self) -> npt.NDArray[np.float64]:
        return np.array([p.x for p in self.study.problem.points], dtype=np.float64)

    @property
    def y(self) -> npt.NDArray[np.float64]:
        return np.array([p.y for p in self.study.problem.points], dtype=np.float64)

    @property
    def numbers(self) -> npt.NDArray[np.int64]:
        return np.array([p.number for p in self.study.problem.points], dtype=np.int64)

    def quantile(self, q: float) -> npt.NDArray[np.float64]:
        if not 0.0 <= q <= 1.0:
            raise ValueError(f"a quantile is a fraction from 0 to 1, not {q}")
        return self._tally.quantile(q)

    def exceedance(self, limit: float) -> npt.NDArray[np.float64]:
        return self._tally.exceedance(float(limit))

    def row_of(self, point: int) -> int:
        """The row of the per-point arrays that holds the point numbered ``point``; ValueError
        for a number the study's points lack."""
        found = np.flatnonzero(self.numbers == point)
        if found.size == 0:
            numbers = self.numbers
            known = f"numbered {int(numbers.min())} to {int(numbers.max())}" if numbers.size else "none"
            raise ValueError(f"the study has no point numbered {point} (its points are {known}; points are named "
                             f"by their numbers, row i of the arrays is point numbers[i])")
        return int(found[0])

    def ranking(self, point: int | None = None) -> list[SensitivityEntry]:
        """The variations by their swing at the point numbered ``point`` (by default the point
        of the largest reference settlement), the largest first."""
        return self._ranking_at(self.sensitivity_row if point is None else self.row_of(point))

    def _ranking_at(self, row: int) -> list[SensitivityEntry]:
        if not self.sensitivity:
            return []
        return sorted(self.sensitivity, key=lambda e: -np.nan_to_num(e.swing(row), nan=-1.0))

    @property
    def sensitivity_row(self) -> int:
        """The row of the point the ranking is told at by default: the largest reference
        settlement (its number is ``sensitivity_number``)."""
        reference = self.reference if self.reference is not None else self.mean
        return int(np.nanargmax(reference)) if np.isfinite(reference).any() else 0

    @property
    def sensitivity_number(self) -> int:
        """The number of the point the ranking is told at by default."""
        return int(self.numbers[self.sensitivity_row])

    @property
    def sensitivity_point(self) -> int:
        """Deprecated: ``sensitivity_row``, the row (not the number) of that point."""
        warnings.warn("StudyResult.sensitivity_point is deprecated: it is a row, now sensitivity_row (and the "
                      "point's number is sensitivity_number)", DeprecationWarning, stacklevel=2)
        return self.sensitivity_row

    def __repr__(self) -> str:
        state = "" if self.completed else f", interrupted after {self.analysed} of {self.samples} samples"
        return (f"<morvex.study.StudyResult {self.study.name!r}: {self.count} samples in the statistics, "
                f"{len(self.rejected)} rejected, {len(self.mean)} points{state}>")


class StudyInterrupted(KeyboardInterrupt):
    """A study stopped by Ctrl-C or ``cancel()``: ``partial`` holds the statistics of the
    samples it finished (``partial.analysed`` of ``partial.samples``)."""

    def __init__(self, partial: StudyResult) -> None:
        self.partial = partial
        super().__init__(f"the study stopped after {partial.analysed} of {partial.samples} samples")


def _plan_of(study: Study) -> Plan:
    points = len(study.problem.points)
    return Plan(paths=tuple(v.paths for v in study.variations),
                base_values=tuple(v.base_values for v in study.variations),
                factors=tuple(v.factor for v in study.variations), time_index=study.time_index,
                limits=tuple(study.limits), keep_values=study.samples * points <= EXACT_VALUES, points=points)


def _batch_bounds(samples: int, threads: int, points: int, keep_values: bool,
                  seconds_each: float) -> list[tuple[int, int]]:
    """[start, stop) of each batch (0-based rows): about BATCHES_PER_THREAD per thread, each
    taking at most about BATCH_SECONDS at `seconds_each` a variant."""
    count = max(1, min(samples, BATCHES_PER_THREAD * max(1, threads)))
    size = -(-samples // count)
    size = max(1, min(size, math.ceil(BATCH_SECONDS / max(seconds_each, 1e-6))))
    if keep_values:
        size = max(1, min(size, BATCH_VALUES // max(1, points)))
    return [(start, min(samples, start + size)) for start in range(0, samples, size)]


def _reference(study: Study, base: Base, plan: Plan) -> tuple[npt.NDArray[np.float64] | None, float]:
    """The settlement with every variation at its median (None if that breaks a rule), and
    the seconds the variant took on one thread."""
    started = time.perf_counter()
    text, broken = base.variant_text(plan, study.medians())
    row = None
    if text is not None:
        row, broken = analyse_variant(text, plan, threads=1)
    return (row.astype(np.float64) if row is not None else None), time.perf_counter() - started


def _sensitivity(study: Study, base: Base, plan: Plan, threads: int) -> list[SensitivityEntry]:
    medians = study.medians()
    entries = []
    for j, variation in enumerate(study.variations):
        runs = []
        for q in (study.sensitivity.low, study.sensitivity.high):
            values = medians.copy()
            values[j] = variation.quantile(q)
            text, reason = base.variant_text(plan, values)
            row = None
            if text is not None:
                row, reason = analyse_variant(text, plan, threads)
            runs.append((values[j], row.astype(np.float64) if row is not None else np.full(plan.points, np.nan),
                         reason))
        (low_value, low, low_reason), (high_value, high, high_reason) = runs
        entries.append(SensitivityEntry(variation.name, variation.item, float(low_value), float(high_value), low, high,
                                        low_reason, high_reason))
    return entries


class StudyRun:
    """A study under way (``start``): ``result()`` waits for it, ``cancel()`` stops it,
    ``done`` and ``total`` count samples."""

    def __init__(self, study: Study, client: Any, progress: Progress | None, threads: int | None) -> None:
        self.study = study
        self.total = study.samples
        self.done = 0
        self._client = client
        self._progress = progress
        self._threads = threads
        self._cancel = threading.Event()
        self._finished = threading.Event()
        self._outcome: StudyResult | None = None
        self._error: BaseException | None = None
        self._lock = threading.Lock()
        self._thread = threading.Thread(target=self._drive, name="morvex-study", daemon=True)
        self._thread.start()

    def cancel(self) -> None:
        """Stops the study: no further batch starts; result() raises StudyInterrupted."""
        self._cancel.set()

    @property
    def cancelled(self) -> bool:
        return self._cancel.is_set()

    def result(self, timeout: float | None = None) -> StudyResult:
        """The statistics, once every batch is in. Ctrl-C meanwhile cancels the study; a
        cancelled study raises StudyInterrupted with the statistics of what it finished."""
        deadline = None if timeout is None else time.monotonic() + timeout
        try:
            while not self._finished.wait(0.1):
                if deadline is not None and time.monotonic() > deadline:
                    raise TimeoutError(f"the study has finished {self.done} of {self.total} samples")
        except KeyboardInterrupt:
            self.cancel()
            self._finished.wait()
        if self._error is not None:
            raise self._error
        assert self._outcome is not None
        if not self._outcome.completed:
            raise StudyInterrupted(self._outcome)
        return self._outcome

    def _report(self, analysed: int) -> None:
        with self._lock:
            self.done += analysed
            done = self.done
        if self._progress is not None:
            self._progress(done, self.total)

    def _drive(self) -> None:
        try:
            self._outcome = self._run()
        except BaseException as error:  # handed to the caller's thread by result()
            self._error = error
        finally:
            self._finished.set()

    def _run(self) -> StudyResult:
        study = self.study
        plan = _plan_of(study)
        varied = {path[0] for v in study.variations for path in v.paths}
        base = Base(study.document, varied)
        values = study.sample_values()
        tally = Tally(points=plan.points, limits=plan.limits, keep_values=plan.keep_values)
        rejected: list[Rejected] = []
        analysed = 0

        def take(batch: BatchResult) -> None:
            nonlocal analysed
            tally.merge(batch.tally)
            rejected.extend(Rejected(s, r) for s, r in batch.rejected)
            analysed += batch.analysed
            self._report(batch.analysed)

        reference, seconds_each = _reference(study, base, plan)
        if self._client is None:
            complete = self._run_locally(base, plan, values, take, seconds_each)
        else:
            complete = self._run_on_cluster(base, plan, values, take, seconds_each)
        sensitivity = None
        if complete and study.sensitivity is not None:
            sensitivity = _sensitivity(study, base, plan, threads=0)
        return StudyResult(study, tally, rejected, analysed, complete, sensitivity, reference)

    def _run_locally(self, base: Base, plan: Plan, values: npt.NDArray[np.float64],
                     take: Callable[[BatchResult], None], seconds_each: float) -> bool:
        threads = self._threads or os.cpu_count() or 1
        bounds = _batch_bounds(self.study.samples, threads, plan.points, plan.keep_values, seconds_each)
        complete = True
        with concurrent.futures.ThreadPoolExecutor(max_workers=threads, thread_name_prefix="morvex-study") as pool:
            futures = [pool.submit(analyse_batch, base, plan, start + 1, values[start:stop], 1, self._cancel)
                       for start, stop in bounds]
            for future in concurrent.futures.as_completed(futures):
                batch = future.result()
                if batch.cancelled:
                    complete = False
                    continue
                take(batch)
        return complete and not self._cancel.is_set()

    def _run_on_cluster(self, base: Base, plan: Plan, values: npt.NDArray[np.float64],
                        take: Callable[[BatchResult], None], seconds_each: float) -> bool:
        from distributed import as_completed

        client = self._client
        threads = sum(client.nthreads().values())
        bounds = _batch_bounds(self.study.samples, threads, plan.points, plan.keep_values, seconds_each)
        token = uuid.uuid4().hex[:12]
        shared = client.scatter(base, broadcast=True, hash=False)
        futures = [client.submit(analyse_batch, shared, plan, start + 1, values[start:stop], 1,
                                 key=f"morvex-study-{token}-{start + 1}", retries=2)
                   for start, stop in bounds]
        remaining = set(futures)
        arriving = as_completed(futures)
        try:
            # Takes the batches finished so far without blocking, so that a cancellation is
            # seen at once even while none finishes (every worker lost, say).
            while remaining and not self._cancel.is_set():
                finished = arriving.next_batch(block=False)
                if not finished:
                    self._cancel.wait(0.05)
                    continue
                for future in finished:
                    remaining.discard(future)
                    if self._cancel.is_set():
                        break
                    take(future.result())
                    future.release()
        finally:
            client.cancel(list(remaining))
            client.cancel([shared])
        return not self._cancel.is_set()


def local_cluster(workers: int | None = None, **options: Any) -> Any:
    """A Dask LocalCluster suited to studies: `workers` worker processes (default: one per
    core) of one thread each, on the loopback interface, without a dashboard and with Dask's
    own log lines below errors silenced. Other keyword arguments go to LocalCluster."""
    import logging

    from distributed import LocalCluster

    settings: dict[str, Any] = dict(n_workers=workers or os.cpu_count() or 1, threads_per_worker=1, processes=True,
                                    host="127.0.0.1", dashboard_address=None, silence_logs=logging.ERROR)
    settings.update(options)
    return LocalCluster(**settings)


def start(study: Study | Any, client: Any = None, progress: Progress | None = None,
          threads: int | None = None) -> StudyRun:
    """Starts a study (a Study, a path or a document) in the background and returns at once.

    client: None for local threads (``threads`` of them, one per core by default), or a
    ``dask.distributed.Client`` whose workers analyse the batches.
    progress: None or progress(done, total), called as batches finish (on a background
    thread), with samples as the unit.
    """
    from ._document import load

    if not isinstance(study, Study):
        study = load(study)
    return StudyRun(study, client, progress, threads)


def run(study: Study | Any, client: Any = None, progress: Progress | None = None,
        threads: int | None = None) -> StudyResult:
    """Runs a study and returns its statistics (see start()). Ctrl-C stops it and raises
    StudyInterrupted, whose ``partial`` holds the statistics of the samples finished."""
    return start(study, client, progress, threads).result()
