"""A problem's lists and their elements are views: edits reach the problem, or raise; never a
copy that silently forgets, never a view into freed memory."""

from __future__ import annotations

import copy
import gc
import pickle
from collections.abc import MutableSequence

import numpy as np
import pytest

import morvex
from conftest import WAREHOUSE


@pytest.fixture
def problem() -> morvex.Problem:
    problem = morvex.read_legacy(WAREHOUSE)
    problem.consolidation = morvex.Consolidation(
        times=[1.0, 10.0], layers=[morvex.ConsolidationLayer(layer=k + 1, cv=1.0) for k in range(4)],
        vertical_drains=morvex.VerticalDrains(spacing=5.0, diameter=0.2, depth=20.0))
    return problem


# Every kind of element: how to reach it from the problem, a field, and a new value.
ELEMENTS = [
    ("layer",               lambda p: p.layers[1],                         "bottom_depth", 15.0),
    ("curve",               lambda p: p.curves[0],                         "slope",        0.25),
    ("table point",         lambda p: p.curves[1].table[2],                "strain",       0.125),
    ("point",               lambda p: p.points[4],                         "x",            81.5),
    ("area",                lambda p: p.areas[0],                          "loading",      50.0),
    ("pile group",          lambda p: p.pile_groups[0],                    "pile_value1",  16.0),
    ("consolidation",       lambda p: p.consolidation,                     "pore_pressures", True),
    ("consolidation layer", lambda p: p.consolidation.layers[2],           "cv",           0.5),
    ("vertical drains",     lambda p: p.consolidation.vertical_drains,     "depth",        12.0),
]


@pytest.mark.parametrize("kind, reach, field, value", ELEMENTS, ids=[row[0] for row in ELEMENTS])
def test_an_edit_in_place_reaches_the_problem(problem, kind, reach, field, value):
    before = problem.copy()
    element = reach(problem)
    assert element.is_view and getattr(element, field) != value
    setattr(element, field, value)
    assert getattr(reach(problem), field) == value
    assert problem != before
    # And the JSON document (what is analysed and written) holds it too.
    assert getattr(reach(morvex.read_json_text(problem.to_json())), field) == value
    copy = element.copy()
    assert not copy.is_view and copy == element
    setattr(copy, field, getattr(reach(before), field))
    assert getattr(reach(problem), field) == value  # a copy is a record of its own


def test_augmented_assignment_and_whole_list_assignment(problem):
    problem.layers[1].bottom_depth += 1
    assert problem.layers[1].bottom_depth == 15.0
    problem.areas[0].loading *= 2
    assert problem.areas[0].loading == np.float32(2.4)
    problem.areas = [morvex.LoadedArea(id="A", x_length=2.0, y_length=2.0, loading=1.0)]
    assert [a.id for a in problem.areas] == ["A"]
    problem.areas += [morvex.LoadedArea(id="B", shape="circle", x_length=2.0, loading=1.0)]
    assert [a.id for a in problem.areas] == ["A", "B"]


def test_lists_behave_as_python_lists(problem):
    points = problem.points
    assert isinstance(points, MutableSequence) and len(points) == 9 and bool(points)
    assert [p.number for p in points] == list(range(1, 10))
    assert [p.number for p in points[::-3]] == [9, 6, 3] and [p.number for p in points[-2:]] == [8, 9]
    del points[3]
    del points[::4]  # 1, 6 (after the first del: numbers 1, 2, 3, 5, 6, 7, 8, 9)
    assert [p.number for p in problem.points] == [2, 3, 5, 7, 8, 9]
    points.append((1.0, 2.0, 1))  # a row, numbered by its place: 7th
    points.insert(0, morvex.SettlementPoint(number=40, x=3.0, y=4.0))
    assert [p.number for p in problem.points] == [40, 2, 3, 5, 7, 8, 9, 7]
    popped = points.pop()
    assert not popped.is_view and (popped.x, popped.y) == (1.0, 2.0) and len(problem.points) == 7
    points[1:3] = [morvex.SettlementPoint(number=50)]
    points[::2] = [morvex.SettlementPoint(number=n) for n in (60, 61, 62)]
    assert [p.number for p in problem.points] == [60, 50, 61, 7, 62, 9]
    with pytest.raises(ValueError, match="extended slice of size 3"):
        points[::2] = []
    points.sort(key=lambda p: -p.number)
    assert [p.number for p in problem.points] == [62, 61, 60, 50, 9, 7]
    points.reverse()
    assert [p.number for p in problem.points][:2] == [7, 9]
    assert points[0] in points and points.index(points[1]) == 1 and points.count(points[0]) == 1
    points.remove(points[0])
    assert len(points) == 5 and points == problem.points and points == points.copy()
    assert problem.points != problem.points[:-1] and problem.points != "points"
    for taken in (points.copy(), copy.copy(points), copy.deepcopy(points), pickle.loads(pickle.dumps(points))):
        assert type(taken) is list and taken == points and not any(p.is_view for p in taken)
    points.clear()
    assert problem.points == [] and not points
    for bad in (lambda: points[0], lambda: points.pop(), lambda: points.remove(morvex.SettlementPoint())):
        with pytest.raises((IndexError, ValueError)):
            bad()


@pytest.mark.parametrize("item, error", [
    ("W9", TypeError),                        # not a record
    (morvex.SoilLayer(), TypeError),          # a record of another kind
    (None, TypeError),
])
def test_a_wrong_item_changes_nothing(problem, item, error):
    before = problem.copy()
    for change in (lambda: problem.areas.append(item), lambda: problem.areas.__setitem__(0, item),
                   lambda: problem.areas.extend([problem.areas[0], item]), lambda: setattr(problem, "areas", [item])):
        with pytest.raises(error):
            change()
        assert problem == before


def test_an_element_follows_its_place_when_the_list_moves(problem):
    count = len(problem.areas)
    first, last = problem.areas[0], problem.areas[-1]
    # Far more elements than the vector's capacity: it reallocates, the views look up afresh.
    problem.areas.extend(morvex.LoadedArea(id=f"N{k}", x_length=1.0, loading=1.0) for k in range(1000))
    problem.areas.insert(0, morvex.LoadedArea(id="HEAD", x_length=1.0, loading=1.0))
    first.loading = 5.0
    last.loading = 7.0
    assert (problem.areas[1].id, problem.areas[1].loading) == ("W1", 5.0)
    assert (problem.areas[count].id, problem.areas[count].loading) == (last.id, 7.0)
    problem.areas.sort(key=lambda a: a.id)
    first.loading = 6.0
    assert next(a for a in problem.areas if a.id == "W1").loading == 6.0


def test_a_record_appended_becomes_the_view_of_its_place(problem):
    area = morvex.LoadedArea(id="NEW", shape="circle", x_length=4.0, loading=2.0)
    problem.areas.append(area)
    area.loading = 3.0
    assert problem.areas[-1].loading == 3.0 and area.is_view
    problem.areas.append(area)  # a view goes in as a copy
    area.loading = 4.0
    assert [a.loading for a in problem.areas[-2:]] == [4.0, 3.0]
    # A curve built with its table: the table's points go with the curve.
    curve = morvex.CompressibilityCurve(number=9, table=[morvex.CurvePoint(0.0, 1.0), morvex.CurvePoint(0.01, 10.0)])
    point = curve.table[1]
    problem.curves.append(curve)
    point.strain = 0.02
    assert problem.curves[-1].table[1].strain == np.float32(0.02)


@pytest.mark.parametrize("kind, reach, field, value", ELEMENTS, ids=[row[0] for row in ELEMENTS])
def test_an_element_gone_raises_index_error(problem, kind, reach, field, value):
    element = reach(problem)
    # Remove it the way its list allows, then use the view: IndexError, never another element.
    removals = {
        "layer": lambda p: p.layers.__delitem__(1),
        "curve": lambda p: p.curves.__delitem__(0),
        "table point": lambda p: p.curves[1].table.__delitem__(slice(None)),
        "point": lambda p: setattr(p, "points", np.zeros((9, 3)) + [0.0, 0.0, 1.0]),  # replaced whole
        "area": lambda p: p.areas.pop(0),
        "pile group": lambda p: p.pile_groups.clear(),
        "consolidation": lambda p: setattr(p, "consolidation", None),
        "consolidation layer": lambda p: p.consolidation.layers.remove(p.consolidation.layers[2]),
        "vertical drains": lambda p: setattr(p.consolidation, "vertical_drains", None),
    }
    removals[kind](problem)
    before = problem.copy()
    for use in (lambda: getattr(element, field), lambda: setattr(element, field, value), lambda: repr(element)):
        with pytest.raises(IndexError, match="no longer in its"):
            use()
    assert problem == before


def test_children_of_a_removed_parent_raise(problem):
    point = problem.curves[1].table[0]
    layer = problem.consolidation.layers[0]
    del problem.curves[1]
    problem.consolidation = morvex.Consolidation(times=[1.0])
    for use in (lambda: point.strain, lambda: layer.cv):
        with pytest.raises(IndexError):
            use()


def test_views_keep_their_problem_alive_and_never_crash():
    problem = morvex.read_legacy(WAREHOUSE)
    area, table = problem.areas[2], problem.curves[1].table
    del problem
    gc.collect()
    assert area.id == "T1" and len(table) == 6  # the problem lives as long as its views
    # Many problems made and dropped: their bookkeeping goes with them, and ids never collide.
    for _ in range(200):
        scratch = morvex.read_legacy(WAREHOUSE)
        view = scratch.points[0]
        del scratch.points[0]
        with pytest.raises(IndexError):
            view.x  # noqa: B018
    gc.collect()
    area.loading = 2.5
    assert area.loading == 2.5


def test_copies_of_a_problem_are_independent_of_its_views(problem):
    view = problem.areas[0]
    duplicate = problem.copy()
    view.loading = 9.0
    assert duplicate.areas[0].loading == np.float32(1.2)
    duplicate.areas[0].loading = 8.0
    assert view.loading == 9.0


def test_python_code_that_changes_the_list_midway_raises_or_lands_but_never_faults(problem):
    # Reading a value runs the value's own code (__float__, __index__, a sort key): it may
    # empty the very list being changed. The change then raises, or lands whole; never a fault.
    class Emptying:
        def __init__(self, value: float, emptied) -> None:
            self.value, self.emptied = value, emptied

        def __float__(self) -> float:
            self.emptied.clear()
            return float(self.value)

        def __index__(self) -> int:
            self.emptied.clear()
            return int(self.value)

    area = problem.areas[0]
    with pytest.raises(IndexError, match="no longer in its problem"):
        area.loading = Emptying(3.0, problem.areas)
    assert len(problem.areas) == 0
    for change, error in [
        (lambda: problem.points.__setitem__(slice(1, 3), [(Emptying(1.0, problem.points), 0.0, 1)]), IndexError),
        (lambda: problem.points.__setitem__(slice(None, None, 2), [(Emptying(1.0, problem.points), 0.0, 1)] * 5),
         ValueError),
        (lambda: problem.points.insert(5, (0.0, 0.0, Emptying(1, problem.points))), IndexError),
        (lambda: problem.points.__delitem__(slice(None, Emptying(3, problem.points))), IndexError),
        (lambda: problem.points.sort(key=lambda p: problem.points.pop(0).x), ValueError),
    ]:
        problem.points = [(float(k), 0.0, 1) for k in range(9)]
        with pytest.raises(error):
            change()
        assert problem.points == [] or len(problem.points) == 8  # emptied (or popped by the key), nothing else
    for key in (1.0, "A0"):
        with pytest.raises(TypeError):
            problem.areas[key] = morvex.LoadedArea()  # only an int or a slice indexes a list


def test_the_old_idiom_of_assigning_back_still_works_and_keeps_the_views(problem):
    # Scripts written when the lists were copies: take, change, assign back.
    layers = problem.layers
    first = layers[0]
    layers[0].unit_weight = 1.0
    problem.layers = layers
    consolidation = problem.consolidation
    consolidation.pore_pressures = True
    problem.consolidation = consolidation
    assert problem.layers[0].unit_weight == 1.0 and problem.consolidation.pore_pressures
    first.unit_weight = 2.0
    consolidation.top = "undrained"
    assert problem.layers[0].unit_weight == 2.0 and problem.consolidation.top == morvex.Drainage.UNDRAINED
    # Another problem's list or consolidation is copied in, not shared.
    other = morvex.read_legacy(WAREHOUSE)
    other.layers = problem.layers
    other.consolidation = problem.consolidation
    other.layers[0].unit_weight = 3.0
    other.consolidation.layers[0].cv = 4.0
    assert problem.layers[0].unit_weight == 2.0 and problem.consolidation.layers[0].cv == 1.0
