"""Shared fixtures: where the sources, the bundled examples and the command-line host are.

ctest sets MORVEX_SOURCE_DIR and MORVEX_CLI; run by hand (``PYTHONPATH=build/python
/usr/bin/python3 -m pytest python/tests``) they default to this checkout and build/morvex.
"""

from __future__ import annotations

import os
from pathlib import Path

import matplotlib
import pytest

matplotlib.use("Agg")

SOURCE_DIR = Path(os.environ.get("MORVEX_SOURCE_DIR", Path(__file__).resolve().parents[2]))
EXAMPLES = sorted(SOURCE_DIR.glob("examples/*/*.dat"))
WAREHOUSE = SOURCE_DIR / "examples" / "warehouse-us" / "warehouse.dat"
TANKS = SOURCE_DIR / "examples" / "tanks-si" / "tanks.dat"


@pytest.fixture(scope="session")
def cli() -> Path:
    path = Path(os.environ.get("MORVEX_CLI", SOURCE_DIR / "build" / "morvex"))
    if not path.is_file():
        pytest.skip(f"the command-line host {path} is not built")
    return path


@pytest.fixture
def warehouse_text() -> str:
    return WAREHOUSE.read_text()
