"""Plots on the Agg backend: the artists a plan and a profile must hold."""

from __future__ import annotations

import json
import math

import matplotlib.pyplot as plt
import numpy as np
import pytest
from matplotlib.collections import PathCollection
from matplotlib.contour import QuadContourSet
from matplotlib.patches import Polygon

import morvex
import morvex.plot
from conftest import EMBANKMENT, WAREHOUSE


@pytest.fixture(scope="module")
def warehouse() -> morvex.Problem:
    return morvex.read_legacy(WAREHOUSE)


@pytest.fixture(autouse=True)
def close_figures():
    yield
    plt.close("all")


def load_patches(ax) -> list[Polygon]:
    return [patch for patch in ax.patches if isinstance(patch, Polygon)]



def test_plan_of_a_grid_has_contours_colour_bar_and_loads(warehouse):
    grid = morvex.with_grid(warehouse, np.linspace(-40.0, 140.0, 30), np.linspace(-40.0, 60.0, 20))
    results = morvex.analyse(grid)
    ax = morvex.plot.plan(grid, results)
    figure = ax.figure
    [colour_bar_axes] = [a for a in figure.axes if a is not ax]
    assert colour_bar_axes.get_ylabel() == "total settlement (in)"
    # The bar shows the filled contours of the totals, drawn on the plan.
    filled = colour_bar_axes._colorbar.mappable
    assert isinstance(filled, QuadContourSet) and filled.filled and filled.axes is ax
    assert filled.levels[0] <= results.total.min() and filled.levels[-1] >= results.total.max()
    assert set(filled.collections) <= set(ax.collections)
    assert ax.get_xlabel() == "x (ft)" and ax.get_ylabel() == "y (ft)"
    assert ax.get_title().startswith("WAREHOUSE, TANK AND BASEMENT")
    assert ax.get_aspect() == 1.0
    assert len(load_patches(ax)) == len(warehouse.areas) + len(warehouse.pile_groups)
    labels = figure.legends[0].get_texts()
    assert any(text.get_text() == "settlement points: grid of 30 × 20" for text in labels)
    assert any(text.get_text().startswith("largest settlement: ") for text in labels)
    figure.canvas.draw()  # renders without error


def test_loads_are_drawn_to_scale(warehouse):
    ax = morvex.plot.plan(warehouse)
    labels = {text.get_text() for text in ax.texts}
    patches = load_patches(ax)
    areas = warehouse.areas
    # W2: 24 x 12 turned by atan(0.5); its corners are the engine's.
    w2 = patches[1].get_xy()[:4]
    s = 0.5
    c, n = 1 / math.sqrt(s * s + 1), s / math.sqrt(s * s + 1)
    expected = [(60 - 12 * c + 6 * n, 10 - 12 * n - 6 * c), (60 + 12 * c + 6 * n, 10 + 12 * n - 6 * c),
                (60 + 12 * c - 6 * n, 10 + 12 * n + 6 * c), (60 - 12 * c - 6 * n, 10 - 12 * n + 6 * c)]
    np.testing.assert_allclose(w2, expected, atol=1e-9)
    # T1: a circle of diameter x_length = 40.
    t1 = patches[2].get_xy()
    np.testing.assert_allclose(np.hypot(t1[:, 0] - areas[2].x, t1[:, 1] - areas[2].y), 20.0)
    # The pile group's 8 x 8 footprint, hatched.
    pile = patches[4]
    np.testing.assert_allclose(np.ptp(pile.get_xy(), axis=0), [8.0, 8.0])
    assert pile.get_hatch()
    assert {"W1", "W2", "T1", "B1", "P1"} <= labels


def test_plan_of_scattered_points_colours_and_labels_them(warehouse):
    results = morvex.analyse(warehouse)
    ax = morvex.plot.plan(warehouse, results)
    [marks] = [c for c in ax.collections if isinstance(c, PathCollection)]
    assert len(marks.get_offsets()) == 9
    np.testing.assert_array_equal(marks.get_array(), results.total)
    assert len(ax.figure.axes) == 2  # the colour bar
    assert f"{results.total[8]:.3g}" in {text.get_text() for text in ax.texts}


def test_plan_without_contours_or_results(warehouse):
    grid = morvex.with_grid(warehouse, np.linspace(0.0, 100.0, 5), np.linspace(0.0, 50.0, 4))
    ax = morvex.plot.plan(grid, morvex.analyse(grid), contours=False)
    [marks] = [c for c in ax.collections if isinstance(c, PathCollection)]
    assert len(marks.get_offsets()) == 20
    _, ax = plt.subplots()
    assert morvex.plot.plan(warehouse, ax=ax) is ax
    [points] = [line for line in ax.lines if line.get_label() == "settlement points"]
    assert len(points.get_xdata()) == 9
    assert len(ax.figure.axes) == 1  # nothing to colour: no bar


def test_grid_of_finds_grids_in_any_order():
    x, y = np.meshgrid([1.0, 2.0, 3.0], [5.0, 7.0])
    order = np.array([4, 0, 5, 2, 1, 3])
    xs, ys, index = morvex.plot.grid_of(x.ravel()[order], y.ravel()[order])
    np.testing.assert_array_equal(xs, [1.0, 2.0, 3.0])
    np.testing.assert_array_equal(ys, [5.0, 7.0])
    np.testing.assert_array_equal(x.ravel()[order][index], x)
    assert morvex.plot.grid_of(np.array([1.0, 2.0, 1.0, 1.0]), np.array([5.0, 5.0, 7.0, 7.0])) is None  # (1, 7) twice
    assert morvex.plot.grid_of(np.array([1.0, 2.0]), np.array([5.0, 5.0])) is None                    # one row


def test_profile_draws_stress_and_settlement_downwards(warehouse):
    results = morvex.analyse(warehouse)
    point = 3  # the row of point 4, which starts at layer 2
    figure = morvex.plot.profile(results, 4, problem=warehouse)
    stress_ax, settle_ax = figure.axes
    assert stress_ax.get_xlabel() == "stress increase (ksf)" and stress_ax.get_ylabel() == "depth (ft)"
    assert settle_ax.get_xlabel() == "settlement (in)"
    top, bottom = stress_ax.get_ylim()
    assert top > bottom == 0.0  # depth grows downwards
    [levels] = [line for line in stress_ax.lines if line.get_label() == "at each level"]
    np.testing.assert_array_equal(levels.get_xdata(), results.level_stress[point])
    [movement] = [line for line in settle_ax.lines if line.get_label() == "settlement of the soil below"]
    assert movement.get_xdata()[0] == pytest.approx(results.total[point], rel=1e-5)
    assert figure._suptitle.get_text().startswith("WAREHOUSE") and "Point 4 at x = 60" in figure._suptitle.get_text()


def test_plots_name_points_by_their_numbers(warehouse):
    # Points numbered 10, 20, ...: a number is found at its row, a row index is no number.
    problem = warehouse.copy()
    for k, point in enumerate(problem.points):
        point.number = 10 * (k + 1)
    results = morvex.analyse(problem)
    figure = morvex.plot.profile(results, 30)
    assert "Point 30 at x = 40" in figure._suptitle.get_text()
    for given, error, words in [(2, ValueError, "no point numbered 2 .its points are numbered 10 to 90"),
                                (0, ValueError, "not by their row"),
                                (30.0, TypeError, "by its number, an int"),
                                (True, TypeError, "by its number")]:
        with pytest.raises(error, match=words):
            morvex.plot.profile(results, given)
    problem.points[1].number = 10
    with pytest.raises(ValueError, match="2 points are numbered 10"):
        morvex.plot.profile(morvex.analyse(problem), 10)


@pytest.fixture(scope="module")
def embankment() -> tuple[morvex.Problem, morvex.Results]:
    problem = morvex.read_json(EMBANKMENT)
    problem.consolidation.pore_pressures = True
    return problem, morvex.analyse(problem)


def test_settlement_time_draws_each_point_downwards_on_log_time_with_its_marks(embankment):
    problem, results = embankment
    ax = morvex.plot.settlement_time(results, problem=problem)
    curves = [line for line in ax.lines if line.get_label().startswith("point")]
    assert [line.get_label() for line in curves] == [f"point {n}" for n in (4, 3, 2, 1)]  # least to most
    for line, p in zip(curves, (3, 2, 1, 0)):
        np.testing.assert_array_equal(line.get_ydata(), results.total_at[p].astype(np.float64))
    assert ax.get_xscale() == "log"
    bottom, top = ax.get_ylim()
    assert bottom > top  # settlement grows downwards
    # A t50 and a t90 mark per point, each on its curve's level between the output times.
    marks = [line for line in ax.lines if line.get_label().startswith("_") and len(line.get_xdata()) == 1]
    assert len(marks) == 2 * results.point_count
    assert {float(line.get_xdata()[0]) for line in marks} == {float(t) for t in (*results.t50, *results.t90)}
    # The two stages: S1 ramped from day 0, S2 from day 150.
    assert [text.get_text() for text in ax.texts] == ["S1", "S2"]
    assert any(line.get_xdata()[0] == 150.0 for line in ax.lines if line.get_linestyle() == "--")


def test_settlement_time_picks_eight_of_many_points_and_refuses_results_without_times(embankment, warehouse):
    problem, _ = embankment
    many = morvex.with_grid(problem, np.linspace(-30.0, 30.0, 5), np.linspace(-10.0, 10.0, 4))
    results = morvex.analyse(many)
    ax = morvex.plot.settlement_time(results)
    assert len([line for line in ax.lines if line.get_label().startswith("point")]) == 8
    with pytest.raises(ValueError, match="no time analysis"):
        morvex.plot.settlement_time(morvex.analyse(warehouse))
    ax = morvex.plot.settlement_time(results, points=[20, 1])
    assert [line.get_label() for line in ax.lines if line.get_label().startswith("point")] == ["point 20", "point 1"]
    with pytest.raises(ValueError, match="no point numbered 21"):
        morvex.plot.settlement_time(results, points=[results.point_count + 1])


def test_isochrones_draw_each_sublayers_pore_pressure_at_the_chosen_times(embankment):
    problem, results = embankment
    ax = morvex.plot.isochrones(results, 1, times=[10.0, 240.0, 1e9], problem=problem)  # point 1, row 0
    labels = [line.get_label() for line in ax.lines if line.get_label().endswith("days")]
    assert labels == ["10 days", "240 days", "18250 days"]  # 1e9: the nearest output time
    at240 = [line for line in ax.lines if line.get_label() == "240 days"][0]
    index = int(np.flatnonzero(results.times == 240.0)[0])
    np.testing.assert_array_equal(at240.get_xdata()[::2], results.pore_pressure[0, index].astype(np.float64))
    bottom, top = ax.get_ylim()
    assert top == 0.0 and bottom == pytest.approx(16.0)
    plain = morvex.analyse(morvex.read_json(EMBANKMENT))
    with pytest.raises(ValueError, match="pore pressures"):
        morvex.plot.isochrones(plain, 1)


# ---- studies: the exceedance map and the tornado chart ----

STUDY_VARIATIONS = [
    {"item": "/layers/0/unitWeight", "name": "sand unit weight", "distribution": "normal", "mean": 115, "sd": 6},
    {"item": "/curves/0/slope", "name": "sand slope", "distribution": "lognormal", "factor": True, "median": 1.0,
     "cov": 0.2},
    {"item": "/curves/1/table/*/pressure", "name": "clay pressures", "distribution": "lognormal", "factor": True,
     "median": 1.0, "cov": 0.15},
    {"item": "/areas/1/loading", "name": "W2 loading", "distribution": "triangular", "factor": True, "low": 0.8,
     "mode": 1.0, "high": 1.3},
]


def run_study(problem: morvex.Problem, variations: list[dict], **items):
    import morvex.study

    document = {"problem": json.loads(problem.to_json()), "samples": 60, "seed": 7, "variations": variations,
                "limits": [2.0]}
    return morvex.study.run(morvex.study.load({**document, **items}), threads=2)


@pytest.fixture(scope="module")
def study_grid(warehouse) -> morvex.Problem:
    x_min, x_max, y_min, y_max = morvex.load_extent(warehouse, margin=10.0)
    return morvex.with_grid(warehouse, np.linspace(x_min, x_max, 12), np.linspace(y_min, y_max, 8))


@pytest.fixture(scope="module")
def study(study_grid):
    return run_study(study_grid, STUDY_VARIATIONS)


def test_exceedance_maps_the_probability_in_percent_on_a_fixed_scale(study):
    for limit in (2.0, 5.5):  # one of the study's limits, and one from the kept values
        percent = 100.0 * study.exceedance(limit)
        assert 0.0 < percent.max() and percent.min() < 100.0  # the map is not one colour
        ax = morvex.plot.exceedance(study, limit)
        [bar_axes] = [a for a in ax.figure.axes if a is not ax]
        assert bar_axes.get_ylabel() == f"probability that the settlement exceeds {limit:g} in (%)"
        filled = bar_axes._colorbar.mappable
        assert isinstance(filled, QuadContourSet) and filled.filled and filled.axes is ax
        np.testing.assert_array_equal(filled.levels, np.linspace(0.0, 100.0, 11))
        assert (filled.norm.vmin, filled.norm.vmax) == (0.0, 100.0)
        assert filled.zmax == pytest.approx(percent.max()) and filled.zmin == pytest.approx(percent.min())
        assert f"exceeds {limit:g} in (60 samples)" in ax.get_title()
        assert len(load_patches(ax)) == 5
        ax.figure.canvas.draw()
    # Without contours each point is coloured and labelled by its own probability.
    ax = morvex.plot.exceedance(study, 2.0, contours=False)
    [marks] = [c for c in ax.collections if isinstance(c, PathCollection)]
    np.testing.assert_allclose(marks.get_array(), 100.0 * study.exceedance(2.0))
    assert (marks.norm.vmin, marks.norm.vmax) == (0.0, 100.0)


def test_tornado_ranks_the_swings_at_a_point_from_the_reference(study):
    point = int(study.numbers[40])
    ax = morvex.plot.tornado(study, point)
    reference = study.reference[40]
    [line] = [l for l in ax.lines if l.get_label().startswith("reference")]
    assert line.get_xdata()[0] == reference
    # Each row: the low run's bar above its middle, the high run's below, both from the reference.
    ends: dict[int, dict[str, float]] = {}
    for container in ax.containers:
        side = container.get_label().split(":")[0]
        for bar in container:
            assert bar.get_x() == pytest.approx(reference)
            row = round(bar.get_y() + bar.get_height() / 2)
            ends.setdefault(row, {})[side] = bar.get_x() + bar.get_width()
    swings = [abs(ends[row]["high"] - ends[row]["low"]) for row in sorted(ends)]
    assert swings == sorted(swings, reverse=True) and swings[0] > swings[-1]
    names = [label.get_text().split("\n")[0] for label in ax.get_yticklabels()]
    by_name = {e.name: e for e in study.sensitivity}
    assert sorted(names) == sorted(by_name)
    for row, name in enumerate(names):
        assert ends[row]["low"] == pytest.approx(by_name[name].low[40])
        assert ends[row]["high"] == pytest.approx(by_name[name].high[40])
    assert f"point {point} " in ax.get_title()
    # By default the point of the largest reference settlement; top keeps the largest swings.
    ax = morvex.plot.tornado(study, top=2)
    assert [label.get_text().split("\n")[0] for label in ax.get_yticklabels()] == \
        [e.name for e in study.ranking()[:2]]
    assert f"point {study.sensitivity_number} " in ax.get_title()


def test_tornado_draws_a_run_that_broke_a_rule_as_a_marked_stub(study_grid):
    wide = [{"item": "/layers/0/unitWeight", "name": "sand unit weight", "distribution": "normal", "mean": 115,
             "sd": 100}] + STUDY_VARIATIONS[1:]  # its 10 % quantile is below 0
    result = run_study(study_grid, wide, samples=8)
    [entry] = [e for e in result.sensitivity if e.name == "sand unit weight"]
    assert np.isnan(entry.low).all() and np.isfinite(entry.high).all()
    ax = morvex.plot.tornado(result)
    stubs = [p for p in ax.patches if p.get_hatch()]
    assert len(stubs) == 1 and stubs[0].get_x() == pytest.approx(result.reference[result.sensitivity_row])
    assert "no result" in {text.get_text() for text in ax.texts}
    notes = [t.get_text() for t in ax.get_legend().get_texts() if t.get_text().startswith("no result")]
    assert notes == [f"no result, sand unit weight low: {entry.low_reason}"] and "must be above 0" in notes[0]
    ax.figure.canvas.draw()


def test_study_plots_refuse_what_they_cannot_draw(study, study_grid):
    never = [{"item": "/layers/0/unitWeight", "distribution": "uniform", "low": -10, "high": -5}]
    empty = run_study(study_grid, never, samples=2)
    assert empty.count == 0
    without = run_study(study_grid, STUDY_VARIATIONS, samples=2, sensitivity=False)
    cases = [
        (lambda: morvex.plot.exceedance(empty, 2.0), "no samples"),
        (lambda: morvex.plot.exceedance(study, math.nan), "finite"),
        (lambda: morvex.plot.tornado(without), "no sensitivity runs"),
        (lambda: morvex.plot.tornado(empty), "reference run"),
        (lambda: morvex.plot.tornado(study, point=0), "no point numbered 0 .* numbered 1 to 96"),
        (lambda: morvex.plot.tornado(study, top=0), "1 or more"),
    ]
    for draw, message in cases:
        with pytest.raises(ValueError, match=message):
            draw()
