"""Settlement over time: the Consolidation records of a problem, staged and ramped loads, and
the time arrays of the results."""

from __future__ import annotations

import ctypes
import json
import re
from pathlib import Path

import numpy as np
import pytest

import morvex
from conftest import EMBANKMENT, WAREHOUSE

TIME_ARRAYS = ("times", "total_at", "degree", "t50", "t90")


def clay_consolidation(**changes) -> morvex.Consolidation:
    """The warehouse's four layers: sand, two clays with drains, a free-draining gravel."""
    fields = dict(
        times=[1.0, 10.0, 100.0, 1000.0],
        top="drained",
        bottom=morvex.Drainage.UNDRAINED,
        layers=[
            morvex.ConsolidationLayer(layer=1, cv=5.0, free_draining=True),
            morvex.ConsolidationLayer(layer=2, cv=0.1, ch=0.2, secondary_compression=0.004),
            morvex.ConsolidationLayer(layer=3, cv=0.05, secondary_compression=0.002),
            morvex.ConsolidationLayer(layer=4, cv=1.0),
        ],
        vertical_drains=morvex.VerticalDrains(spacing=5.0, pattern="triangular", diameter=0.2, smear_ratio=2.0,
                                              permeability_ratio=3.0, depth=20.0),
        pore_pressures=True,
    )
    fields.update(changes)
    return morvex.Consolidation(**fields)


def test_a_consolidation_reads_back_as_it_was_built():
    problem = morvex.read_legacy(WAREHOUSE)
    assert problem.consolidation is None
    consolidation = clay_consolidation(times=np.array([0.1, 2.5, 30.0]))
    problem.consolidation = consolidation
    read = problem.consolidation
    assert read == consolidation and read is not consolidation
    assert read.times == (np.float32(0.1), 2.5, 30.0)  # rounded once to float32
    assert (read.top, read.bottom, read.pore_pressures) == (morvex.Drainage.DRAINED, morvex.Drainage.UNDRAINED, True)
    clay = read.layers[1]
    assert (clay.layer, clay.cv, clay.ch, clay.secondary_compression, clay.free_draining) == (
        2, np.float32(0.1), np.float32(0.2), np.float32(0.004), False)
    assert read.layers[0].free_draining and read.layers[3].ch == 0.0
    drains = read.vertical_drains
    assert (drains.spacing, drains.pattern, drains.diameter, drains.smear_ratio, drains.permeability_ratio,
            drains.depth) == (5.0, morvex.DrainPattern.TRIANGULAR, np.float32(0.2), 2.0, 3.0, 20.0)
    assert "consolidation at 3 times" in repr(problem)
    assert repr(read).startswith("Consolidation(times=[3 times], top='drained', bottom='undrained', layers=[4 layers]")
    problem.consolidation = None
    assert problem.consolidation is None and problem == morvex.read_legacy(WAREHOUSE)


def test_defaults_of_a_consolidation():
    consolidation = morvex.Consolidation()
    assert (consolidation.times, consolidation.layers, consolidation.vertical_drains) == ((), [], None)
    assert (consolidation.top, consolidation.bottom) == (morvex.Drainage.DRAINED, morvex.Drainage.UNDRAINED)
    assert not consolidation.pore_pressures
    drains = morvex.VerticalDrains()
    assert (drains.pattern, drains.smear_ratio, drains.permeability_ratio) == (morvex.DrainPattern.SQUARE, 1.0, 1.0)


def test_edits_of_the_consolidation_view_reach_the_problem():
    problem = morvex.read_legacy(WAREHOUSE)
    built = clay_consolidation()
    problem.consolidation = built
    view = problem.consolidation
    assert view.is_view and built.is_view  # the record given became the view of its place
    view.top = "undrained"
    view.times = [5.0]
    view.layers[1].cv = 0.3
    view.vertical_drains.depth = 12.0
    edited = problem.consolidation
    assert (edited.top, edited.times, edited.layers[1].cv, edited.vertical_drains.depth) == (
        morvex.Drainage.UNDRAINED, (5.0,), np.float32(0.3), 12.0)
    assert built == edited
    with pytest.raises(AttributeError):
        view.times.append(6.0)  # a tuple: never a copy that silently forgets
    view.layers.append(morvex.ConsolidationLayer(layer=5, cv=1.0))
    del view.layers[-1]
    assert len(problem.consolidation.layers) == 4
    drains = view.vertical_drains
    view.vertical_drains = None
    assert problem.consolidation.vertical_drains is None
    with pytest.raises(IndexError):
        drains.depth = 1.0  # the drains it stood for are gone
    # A consolidation replaced whole: views of the old one raise, a copy stays what it was.
    kept = view.copy()
    layer = view.layers[0]
    problem.consolidation = clay_consolidation(times=[2.0])
    for stale in (lambda: view.times, lambda: layer.cv):
        with pytest.raises(IndexError):
            stale()
    assert not kept.is_view and kept.vertical_drains is None and kept.times == (5.0,)
    # A problem and its copies own their consolidation.
    duplicate = problem.copy()
    duplicate.consolidation.layers[0].cv = 9.0
    assert problem.consolidation.layers[0].cv == 5.0 and duplicate != problem


def test_the_fields_are_the_json_items_in_snake_case():
    problem = morvex.read_legacy(WAREHOUSE)
    problem.consolidation = clay_consolidation()
    areas, groups = problem.areas, problem.pile_groups
    areas[1].applied_at, areas[1].ramp_days, groups[0].applied_at, groups[0].ramp_days = 3.0, 7.5, 11.0, 13.0
    problem.areas, problem.pile_groups = areas, groups
    document = json.loads(problem.to_json())
    assert morvex.read_json_text(problem.to_json()) == problem
    consolidation = problem.consolidation
    item = document["consolidation"]
    records = [
        (consolidation, item, ["times", "top", "bottom", "pore_pressures"]),
        (consolidation.vertical_drains, item["verticalDrains"],
         ["spacing", "pattern", "diameter", "smear_ratio", "permeability_ratio", "depth"]),
        (problem.areas[1], document["areas"][1], ["applied_at", "ramp_days"]),
        (problem.pile_groups[0], document["pileGroups"][0], ["applied_at", "ramp_days"]),
    ]
    records += [(layer, item["layers"][i], ["layer", "cv", "ch", "secondary_compression", "free_draining"])
                for i, layer in enumerate(consolidation.layers)]
    for record, written, names in records:
        for name in names:
            value, json_value = getattr(record, name), written[re.sub(r"_(\w)", lambda m: m.group(1).upper(), name)]
            if isinstance(value, tuple):
                value = list(value)
            if isinstance(value, (morvex.Drainage, morvex.DrainPattern)):
                value = value.name.lower()
            elif isinstance(json_value, float):
                json_value = np.float32(json_value)
            assert value == json_value, (record, name)


@pytest.mark.parametrize("record, field, given, expected", [
    (morvex.Consolidation, "top", "drained", morvex.Drainage.DRAINED),
    (morvex.Consolidation, "top", "undrained", morvex.Drainage.UNDRAINED),
    (morvex.Consolidation, "bottom", "drained", morvex.Drainage.DRAINED),
    (morvex.Consolidation, "bottom", morvex.Drainage.UNDRAINED, morvex.Drainage.UNDRAINED),
    (morvex.VerticalDrains, "pattern", "square", morvex.DrainPattern.SQUARE),
    (morvex.VerticalDrains, "pattern", "triangular", morvex.DrainPattern.TRIANGULAR),
    (morvex.VerticalDrains, "pattern", morvex.DrainPattern.TRIANGULAR, morvex.DrainPattern.TRIANGULAR),
])
def test_enums_take_their_json_spellings(record, field, given, expected):
    assert getattr(record(**{field: given}), field) == expected
    made = record()
    setattr(made, field, given)
    assert getattr(made, field) == expected


@pytest.mark.parametrize("record, field, given, error", [
    (morvex.Consolidation, "top", "Drained", ValueError),       # the spellings are lower case
    (morvex.Consolidation, "bottom", "square", ValueError),     # another enum's spelling
    (morvex.Consolidation, "top", 1, TypeError),                # the enum's number
    (morvex.Consolidation, "bottom", morvex.DrainPattern.SQUARE, TypeError),
    (morvex.VerticalDrains, "pattern", "hexagonal", ValueError),
    (morvex.VerticalDrains, "pattern", None, TypeError),
    (morvex.VerticalDrains, "pattern", morvex.DrainPattern(3), ValueError),  # pybind11 enums take any integer
])
def test_other_enum_values_are_refused(record, field, given, error):
    with pytest.raises(error, match="(?i)drain"):
        record(**{field: given})
    made = record()
    before = getattr(made, field)
    with pytest.raises(error):
        setattr(made, field, given)
    assert getattr(made, field) == before


def test_loads_carry_when_they_are_placed():
    area = morvex.LoadedArea(id="A", x_length=10.0, y_length=10.0, loading=1.0, applied_at=30.0, ramp_days=np.float32(0.1))
    group = morvex.PileGroup(x_length=2.0, y_length=2.0, loading=100.0, applied_at=60.0, ramp_days=14.0)
    assert (area.applied_at, area.ramp_days, group.applied_at, group.ramp_days) == (30.0, np.float32(0.1), 60.0, 14.0)
    assert repr(area).endswith("elevation=0.0, applied_at=30.0, ramp_days=0.1)")
    assert repr(group).endswith("applied_at=60.0, ramp_days=14.0)")
    assert area != morvex.LoadedArea(id="A", x_length=10.0, y_length=10.0, loading=1.0, applied_at=30.0)
    problem = morvex.read_legacy(WAREHOUSE)
    assert all(a.applied_at == 0.0 and a.ramp_days == 0.0 for a in problem.areas + problem.pile_groups)


def test_staged_loads_reach_the_time_analysis_and_not_the_final_settlement():
    problem = morvex.read_legacy(WAREHOUSE)
    at_once = morvex.analyse(problem)
    areas, groups = problem.areas, problem.pile_groups
    for i, load in enumerate(areas + groups):
        load.applied_at = 100.0 * (i + 1)
        load.ramp_days = 5.0
    problem.areas, problem.pile_groups = areas, groups
    problem.consolidation = clay_consolidation(times=[50.0, 1000.0])
    staged = morvex.analyse(problem)
    for name in ("total", "settlement", "strain"):
        np.testing.assert_array_equal(getattr(staged, name).view(np.uint32), getattr(at_once, name).view(np.uint32),
                                      err_msg=name)
    # Nothing is loaded before day 100.
    assert not staged.total_at[:, 0].any() and not staged.degree[:, 0].any() and staged.total_at[:, 1].all()


def primary_only(times) -> morvex.Consolidation:
    consolidation = clay_consolidation(times=times)
    layers = consolidation.layers
    for layer in layers:
        layer.secondary_compression = 0.0
    consolidation.layers = layers
    return consolidation


def test_far_beyond_consolidation_the_settlement_is_the_final_one():
    problem = morvex.read_legacy(WAREHOUSE)
    times = [0.5, 5.0, 50.0, 500.0, 5000.0, 1e8]
    problem.consolidation = primary_only(times)
    results = morvex.analyse(problem)
    n, t, s = results.point_count, len(times), results.sublayer_count
    assert "6 times" in repr(results)
    np.testing.assert_array_equal(results.times, np.float32(times))
    for name, shape in [("total_at", (n, t)), ("degree", (n, t)), ("t50", (n,)), ("t90", (n,)),
                        ("pore_pressure", (n, t, s))]:
        array = getattr(results, name)
        assert (array.shape, array.dtype, array.flags.writeable) == (shape, np.float32, False), name
    np.testing.assert_array_equal(results.total_at[:, -1].view(np.uint32), results.total.view(np.uint32))
    assert (results.degree[:, -1] == 1.0).all() and not results.pore_pressure[:, -1].any()
    assert (np.diff(results.degree, axis=1) >= 0.0).all()
    # Each point's t50 and t90 against its own degrees: the point axes agree.
    assert len(set(results.t50.tolist())) == n
    for target, reached in ((0.5, results.t50), (0.9, results.t90)):
        np.testing.assert_array_equal(results.degree[:, :-1] >= target, results.times[:-1] >= reached[:, None])
    # The free-draining first layer (sublayers 0 to 11) never carries excess pore pressure; the
    # clay below it does at first.
    assert not results.pore_pressure[:, :, :12].any() and (results.pore_pressure[:, 0, 12:].max(axis=1) > 0.0).all()


def test_time_arrays_outlive_their_results_and_pore_pressures_are_kept_only_when_asked():
    problem = morvex.read_legacy(WAREHOUSE)
    problem.consolidation = primary_only([10.0, 100.0])
    results = morvex.analyse(problem)
    arrays = [getattr(results, name) for name in TIME_ARRAYS + ("pore_pressure",)]
    expected = [array.copy() for array in arrays]
    del results
    morvex.analyse(problem)  # new allocations that would reuse freed memory
    for array, copy in zip(arrays, expected):
        np.testing.assert_array_equal(array, copy)
    consolidation = problem.consolidation
    consolidation.pore_pressures = False
    problem.consolidation = consolidation
    unkept = morvex.analyse(problem)
    assert unkept.pore_pressure is None
    np.testing.assert_array_equal(unkept.total_at, expected[1])


def test_results_without_consolidation_have_empty_time_arrays():
    results = morvex.analyse(morvex.read_legacy(WAREHOUSE))
    shapes = {"times": (0,), "total_at": (9, 0), "degree": (9, 0), "t50": (0,), "t90": (0,)}
    for name in TIME_ARRAYS:
        array = getattr(results, name)
        assert (array.shape, array.dtype, array.flags.writeable) == (shapes[name], np.float32, False), name
    assert results.pore_pressure is None
    assert "times" not in repr(results)


class CResults:
    """A problem analysed through the C interface of the shared library, read with ctypes as a
    C caller reads it."""

    ALL_POINTS = ctypes.c_size_t(-1).value

    def __init__(self, library: Path, json: str):
        self.c = ctypes.CDLL(str(library))
        handle, size, floats = ctypes.c_void_p, ctypes.c_size_t, ctypes.POINTER(ctypes.c_float)
        for name, arguments in [
            ("morvex_problem_read_json_text", [ctypes.c_char_p, size, ctypes.POINTER(handle)]),
            ("morvex_analyse", [handle, ctypes.c_uint32, ctypes.c_void_p, ctypes.c_void_p, ctypes.POINTER(handle)]),
            ("morvex_results_point_count", [handle, ctypes.POINTER(size)]),
            ("morvex_results_times", [handle, floats, size, ctypes.POINTER(size)]),
            ("morvex_results_settlement_at", [handle, size, floats, size, ctypes.POINTER(size)]),
            ("morvex_results_degree", [handle, size, floats, size, ctypes.POINTER(size)]),
            ("morvex_results_time50_90", [handle, floats, floats, size, ctypes.POINTER(size)]),
            ("morvex_results_pore_pressure", [handle, size, floats, size, ctypes.POINTER(size)]),
            ("morvex_results_free", [handle]),
            ("morvex_problem_free", [handle]),
        ]:
            function = getattr(self.c, name)
            function.argtypes, function.restype = arguments, ctypes.c_int32
        text = json.encode()
        self.problem, self.results = handle(), handle()
        assert self.c.morvex_problem_read_json_text(text, len(text), ctypes.byref(self.problem)) == 0
        assert self.c.morvex_analyse(self.problem, 0, None, None, ctypes.byref(self.results)) == 0

    def close(self) -> None:
        self.c.morvex_results_free(self.results)
        self.c.morvex_problem_free(self.problem)

    def array(self, name: str, *leading: int, arrays: int = 1) -> list[np.ndarray]:
        """Arrays through the two calls a C caller makes: the count, then the values."""
        function = getattr(self.c, "morvex_results_" + name)
        count = ctypes.c_size_t()
        assert function(self.results, *leading, *([None] * arrays), 0, ctypes.byref(count)) == 0
        values = [np.full(count.value, np.nan, dtype=np.float32) for _ in range(arrays)]
        pointers = [v.ctypes.data_as(ctypes.POINTER(ctypes.c_float)) for v in values]
        assert function(self.results, *leading, *pointers, count.value, ctypes.byref(count)) == 0
        return values


def test_the_time_arrays_are_those_of_the_c_interface(c_library):
    problem = morvex.read_json(EMBANKMENT)
    consolidation = problem.consolidation
    consolidation.pore_pressures = True
    problem.consolidation = consolidation
    results = morvex.analyse(problem)
    n, t, s = results.point_count, len(results.times), results.sublayer_count
    assert n > 1 and t > 1 and results.pore_pressure is not None
    c = CResults(c_library, problem.to_json())
    try:
        every = c.ALL_POINTS
        pairs = [
            (results.times, c.array("times")[0]),
            (results.total_at, c.array("settlement_at", every)[0].reshape(n, t)),
            (results.degree, c.array("degree", every)[0].reshape(n, t)),
            (results.pore_pressure, c.array("pore_pressure", every)[0].reshape(n, t, s)),
            (results.total_at[n - 1], c.array("settlement_at", n - 1)[0]),
            (results.pore_pressure[1], c.array("pore_pressure", 1)[0].reshape(t, s)),
        ]
        pairs += list(zip((results.t50, results.t90), c.array("time50_90", arrays=2)))
        for python, from_c in pairs:
            np.testing.assert_array_equal(python.view(np.uint32), from_c.view(np.uint32))
    finally:
        c.close()
