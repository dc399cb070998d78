// The time analysis's data for Python: Drainage and DrainPattern (enums that take their JSON
// spellings too), ConsolidationLayer, VerticalDrains and Consolidation. Like a Problem's, a
// Consolidation's layers are a list that is a view, and its drains a view.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Bindings.h"
#include "ElementList.h"
#include "RecordClass.h"
#include "morvex/problem.hpp"

namespace py = pybind11;

namespace morvex {
namespace {

// The JSON spellings of a two-valued enum, and the names Python errors use.
template <typename Enum>
struct Spellings {
    // The noun the error messages use, as in "unknown drainage ..." or "drainage must be a
    // Drainage or its name".
    const char* what;      // "drainage"
    const char* typeName;  // "Drainage"
    // The first spelling and its value; error messages list it before the second, as in
    // "('drained' or 'undrained')".
    const char* first;
    Enum firstValue;
    const char* second;
    Enum secondValue;
};

// An enum value given as itself or as its JSON spelling; anything else is a ValueError (a str
// that is no spelling, an enum made from another integer) or a TypeError.
template <typename Enum>
Enum enumFrom(const py::handle& value, const Spellings<Enum>& names) {
    // A str is checked first, so it is only ever matched against the two spellings and never cast
    // to the enum.
    if (py::isinstance<py::str>(value)) {
        const std::string text = value.cast<std::string>();
        if (text == names.first) return names.firstValue;
        if (text == names.second) return names.secondValue;
        // The given value is shown by its repr, so "unknown drainage 'dry' ('drained' or
        // 'undrained')" quotes what was passed.
        throw py::value_error("unknown " + std::string(names.what) + " " + std::string(py::repr(value)) + " ('" +
                              names.first + "' or '" + names.second + "')");
    }
    // A value of the bound enum type can still hold a number outside its two: one made from 5
    // gives "Drainage 5 is neither drained nor undrained".
    if (py::isinstance<Enum>(value)) {
        const Enum given = value.cast<Enum>();
        if (given == names.firstValue || given == names.secondValue) return given;
        throw py::value_error(std::string(names.typeName) + " " +
                              std::to_string(static_cast<std::int32_t>(given)) + " is neither " +
                              names.first + " nor " + names.second);
    }
    // Anything else, a plain int included, is a TypeError naming its Python type, as in "drainage
    // must be a Drainage or its name, not int".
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
    // The spellings are quoted for the repr, so it shows text that could be assigned back; any
    // other value shows as its number.
    if (drainage == Drainage::Drained) return "'drained'";
    if (drainage == Drainage::Undrained) return "'undrained'";
    return std::to_string(static_cast<std::int32_t>(drainage));
}
std::string spelling(DrainPattern pattern) {
    if (pattern == DrainPattern::Square) return "'square'";
    if (pattern == DrainPattern::Triangular) return "'triangular'";
    return std::to_string(static_cast<std::int32_t>(pattern));
}
// A list's size for a repr: counted(1, "time", "times") gives "[1 time]", counted(3, ...) gives
// "[3 times]".
std::string counted(std::size_t n, const char* one, const char* many) {
    return std::string("[") + std::to_string(n) + " " + (n == 1 ? one : many) + "]";
}

void bindEnums(py::module_& module) {
    // The values keep the enum's C++ numbers; enumFrom accepts these two and their spellings.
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

std::vector<float> timesFrom(const py::handle& value) {
    // A str is sent straight to the TypeError rather than to the sequence cast; any failed cast
    // ends in the same TypeError, as in "times must be a sequence of numbers (days), not int" for
    // 5.
    if (!py::isinstance<py::str>(value)) {
        try {
            return value.cast<std::vector<float>>();
        } catch (const py::cast_error&) {
        }
    }
    throw py::type_error("times must be a sequence of numbers (days), not " +
                         std::string(py::str(value.get_type().attr("__name__"))));
}

// ---- The records' fields: one line each ------------------------------------------------

void bindRecords(py::module_& module) {
    // Each field is one attribute with its docstring; the units in those docstrings follow the
    // problem's unit system.
    RecordClass<ConsolidationLayer>(module, "ConsolidationLayer", "One soil layer's consolidation properties.",
                                    ConsolidationLayer{})
        .field("layer", &ConsolidationLayer::layer, "the soil layer, 1..len(problem.layers)")
        .field("cv", &ConsolidationLayer::cv, "coefficient of consolidation, ft2/day (U.S.) or m2/day (S.I.)")
        .field("ch", &ConsolidationLayer::ch,
               "horizontal coefficient of consolidation for radial flow to drains, ft2/day or m2/day; 0: cv")
        .field("secondary_compression", &ConsolidationLayer::secondaryCompression,
               "secondary compression: strain (a fraction) per tenfold increase of time")
        .field("free_draining", &ConsolidationLayer::freeDraining,
               "True for sand or gravel: it drains, and settles, at once")
        .finish();

    RecordClass<VerticalDrains>(module, "VerticalDrains",
                                "Prefabricated (wick) or sand drains on a regular grid, from the ground surface down "
                                "to `depth`.",
                                VerticalDrains{})
        .field("spacing", &VerticalDrains::spacing, "centre to centre, ft (U.S.) or m (S.I.)")
        .custom(
            "pattern", [](const VerticalDrains& d) { return py::cast(d.pattern); },
            [](VerticalDrains& d, const py::handle& value) { d.pattern = patternFrom(value); },
            [](const VerticalDrains& d) { return spelling(d.pattern); },
            "DrainPattern (assign the enum, 'square' or 'triangular')")
        .field("diameter", &VerticalDrains::diameter, "equivalent diameter of a drain, ft or m")
        .field("smear_ratio", &VerticalDrains::smearRatio,
               "diameter of the smeared zone over the drain's (1: no smear)")
        .field("permeability_ratio", &VerticalDrains::permeabilityRatio,
               "horizontal permeability of the undisturbed soil over the smeared zone's (1: no smear)")
        .field("depth", &VerticalDrains::depth, "the depth the drains reach, ft or m")
        .finish();

    // Kept in a variable because the view properties are added to its type() after the custom
    // entries and before finish().
    RecordClass<Consolidation> consolidation(
        module, "Consolidation",
        "The time analysis of a Problem: one-dimensional consolidation of the layered column below each point, "
        "radial flow to vertical drains, secondary compression, loads placed in stages or ramped (their applied_at "
        "and ramp_days). problem.consolidation is a view: its fields, its layers (a list that is a view) and its "
        "vertical drains change the problem.",
        Consolidation{});
    consolidation
        .custom(
            "times",
            [](const Consolidation& c) {
                // A new tuple of Python floats, each widened to double; editing it could not reach
                // c.times, so the times change only by assignment.
                py::tuple times(c.times.size());
                for (std::size_t i = 0; i < c.times.size(); ++i) times[i] = py::float_(double(c.times[i]));
                return py::object(times);
            },
            [](Consolidation& c, const py::handle& value) { c.times = timesFrom(value); },
            [](const Consolidation& c) { return counted(c.times.size(), "time", "times"); },
            "the output times, days, increasing: a tuple; assign any sequence of numbers")
        .custom(
            "top", [](const Consolidation& c) { return py::cast(c.top); },
            [](Consolidation& c, const py::handle& value) { c.top = drainageFrom(value); },
            [](const Consolidation& c) { return spelling(c.top); },
            "Drainage of the ground surface (assign the enum, 'drained' or 'undrained')")
        .custom(
            "bottom", [](const Consolidation& c) { return py::cast(c.bottom); },
            [](Consolidation& c, const py::handle& value) { c.bottom = drainageFrom(value); },
            [](const Consolidation& c) { return spelling(c.bottom); },
            "Drainage of the base of the deepest layer (assign the enum, 'drained' or 'undrained')")
        .custom(
            "layers",
            [](const Consolidation& c) {
                py::list layers;
                // Each layer goes into the list as an Element<ConsolidationLayer> built from it.
                for (const ConsolidationLayer& l : c.layers) layers.append(py::cast(Element<ConsolidationLayer>(l)));
                return py::object(layers);
            },
            [](Consolidation& c, const py::handle& value) { c.layers = recordsOf<ConsolidationLayer>(value, 0).first; },
            [](const Consolidation& c) { return counted(c.layers.size(), "layer", "layers"); }, "", false)
        .custom(
            "vertical_drains",
            [](const Consolidation& c) {
                // An empty optional reads as None; otherwise an Element<VerticalDrains> built from
                // the held drains.
                return c.verticalDrains ? py::cast(Element<VerticalDrains>(*c.verticalDrains)) : py::none();
            },
            [](Consolidation& c, const py::handle& value) {
                // None removes the drains; an Element is resolved to the VerticalDrains it stands
                // for; anything else is a TypeError.
                if (value.is_none()) {
                    c.verticalDrains.reset();
                } else if (py::isinstance<Element<VerticalDrains>>(value)) {
                    c.verticalDrains = resolve(value.cast<Element<VerticalDrains>&>());
                } else {
                    throw py::type_error("vertical_drains must be a VerticalDrains or None");
                }
            },
            [](const Consolidation& c) { return std::string(c.verticalDrains ? "VerticalDrains(...)" : "None"); }, "",
            false)
        .field("pore_pressures", &Consolidation::porePressures,
               "True to keep each sublayer's excess pore pressure at every output time (Results.pore_pressure)");
    // These properties take the Python object itself, so the list and the drains they return are
    // built from it as views rather than from a bare Consolidation.
    consolidation.type()
        .def_property(
            "layers", [](const py::object& self) { return ElementList<ConsolidationLayer>(self); },
            [](const py::object& self, const py::object& layers) {
                // Assigning a sequence goes through the list view's assign, replacing the layers
                // in place.
                ElementList<ConsolidationLayer>(self).assign(layers);
            },
            "ConsolidationLayerList: one per soil layer, a list that is a view")
        .def_property(
            "vertical_drains", [](const py::object& self) { return viewOfSlot<VerticalDrains>(self); },
            [](const py::object& self, const py::object& value) { setSlot<VerticalDrains>(self, value); },
            "VerticalDrains (a view: its fields change the consolidation) or None");
    // finish() comes after the view properties are added to the type.
    consolidation.finish();

    // Binds the list type that the layers property returns.
    bindElementList<ConsolidationLayer>(module, "ConsolidationLayerList",
                                        "A consolidation's layers: a list that is a view (see Problem).");
}

}  // namespace

void bindConsolidation(py::module_& module) {
    // Drainage and DrainPattern are bound before the records whose fields use them.
    bindEnums(module);
    bindRecords(module);
}

}  // namespace morvex
