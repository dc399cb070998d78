// The modes of one-dimensional consolidation in the layered soil column: excess pore
// pressure u(z, t) obeys mv du/dt = d/dz (k / gamma_w du/dz) with k = cv mv gamma_w, each layer
// with its own cv and mv; u and the flow k du/dz are continuous at the boundaries between
// layers. Free-draining layers keep u = 0 and split the column into drainage segments, each
// drained or sealed at its two ends. In a segment u is a sum of modes phi_m(z) e^(-rate_m t),
// each phi_m a sine in every layer, found by the Pruefer angle (which counts the modes below a
// rate, so no mode is ever missed) and integrated exactly over each sublayer.
#pragma once

#include <cstddef>
#include <vector>

namespace morvex {

// A layer's part in the flow: cv (length^2 / day), the mv its flow is weighted by, and
// whether it drains at once.
struct LayerFlow {
    double cv = 0.0;
    double mv = 1.0;
    bool freeDraining = false;
};

// The column below the ground surface as its sublayers (cells) from the top down.
struct ColumnFlow {
    std::vector<double> cellThickness;    // length units
    std::vector<std::size_t> cellLayer;   // index into `layers`
    std::vector<LayerFlow> layers;
    bool topDrained = true;               // the ground surface
    bool bottomDrained = false;           // the base of the column
};

// One drainage segment: cells first .. first + count - 1, none free-draining.
struct DrainageSegment {
    std::size_t first = 0;
    std::size_t count = 0;
    std::vector<double> rates;         // rate_m per day, increasing
    // Per mode, per cell of the segment (count values each, mode after mode): the mode's
    // average over the cell. Per cell, per mode (cell after cell): the mode's coefficient for
    // a unit excess pressure in the cell.
    std::vector<double> cellAverage;
    std::vector<double> weight;

    std::size_t modeCount() const { return rates.size(); }
    const double* averages(std::size_t m) const { return cellAverage.data() + m * count; }
    const double* weights(std::size_t cell) const { return weight.data() + cell * modeCount(); }
};

struct ColumnModes {
    std::vector<DrainageSegment> segments;
};

// The segments and their modes: every mode whose rate is at most `fastestRate`, but at most
// `modeLimit(cells)` per segment, and at least one.
ColumnModes buildColumnModes(const ColumnFlow& column, double fastestRate);

// Modes kept for a segment of `cells` cells at most: two a cell and 64 more, enough to
// resolve each cell, unless the tables of modes x cells would pass 2^24 values.
std::size_t modeLimit(std::size_t cells);

// sin and cos of an angle of any size (reduced by multiples of pi/2 first), from the engine's
// own sine, so every platform gets the same bits.
struct SineCosine {
    double sin = 0.0;
    double cos = 1.0;
};
SineCosine sineCosine(double angle);

}  // namespace morvex
