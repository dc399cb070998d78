"""Pickling problems, their records, diagnostics and results (bit for bit, as a worker in
another process gets and returns them), and the grid over the loads."""

from __future__ import annotations

import concurrent.futures
import multiprocessing
import pickle

import numpy as np
import pytest

import morvex
from conftest import EMBANKMENT, EXAMPLES, WAREHOUSE

RESULT_ARRAYS = ("x", "y", "number", "start_sublayer", "total", "settlement", "stress", "strain", "level_stress",
                 "depth", "thickness", "overburden", "level_depth", "times", "total_at", "degree", "t50", "t90")


def round_trip(value, protocol=pickle.HIGHEST_PROTOCOL):
    return pickle.loads(pickle.dumps(value, protocol=protocol))


def same(a, b) -> bool:
    """Equal to the bit: arrays by dtype, shape and bytes (NaN and -0.0 included), sequences
    item by item, anything else by type and ==."""
    if isinstance(a, np.ndarray):
        return isinstance(b, np.ndarray) and (a.dtype, a.shape) == (b.dtype, b.shape) and a.tobytes() == b.tobytes()
    if isinstance(a, (tuple, list)):
        return type(a) is type(b) and len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    return type(a) is type(b) and a == b


def assert_same_results(a: morvex.Results, b: morvex.Results) -> None:
    for name in RESULT_ARRAYS:
        assert same(getattr(a, name), getattr(b, name)), name
        assert not getattr(b, name).flags.writeable, name
    if a.pore_pressure is None:
        assert b.pore_pressure is None
    else:
        assert same(a.pore_pressure, b.pore_pressure)
    assert (b.unit_system, b.warnings, repr(b)) == (a.unit_system, a.warnings, repr(a))
    # The state holds what no property shows (the profile's unit weights and curves, the
    # data errors): it comes back whole.
    assert same(b.__getstate__(), a.__getstate__())


def points_bits(problem: morvex.Problem) -> np.ndarray:
    return np.array([(p.number, p.x, p.y, p.start_layer) for p in problem.points],
                    dtype=[("number", "<i4"), ("x", "<f4"), ("y", "<f4"), ("layer", "<i4")]).view(np.uint8)


def odd_problem() -> morvex.Problem:
    """Values a text form could lose: -0.0, subnormals, the largest float, points at infinity
    and NaN, every record kind, a consolidation with drains."""
    problem = morvex.read_legacy(WAREHOUSE)
    problem.title = ["ÉCOLE — settlement", ""]
    layers = problem.layers
    layers[0].thickness_factor = np.float32(np.nextafter(np.float32(1), np.float32(2)))
    problem.layers = layers
    problem.points = [morvex.SettlementPoint(number=7, x=-0.0, y=1e-45, start_layer=2),
                      morvex.SettlementPoint(number=-3, x=float("inf"), y=float("nan"), start_layer=99),
                      morvex.SettlementPoint(number=8, x=3.4028234663852886e38, y=0.1, start_layer=1)]
    problem.pile_type = morvex.PILE_TYPE_LOAD_TWO_THIRDS_DOWN
    problem.pile_groups = [morvex.PileGroup(x=1.5, y=-2.25, x_length=3.0, y_length=4.0, elevation=6.0, pile_value1=8.0,
                                            pile_value2=20.0, loading=100.0, applied_at=5.0, ramp_days=0.1)]
    problem.consolidation = morvex.Consolidation(
        times=[0.1, 1.0, 1e4], top="undrained", bottom="drained",
        layers=[morvex.ConsolidationLayer(layer=k + 1, cv=0.1 * (k + 1), ch=0.3, secondary_compression=0.002,
                                          free_draining=k == 0) for k in range(4)],
        vertical_drains=morvex.VerticalDrains(spacing=5.0, pattern="triangular", diameter=0.2, smear_ratio=2.0,
                                              permeability_ratio=3.0, depth=20.0),
        pore_pressures=True)
    return problem


@pytest.mark.parametrize("protocol", [2, pickle.HIGHEST_PROTOCOL])
@pytest.mark.parametrize("path", EXAMPLES + [EMBANKMENT], ids=lambda path: path.name)
def test_bundled_problems_pickle_bit_for_bit(path, protocol):
    problem = morvex.read_json(path) if path.suffix == ".json" else morvex.read_legacy(path)
    copy = round_trip(problem, protocol)
    assert copy == problem and copy is not problem
    assert copy.to_json() == problem.to_json() and points_bits(copy).tobytes() == points_bits(problem).tobytes()


def test_odd_values_pickle_bit_for_bit():
    problem = odd_problem()
    copy = round_trip(problem)
    assert copy.to_json() == problem.to_json()
    assert points_bits(copy).tobytes() == points_bits(problem).tobytes()  # NaN: == cannot tell
    assert copy.title == problem.title and copy.consolidation == problem.consolidation
    assert copy.pile_groups == problem.pile_groups and copy.pile_type == problem.pile_type


def test_a_problem_that_breaks_a_rule_pickles_and_is_refused_where_it_is_analysed():
    problem = morvex.read_legacy(WAREHOUSE)
    layers = problem.layers
    layers[1].curve = 42
    problem.layers = layers
    copy = round_trip(problem)
    assert copy == problem
    with pytest.raises(morvex.InputError) as raised:
        morvex.analyse(copy)
    assert raised.value.errors[0].kind == morvex.DiagnosticKind.BAD_REFERENCE


@pytest.mark.parametrize("record, field, value, pointer", [
    ("layers", "bottom_depth", float("nan"), "/layers/0/bottomDepth"),
    ("areas", "loading", float("inf"), "/areas/0/loading"),
    ("areas", "id", "TOO LONG", "/areas/0/id"),
    ("curves", "title", "C" * 61, "/curves/0/title"),
])
def test_a_problem_its_json_cannot_hold_is_refused_when_pickled(record, field, value, pointer):
    problem = morvex.read_legacy(WAREHOUSE)
    records = getattr(problem, record)
    setattr(records[0], field, value)
    setattr(problem, record, records)
    with pytest.raises(ValueError, match=f"cannot be pickled.*{pointer}"):
        pickle.dumps(problem)


def records():
    problem = odd_problem()
    consolidation = problem.consolidation
    curve = next(curve for curve in problem.curves if curve.is_table)
    return [problem.layers[0], curve.table[1], curve, problem.points[0], problem.areas[1], problem.pile_groups[0],
            consolidation.layers[0], consolidation.vertical_drains, consolidation,
            morvex.Consolidation(times=[3.0]), morvex.Drainage.UNDRAINED, morvex.DrainPattern.TRIANGULAR]


@pytest.mark.parametrize("record", records(), ids=lambda record: type(record).__name__)
def test_records_pickle_as_they_are(record):
    copy = round_trip(record)
    assert type(copy) is type(record) and copy == record and repr(copy) == repr(record)


def test_diagnostics_and_input_errors_pickle_whole(tmp_path):
    # A bad number of a legacy file in Latin-1: the text it quotes is not UTF-8, and pickles.
    path = tmp_path / "latin.dat"
    path.write_bytes(WAREHOUSE.read_bytes().replace(b"115.0", b"11\xe9.0", 1))
    with pytest.raises(morvex.InputError) as raised:
        morvex.read_legacy(path)
    error = raised.value
    copy = round_trip(error)
    assert type(copy) is morvex.InputError and copy.errors == error.errors and str(copy) == str(error)
    assert (copy.errors[0].line, copy.errors[0].item) == (5, "THE UNIT WEIGHT OF SOIL LAYER 1")
    warning = morvex.analyse(morvex.read_legacy(WAREHOUSE)).warnings[3]
    assert round_trip(warning) == warning and round_trip(warning) != error.errors[0]


def test_bundled_results_pickle_bit_for_bit():
    warehouse = morvex.analyse(morvex.read_legacy(WAREHOUSE))
    assert warehouse.warnings  # stresses beyond a curve: diagnostics in the state
    embankment = morvex.read_json(EMBANKMENT)
    consolidation = embankment.consolidation
    consolidation.pore_pressures = True
    embankment.consolidation = consolidation
    over_time = morvex.analyse(embankment)
    assert over_time.pore_pressure.size > 0
    unpointed = morvex.read_legacy(WAREHOUSE)
    unpointed.points = []
    for results in (warehouse, over_time, morvex.analyse(unpointed)):
        for protocol in (2, pickle.HIGHEST_PROTOCOL):
            assert_same_results(results, round_trip(results, protocol))


def test_large_results_travel_as_arrays_and_outlive_the_original():
    grid = morvex.grid_over_loads(morvex.read_legacy(WAREHOUSE), 120, 80)
    results = morvex.analyse(grid)
    data = pickle.dumps(results, protocol=pickle.HIGHEST_PROTOCOL)
    # 9,600 points x (113 levels + 3 x 56 sublayers + a total) floats, the points and the
    # warnings: as bytes, not one Python object per float.
    floats = results.point_count * (results.level_count + 3 * results.sublayer_count + 1)
    extra = 16 * results.point_count + 32 * len(results.warnings) + 10_000
    assert 4 * floats < len(data) < 4 * floats + extra
    expected = round_trip(results)
    del results
    assert_same_results(expected, pickle.loads(data))


@pytest.mark.parametrize("kind", ["Problem", "Results", "Diagnostic", "SoilLayer"])
def test_states_of_another_version_are_refused_in_words(kind):
    problem = morvex.read_legacy(WAREHOUSE)
    value = {"Problem": problem, "Results": morvex.analyse(problem), "SoilLayer": problem.layers[0],
             "Diagnostic": morvex.analyse(problem).warnings[0]}[kind]
    state = value.__getstate__()
    assert state[0] == 1
    fresh = type(value).__new__(type(value))
    with pytest.raises(ValueError, match=f"cannot unpickle a {kind} of state version 2"):
        fresh.__setstate__((2,) + state[1:])
    with pytest.raises(ValueError, match=f"not a pickled {kind}"):
        fresh.__setstate__(state[:-1])


def test_results_whose_rows_do_not_fit_their_sizes_are_refused():
    results = morvex.analyse(morvex.read_legacy(WAREHOUSE))
    state = list(results.__getstate__())
    rows = list(state[6])
    rows[2] = rows[2][:-1]
    state[6] = tuple(rows)
    with pytest.raises(ValueError, match="final strains should be 504 values"):
        morvex.Results.__new__(morvex.Results).__setstate__(tuple(state))


def analysed(problem: morvex.Problem) -> morvex.Results:
    # The extension's functions do not pickle (a task names a Python function, as here).
    return morvex.analyse(problem)


def test_a_worker_process_analyses_the_problem_and_returns_its_results_and_errors():
    problem = morvex.grid_over_loads(morvex.read_legacy(WAREHOUSE), 12, 9)
    broken = problem.copy()
    broken.points = [(0.0, 0.0, 9)]
    context = multiprocessing.get_context("spawn")  # a fresh interpreter, as another machine's
    with concurrent.futures.ProcessPoolExecutor(max_workers=1, mp_context=context) as worker:
        returned = worker.submit(analysed, problem).result()
        refused = worker.submit(analysed, broken)
        with pytest.raises(morvex.InputError) as raised:
            refused.result()
    assert_same_results(morvex.analyse(problem), returned)
    assert raised.value.errors[0].kind == morvex.DiagnosticKind.BAD_REFERENCE


def grid_by_hand(problem: morvex.Problem, nx: int, ny: int) -> morvex.Problem:
    """The grid as the command line's --grid makes it: corner to corner of the loads' extent
    widened by a fifth of its larger side (at least 1), each coordinate a fraction of the whole."""
    x_min, x_max, y_min, y_max = morvex.load_extent(problem)
    margin = max(1.0, 0.2 * max(x_max - x_min, y_max - y_min))
    x0, y0 = x_min - margin, y_min - margin
    width, height = x_max - x_min + 2.0 * margin, y_max - y_min + 2.0 * margin
    xs = [x0 + width * i / (nx - 1) for i in range(nx)]
    ys = [y0 + height * j / (ny - 1) for j in range(ny)]
    return morvex.with_grid(problem, xs, ys)


def small_footing() -> morvex.Problem:
    problem = morvex.read_legacy(WAREHOUSE)
    problem.areas = [morvex.LoadedArea(id="F", x=10.0, y=20.0, x_length=2.0, y_length=1.0, loading=2.0)]
    problem.pile_groups = []
    return problem


def pile_groups_only() -> morvex.Problem:
    problem = morvex.read_legacy(WAREHOUSE)
    problem.areas = []
    assert problem.pile_groups
    return problem


@pytest.mark.parametrize("problem, nx, ny", [
    (morvex.read_legacy(WAREHOUSE), 7, 5),
    (morvex.read_legacy(WAREHOUSE), 2, 2000),
    (small_footing(), 3, 4),  # a margin of 1 ft, not a fifth of 2 ft
    (pile_groups_only(), 4, 2),
], ids=["warehouse", "extreme counts", "smallest margin", "pile groups only"])
def test_the_grid_over_the_loads_is_the_command_lines(problem, nx, ny):
    grid = morvex.grid_over_loads(problem, nx, ny)
    expected = grid_by_hand(problem, nx, ny)
    assert grid == expected and len(grid.points) == nx * ny
    x = np.array([p.x for p in grid.points]).reshape(ny, nx)
    y = np.array([p.y for p in grid.points]).reshape(ny, nx)
    assert (np.diff(x, axis=1) > 0).all() and (y == y[:, :1]).all()  # x fastest, rows from the south
    assert [p.number for p in grid.points] == list(range(1, nx * ny + 1))
    assert {p.start_layer for p in grid.points} == {1}
    x_min, x_max, y_min, y_max = morvex.load_extent(problem)
    assert x[0, 0] < x_min and x[-1, -1] > x_max and y[0, 0] < y_min and y[-1, -1] > y_max
    unchanged = grid.copy()
    unchanged.points = problem.points
    assert unchanged == problem


@pytest.mark.parametrize("nx, ny", [(1, 5), (5, 1), (2001, 2), (2, 2001), (-3, 4)])
def test_grid_counts_out_of_range_are_refused(nx, ny):
    with pytest.raises(ValueError, match="from 2 to 2000"):
        morvex.grid_over_loads(morvex.read_legacy(WAREHOUSE), nx, ny)


def test_a_grid_over_no_loads_is_refused():
    problem = morvex.read_legacy(WAREHOUSE)
    problem.areas = []
    problem.pile_groups = []
    with pytest.raises(ValueError, match="no loaded areas or pile groups"):
        morvex.grid_over_loads(problem, 10, 10)
