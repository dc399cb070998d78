"""The distributions a variation draws from, by inverse transform of uniform numbers.

Each distribution turns a uniform number u in (0, 1) into a sample with its inverse
cumulative distribution function. Truncation to [min, max] narrows u to [F(min), F(max)]
first, so a truncated sample follows the distribution conditioned on the interval: nothing is
clipped onto a bound.
"""

from __future__ import annotations

import math
from dataclasses import dataclass
from statistics import NormalDist
from typing import Callable

import numpy as np
import numpy.typing as npt

_STANDARD_NORMAL = NormalDist()


@dataclass(frozen=True)
class Distribution:
    """A distribution by name with its parameters, as the study document gives them."""

    name: str  # normal, lognormal, uniform, triangular
    parameters: tuple[float, ...]  # normal: mean, sd; lognormal: mu, sigma of ln x; uniform: low, high; triangular: low, mode, high
    lower: float = -math.inf  # truncation
    upper: float = math.inf

    def cdf(self, x: float) -> float:
        """The probability of a value at or below x (before truncation)."""
        if self.name == "normal":
            mean, sd = self.parameters
            return _STANDARD_NORMAL.cdf((x - mean) / sd)
        if self.name == "lognormal":
            if x <= 0.0:
                return 0.0
            mu, sigma = self.parameters
            return _STANDARD_NORMAL.cdf((math.log(x) - mu) / sigma)
        if self.name == "uniform":
            low, high = self.parameters
            return min(1.0, max(0.0, (x - low) / (high - low)))
        low, mode, high = self.parameters
        if x <= low:
            return 0.0
        if x >= high:
            return 1.0
        if x <= mode:
            return (x - low) ** 2 / ((high - low) * (mode - low))
        return 1.0 - (high - x) ** 2 / ((high - low) * (high - mode))

    def _inverse(self) -> Callable[[float], float]:
        if self.name == "normal":
            mean, sd = self.parameters
            return lambda u: mean + sd * _STANDARD_NORMAL.inv_cdf(u)
        if self.name == "lognormal":
            mu, sigma = self.parameters
            return lambda u: math.exp(mu + sigma * _STANDARD_NORMAL.inv_cdf(u))
        if self.name == "uniform":
            low, high = self.parameters
            return lambda u: low + u * (high - low)
        low, mode, high = self.parameters
        split = (mode - low) / (high - low)

        def triangular(u: float) -> float:
            if u <= split:
                return low + math.sqrt(u * (high - low) * (mode - low))
            return high - math.sqrt((1.0 - u) * (high - low) * (high - mode))

        return triangular

    def truncated_mass(self) -> tuple[float, float]:
        """F(min) and F(max): the span of u that the truncation keeps."""
        low = self.cdf(self.lower) if math.isfinite(self.lower) else 0.0
        high = self.cdf(self.upper) if math.isfinite(self.upper) else 1.0
        return low, high

    def ppf(self, u: npt.ArrayLike) -> npt.NDArray[np.float64]:
        """The samples for uniform numbers u in (0, 1): the inverse of the truncated
        distribution's cumulative distribution function."""
        low, high = self.truncated_mass()
        inverse = self._inverse()
        narrowed = low + np.asarray(u, dtype=np.float64) * (high - low)
        samples = np.fromiter((inverse(float(v)) for v in narrowed.ravel()), dtype=np.float64,
                              count=narrowed.size).reshape(narrowed.shape)
        # The inverse of a cumulative distribution at its truncation's edge may round a hair
        # outside; the bounds themselves are in the truncated distribution's support.
        return np.clip(samples, self.lower, self.upper)

    def quantile(self, q: float) -> float:
        """The value below which a fraction q of the truncated distribution lies."""
        return float(self.ppf(np.array([q]))[0])


def distribution_of(name: str, parameters: dict[str, float], lower: float, upper: float) -> Distribution:
    """The distribution from a variation's parameters (already checked to be given and
    finite): normal by mean and sd (or cov), lognormal by median or mean with cov or sd,
    uniform by low and high, triangular by low, mode and high."""
    if name == "normal":
        mean = parameters["mean"]
        sd = parameters["sd"] if "sd" in parameters else parameters["cov"] * abs(mean)
        return Distribution("normal", (mean, sd), lower, upper)
    if name == "lognormal":
        if "cov" in parameters:
            cov = parameters["cov"]
        else:
            cov = parameters["sd"] / parameters["mean"]
        sigma = math.sqrt(math.log1p(cov * cov))
        if "median" in parameters:
            mu = math.log(parameters["median"])
        else:
            mu = math.log(parameters["mean"]) - 0.5 * sigma * sigma
        return Distribution("lognormal", (mu, sigma), lower, upper)
    if name == "uniform":
        return Distribution("uniform", (parameters["low"], parameters["high"]), lower, upper)
    return Distribution("triangular", (parameters["low"], parameters["mode"], parameters["high"]), lower, upper)
