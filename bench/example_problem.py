"""The problem the Python benchmarks start from: a bundled example, with a time analysis at N
output times when asked."""

from __future__ import annotations

from pathlib import Path

import numpy as np

import morvex


def read_example(path: Path, times: int = 0, pore_pressures: bool = False) -> morvex.Problem:
    """The example (an input data file, or a JSON problem: *.json). With times > 0: its time
    analysis at `times` output times from 1 to 100,000 days, logarithmically spaced (the
    problem's own consolidation data, or, for a problem without, every layer with cv 1 length
    unit^2 a day, the surface drained)."""
    problem = morvex.read_json(path) if path.suffix.lower() == ".json" else morvex.read_legacy(path)
    if times > 0:
        consolidation = problem.consolidation or morvex.Consolidation(
            times=[1.0], layers=[morvex.ConsolidationLayer(layer=i + 1, cv=1.0) for i in range(len(problem.layers))])
        consolidation.times = [float(t) for t in np.geomspace(1.0, 1e5, times)]
        consolidation.pore_pressures = pore_pressures
        problem.consolidation = consolidation
    return problem
