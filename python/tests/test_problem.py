"""Problems from the input data file and from Python: fields, points, grids, copies, errors."""

from __future__ import annotations

import ast
import copy
import os
import re
from pathlib import Path

import numpy as np
import pytest

import morvex
from conftest import SOURCE_DIR, TANKS, WAREHOUSE


def test_fields_of_the_warehouse_example():
    problem = morvex.read_legacy(WAREHOUSE)
    assert problem.title[0].startswith("WAREHOUSE, TANK AND BASEMENT")
    assert problem.unit_system == morvex.UNIT_SYSTEM_US
    assert problem.units == morvex.Units("ft", "ksf", "in", "kips", "lb/ft³")
    assert [layer.bottom_depth for layer in problem.layers] == [6.0, 14.0, 20.0, 28.0]
    assert problem.layers[2] == morvex.SoilLayer(number=3, bottom_depth=20.0, unit_weight=110.0, curve=2,
                                                 thickness_factor=np.float32(1.2))
    clay = problem.curves[1]
    assert clay.is_table and len(clay.table) == 6
    assert clay.table[0] == morvex.CurvePoint(strain=np.float32(0.005), pressure=np.float32(0.8))  # percent read
    assert not problem.curves[2].is_table and problem.curves[2].slope == np.float32(-0.35) * np.float32(0.01)
    assert [(p.number, p.x, p.y, p.start_layer) for p in problem.points[3:5]] == [(4, 60.0, 10.0, 2),
                                                                                  (5, 80.0, 25.0, 1)]
    area = problem.areas[1]
    assert (area.id, area.shape, area.x_length, area.y_length, area.slope) == ("W2", 1, 24.0, 12.0, 0.5)
    assert problem.areas[2].shape == morvex.SHAPE_CIRCLE
    assert problem.pile_type == morvex.PILE_TYPE_LOAD_AT_UPPER_DEPTH and len(problem.pile_groups) == 1
    assert problem.pile_groups[0].loading == 400.0


def test_pile_type_keeps_any_integer_and_pile_groups_refuse_an_unknown_one():
    problem = morvex.read_legacy(WAREHOUSE)
    problem.pile_type = 4
    assert problem.pile_type == 4 and '"pileType": 4,' in problem.to_json()
    with pytest.raises(morvex.InputError) as raised:
        morvex.analyse(problem)
    [error] = raised.value.errors
    assert error.kind == morvex.DiagnosticKind.BAD_PILE_TYPE and "PILE TYPE = 4 IS NOT 1, 2 OR 3" in str(raised.value)
    problem.pile_groups = []
    assert morvex.analyse(problem).total.shape == (9,)  # without pile groups any type will do


def test_si_units():
    problem = morvex.read_legacy(str(TANKS))  # a str path as well as a Path
    assert problem.unit_system == morvex.UNIT_SYSTEM_SI
    assert problem.units.length == "m" and problem.units.settlement == "mm" and problem.units.pressure == "kPa"


def test_the_title_is_a_tuple_assigned_whole():
    problem = morvex.read_legacy(WAREHOUSE)
    problem.title = ["ONE LINE"]
    assert problem.title == ("ONE LINE", "")
    with pytest.raises(ValueError):
        problem.title = ["1", "2", "3"]
    with pytest.raises(TypeError):
        problem.title = "ONE LINE"  # a str is not a list of lines


def test_copies_are_independent():
    problem = morvex.read_legacy(WAREHOUSE)
    for duplicate in (problem.copy(), copy.copy(problem), copy.deepcopy(problem)):
        assert duplicate == problem
        duplicate.points = [(1.0, 2.0, 1)]
        assert duplicate != problem and len(problem.points) == 9


def test_points_from_a_list_and_from_an_array():
    problem = morvex.read_legacy(WAREHOUSE)
    rows = [(0.1, -2.5, 1), (np.float32(3.0), 4, np.int64(2))]
    problem.points = rows
    from_list = problem.points
    problem.points = np.array(rows, dtype=np.float64)
    assert problem.points == from_list
    problem.points = np.array(rows, dtype=np.float32)
    assert problem.points == from_list
    # Numbered 1..n, coordinates rounded once to float32 as the reader rounds them.
    assert [(p.number, p.x, p.y, p.start_layer) for p in from_list] == [
        (1, np.float32(0.1), -2.5, 1), (2, 3.0, 4.0, 2)]
    # Records keep their own numbers.
    problem.points = [morvex.SettlementPoint(number=17, x=1.0, y=2.0, start_layer=3)]
    assert problem.points[0].number == 17
    problem.points = np.empty((0, 3))
    assert problem.points == []


@pytest.mark.parametrize("points, error", [
    ([(1.0, 2.0)], ValueError),                     # two values
    ([(1.0, 2.0, 1.5)], TypeError),                 # a starting layer that is no index
    ([(1.0, "2", 1)], TypeError),                   # text for a coordinate
    ([(1.0, 2.0, 2**40)], ValueError),              # beyond an int32
    (np.zeros((2, 2)), ValueError),                 # an array not (n, 3)
    (np.array([[0.0, 0.0, 1.5]]), ValueError),      # a starting layer not whole
    ("1 2 3", TypeError),
    (42, TypeError),
])
def test_bad_points_are_refused(points, error):
    problem = morvex.read_legacy(WAREHOUSE)
    with pytest.raises(error):
        problem.points = points
    assert len(problem.points) == 9


def test_with_grid_orders_points_with_x_fastest():
    problem = morvex.read_legacy(WAREHOUSE)
    xs, ys = [-10.0, 0.0, 10.5], [5.0, 7.0]
    grid = morvex.with_grid(problem, xs, ys, start_layer=2)
    assert [(p.number, p.x, p.y, p.start_layer) for p in grid.points] == [
        (1, -10.0, 5.0, 2), (2, 0.0, 5.0, 2), (3, 10.5, 5.0, 2),
        (4, -10.0, 7.0, 2), (5, 0.0, 7.0, 2), (6, 10.5, 7.0, 2)]
    assert len(problem.points) == 9  # the original is untouched
    assert grid.layers == problem.layers and grid.areas == problem.areas
    results = morvex.analyse(grid)
    single = morvex.analyse(morvex.with_grid(problem, [10.5], [7.0], start_layer=2))
    assert results.total.reshape(len(ys), len(xs))[1, 2] == single.total[0]


def test_load_extent_covers_turned_rectangles_circles_and_pile_groups():
    problem = morvex.Problem(unit_system="US")
    problem.areas = [
        # Each shape bounds the box on its own sides. A square turned 45 degrees: its corners
        # lie on the axes at half the diagonal.
        morvex.LoadedArea(id="SQ", shape=morvex.SHAPE_RECTANGLE, x=0.0, y=0.0, x_length=2.0, y_length=2.0, slope=1.0),
        morvex.LoadedArea(id="C", shape=morvex.SHAPE_CIRCLE, x=10.0, y=5.0, x_length=4.0),
    ]
    problem.pile_groups = [morvex.PileGroup(x=0.0, y=20.0, x_length=1.0, y_length=2.0)]
    x_min, x_max, y_min, y_max = morvex.load_extent(problem, margin=1.0)
    assert x_min == pytest.approx(-2.0 ** 0.5 - 1.0)
    assert x_max == pytest.approx(12.0 + 1.0)
    assert y_min == pytest.approx(-2.0 ** 0.5 - 1.0)
    assert y_max == pytest.approx(21.0 + 1.0)
    with pytest.raises(ValueError):
        morvex.load_extent(morvex.Problem(unit_system="US"))


# Damaged copies of the warehouse example: the line and item each error names.
BAD_INPUTS = [
    # replace,                                  by,                                      line, item,                                 kind
    ("2 14.0 105.0 2 1.0",                      "2 14.0 abc 2 1.0",                      6,  "THE UNIT WEIGHT OF SOIL LAYER 2",  "BAD_VALUE"),
    ("4 3 9 4",                                 "-1 3 9 4",                              4,  "NUMBER OF SOIL LAYERS",            "COUNT_OUT_OF_RANGE"),
    ("1 -30.0 40.0 8.0 8.0 0.0 14.0 0.0 400.0", "",                                      42, "THE GROUP NUMBER OF PILE GROUP 1", "END_OF_INPUT"),
    ("2 14.0 105.0 2 1.0",                      "2 14.0 105.0 7 1.0",                    0,  "",                                 "BAD_REFERENCE"),
]


def test_a_bad_value_is_placed_at_its_column_with_its_text(warehouse_text):
    with pytest.raises(morvex.InputError) as raised:
        morvex.read_legacy_text(warehouse_text.replace("2 14.0 105.0 2 1.0", "2 14.0 abc 2 1.0", 1))
    [error] = raised.value.errors
    assert (error.line, error.column, error.text) == (6, 8, "abc")


@pytest.mark.parametrize("old, new, line, item, kind", BAD_INPUTS, ids=[row[4] for row in BAD_INPUTS])
def test_input_errors_carry_line_and_item(warehouse_text, tmp_path: Path, old, new, line, item, kind):
    assert old in warehouse_text
    path = tmp_path / "bad.dat"
    path.write_text(warehouse_text.replace(old, new, 1))
    for read in (lambda: morvex.read_legacy(path), lambda: morvex.read_legacy_text(path.read_text())):
        with pytest.raises(morvex.InputError) as raised:
            read()
        assert isinstance(raised.value, ValueError)
        [error] = raised.value.errors
        assert (error.line, error.item, error.kind, error.is_error) == (line, item, getattr(morvex.DiagnosticKind, kind), True)
        assert error.message
        text = str(raised.value)
        assert item in text and (line == 0 or f"LINE {line}" in text)


@pytest.mark.parametrize("reader", [morvex.read_legacy, morvex.read_json])
def test_unreadable_files_raise_os_errors(tmp_path: Path, reader):
    with pytest.raises(FileNotFoundError) as missing:
        reader(tmp_path / "missing.dat")
    assert os.fspath(missing.value.filename) == str(tmp_path / "missing.dat")
    with pytest.raises(FileNotFoundError):
        reader("")
    with pytest.raises(IsADirectoryError):
        reader(tmp_path)
    # A FIFO without a writer would block an open() for ever: it is refused at once.
    fifo = tmp_path / "pipe"
    os.mkfifo(fifo)
    with pytest.raises(OSError, match="not a regular file"):
        reader(fifo)


def test_reprs_name_their_fields():
    problem = morvex.read_legacy(WAREHOUSE)
    assert repr(problem.layers[0]) == ("SoilLayer(number=1, bottom_depth=6.0, unit_weight=115.0, curve=1, "
                                       "thickness_factor=1.0)")
    assert repr(problem.areas[1]).startswith("LoadedArea(id='W2', shape='rectangle', x=60.0, y=10.0, x_length=24.0")
    # A repr reads back as the record it shows.
    for record in (problem.layers[2], problem.areas[2], problem.curves[1].table[3], problem.points[4]):
        assert eval(repr(record), vars(morvex)) == record
    assert "9 points" in repr(problem)


def test_the_stub_names_every_diagnostic_kind_in_the_engines_order():
    # The enum is made from the engine's one list of kinds; the stub is written by hand.
    stub = (Path(morvex.__file__).parent / "_morvex.pyi").read_text()
    block = stub.split("class DiagnosticKind:", 1)[1].split("\nclass ", 1)[0]
    stubbed = re.findall(r"^    ([A-Z_]+): ClassVar\[DiagnosticKind\]", block, re.MULTILINE)
    members = sorted(morvex.DiagnosticKind.__members__.items(), key=lambda item: int(item[1]))
    assert stubbed == [name for name, _ in members]
    assert [int(kind) for _, kind in members] == list(range(len(members)))


def test_json_rule_errors_name_their_pointer():
    with pytest.raises(morvex.InputError) as raised:
        morvex.read_json_text(
            '{"version": 2, "unitSystem": "SI", "curves": [{"slope": 0.1}],'
            ' "layers": [{"bottomDepth": 5, "unitWeight": 17.6, "curve": 1},'
            ' {"bottomDepth": 9, "unitWeight": 17.6, "curve": 4}]}'
        )
    (error,) = raised.value.errors
    assert (error.kind, error.pointer, error.item, error.layer) == (
        morvex.DiagnosticKind.BAD_REFERENCE, "/layers/1/curve", "/layers/1/curve", 2)
    assert str(error) == "SOIL LAYER 2: CURVE NUMBER = 4 IS OUTSIDE 1 TO 1"


def test_soil_parameters_and_the_water_table_from_python_analyse_as_from_json():
    clay_json = SOURCE_DIR / "examples" / "clay-si" / "clay.json"
    from_json = morvex.read_json(clay_json)
    assert from_json.water_table_depth == 2.0
    crust = from_json.layers[1]
    assert (crust.curve, crust.overconsolidation_ratio) == (0, None)
    assert crust.preconsolidation_pressure == 90.0 and crust.recompression_index == np.float32(0.04)
    assert repr(crust) == ("SoilLayer(number=2, bottom_depth=5.0, unit_weight=18.0, curve=0, thickness_factor=1.0, "
                           "compression_index=0.3, recompression_index=0.04, void_ratio=0.9, "
                           "preconsolidation_pressure=90.0)")

    built = from_json.copy()
    built.water_table_depth = None
    built.water_table_depth = 2.0
    layers = built.layers
    layers[1] = morvex.SoilLayer(number=2, bottom_depth=5.0, unit_weight=18.0, compression_index=0.3,
                                 recompression_index=0.04, void_ratio=0.9, preconsolidation_pressure=90.0)
    built.layers = layers
    assert built == from_json
    assert morvex.analyse(built).total.tolist() == morvex.analyse(from_json).total.tolist()

    # A set that is not complete is refused with its item.
    layers[1].void_ratio = None
    built.layers = layers
    with pytest.raises(morvex.InputError, match="INITIAL VOID RATIO"):
        morvex.analyse(built)


def _stub_classes() -> dict[str, set[str]]:
    """The public names each class of the stub declares, its stub bases' included."""
    tree = ast.parse((Path(morvex.__file__).parent / "_morvex.pyi").read_text())
    declared: dict[str, set[str]] = {}
    for node in tree.body:
        if not isinstance(node, ast.ClassDef):
            continue
        names: set[str] = set()
        for base in node.bases:
            base_name = base.value.id if isinstance(base, ast.Subscript) else getattr(base, "id", "")
            names |= declared.get(base_name, set())
        for item in node.body:
            if isinstance(item, ast.AnnAssign) and isinstance(item.target, ast.Name):
                names.add(item.target.id)
            elif isinstance(item, ast.FunctionDef):
                names.add(item.name)
        declared[node.name] = names
    return declared


def test_the_stub_declares_every_class_and_member_of_the_module():
    declared = _stub_classes()
    module = morvex._morvex
    public = {name for name in dir(module) if not name.startswith("_")}
    stub_names = {name for name in declared if not name.startswith("_")}
    classes = {name for name in public if isinstance(getattr(module, name), type)}
    assert classes == stub_names
    for name in sorted(classes - {"DiagnosticKind", "Drainage", "DrainPattern"}):  # enums: members checked above
        members = {m for m in vars(getattr(module, name)) if not m.startswith("_")}
        assert members == {m for m in declared[name] if not m.startswith("_")}, name
