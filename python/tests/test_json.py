"""The JSON problem format from Python: every example written and read back is the same
problem and analyses to the same bits; errors name the JSON pointer or the line."""

from __future__ import annotations

from pathlib import Path

import numpy as np
import pytest

import morvex
from conftest import EXAMPLES, WAREHOUSE


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda path: path.parent.name)
def test_examples_round_trip_through_json(example: Path, tmp_path: Path):
    problem = morvex.read_legacy(example)
    path = tmp_path / "problem.json"
    path.write_text(problem.to_json())
    again = morvex.read_json(path)
    assert again == problem
    assert again.to_json() == problem.to_json()
    first, second = morvex.analyse(problem), morvex.analyse(again)
    assert np.array_equal(first.total.view(np.uint32), second.total.view(np.uint32))


def test_floats_survive_to_the_bit():
    problem = morvex.read_legacy(WAREHOUSE)
    awkward = [np.nextafter(np.float32(0.1), np.float32(1)), np.float32(1e-38), np.float32(3.4028235e38)]
    problem.points = [(float(value), -float(value), 1) for value in awkward]
    again = morvex.read_json_text(problem.to_json())
    assert [(p.x, p.y) for p in again.points] == [(value, -value) for value in awkward]


@pytest.mark.parametrize("old, new, line, item", [
    ('"bottomDepth": 14', '"bottomdepth": 14', 0, "/layers/1/bottomdepth"),   # unknown item
    ('"startLayer": 2', '"startLayer": 2.5', 0, "/points/3/startLayer"),       # not an integer
    ('"layers": [', '"layers": [[', 39, ""),                                   # not JSON at all
])
def test_json_errors_name_the_pointer_or_the_line(old, new, line, item):
    text = morvex.read_legacy(WAREHOUSE).to_json()
    assert old in text
    with pytest.raises(morvex.InputError) as raised:
        morvex.read_json_text(text.replace(old, new, 1))
    [error] = raised.value.errors
    assert (error.line, error.item) == (line, item)
    assert str(raised.value).startswith(f"line {line}: " if line else f"{item}: ")


def test_a_missing_json_file_raises_file_not_found(tmp_path: Path):
    with pytest.raises(FileNotFoundError):
        morvex.read_json(tmp_path / "missing.json")
