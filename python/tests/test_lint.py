"""morvex.lint: each likely slip in a problem is a Diagnostic at its item's JSON pointer; the
bundled problems give none."""

from __future__ import annotations

import pickle
from pathlib import Path

import pytest

import morvex
from conftest import EXAMPLES, SOURCE_DIR, WAREHOUSE

K = morvex.DiagnosticKind


def changed(problem: morvex.Problem, items: str, index: int, field: str, value: object) -> morvex.Problem:
    records = getattr(problem, items)
    setattr(records[index], field, value)
    setattr(problem, items, records)
    return problem


def reversed_table(problem: morvex.Problem) -> morvex.Problem:
    curves = problem.curves
    curves[1].table = list(reversed(curves[1].table))
    problem.curves = curves
    return problem


def strains_as_fractions(problem: morvex.Problem) -> morvex.Problem:
    curves = problem.curves
    curves[1].table = [morvex.CurvePoint(point.strain / 100, point.pressure) for point in curves[1].table]
    problem.curves = curves
    return problem


def repeated_point(problem: morvex.Problem) -> morvex.Problem:
    points = problem.points
    points[1] = morvex.SettlementPoint(number=2, x=points[0].x, y=points[0].y, start_layer=points[0].start_layer)
    problem.points = points
    return problem


# The warehouse example (U.S. units) with one slip each; the last layer's bottom is cut alone.
@pytest.mark.parametrize("slip, kind, pointer", [
    (lambda p: changed(p, "layers", 3, "bottom_depth", 28.3), K.OFF_SUBLAYER_GRID, "/layers/3/bottomDepth"),
    (lambda p: changed(p, "layers", 0, "unit_weight", 1835.0), K.IMPLAUSIBLE_UNIT_WEIGHT, "/layers/0/unitWeight"),
    (lambda p: changed(p, "areas", 1, "slope", 26.6), K.ROTATION_SLOPE, "/areas/1/slope"),
    (lambda p: changed(p, "points", 0, "number", 100), K.POINT_LABEL_OVERFLOW, "/points/0/number"),
    (reversed_table, K.PRESSURE_ORDER, "/curves/1/table/1/pressure"),
    (strains_as_fractions, K.SMALL_STRAINS, "/curves/1/table/5/strain"),
    (repeated_point, K.DUPLICATE_POINT, "/points/1/x"),
], ids=["bottom", "unit-weight", "rotation", "point-number", "pressures", "strains", "point"])
def test_each_slip_is_one_warning_at_its_pointer(slip, kind, pointer):
    warnings = morvex.lint(slip(morvex.read_legacy(WAREHOUSE)))
    assert [(w.kind, w.pointer) for w in warnings] == [(kind, pointer)], [w.message for w in warnings]
    warning = warnings[0]
    assert not warning.is_error and warning.line == 0 and warning.item == pointer
    assert warning.message == str(warning) and warning.message
    assert pickle.loads(pickle.dumps(warning)) == warning


def test_a_json_problem_of_the_engineers_job_names_its_slips():
    # Version 1 holds S.I. unit weights as mass densities: 18.0 there is 18 kg/m3.
    problem = morvex.read_json_text(
        '{"version": 1, "unitSystem": "SI", "layers": [{"bottomDepth": 1.2, "unitWeight": 18.0, "curve": 1},'
        ' {"bottomDepth": 3.0, "unitWeight": 1700, "curve": 2}],'
        ' "curves": [{"slope": -0.15}, {"slope": 0.2}],'
        ' "points": [{"x": 0, "y": 0}]}')
    warnings = morvex.lint(problem)
    assert [(w.kind, w.pointer) for w in warnings] == [
        (K.OFF_SUBLAYER_GRID, "/layers/0/bottomDepth"),
        (K.OFF_SUBLAYER_GRID, "/layers/1/bottomDepth"),
        (K.IMPLAUSIBLE_UNIT_WEIGHT, "/layers/0/unitWeight"),
        (K.SLOPE_SIGN, "/curves/0/slope"),
    ]
    assert warnings[1].layer == 2
    assert warnings[1].message.startswith(
        "THE SUBLAYERS OF SOIL LAYER 2 END AT 2.5 M, 0.5 M ABOVE ITS BOTTOM AT 3 M")
    assert "A WEIGHT IN KN/M3 READ AS A MASS DENSITY IN KG/M3, WHICH WOULD BE 18.0 KN/M3" in warnings[2].message
    assert warnings[3].curve == 1 and "A POSITIVE SLOPE SELECTS THE F-LOG P CURVE" in warnings[3].message


JSON_EXAMPLES = [path for path in sorted(SOURCE_DIR.glob("examples/*/*.json")) if not path.name.endswith(".study.json")]


@pytest.mark.parametrize("example", [*EXAMPLES, *JSON_EXAMPLES], ids=lambda path: path.name)
def test_the_bundled_problems_give_no_warning(example: Path):
    problem = morvex.read_json(example) if example.suffix == ".json" else morvex.read_legacy(example)
    assert morvex.lint(problem) == []


def test_lint_is_documented_and_takes_a_problem():
    assert "OFF_SUBLAYER_GRID" in morvex.lint.__doc__ and "DUPLICATE_POINT" in morvex.lint.__doc__
    with pytest.raises(TypeError):
        morvex.lint("warehouse.dat")
