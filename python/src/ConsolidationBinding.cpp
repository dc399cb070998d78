// The time analysis's data for Python: Drainage and DrainPattern (enums that take their JSON
// spellings too), ConsolidationLayer, VerticalDrains and Consolidation. Like a Problem's,
// a Consolidation's lists and its drains are copies: change one, then assign it back.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Bindings.h"
#include "Comparable.h"
#include "PickledState.h"
#include "RecordText.h"
#include "morvex/problem.hpp"

namespace py = pybind11;

namespace morvex {
namespace {

// The JSON spellings of a two-valued enum, and the names Python errors use.
template <typename Enum>
struct Spellings {
    const char* what;      // "drainage"
    const char* typeName;  // "Drainage"
    const char* first;
    Enum firstValue;
    const char* second;
    Enum secondValue;
};

// An enum value given as itself or as its JSON spelling; anything else is a ValueError (a str
// that is no spelling, an enum made from another integer) or a TypeError.
template <typename Enum>
Enum enumFrom(const py::handle& value, const Spellings<Enum>& names) {
    if (py::isinstance<py::str>(value)) {
        const std::string text = value.cast<std::string>();
        if (text == names.first) return names.firstValue;
        if (text == names.second) return names.secondValue;
        throw py::value_error("unknown " + std::string(names.what) + " " + std::string(py::repr(value)) + " ('" +
                              names.first + "' or '" + names.second + "')");
    }
    if (py::isinstance<Enum>(value)) {
        const Enum given = value.cast<Enum>();
        if (given == names.firstValue || given == names.secondValue) return given;
        throw py::value_error(std::string(names.typeName) + " " +
                              std::to_string(static_cast<std::int32_t>(given)) + " is neither " +
                              names.first + " nor " + names.second);
    }
    throw py::type_error(std::string(names.what) + " must be a " + names.typeName + " or its name, not " +
                         std::string(py::str(value.get_type().attr("__name__"))));
}

Drainage drainageFrom(const py::handle& value) {
    return enumFrom(value, Spellings<Drainage>{"drainage", "Drainage", "drained", Drainage::Drained, "undrained",
                                               Drainage::Undrained});
}

DrainPattern patternFrom(const py::handle& value) {
    return enumFrom(value, Spellings<DrainPattern>{"drain pattern", "DrainPattern", "square", DrainPattern::Square,
                                                   "triangular", DrainPattern::Triangular});
}

// Only the two values can be assigned from Python; a record made otherwise would show its number.
std::string spelling(Drainage drainage) {
    if (drainage == Drainage::Drained) return "'drained'";
    if (drainage == Drainage::Undrained) return "'undrained'";
    return std::to_string(static_cast<std::int32_t>(drainage));
}
std::string spelling(DrainPattern pattern) {
    if (pattern == DrainPattern::Square) return "'square'";
    if (pattern == DrainPattern::Triangular) return "'triangular'";
    return std::to_string(static_cast<std::int32_t>(pattern));
}
const char* spelling(bool value) { return value ? "True" : "False"; }
std::string counted(std::size_t n, const char* one, const char* many) {
    return "[" + std::to_string(n) + " " + (n == 1 ? one : many) + "]";
}

// A property of an enum member that reads the enum and takes the enum or its spelling.
template <typename Record, typename Enum>
void enumProperty(py::class_<Record>& type, const char* name, Enum Record::*member, Enum (*from)(const py::handle&),
                  const char* doc) {
    type.def_property(
        name, [member](const Record& record) { return record.*member; },
        [member, from](Record& record, const py::object& value) { record.*member = from(value); }, doc);
}

void bindEnums(py::module_& module) {
    py::enum_<Drainage>(module, "Drainage",
                        "Whether excess pore water drains through a boundary of the soil column. Wherever a "
                        "drainage is assigned, its JSON spelling 'drained' or 'undrained' will do as well.")
        .value("DRAINED", Drainage::Drained, "the water leaves through the boundary")
        .value("UNDRAINED", Drainage::Undrained, "the boundary is impervious");
    py::enum_<DrainPattern>(module, "DrainPattern",
                            "How vertical drains are laid out in plan; each drain's zone of influence has the "
                            "diameter 1.128 x spacing (square) or 1.050 x spacing (triangular). Wherever a pattern "
                            "is assigned, its JSON spelling 'square' or 'triangular' will do as well.")
        .value("SQUARE", DrainPattern::Square)
        .value("TRIANGULAR", DrainPattern::Triangular);
}

void bindLayer(py::module_& module) {
    py::class_<ConsolidationLayer> layer(module, "ConsolidationLayer", "One soil layer's consolidation properties.");
    layer
        .def(py::init([](std::int32_t number, float cv, float ch, float secondaryCompression, bool freeDraining) {
                 return ConsolidationLayer{number, cv, ch, secondaryCompression, freeDraining};
             }),
             py::kw_only(), py::arg("layer") = 0, py::arg("cv") = 0.0f, py::arg("ch") = 0.0f,
             py::arg("secondary_compression") = 0.0f, py::arg("free_draining") = false)
        .def_readwrite("layer", &ConsolidationLayer::layer, "the soil layer, 1..len(problem.layers)")
        .def_readwrite("cv", &ConsolidationLayer::cv,
                       "coefficient of consolidation, ft2/day (U.S.) or m2/day (S.I.)")
        .def_readwrite("ch", &ConsolidationLayer::ch,
                       "horizontal coefficient of consolidation for radial flow to drains, ft2/day or m2/day; 0: cv")
        .def_readwrite("secondary_compression", &ConsolidationLayer::secondaryCompression,
                       "secondary compression: strain (a fraction) per tenfold increase of time")
        .def_readwrite("free_draining", &ConsolidationLayer::freeDraining,
                       "True for sand or gravel: it drains, and settles, at once")
        .def("__repr__", [](const ConsolidationLayer& l) {
            return RecordText("ConsolidationLayer")
                .field("layer", l.layer)
                .field("cv", l.cv)
                .field("ch", l.ch)
                .field("secondary_compression", l.secondaryCompression)
                .named("free_draining", spelling(l.freeDraining))
                .text();
        });
    comparable(layer);
    picklableByFields(layer, {"layer", "cv", "ch", "secondary_compression", "free_draining"});
}

void bindDrains(py::module_& module) {
    py::class_<VerticalDrains> drains(module, "VerticalDrains",
                                      "Prefabricated (wick) or sand drains on a regular grid, from the ground surface "
                                      "down to `depth`.");
    drains
        .def(py::init([](float spacing, const py::object& pattern, float diameter, float smearRatio,
                         float permeabilityRatio, float depth) {
                 return VerticalDrains{spacing, patternFrom(pattern), diameter, smearRatio, permeabilityRatio, depth};
             }),
             py::kw_only(), py::arg("spacing") = 0.0f, py::arg("pattern") = DrainPattern::Square,
             py::arg("diameter") = 0.0f, py::arg("smear_ratio") = 1.0f, py::arg("permeability_ratio") = 1.0f,
             py::arg("depth") = 0.0f)
        .def_readwrite("spacing", &VerticalDrains::spacing, "centre to centre, ft (U.S.) or m (S.I.)");
    enumProperty(drains, "pattern", &VerticalDrains::pattern, patternFrom,
                 "DrainPattern (assign the enum, 'square' or 'triangular')");
    drains
        .def_readwrite("diameter", &VerticalDrains::diameter, "equivalent diameter of a drain, ft or m")
        .def_readwrite("smear_ratio", &VerticalDrains::smearRatio,
                       "diameter of the smeared zone over the drain's (1: no smear)")
        .def_readwrite("permeability_ratio", &VerticalDrains::permeabilityRatio,
                       "horizontal permeability of the undisturbed soil over the smeared zone's (1: no smear)")
        .def_readwrite("depth", &VerticalDrains::depth, "the depth the drains reach, ft or m")
        .def("__repr__", [](const VerticalDrains& d) {
            return RecordText("VerticalDrains")
                .field("spacing", d.spacing)
                .named("pattern", spelling(d.pattern))
                .field("diameter", d.diameter)
                .field("smear_ratio", d.smearRatio)
                .field("permeability_ratio", d.permeabilityRatio)
                .field("depth", d.depth)
                .text();
        });
    comparable(drains);
    picklableByFields(drains, {"spacing", "pattern", "diameter", "smear_ratio", "permeability_ratio", "depth"});
}

void bindConsolidationClass(py::module_& module) {
    py::class_<Consolidation> consolidation(
        module, "Consolidation",
        "The time analysis of a Problem: one-dimensional consolidation of the layered column below each point, "
        "radial flow to vertical drains, secondary compression, loads placed in stages or ramped (their applied_at "
        "and ramp_days). Its lists and drains are copies: change one, then assign it back, and assign the "
        "Consolidation back to problem.consolidation.");
    consolidation
        .def(py::init([](std::vector<float> times, const py::object& top, const py::object& bottom,
                         std::vector<ConsolidationLayer> layers, std::optional<VerticalDrains> verticalDrains,
                         bool porePressures) {
                 return Consolidation{std::move(times), drainageFrom(top),         drainageFrom(bottom),
                                      std::move(layers), std::move(verticalDrains), porePressures};
             }),
             py::kw_only(), py::arg("times") = std::vector<float>{}, py::arg("top") = Drainage::Drained,
             py::arg("bottom") = Drainage::Undrained, py::arg("layers") = std::vector<ConsolidationLayer>{},
             py::arg("vertical_drains") = py::none(), py::arg("pore_pressures") = false)
        .def_property(
            "times", [](const Consolidation& c) { return c.times; },
            [](Consolidation& c, std::vector<float> times) { c.times = std::move(times); },
            "list of the output times, days, increasing (a copy; assign any sequence of numbers)");
    enumProperty(consolidation, "top", &Consolidation::top, drainageFrom,
                 "Drainage of the ground surface (assign the enum, 'drained' or 'undrained')");
    enumProperty(consolidation, "bottom", &Consolidation::bottom, drainageFrom,
                 "Drainage of the base of the deepest layer (assign the enum, 'drained' or 'undrained')");
    consolidation
        .def_property(
            "layers", [](const Consolidation& c) { return c.layers; },
            [](Consolidation& c, std::vector<ConsolidationLayer> layers) { c.layers = std::move(layers); },
            "list of ConsolidationLayer, one per soil layer (a copy)")
        .def_property(
            "vertical_drains", [](const Consolidation& c) { return c.verticalDrains; },
            [](Consolidation& c, std::optional<VerticalDrains> drains) { c.verticalDrains = std::move(drains); },
            "VerticalDrains or None (a copy)")
        .def_readwrite("pore_pressures", &Consolidation::porePressures,
                       "True to keep each sublayer's excess pore pressure at every output time "
                       "(Results.pore_pressure)")
        .def("__repr__", [](const Consolidation& c) {
            return RecordText("Consolidation")
                .named("times", counted(c.times.size(), "time", "times"))
                .named("top", spelling(c.top))
                .named("bottom", spelling(c.bottom))
                .named("layers", counted(c.layers.size(), "layer", "layers"))
                .named("vertical_drains", c.verticalDrains ? "VerticalDrains(...)" : "None")
                .named("pore_pressures", spelling(c.porePressures))
                .text();
        });
    comparable(consolidation);
    picklableByFields(consolidation, {"times", "top", "bottom", "layers", "vertical_drains", "pore_pressures"});
}

}  // namespace

void bindConsolidation(py::module_& module) {
    bindEnums(module);
    bindLayer(module);
    bindDrains(module);
    bindConsolidationClass(module);
}

}  // namespace morvex
