"""Shared fixtures: where the sources, the bundled examples and the command-line host are.

ctest sets MORVEX_SOURCE_DIR, MORVEX_CLI and MORVEX_LIBRARY; run by hand (``PYTHONPATH=build/python
/usr/bin/python3 -m pytest python/tests``) they default to this checkout, build/morvex and
build/libmorvex.so.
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
EMBANKMENT = SOURCE_DIR / "examples" / "embankment-si" / "embankment.json"


@pytest.fixture(scope="session")
def cli() -> Path:
    path = Path(os.environ.get("MORVEX_CLI", SOURCE_DIR / "build" / "morvex"))
    if not path.is_file():
        pytest.skip(f"the command-line host {path} is not built")
    return path


@pytest.fixture(scope="session")
def c_library() -> Path:
    """The shared library with the C interface (ctest sets MORVEX_LIBRARY)."""
    path = Path(os.environ.get("MORVEX_LIBRARY", SOURCE_DIR / "build" / "libmorvex.so"))
    if not path.is_file():
        pytest.skip(f"the shared library {path} is not built")
    return path


@pytest.fixture
def warehouse_text() -> str:
    return WAREHOUSE.read_text()
