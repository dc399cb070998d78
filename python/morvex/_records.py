"""Records of the package written in Python: the exception of data errors and unit names."""

from __future__ import annotations

import warnings
from typing import TYPE_CHECKING, NamedTuple, Sequence

from . import _morvex

if TYPE_CHECKING:
    from ._morvex import Diagnostic


class InputError(ValueError):
    """A problem with data errors: the input data file, or a problem built in code.

    ``errors`` lists the Diagnostic records, each with ``line`` (of the input data file, 0
    when the error belongs to no line), ``item`` (the item and record concerned) and
    ``message``. ``str()`` shows them one per line with their line and item.
    """

    def __init__(self, errors: Sequence[Diagnostic]) -> None:
        self.errors: list[Diagnostic] = list(errors)
        super().__init__("\n".join(str(error) for error in self.errors))

    def __reduce__(self) -> tuple[type[InputError], tuple[list[Diagnostic]]]:
        # Rebuilt from its records, not from its message (its one argument for BaseException),
        # so that an error raised by a worker in another process arrives whole.
        return (type(self), (self.errors,))


class Units(NamedTuple):
    """Unit names of a unit system, for labels: ``f"depth ({units.length})"``.

    ``pressure`` is the unit of pressures and stresses (ksf or kPa), as the JSON problem format
    and the CSV outputs name it; ``stress`` is its deprecated old name.
    """

    length: str
    pressure: str
    settlement: str
    force: str
    unit_weight: str

    @property
    def stress(self) -> str:
        """Deprecated: the old name of ``pressure``."""
        warnings.warn("Units.stress is deprecated: it is now Units.pressure, as the JSON problem format names it",
                      DeprecationWarning, stacklevel=2)
        return self.pressure


US_UNITS = Units(*_morvex._unit_names(1))
SI_UNITS = Units(*_morvex._unit_names(2))


def units_of(unit_system: int | str) -> Units:
    """The units of a unit system: S.I. for 2 or "SI", U.S. for any other code (as the engine does)."""
    return SI_UNITS if unit_system in (2, "SI") else US_UNITS
