"""A problem built in Python: its unit system required, enums in their JSON spellings, the JSON
format's names (and the old ones, deprecated), and a round trip bit for bit."""

from __future__ import annotations

import json
import pickle
import re
import warnings

import numpy as np
import pytest

import morvex


def tanks_problem() -> morvex.Problem:
    """Two tanks and a slab on sand over soft clay, built in code, with awkward floats."""
    return morvex.Problem(
        unit_system="SI",
        title=["TWO TANKS AND A SLAB", "BUILT IN PYTHON"],
        layers=[morvex.SoilLayer(number=1, bottom_depth=2.0, unit_weight=18.5, curve=1),
                morvex.SoilLayer(number=2, bottom_depth=9.5, unit_weight=np.float32(15.7), curve=2,
                                 thickness_factor=np.nextafter(np.float32(1), np.float32(2)))],
        curves=[morvex.CompressibilityCurve(number=1, title="SAND", slope=-1e-4),
                morvex.CompressibilityCurve(number=2, title="SOFT CLAY",
                                            table=[morvex.CurvePoint(0.0, 10.0), morvex.CurvePoint(0.1, 100.0),
                                                   morvex.CurvePoint(np.float32(0.3), 1e3)])],
        points=[(0.1, -0.0, 1), (30.0, 12.0, 2)],
        areas=[morvex.LoadedArea(id="T1", shape="circle", x=0.0, y=0.0, x_length=12.0, loading=95.0),
               morvex.LoadedArea(id="SLAB", shape="rectangle", x=30.0, y=12.0, x_length=60.0, y_length=30.0,
                                 slope=np.float32(0.1), loading=25.0, applied_at=3.0, ramp_days=30.0)],
        pile_type=morvex.PILE_TYPE_LOAD_TWO_THIRDS_DOWN,
        pile_groups=[morvex.PileGroup(x=60.0, y=0.0, x_length=3.0, y_length=3.0, pile_value1=4.0, pile_value2=9.0,
                                      loading=800.0)],
        consolidation=morvex.Consolidation(
            times=[1.0, 100.0], top="drained", bottom="undrained",
            layers=[morvex.ConsolidationLayer(layer=1, free_draining=True),
                    morvex.ConsolidationLayer(layer=2, cv=0.02, secondary_compression=0.004)],
            vertical_drains=morvex.VerticalDrains(spacing=1.5, pattern="triangular", diameter=0.066, depth=9.5)))


def test_a_problem_needs_its_unit_system():
    with pytest.raises(TypeError, match=r'Problem\(unit_system="SI"\)'):
        morvex.Problem()
    with pytest.raises(TypeError, match="unexpected keyword argument 'unit'"):
        morvex.Problem(unit_system="SI", unit="SI")
    for given, code in [("US", 1), ("SI", 2), (morvex.UNIT_SYSTEM_SI, 2), (1, 1), (np.int32(2), 2)]:
        assert morvex.Problem(unit_system=given).unit_system == code
        assert morvex.Problem(given).unit_system == code
    for bad, error in [("si", ValueError), ("metric", ValueError), (2.0, TypeError), (None, TypeError)]:
        with pytest.raises(error):
            morvex.Problem(unit_system=bad)
    problem = morvex.Problem(unit_system="US")
    problem.unit_system = "SI"
    assert problem.units.length == "m"


# (record, field, JSON spelling, value read back)
SPELLINGS = [
    (morvex.LoadedArea,    "shape",   "rectangle",  morvex.SHAPE_RECTANGLE),
    (morvex.LoadedArea,    "shape",   "circle",     morvex.SHAPE_CIRCLE),
    (morvex.LoadedArea,    "shape",   2,            morvex.SHAPE_CIRCLE),     # the integer code still works
    (morvex.Consolidation, "top",     "undrained",  morvex.Drainage.UNDRAINED),
    (morvex.Consolidation, "bottom",  morvex.Drainage.DRAINED, morvex.Drainage.DRAINED),
    (morvex.VerticalDrains, "pattern", "triangular", morvex.DrainPattern.TRIANGULAR),
]


@pytest.mark.parametrize("record, field, given, expected", SPELLINGS)
def test_enums_take_their_json_spellings_in_constructors_and_assignments(record, field, given, expected):
    assert getattr(record(**{field: given}), field) == expected
    made = record()
    setattr(made, field, given)
    assert getattr(made, field) == expected


def test_a_misspelt_enum_is_refused_in_words():
    with pytest.raises(ValueError, match="unknown shape 'Circle' .'rectangle' or 'circle'."):
        morvex.LoadedArea(shape="Circle")
    with pytest.raises(ValueError, match="unknown drainage 'open'"):
        morvex.Consolidation(top="open")
    with pytest.raises(TypeError, match="shape must be 'rectangle' or 'circle' or an integer code"):
        morvex.LoadedArea(shape=2.0)
    with pytest.raises(TypeError, match="LoadedArea.loading must be a number, not 'heavy'"):
        morvex.LoadedArea(loading="heavy")
    with pytest.raises(TypeError, match="unexpected keyword argument 'xlength'"):
        morvex.LoadedArea(xlength=3.0)


def snake(name: str) -> str:
    return re.sub(r"([A-Z])", lambda m: "_" + m.group(1).lower(), name)


def test_every_json_item_is_a_field_of_the_same_name_in_snake_case():
    problem = tanks_problem()
    document = json.loads(problem.to_json())
    records = [(problem, {k: v for k, v in document.items() if k not in ("format", "version")})]
    for name in ("layers", "curves", "points", "areas", "pileGroups"):
        records += list(zip(getattr(problem, snake(name)), document[name]))
    records += list(zip(problem.curves[1].table, document["curves"][1]["table"]))
    consolidation = document["consolidation"]
    records += [(problem.consolidation, consolidation),
                (problem.consolidation.vertical_drains, consolidation["verticalDrains"])]
    records += list(zip(problem.consolidation.layers, consolidation["layers"]))
    for record, items in records:
        for item in items:
            assert hasattr(record, snake(item)), (type(record).__name__, item)


def test_old_names_still_work_and_warn():
    with pytest.warns(DeprecationWarning, match="SoilLayer.curve_number is deprecated: it is now SoilLayer.curve"):
        layer = morvex.SoilLayer(curve_number=3)
    assert layer.curve == 3
    with pytest.warns(DeprecationWarning):
        layer.curve_number = 4
    with pytest.warns(DeprecationWarning):
        assert layer.curve_number == 4
    with pytest.warns(DeprecationWarning, match="Units.stress is deprecated: it is now Units.pressure"):
        assert morvex.units_of("SI").stress == "kPa"
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert morvex.SoilLayer(curve=2).curve == 2 and morvex.units_of(1).pressure == "ksf"
    with pytest.raises(TypeError, match="multiple values"), pytest.warns(DeprecationWarning):
        morvex.SoilLayer(curve=1, curve_number=2)


def bits(problem: morvex.Problem) -> bytes:
    """Everything a problem holds, as the bytes of its JSON document and its points' floats."""
    points = np.array([(p.number, p.x, p.y, p.start_layer) for p in problem.points],
                      dtype=[("n", "<i4"), ("x", "<f4"), ("y", "<f4"), ("l", "<i4")])
    return problem.to_json().encode() + points.tobytes()


def test_a_problem_built_in_python_round_trips_bit_for_bit():
    problem = tanks_problem()
    assert problem.points[1].y == 12.0 and np.signbit(problem.points[0].y)  # -0.0 kept
    for again in (morvex.read_json_text(problem.to_json()), pickle.loads(pickle.dumps(problem)), problem.copy()):
        assert again == problem and bits(again) == bits(problem)
        first, second = morvex.analyse(problem), morvex.analyse(again)
        assert first.total.tobytes() == second.total.tobytes()
        assert first.total_at.tobytes() == second.total_at.tobytes()
    # Its records pickle as records of their own, equal to the views they were.
    for view in (problem.layers[1], problem.curves[1], problem.curves[1].table[2], problem.areas[1],
                 problem.consolidation, problem.consolidation.vertical_drains):
        record = pickle.loads(pickle.dumps(view))
        assert record == view and not record.is_view
