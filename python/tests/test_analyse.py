"""analyse(): the arrays it returns, its threads, progress, interruption and errors."""

from __future__ import annotations

import signal
import threading

import numpy as np
import pytest

import morvex
from conftest import TANKS, WAREHOUSE

ROW_ARRAYS = ("total", "settlement", "stress", "strain", "level_stress")


def same_bits(a: morvex.Results, b: morvex.Results) -> bool:
    return all(np.array_equal(getattr(a, name).view(np.uint32), getattr(b, name).view(np.uint32))
               for name in ROW_ARRAYS)


@pytest.fixture(scope="module")
def warehouse() -> morvex.Problem:
    return morvex.read_legacy(WAREHOUSE)


@pytest.fixture(scope="module")
def warehouse_grid(warehouse) -> morvex.Problem:
    return morvex.with_grid(warehouse, np.linspace(-40.0, 140.0, 37), np.linspace(-40.0, 60.0, 21))


def slow_problem(points_per_side: int) -> morvex.Problem:
    """400 small footings under a grid of points: seconds of work on one thread."""
    problem = morvex.read_legacy(WAREHOUSE)
    problem.areas = [morvex.LoadedArea(id="F", shape=morvex.SHAPE_RECTANGLE, x=10.0 * (i % 20), y=10.0 * (i // 20),
                                       x_length=8.0, y_length=8.0, loading=1.0) for i in range(400)]
    problem.pile_groups = []
    side = np.linspace(0.0, 200.0, points_per_side)
    return morvex.with_grid(problem, side, side)


def test_arrays_have_their_shapes_and_units(warehouse):
    results = morvex.analyse(warehouse)
    n, s, levels = 9, 56, 113  # 28 ft cut into 0.5 ft sublayers
    assert (results.point_count, results.sublayer_count, results.level_count) == (n, s, levels)
    for name, shape in [("x", (n,)), ("y", (n,)), ("total", (n,)), ("settlement", (n, s)), ("stress", (n, s)),
                        ("strain", (n, s)), ("level_stress", (n, levels)), ("depth", (s,)), ("thickness", (s,)),
                        ("overburden", (s,)), ("level_depth", (levels,))]:
        array = getattr(results, name)
        assert array.shape == shape and array.dtype == np.float32, name
        assert not array.flags.writeable, name
    np.testing.assert_array_equal(results.depth, np.arange(s, dtype=np.float32) * 0.5 + 0.25)
    np.testing.assert_array_equal(results.level_depth[1::2], results.depth)
    np.testing.assert_array_equal(results.x, [p.x for p in warehouse.points])
    np.testing.assert_array_equal(results.number, np.arange(1, n + 1))
    assert results.units == warehouse.units and results.unit_system == morvex.UNIT_SYSTEM_US
    # Point 4 starts at layer 2 (below 6 ft): nothing is summed above its first sublayer.
    assert results.start_sublayer[3] == 12
    assert not results.settlement[3, :12].any() and results.settlement[3, 12:].any()
    assert results.total[3] == pytest.approx(results.settlement[3].sum(dtype=np.float64), rel=1e-5)
    with pytest.raises(ValueError):
        results.total[0] = 0.0


def test_arrays_outlive_their_results(warehouse):
    results = morvex.analyse(warehouse)
    total, settlement = results.total, results.settlement
    expected = total.copy(), settlement.copy()
    del results
    morvex.analyse(warehouse)  # new allocations that would reuse freed memory
    np.testing.assert_array_equal(total, expected[0])
    np.testing.assert_array_equal(settlement, expected[1])


def test_warnings_are_records(warehouse):
    results = morvex.analyse(warehouse)
    assert results.warnings
    first = results.warnings[0]
    assert first.kind == morvex.DiagnosticKind.STRESS_BELOW_CURVE and not first.is_error
    assert (first.point, first.sublayer, first.curve) == (5, 13, 2)
    assert first.pressure == np.float32(0.8) and first.stress < first.pressure
    assert str(first).startswith("point 5, sublayer 13: the final stress ")


def test_threads_and_instruction_sets_give_the_same_bits(warehouse_grid):
    reference = morvex.analyse(warehouse_grid, threads=1, instruction_set="scalar")
    for threads in (0, 3):
        assert same_bits(morvex.analyse(warehouse_grid, threads=threads), reference)
    for name in ("sse2", "avx2", "avx512"):
        try:
            results = morvex.analyse(warehouse_grid, instruction_set=name)
        except ValueError:  # a set this processor lacks
            assert name != "sse2"
            continue
        assert same_bits(results, reference), name


def test_two_python_threads_analyse_at_once(warehouse_grid):
    tanks = morvex.read_legacy(TANKS)
    tank_grid = morvex.with_grid(tanks, np.linspace(-20.0, 80.0, 41), np.linspace(-20.0, 40.0, 25))
    problems = [warehouse_grid, tank_grid]
    alone = [morvex.analyse(problem, threads=2) for problem in problems]
    together: list[morvex.Results | None] = [None, None]
    start = threading.Barrier(len(problems))

    def run(k: int) -> None:
        start.wait()
        together[k] = morvex.analyse(problems[k], threads=2)

    workers = [threading.Thread(target=run, args=(k,)) for k in range(len(problems))]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    for k in range(len(problems)):
        assert same_bits(together[k], alone[k])


def test_the_gil_is_released_while_points_are_computed():
    problem = slow_problem(30)
    done = threading.Event()
    worker = threading.Thread(target=lambda: (morvex.analyse(problem, threads=1), done.set()))
    ran_meanwhile = 0
    worker.start()
    while not done.is_set():  # Python runs here only while the analysis lets go of the GIL
        ran_meanwhile += 1
    worker.join()
    assert ran_meanwhile > 0


def test_progress_counts_every_point_on_the_calling_thread():
    calls = []
    caller = threading.get_ident()
    # Long enough for several reports (at most one each 0.1 s) on a fast machine too.
    results = morvex.analyse(slow_problem(60), threads=2,
                             progress=lambda done, total: calls.append((done, total, threading.get_ident())))
    n = results.point_count
    assert calls[-1][:2] == (n, n)
    assert all(total == n and thread == caller for _, total, thread in calls)
    counts = [done for done, _, _ in calls]
    assert len(counts) > 2  # reports along the way, not just the end
    assert counts == sorted(set(counts)) and counts[0] >= 1


def test_an_exception_in_progress_stops_the_analysis_and_propagates(warehouse_grid):
    problem = slow_problem(60)  # several reports before the end, on a fast machine too
    class Stop(Exception):
        pass

    calls = []

    def progress(done: int, total: int) -> None:
        calls.append(done)
        if len(calls) == 3:
            raise Stop(done)

    with pytest.raises(Stop):
        morvex.analyse(problem, threads=2, progress=progress)
    assert len(calls) == 3
    # Nothing is left behind: the next analysis runs whole.
    assert morvex.analyse(warehouse_grid, progress=lambda done, total: None).point_count == 37 * 21


def test_keyboard_interrupt_stops_the_analysis():
    problem = slow_problem(100)  # several seconds on one thread
    main = threading.get_ident()
    previous = signal.signal(signal.SIGINT, signal.default_int_handler)
    timer = threading.Timer(0.2, signal.pthread_kill, (main, signal.SIGINT))
    results = None
    try:
        timer.start()
        with pytest.raises(KeyboardInterrupt):
            results = morvex.analyse(problem, threads=1)
    finally:
        timer.cancel()
        timer.join()
        signal.signal(signal.SIGINT, previous)
    assert results is None  # raised from within analyse, not after it returned


def test_data_errors_raise_input_error(warehouse):
    problem = warehouse.copy()
    problem.points = [(0.0, 0.0, 1), (5.0, 5.0, 9)]  # 4 layers: no layer 9
    with pytest.raises(morvex.InputError) as raised:
        morvex.analyse(problem)
    [error] = raised.value.errors
    assert error.kind == morvex.DiagnosticKind.BAD_REFERENCE and error.point == 2
    assert "STARTING LAYER = 9" in str(raised.value)


@pytest.mark.parametrize("arguments", [dict(threads=-1), dict(threads=1025), dict(instruction_set="mmx")])
def test_bad_options_are_refused(warehouse, arguments):
    with pytest.raises(ValueError):
        morvex.analyse(warehouse, **arguments)


def test_a_problem_without_points_gives_empty_arrays(warehouse):
    problem = warehouse.copy()
    problem.points = []
    calls = []
    results = morvex.analyse(problem, progress=lambda done, total: calls.append((done, total)))
    assert calls == [(0, 0)]
    assert results.total.shape == (0,) and results.settlement.shape == (0, 56)
    assert results.level_stress.shape == (0, 113)
