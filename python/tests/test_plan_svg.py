"""plan_svg: the command line's plan view from Python, and maps of any field per point (a
study's percentile of settlement, a probability of exceeding a limit)."""

from __future__ import annotations

import re
import shutil
import subprocess
import xml.etree.ElementTree as ElementTree
from pathlib import Path

import numpy as np
import pytest

import morvex
from conftest import WAREHOUSE


@pytest.fixture(scope="module")
def warehouse() -> morvex.Problem:
    return morvex.read_legacy(WAREHOUSE)


@pytest.fixture(scope="module")
def grid(warehouse) -> morvex.Problem:
    return morvex.with_grid(warehouse, np.linspace(-44.0, 130.0, 25), np.linspace(-37.0, 54.0, 10))


@pytest.fixture(scope="module")
def grid_results(grid) -> morvex.Results:
    return morvex.analyse(grid)


def exceedance(results: morvex.Results, limit: float = 2.0) -> np.ndarray:
    """A made-up probability of exceeding `limit` inches, rising smoothly through it."""
    return 1.0 / (1.0 + np.exp(-(results.total.astype(np.float64) - limit) / 0.3))


def contour_paths(svg: str) -> list[str]:
    return re.findall(r'<path class="contour"[^>]*>', svg)


@pytest.mark.parametrize("which", ["example", "grid"])
def test_results_give_the_command_lines_svg(which, warehouse, grid, cli: Path, tmp_path: Path):
    if which == "example":
        data = tmp_path / "plan.dat"
        shutil.copyfile(WAREHOUSE, data)
        problem = warehouse
    else:  # points on a grid: the contours too
        data = tmp_path / "plan.json"
        data.write_text(grid.to_json())
        problem = morvex.read_json(data)
    run = subprocess.run([str(cli), "run", data.name, "--svg", "-q"], cwd=tmp_path, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    expected = (tmp_path / "plan.svg").read_bytes()
    svg = morvex.plan_svg(problem, morvex.analyse(problem))
    assert svg.encode() == expected
    assert (which == "grid") == bool(contour_paths(svg))


def test_a_probability_map_reads_in_percent(grid, grid_results):
    probability = exceedance(grid_results)
    svg = morvex.plan_svg(grid, values=probability, percent=True, name="probability of exceeding 2 in",
                          subtitle="Study of 2000 samples: probability that the settlement exceeds 2 in")
    ElementTree.fromstring(svg.encode())  # well-formed
    assert ">Study of 2000 samples: probability that the settlement exceeds 2 in<" in svg
    assert "Plan view:" not in svg
    assert ">every 10 %, from the points' grid<" in svg
    largest = int(np.argmax(probability))
    assert f">P{largest + 1}</tspan> {probability[largest] * 100:.0f} %<" in svg
    # One path a level, the levels those of 10 % to 90 % the values cross.
    crossed = [level for level in range(10, 100, 10) if probability.min() * 100 < level < probability.max() * 100]
    assert len(contour_paths(svg)) == len(crossed)
    # The same values as settlements: the values' own range, in inches, in blues.
    as_settlement = morvex.plan_svg(grid, values=probability)
    assert " in<" in as_settlement and " %<" not in as_settlement
    assert "Plan view: loaded areas and settlement (in)" in as_settlement


def test_a_field_of_the_totals_contours_as_the_totals(grid, grid_results):
    totals = morvex.plan_svg(grid, grid_results)
    p90 = morvex.plan_svg(grid, values=grid_results.total.astype(np.float64), name="p90 settlement",
                          subtitle="Study of 2000 samples: 90th percentile of settlement")
    assert contour_paths(p90) == contour_paths(totals) and contour_paths(totals)
    assert ">Study of 2000 samples: 90th percentile of settlement<" in p90
    assert ">Largest p90 settlement<" in p90


def test_label_points_and_the_plan_without_values(warehouse, grid, grid_results):
    # Every label that has a free place: far more than the largest alone, but on a 25 x 10 grid
    # not all of them (a label is left out rather than laid on another or on a line).
    every = morvex.plan_svg(grid, grid_results, label_points="all")
    assert 2 * 20 < every.count("</tspan>") < 2 * len(grid.points)  # each label: a halo and the text
    assert morvex.plan_svg(grid, grid_results).count("</tspan>") == 2  # the largest alone
    bare = morvex.plan_svg(warehouse)
    assert "Plan view: loaded areas and settlement points" in bare and " in<" not in bare


def test_a_refined_grid_and_every_label_as_the_command_line_draws_them(warehouse, cli: Path, tmp_path: Path):
    data = tmp_path / "plan.dat"
    shutil.copyfile(WAREHOUSE, data)
    run = subprocess.run([str(cli), "run", data.name, "--svg", "--grid", "20", "16", "--label-points", "-q"],
                         cwd=tmp_path, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    svg = morvex.plan_svg(warehouse, morvex.analyse(warehouse), grid=(20, 16), label_points="all")
    assert svg.encode() == (tmp_path / "plan.svg").read_bytes()
    assert contour_paths(svg) and "from a 20 x 16 grid refined" in svg
    # The warehouse's nine points: eight drawn to scale and labelled, point 8 far off by an arrow.
    assert svg.count("</tspan>") == 2 * 9 and svg.count('class="far-point"') == 1
    with pytest.raises(ValueError, match="two counts"):
        morvex.plan_svg(warehouse, morvex.analyse(warehouse), grid=(1, 16))
    with pytest.raises(ValueError, match="give results"):
        morvex.plan_svg(warehouse, grid=(20, 16))


@pytest.mark.parametrize("kwargs, message", [
    ({"values": np.zeros(249)}, "values has 249 items; the problem has 250 points"),
    ({"values": np.zeros((25, 10))}, "one-dimensional"),
    ({"values": np.full(250, 1.5), "percent": True}, "probabilities from 0 to 1"),
    ({"values": np.zeros(250), "value_range": (1.0, 1.0)}, "low < high"),
    ({"values": np.zeros(250), "value_range": (0.0, float("nan"))}, "finite"),
    ({"values": np.zeros(250), "label_points": "some"}, "label_points"),
    ({"percent": True}, "give values too"),
    ({"subtitle": "a study"}, "give values too"),
])
def test_wrong_arguments_raise_value_error(grid, kwargs, message):
    with pytest.raises(ValueError, match=re.escape(message)):
        morvex.plan_svg(grid, **kwargs)


def test_results_must_be_of_the_problem_and_alone(warehouse, grid, grid_results):
    with pytest.raises(ValueError, match="results are of 250 points; the problem has 9"):
        morvex.plan_svg(warehouse, grid_results)
    with pytest.raises(ValueError, match="not both"):
        morvex.plan_svg(grid, grid_results, values=np.zeros(250))


def test_values_that_are_no_number_are_left_out(grid, grid_results):
    probability = exceedance(grid_results)
    largest = int(np.argmax(probability))
    probability[largest] = np.nan
    svg = morvex.plan_svg(grid, values=probability, percent=True)
    assert "nan" not in svg
    assert f"at point {largest + 1}<" not in svg
    assert f"at point {int(np.nanargmax(probability)) + 1}<" in svg
