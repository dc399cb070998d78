"""Studies of uncertain soils: many variants of one problem, each item that is uncertain drawn
from its distribution, analysed on local threads or on a Dask cluster, and reduced to
per-point statistics of the settlement.

    import morvex.study
    study = morvex.study.load("examples/warehouse-us/warehouse.study.json")
    result = morvex.study.run(study)                  # local threads
    result.mean, result.std, result.quantile(0.9), result.exceedance(2.0)

    from dask.distributed import Client
    result = morvex.study.run(study, client=Client("tcp://scheduler:8786"))

docs/studies.md describes the study document and the statistics.
"""

from __future__ import annotations

from ._document import Sensitivity, Study, StudyError, Variation, load
from ._outputs import write
from ._run import Rejected, SensitivityEntry, StudyInterrupted, StudyResult, StudyRun, local_cluster, run, start

__all__ = ["Rejected", "Sensitivity", "SensitivityEntry", "Study", "StudyError", "StudyInterrupted", "StudyResult",
           "StudyRun", "Variation", "load", "local_cluster", "run", "start", "write"]
