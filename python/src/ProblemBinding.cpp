// The problem for Python: its records (layers, curves, points, loaded areas, pile groups) as
// classes with the JSON format's names in snake_case, the Problem itself, and the readers.
// A Problem's lists are views of it (ElementList.h), and their elements views of their place
// (Element.h): a change made through either changes the problem.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Bindings.h"
#include "Comparable.h"
#include "ElementList.h"
#include "InputError.h"
#include "PickledState.h"
#include "PointList.h"
#include "ProblemState.h"
#include "RecordClass.h"
#include "morvex/morvex.hpp"
#include "model/RectangleGeometry.h"
#include "export/PlanGeometry.h"
#include "export/UnitNames.h"

namespace py = pybind11;

namespace morvex {
namespace {

// An integer code given as itself (any integer is kept: the problem's check refuses the ones
// that mean nothing) or as its JSON spelling; `what` names it in errors.
struct CodeSpelling {
    // The JSON spelling of the code, matched exactly, case included.
    const char* word;
    std::int32_t code;
};
// Reads an integer code from either its spelling or an integer. The word list for messages is
// built first, e.g. "'rectangle' or 'circle'". A str must match a spelling exactly or ValueError
// lists the choices. Any other object with __index__ that is not a bool is accepted if it fits in
// int32, so 'SI' gives kUnitSystemSI, 7 is kept as 7, and 2.0, True or 2**40 raise TypeError.
template <std::size_t N>
std::int32_t codeFrom(const py::handle& value, const char* what, const CodeSpelling (&spellings)[N]) {
    std::string words;
    for (const CodeSpelling& s : spellings) words += std::string(words.empty() ? "'" : " or '") + s.word + "'";
    if (py::isinstance<py::str>(value)) {
        const std::string text = value.cast<std::string>();
        for (const CodeSpelling& s : spellings) {
            if (text == s.word) return s.code;
        }
        throw py::value_error("unknown " + std::string(what) + " " + std::string(py::repr(value)) + " (" + words + ")");
    }
    // bool is an int subclass with __index__, so it is refused explicitly; without this, True
    // would silently become code 1.
    if (!py::isinstance<py::bool_>(value) && py::hasattr(value, "__index__")) {
        const long long code = py::module_::import("operator").attr("index")(value).cast<long long>();
        if (code >= std::numeric_limits<std::int32_t>::min() && code <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(code);
        }
    }
    throw py::type_error(std::string(what) + " must be " + words + " or an integer code, not " +
                         std::string(py::repr(value)));
}
// The reverse of codeFrom for record text: a known code shows as its quoted spelling, e.g.
// 'circle', and any other code as its number, e.g. 5.
template <std::size_t N>
std::string codeText(std::int32_t code, const CodeSpelling (&spellings)[N]) {
    for (const CodeSpelling& s : spellings) {
        if (s.code == code) return std::string("'") + s.word + "'";
    }
    return std::to_string(code);
}

// The spelling tables shared by codeFrom and codeText; their codes are the constants bindProblem
// exports.
constexpr CodeSpelling kShapes[] = {{"rectangle", kShapeRectangle}, {"circle", kShapeCircle}};
constexpr CodeSpelling kUnitSystems[] = {{"US", kUnitSystemUS}, {"SI", kUnitSystemSI}};

// ---- The records' fields: one line each ------------------------------------------------

void bindRecords(py::module_& module) {
    SoilLayer layerDefaults;
    // Only thicknessFactor is set here, so a new SoilLayer counts its full thickness (factor 1).
    // The other fields keep SoilLayer's own initial values.
    layerDefaults.thicknessFactor = 1.0f;
    RecordClass<SoilLayer>(module, "SoilLayer", "A soil layer, from the top down.", layerDefaults)
        .field("number", &SoilLayer::number, "label from the input; echoed only")
        .field("bottom_depth", &SoilLayer::bottomDepth, "ft (U.S.) or m (S.I.) below the ground surface")
        .field("unit_weight", &SoilLayer::unitWeight,
               "unit weight, as written: lb/ft3 (U.S.) or kN/m3 (S.I.); the engine takes an S.I. one as the mass "
               "density unit_weight x 101.972 kg/m3 (in single precision)")
        .field("curve", &SoilLayer::curveNumber, "position 1..len(curves) of the layer's curve")
        .field("thickness_factor", &SoilLayer::thicknessFactor, "multiplier of the thickness in the settlement sum")
        .optionalField("compression_index", &SoilLayer::compressionIndex,
                       "Cc, or None: with void_ratio, the layer's curves are made from its soil parameters (curve 0)")
        .optionalField("recompression_index", &SoilLayer::recompressionIndex,
                       "Cr (swelling index), or None: needed with a preconsolidation pressure in one of its three forms")
        .optionalField("void_ratio", &SoilLayer::voidRatio, "e0, the initial void ratio, or None")
        .optionalField("preconsolidation_pressure", &SoilLayer::preconsolidationPressure,
                       "sigma'p, ksf (U.S.) or kPa (S.I.), or None")
        .optionalField("overconsolidation_ratio", &SoilLayer::overconsolidationRatio, "OCR = sigma'p / sigma'v0, or None")
        .optionalField("pre_overburden_pressure", &SoilLayer::preOverburdenPressure,
                       "POP = sigma'p - sigma'v0, ksf (U.S.) or kPa (S.I.), or None")
        .deprecated("curve_number", "curve")
        .finish();

    RecordClass<CurvePoint>(module, "CurvePoint", "A point of a compressibility curve's table.", CurvePoint{}, 2)
        .field("strain", &CurvePoint::strain, "fraction (not percent)")
        .field("pressure", &CurvePoint::pressure, "ksf (U.S.) or kPa (S.I.)")
        .finish();

    // The curve's RecordClass is kept in a variable so that the table property can be added to its
    // Python type before finish().
    RecordClass<CompressibilityCurve> curve(
        module, "CompressibilityCurve",
        "A compressibility curve: a table of (strain, pressure) points, or, with fewer than two points, a slope.",
        CompressibilityCurve{});
    // The custom table entry gives the record machinery a reader, a writer that accepts any
    // iterable of CurvePoint through recordsOf, and a text such as '[3 points]'. The Python
    // attribute named table is then redefined on the type below.
    curve.field("number", &CompressibilityCurve::number, "the curve's own label")
        .field("title", &CompressibilityCurve::title, "up to 60 characters")
        .field("slope", &CompressibilityCurve::slope,
               "slope curves: positive, strain per log10 cycle of pressure; negative, strain per unit pressure (its "
               "magnitude)")
        .custom(
            "table",
            [](const CompressibilityCurve& c) {
                py::list points;
                // Each table point is wrapped as an Element built from the record.
                for (const CurvePoint& point : c.table) points.append(py::cast(Element<CurvePoint>(point)));
                return py::object(points);
            },
            [](CompressibilityCurve& c, const py::handle& value) { c.table = recordsOf<CurvePoint>(value, 0).first; },
            [](const CompressibilityCurve& c) {
                return std::string("[") + std::to_string(c.table.size()) + " points]";
            },
            "", false);
    // Redefining table after the custom entry makes curve.table a live ElementList view of the
    // curve's table rather than a list of copies.
    curve.type()
        .def_property(
            "table", [](const py::object& self) { return ElementList<CurvePoint>(self); },
            [](const py::object& self, const py::object& points) { ElementList<CurvePoint>(self).assign(points); },
            "the table's CurvePoints, pressures ascending: a list that is a view of the curve's table (append, "
            "del, assign a point's fields...); assign any iterable of CurvePoint to replace it")
        .def_property_readonly(
            "is_table", [](Element<CompressibilityCurve>& c) { return resolve(c).isTable(); },
            "True with two table points or more");
    curve.finish();

    SettlementPoint pointDefaults;
    // A new point starts its settlement sum at the first layer.
    pointDefaults.startLayer = 1;
    RecordClass<SettlementPoint>(module, "SettlementPoint", "A point whose settlement is computed.", pointDefaults)
        .field("number", &SettlementPoint::number, "label printed in the tables")
        .field("x", &SettlementPoint::x, "ft (U.S.) or m (S.I.)")
        .field("y", &SettlementPoint::y, "ft (U.S.) or m (S.I.)")
        .field("start_layer", &SettlementPoint::startLayer,
               "1..len(layers): the layer at which the settlement sum begins")
        .finish();

    LoadedArea areaDefaults;
    // A new loaded area is a rectangle unless its shape is assigned.
    areaDefaults.shape = kShapeRectangle;
    RecordClass<LoadedArea>(module, "LoadedArea",
                            "A loaded area at the surface or a layer boundary: a rectangle turned by its slope, or a "
                            "circle.",
                            areaDefaults)
        .field("id", &LoadedArea::id, "up to 4 characters")
        .custom(
            "shape", [](const LoadedArea& a) { return py::object(py::int_(a.shape)); },
            [](LoadedArea& a, const py::handle& value) { a.shape = codeFrom(value, "shape", kShapes); },
            [](const LoadedArea& a) { return codeText(a.shape, kShapes); },
            "SHAPE_RECTANGLE (1) or SHAPE_CIRCLE (2); assign 'rectangle' or 'circle' as well")
        .field("x", &LoadedArea::x, "centre, ft (U.S.) or m (S.I.)")
        .field("y", &LoadedArea::y, "centre, ft (U.S.) or m (S.I.)")
        .field("x_length", &LoadedArea::xLength, "rectangle: the side along its own x axis; circle: the diameter")
        .field("y_length", &LoadedArea::yLength, "rectangle: the other side")
        .field("slope", &LoadedArea::slope, "tangent (not degrees) of the angle from the x axis to the x_length side")
        .field("loading", &LoadedArea::loading, "sustained pressure, ksf (U.S.) or kPa (S.I.)")
        .field("elevation", &LoadedArea::elevation, "depth of the base: a layer bottom depth or 0.0")
        .field("applied_at", &LoadedArea::appliedAt,
               "time analysis: the day the load starts to be placed (the final settlement ignores it)")
        .field("ramp_days", &LoadedArea::rampDays,
               "time analysis: days over which the load grows linearly to its full value (0: at once)")
        .finish();

    RecordClass<PileGroup>(module, "PileGroup", "A pile group: its footprint, cap depth, piles and load.", PileGroup{})
        .field("x", &PileGroup::x, "centre, ft (U.S.) or m (S.I.)")
        .field("y", &PileGroup::y, "centre, ft (U.S.) or m (S.I.)")
        .field("x_length", &PileGroup::xLength, "footprint along x")
        .field("y_length", &PileGroup::yLength, "footprint along y")
        .field("elevation", &PileGroup::elevation, "depth of the pile caps")
        .field("pile_value1", &PileGroup::upperPileDepth,
               "the upper pile depth V1 below the ground surface (pile types 1 and 2)")
        .field("pile_value2", &PileGroup::lowerPileDepth,
               "the lower pile depth V2 below the ground surface (pile types 2 and 3)")
        .field("loading", &PileGroup::loading, "the group's total load, kips (U.S.) or kN (S.I.)")
        .field("applied_at", &PileGroup::appliedAt,
               "time analysis: the day the load starts to be placed (the final settlement ignores it)")
        .field("ramp_days", &PileGroup::rampDays,
               "time analysis: days over which the load grows linearly to its full value (0: at once)")
        .finish();

    // One list class per record type, including CurvePointList for curve tables; the Problem's
    // list properties return these views.
    bindElementList<SoilLayer>(module, "SoilLayerList",
                               "A problem's soil layers: a list that is a view (see Problem).");
    bindElementList<CompressibilityCurve>(module, "CompressibilityCurveList",
                                          "A problem's curves: a list that is a view (see Problem).");
    bindElementList<SettlementPoint>(module, "SettlementPointList",
                                     "A problem's settlement points: a list that is a view (see Problem); it also "
                                     "takes (x, y, start_layer) rows, numbered by their place.");
    bindElementList<LoadedArea>(module, "LoadedAreaList",
                                "A problem's loaded areas: a list that is a view (see Problem).");
    bindElementList<PileGroup>(module, "PileGroupList",
                               "A problem's pile groups: a list that is a view (see Problem).");
    bindElementList<CurvePoint>(module, "CurvePointList", "A curve's table: a list that is a view (see Problem).");
}

// Builds text such as "<morvex.Problem 'Trial': 3 layers, 1 curve, 25 points, 2 loaded areas, 0
// pile groups>". Only the first title line is shown, quoted by Python's repr; a count of exactly 1
// takes the singular; the consolidation part appears only when one is set.
std::string problemText(const Problem& problem) {
    const auto count = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return "<morvex.Problem " + std::string(py::repr(py::str(problem.title[0]))) + ": " +
           count(problem.layers.size(), "layer", "layers") + ", " + count(problem.curves.size(), "curve", "curves") +
           ", " + count(problem.points.size(), "point", "points") + ", " +
           count(problem.areas.size(), "loaded area", "loaded areas") + ", " +
           count(problem.pileGroups.size(), "pile group", "pile groups") +
           (problem.consolidation ? ", consolidation at " + count(problem.consolidation->times.size(), "time", "times")
                                  : std::string()) +
           ">";
}

// A list property of the problem: a view, and the whole list assigned from any iterable.
template <typename Record>
void listProperty(py::class_<Problem>& type, const char* name, const char* doc) {
    // Each read builds a new ElementList over self. Assignment replaces the whole list from any
    // iterable, which, as the Problem docstring states, leaves earlier element views of that list
    // raising IndexError.
    type.def_property(
        name, [](const py::object& self) { return ElementList<Record>(self); },
        [](const py::object& self, const py::object& records) { ElementList<Record>(self).assign(records); }, doc);
}

void setTitle(Problem& p, const py::handle& value) {
    // A str is refused with its own message before the list conversion.
    if (py::isinstance<py::str>(value)) throw py::type_error("a title is a list of up to two lines, not a str");
    const auto lines = value.cast<std::vector<std::string>>();
    if (lines.size() > 2) throw py::value_error("a title has two lines at most");
    // The title always holds two lines: ['A'] becomes ('A', ''), and an empty list gives two blank
    // lines.
    p.title = {lines.size() > 0 ? lines[0] : std::string(), lines.size() > 1 ? lines[1] : std::string()};
}

constexpr const char* kNeedsUnits =
    "Problem() needs its unit system: Problem(unit_system=\"SI\") (m, kPa, kN/m3, kN; settlements in mm) or "
    "Problem(unit_system=\"US\") (ft, ksf, lb/ft3, kips; settlements in inches)";

// The problem the constructor's arguments describe. The records of the lists are copied in (a
// record of its own given here stays one); every other keyword is the property of its name, so
// a new property of a problem is a keyword as well.
Problem problemFrom(const py::args& args, const py::kwargs& kwargs) {
    // These checks mirror Python's own argument rules: at most one positional argument,
    // unit_system required one way or the other, and never given both ways.
    if (args.size() > 1) throw py::type_error("Problem() takes the unit system alone by position");
    if (args.size() == 0 && !kwargs.contains("unit_system")) throw py::type_error(kNeedsUnits);
    if (args.size() == 1 && kwargs.contains("unit_system")) {
        throw py::type_error("Problem() got multiple values for argument 'unit_system'");
    }
    // The Problem is first made as a Python object, so that other keywords can go through their
    // property setters with their checks. `problem` refers to the C++ value held by `made`, and
    // the list keywords fill it directly; the return copies it out.
    py::object made = py::cast(Problem{});
    Problem& problem = made.cast<Problem&>();
    // unit_system is set first, through its setter, so that 'SI' and 'US' are accepted as well as
    // the integer codes.
    made.attr("unit_system") = args.size() ? py::object(args[0]) : py::object(kwargs["unit_system"]);
    const py::handle type = made.get_type();
    for (const auto& [key, value] : kwargs) {
        const std::string name = py::str(key);
        if (name == "unit_system") continue;
        if (name == "layers") {
            // Only the records of recordsOf's result are kept; list keywords are copied in, so
            // later changes to the given objects do not reach the problem.
            problem.layers = recordsOf<SoilLayer>(value, 0).first;
        } else if (name == "curves") {
            problem.curves = recordsOf<CompressibilityCurve>(value, 0).first;
        } else if (name == "points") {
            problem.points = pointsFrom(value);
        } else if (name == "areas") {
            problem.areas = recordsOf<LoadedArea>(value, 0).first;
        } else if (name == "pile_groups") {
            problem.pileGroups = recordsOf<PileGroup>(value, 0).first;
        } else if (name == "consolidation") {
            // None leaves consolidation unset. Otherwise a copy of the given Consolidation's
            // current record is stored.
            if (!value.is_none()) problem.consolidation = resolve(value.cast<Element<Consolidation>&>());
        } else if (!name.starts_with("_") && py::isinstance(py::getattr(type, name.c_str(), py::none()),
                                                             py::module_::import("builtins").attr("property")) &&
                   !type.attr(name.c_str()).attr("fset").is_none()) {
            made.attr(name.c_str()) = value;
        } else {
            throw py::type_error("Problem() got an unexpected keyword argument '" + name + "'");
        }
    }
    return problem;
}

void bindProblemClass(py::module_& module) {
    py::class_<Problem> problem(
        module, "Problem",
        "One settlement problem as data: soil layers, compressibility curves, settlement points, loaded areas and "
        "pile groups, in input order, and the time analysis. Lengths in ft (U.S.) or m (S.I.).\n\n"
        "Problem(unit_system, *, title=None, layers=(), curves=(), points=(), areas=(), pile_type=0, "
        "pile_groups=(), consolidation=None): unit_system is required, \"US\" or \"SI\" (or UNIT_SYSTEM_US, "
        "UNIT_SYSTEM_SI); the records given are copied in.\n\n"
        "The lists (layers, curves, points, areas, pile_groups, a curve's table, a consolidation's layers) are "
        "views of the problem, not copies: problem.areas[0].loading = 50, problem.points.append(...), del "
        "problem.points[3], problem.layers[1].bottom_depth += 1 change the problem. Each element taken from a "
        "list is a view of its place: it finds its element again at each use, wherever insertions and deletions "
        "have moved it, and raises IndexError once its element has left the problem (deleted, or its list "
        "assigned whole). A record of its own put into a list becomes the view of its place there; a view put "
        "into a list is copied. pop() and copy() give records of their own.");
    // The constructor is the problemFrom factory, so Problem(...) returns its Problem by value.
    problem.def(py::init(&problemFrom))
        .def_property(
            "title", [](const Problem& p) { return py::make_tuple(p.title[0], p.title[1]); },
            [](Problem& p, const py::object& lines) { setTitle(p, lines); },
            "the two title lines (up to 68 characters each), a tuple; assign a list of up to two strings")
        .def_property(
            "unit_system", [](const Problem& p) { return p.unitSystem; },
            [](Problem& p, const py::object& value) { p.unitSystem = codeFrom(value, "unit system", kUnitSystems); },
            "UNIT_SYSTEM_US (1) or UNIT_SYSTEM_SI (2); assign \"US\" or \"SI\" as well")
        .def_readwrite("water_table_depth", &Problem::waterTableDepth,
                       "depth of the water table, ft (U.S.) or m (S.I.), or None: below it the overburden takes "
                       "buoyant unit weights (unit_weight less 62.4 lb/ft3 or 9.81 kN/m3)")
        .def_property_readonly(
            "units",
            [](const Problem& p) { return py::module_::import("morvex._records").attr("units_of")(p.unitSystem); },
            "Units: the unit names of the problem's unit system")
        .def_property(
            "pile_type", [](const Problem& p) { return pileTypeCode(p.pileType); },
            [](Problem& p, std::int32_t type) { p.pileType = PileType{type}; },
            "where the pile groups' load acts: PILE_TYPE_LOAD_AT_UPPER_DEPTH (1), PILE_TYPE_LOAD_TWO_THIRDS_DOWN (2) "
            "or PILE_TYPE_LOAD_AT_LOWER_DEPTH (3); any integer is kept, and pile groups need one of these");
    listProperty<SoilLayer>(problem, "layers", "SoilLayerList: the soil layers from the top down (a view)");
    listProperty<CompressibilityCurve>(problem, "curves", "CompressibilityCurveList: the curves (a view)");
    listProperty<LoadedArea>(problem, "areas", "LoadedAreaList: the loaded areas (a view)");
    listProperty<PileGroup>(problem, "pile_groups", "PileGroupList: the pile groups (a view)");
    // points has its own setter. A numpy array is converted whole by pointsFrom and stored through
    // assignValues, while any other iterable goes through ElementList::assign, which also takes
    // (x, y, start_layer) rows.
    problem
        .def_property(
            "points", [](const py::object& self) { return ElementList<SettlementPoint>(self); },
            [](const py::object& self, const py::object& points) {
                ElementList<SettlementPoint> list(self);
                if (py::isinstance<py::array>(points)) {
                    list.assignValues(pointsFrom(points));
                } else {
                    list.assign(points);
                }
            },
            "SettlementPointList: the settlement points (a view). Assign SettlementPoints, (x, y, start_layer) "
            "rows or an (n, 3) array; points given by coordinates are numbered by their place, 1..n")
        .def_property(
            "consolidation", [](const py::object& self) { return viewOfSlot<Consolidation>(self); },
            [](const py::object& self, const py::object& value) { setSlot<Consolidation>(self, value); },
            "Consolidation: the time analysis (a view: consolidation.times = ..., consolidation.layers[0].cv = ... "
            "change the problem), or None for the final settlement alone")
        .def("to_json", &writeProblemJson,
             "The problem as a JSON document (str): every float with the fewest digits that read back to the "
             "same float, so read_json_text(problem.to_json()) == problem.")
        .def("copy", [](const Problem& p) { return p; }, "An independent copy of the problem.")
        .def("__copy__", [](const Problem& p) { return p; })
        .def("__deepcopy__", [](const Problem& p, const py::object&) { return p; }, py::arg("memo"))
        // Pickled as its JSON document and its points as arrays: exact to the bit.
        .def(py::pickle(&problemState, &problemFromState))
        .def("__repr__", &problemText);
    comparable(problem);
}

// The problem in the file `path`, read by `reader` from the file's bytes with the GIL
// released; raises the OSError of a file that cannot be read, or InputError.
Problem problemFromFile(const std::filesystem::path& path, ProblemRead (*reader)(std::string_view)) {
    // The file is read and parsed without the GIL. Python exceptions are raised only after the
    // block ends and the GIL is back. The reader runs only when the file's bytes were read.
    FileRead file;
    ProblemRead read;
    {
        const py::gil_scoped_release released;
        file = readFile(path.string());
        if (file.bytes) read = reader(*file.bytes);
    }
    // A file that cannot be read raises its OSError before any parse result is looked at.
    if (!file.bytes) raiseUnreadable(path, file);
    if (!read.ok()) raiseInputError(read.errors);
    return std::move(read.problem);
}

void bindReaders(py::module_& module) {
    // Exposes the engine's corner computation, returned as a list of (x, y) tuples.
    module.def(
        "_rectangle_corners",
        [](double x, double y, double xLength, double yLength, double slope) {
            const auto corners = rectangleCornersOf(x, y, xLength, yLength, slope);
            py::list points;
            for (const auto& corner : corners) points.append(py::make_tuple(corner.x, corner.y));
            return points;
        },
        py::arg("x"), py::arg("y"), py::arg("x_length"), py::arg("y_length"), py::arg("slope"),
        "The rectangle's corners as the engine turns them, counter-clockwise from the one at its own "
        "(-XLEN/2, -YLEN/2).");
    module.def(
        "_loads_extent",
        [](const Problem& problem) -> py::object {
            const PlanExtent extent = loadsExtent(problem);
            // A problem without loaded areas or pile groups has an empty extent, returned as None
            // rather than a box.
            if (extent.empty) return py::none();
            return py::make_tuple(extent.xMin, extent.xMax, extent.yMin, extent.yMax);
        },
        py::arg("problem"),
        "The plan box (x_min, x_max, y_min, y_max) of every loaded area and pile group footprint, as the "
        "SVG plan view and the command line's grid take it; None without loads.");
    module.def(
        "grid_over_loads",
        [](const Problem& problem, std::int64_t nx, std::int64_t ny) {
            // The command line's --grid takes the same counts.
            constexpr std::int64_t kFewest = 2;
            constexpr std::int64_t kMost = 2000;
            // Both counts must lie between the same bounds as plan_svg's grid, e.g. (1, 5) raises
            // naming both counts.
            if (nx < kFewest || nx > kMost || ny < kFewest || ny > kMost) {
                throw py::value_error("a grid over the loads needs nx and ny from 2 to 2000, not " +
                                      std::to_string(nx) + " and " + std::to_string(ny));
            }
            // The extent is checked before gridOverLoads is called, so that a problem without
            // loads raises ValueError rather than building a grid over nothing.
            if (loadsExtent(problem).empty) throw py::value_error("the problem has no loaded areas or pile groups");
            return gridOverLoads(problem, static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny));
        },
        py::arg("problem"), py::arg("nx"), py::arg("ny"),
        "A copy of the problem whose points are nx x ny (2 to 2000 each) evenly from corner to corner of the "
        "loads' plan extent (load_extent) widened on each side by a fifth of its larger side (at least 1 ft or m): "
        "the grid the command line's --grid analyses for the plan view's contours. Point k = j * nx + i (0-based) "
        "is column i from the west and row j from the south (x varies fastest), numbered k + 1, each starting at "
        "the first layer; the coordinates rounded once to float32. Raises ValueError for counts out of range or a "
        "problem without loaded areas and pile groups.");
    module.def(
        "_with_grid",
        [](const Problem& problem, const py::array_t<double, py::array::c_style | py::array::forcecast>& xs,
           const py::array_t<double, py::array::c_style | py::array::forcecast>& ys, double startLayer) {
            // Works on a copy whose points are replaced. If xs or ys is empty, the copy has no
            // points and start_layer is never checked. For example, 3 xs and 2 ys give 6 points
            // numbered 1 to 6.
            Problem grid = problem;
            grid.points.clear();
            // The layer is checked as a column of points checks it, at the first point.
            if (xs.size() > 0 && ys.size() > 0) {
                grid.points = gridPoints({xs.data(), static_cast<std::size_t>(xs.size())},
                                         {ys.data(), static_cast<std::size_t>(ys.size())}, startLayerFrom(startLayer, 0));
            }
            return grid;
        },
        py::arg("problem"), py::arg("xs"), py::arg("ys"), py::arg("start_layer"),
        "A copy of the problem whose points are the grid xs x ys (flat float64 arrays), x varying fastest, "
        "numbered 1..n, each starting at start_layer (a whole number).");
    module.def(
        "_unit_names",
        [](std::int32_t unitSystem) {
            const UnitNames& names = unitNames(unitSystem);
            // The tuple order is length, pressure, settlement, force, unit weight.
            return py::make_tuple(names.length, names.pressure, names.settlement, names.force, names.unitWeight);
        },
        py::arg("unit_system"),
        "The unit names of a unit system (length, pressure, settlement, force, unit weight), as the CSV, JSON and "
        "SVG outputs write them.");
    // The filesystem caster accepts a str or an os.PathLike for path.
    module.def(
        "read_legacy",
        [](const std::filesystem::path& path) {
            return problemFromFile(path, readLegacyProblemText);
        },
        py::arg("path"),
        "Reads an input data file of the legacy run (str or os.PathLike).\n\n"
        "Raises InputError listing its data errors (line, item, message), or OSError when the file cannot be read.");
    module.def(
        "read_legacy_text",
        [](const std::string& text) {
            // The text readers parse with the GIL held, unlike the file readers.
            ProblemRead read = readLegacyProblemText(text);
            if (!read.ok()) raiseInputError(read.errors);
            return std::move(read.problem);
        },
        py::arg("text"), "Reads the text of an input data file; raises InputError as read_legacy does.");
    module.def(
        "read_json",
        [](const std::filesystem::path& path) {
            return problemFromFile(path, readProblemJson);
        },
        py::arg("path"),
        "Reads a problem in the JSON problem format (docs/problem-json.md) from a file.\n\n"
        "Raises InputError whose records name the JSON pointer of each bad item (and the line of text that is "
        "not valid JSON), or OSError when the file cannot be read.");
    module.def(
        "read_json_text",
        [](const std::string& text) {
            ProblemRead read = readProblemJson(text);
            if (!read.ok()) raiseInputError(read.errors);
            return std::move(read.problem);
        },
        py::arg("text"), "Reads a problem from a JSON document; raises InputError as read_json does.");
}

}  // namespace

// The constants are set before the classes. The record and list classes are registered before
// Problem, whose properties and constructor use them.
void bindProblem(py::module_& module) {
    module.attr("UNIT_SYSTEM_US") = kUnitSystemUS;
    module.attr("UNIT_SYSTEM_SI") = kUnitSystemSI;
    module.attr("SHAPE_RECTANGLE") = static_cast<std::int32_t>(kShapeRectangle);
    module.attr("SHAPE_CIRCLE") = static_cast<std::int32_t>(kShapeCircle);
    module.attr("PILE_TYPE_LOAD_AT_UPPER_DEPTH") = pileTypeCode(PileType::LoadAtUpperDepth);
    module.attr("PILE_TYPE_LOAD_TWO_THIRDS_DOWN") = pileTypeCode(PileType::LoadTwoThirdsDown);
    module.attr("PILE_TYPE_LOAD_AT_LOWER_DEPTH") = pileTypeCode(PileType::LoadAtLowerDepth);
    bindRecords(module);
    bindProblemClass(module);
    bindReaders(module);
}

}  // namespace morvex
