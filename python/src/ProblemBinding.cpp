// The problem for Python: its records (layers, curves, points, loaded areas, pile groups) as
// classes with snake_case fields, the Problem itself, and the readers of the input data file.
// A Problem's lists and its consolidation are copies: change one, then assign it back.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Bindings.h"
#include "Comparable.h"
#include "InputError.h"
#include "PickledState.h"
#include "PointList.h"
#include "ProblemState.h"
#include "RecordText.h"
#include "morvex/morvex.hpp"
#include "model/RectangleGeometry.h"
#include "export/PlanGeometry.h"
#include "export/UnitNames.h"

namespace py = pybind11;

namespace morvex {
namespace {

void bindRecords(py::module_& module) {
    py::class_<SoilLayer> layer(module, "SoilLayer", "A soil layer, from the top down.");
    layer
        .def(py::init([](std::int32_t number, float bottomDepth, float unitWeight, std::int32_t curveNumber,
                         float thicknessFactor, std::optional<float> cc, std::optional<float> cr,
                         std::optional<float> e0, std::optional<float> sigmaP, std::optional<float> ocr,
                         std::optional<float> pop) {
                 SoilLayer made{number, bottomDepth, unitWeight, curveNumber, thicknessFactor};
                 made.compressionIndex = cc;
                 made.recompressionIndex = cr;
                 made.voidRatio = e0;
                 made.preconsolidationPressure = sigmaP;
                 made.overconsolidationRatio = ocr;
                 made.preOverburdenPressure = pop;
                 return made;
             }),
             py::kw_only(), py::arg("number") = 0, py::arg("bottom_depth") = 0.0f, py::arg("unit_weight") = 0.0f,
             py::arg("curve_number") = 0, py::arg("thickness_factor") = 1.0f, py::arg("compression_index") = py::none(),
             py::arg("recompression_index") = py::none(), py::arg("void_ratio") = py::none(),
             py::arg("preconsolidation_pressure") = py::none(), py::arg("overconsolidation_ratio") = py::none(),
             py::arg("pre_overburden_pressure") = py::none())
        .def_readwrite("number", &SoilLayer::number, "label from the input; echoed only")
        .def_readwrite("bottom_depth", &SoilLayer::bottomDepth, "ft (U.S.) or m (S.I.) below the ground surface")
        .def_readwrite("unit_weight", &SoilLayer::unitWeight, "unit weight, as written: lb/ft3 (U.S.) or kN/m3 (S.I.); the engine takes an S.I. one "
                       "as the mass density unit_weight x 101.972 kg/m3 (in single precision)")
        .def_readwrite("curve_number", &SoilLayer::curveNumber, "position 1..len(curves) of the layer's curve")
        .def_readwrite("thickness_factor", &SoilLayer::thicknessFactor, "multiplier of the thickness in the settlement sum")
        .def_readwrite("compression_index", &SoilLayer::compressionIndex, "Cc, or None: with void_ratio, the layer's curves are made from its soil parameters (curve_number 0)")
        .def_readwrite("recompression_index", &SoilLayer::recompressionIndex, "Cr (swelling index), or None: needed with a preconsolidation pressure in one of its three forms")
        .def_readwrite("void_ratio", &SoilLayer::voidRatio, "e0, the initial void ratio, or None")
        .def_readwrite("preconsolidation_pressure", &SoilLayer::preconsolidationPressure, "sigma'p, ksf (U.S.) or kPa (S.I.), or None")
        .def_readwrite("overconsolidation_ratio", &SoilLayer::overconsolidationRatio, "OCR = sigma'p / sigma'v0, or None")
        .def_readwrite("pre_overburden_pressure", &SoilLayer::preOverburdenPressure, "POP = sigma'p - sigma'v0, ksf (U.S.) or kPa (S.I.), or None")
        .def("__repr__", [](const SoilLayer& l) {
            RecordText text("SoilLayer");
            text.field("number", l.number)
                .field("bottom_depth", l.bottomDepth)
                .field("unit_weight", l.unitWeight)
                .field("curve_number", l.curveNumber)
                .field("thickness_factor", l.thicknessFactor);
            // The soil parameters given, and only those.
            const std::pair<const char*, const std::optional<float>*> parameters[] = {
                {"compression_index", &l.compressionIndex},
                {"recompression_index", &l.recompressionIndex},
                {"void_ratio", &l.voidRatio},
                {"preconsolidation_pressure", &l.preconsolidationPressure},
                {"overconsolidation_ratio", &l.overconsolidationRatio},
                {"pre_overburden_pressure", &l.preOverburdenPressure},
            };
            for (const auto& [name, value] : parameters) {
                if (*value) text.field(name, **value);
            }
            return text.text();
        });
    comparable(layer);
    picklableByFields(layer, {"number", "bottom_depth", "unit_weight", "curve_number", "thickness_factor",
                              "compression_index", "recompression_index", "void_ratio", "preconsolidation_pressure",
                              "overconsolidation_ratio", "pre_overburden_pressure"});

    py::class_<CurvePoint> curvePoint(module, "CurvePoint", "A point of a compressibility curve's table.");
    curvePoint
        .def(py::init([](float strain, float pressure) { return CurvePoint{strain, pressure}; }), py::arg("strain"),
             py::arg("pressure"))
        .def_readwrite("strain", &CurvePoint::strain, "fraction (not percent)")
        .def_readwrite("pressure", &CurvePoint::pressure, "ksf (U.S.) or kPa (S.I.)")
        .def("__repr__", [](const CurvePoint& c) {
            return RecordText("CurvePoint").field("strain", c.strain).field("pressure", c.pressure).text();
        });
    comparable(curvePoint);
    picklableByFields(curvePoint, {"strain", "pressure"});

    py::class_<CompressibilityCurve> curve(module, "CompressibilityCurve",
                                           "A compressibility curve: a table of (strain, pressure) points, or, with "
                                           "fewer than two points, a slope.");
    curve
        .def(py::init([](std::int32_t number, std::string title, float slope, std::vector<CurvePoint> table) {
                 return CompressibilityCurve{number, std::move(title), slope, std::move(table)};
             }),
             py::kw_only(), py::arg("number") = 0, py::arg("title") = "", py::arg("slope") = 0.0f,
             py::arg("table") = std::vector<CurvePoint>{})
        .def_readwrite("number", &CompressibilityCurve::number, "the curve's own label")
        .def_readwrite("title", &CompressibilityCurve::title, "up to 60 characters")
        .def_readwrite("slope", &CompressibilityCurve::slope,
                       "slope curves: positive, strain per log10 cycle of pressure; negative, strain per unit "
                       "pressure (its magnitude)")
        .def_property(
            "table", [](const CompressibilityCurve& c) { return c.table; },
            [](CompressibilityCurve& c, std::vector<CurvePoint> table) { c.table = std::move(table); },
            "list of CurvePoint, pressures ascending (a copy)")
        .def_property_readonly("is_table", &CompressibilityCurve::isTable, "True with two table points or more")
        .def("__repr__", [](const CompressibilityCurve& c) {
            return RecordText("CompressibilityCurve")
                .field("number", c.number)
                .field("title", c.title)
                .field("slope", c.slope)
                .named("table", "[" + std::to_string(c.table.size()) + " points]")
                .text();
        });
    comparable(curve);
    picklableByFields(curve, {"number", "title", "slope", "table"});

    py::class_<SettlementPoint> point(module, "SettlementPoint", "A point whose settlement is computed.");
    point
        .def(py::init([](std::int32_t number, float x, float y, std::int32_t startLayer) {
                 return SettlementPoint{number, x, y, startLayer};
             }),
             py::kw_only(), py::arg("number") = 0, py::arg("x") = 0.0f, py::arg("y") = 0.0f, py::arg("start_layer") = 1)
        .def_readwrite("number", &SettlementPoint::number, "label printed in the tables")
        .def_readwrite("x", &SettlementPoint::x, "ft (U.S.) or m (S.I.)")
        .def_readwrite("y", &SettlementPoint::y, "ft (U.S.) or m (S.I.)")
        .def_readwrite("start_layer", &SettlementPoint::startLayer,
                       "1..len(layers): the layer at which the settlement sum begins")
        .def("__repr__", [](const SettlementPoint& p) {
            return RecordText("SettlementPoint")
                .field("number", p.number)
                .field("x", p.x)
                .field("y", p.y)
                .field("start_layer", p.startLayer)
                .text();
        });
    comparable(point);
    picklableByFields(point, {"number", "x", "y", "start_layer"});

    py::class_<LoadedArea> area(module, "LoadedArea",
                                "A loaded area at the surface or a layer boundary: a rectangle turned by its slope, or "
                                "a circle.");
    area.def(py::init([](std::string id, std::int32_t shape, float x, float y, float xLength, float yLength, float slope,
                         float loading, float elevation, float appliedAt, float rampDays) {
                 return LoadedArea{std::move(id), shape, x, y, xLength, yLength, slope, loading, elevation, appliedAt,
                                   rampDays};
             }),
             py::kw_only(), py::arg("id") = "", py::arg("shape") = 1, py::arg("x") = 0.0f, py::arg("y") = 0.0f,
             py::arg("x_length") = 0.0f, py::arg("y_length") = 0.0f, py::arg("slope") = 0.0f,
             py::arg("loading") = 0.0f, py::arg("elevation") = 0.0f, py::arg("applied_at") = 0.0f,
             py::arg("ramp_days") = 0.0f)
        .def_readwrite("id", &LoadedArea::id, "up to 4 characters")
        .def_readwrite("shape", &LoadedArea::shape, "SHAPE_RECTANGLE (1) or SHAPE_CIRCLE (2)")
        .def_readwrite("x", &LoadedArea::x, "centre, ft (U.S.) or m (S.I.)")
        .def_readwrite("y", &LoadedArea::y, "centre, ft (U.S.) or m (S.I.)")
        .def_readwrite("x_length", &LoadedArea::xLength, "rectangle: the XLEN side; circle: the diameter")
        .def_readwrite("y_length", &LoadedArea::yLength, "rectangle: the YLEN side")
        .def_readwrite("slope", &LoadedArea::slope, "tangent of the angle of the XLEN side to the x axis")
        .def_readwrite("loading", &LoadedArea::loading, "sustained pressure, ksf (U.S.) or kPa (S.I.)")
        .def_readwrite("elevation", &LoadedArea::elevation, "depth of the base: a layer bottom depth or 0.0")
        .def_readwrite("applied_at", &LoadedArea::appliedAt,
                       "time analysis: the day the load starts to be placed (the final settlement ignores it)")
        .def_readwrite("ramp_days", &LoadedArea::rampDays,
                       "time analysis: days over which the load grows linearly to its full value (0: at once)")
        .def("__repr__", [](const LoadedArea& a) {
            return RecordText("LoadedArea")
                .field("id", a.id)
                .field("shape", a.shape)
                .field("x", a.x)
                .field("y", a.y)
                .field("x_length", a.xLength)
                .field("y_length", a.yLength)
                .field("slope", a.slope)
                .field("loading", a.loading)
                .field("elevation", a.elevation)
                .field("applied_at", a.appliedAt)
                .field("ramp_days", a.rampDays)
                .text();
        });
    comparable(area);
    picklableByFields(area, {"id", "shape", "x", "y", "x_length", "y_length", "slope", "loading",
                             "elevation", "applied_at", "ramp_days"});

    py::class_<PileGroup> pileGroup(module, "PileGroup", "A pile group: its footprint, cap depth, piles and load.");
    pileGroup
        .def(py::init([](float x, float y, float xLength, float yLength, float elevation, float upperPileDepth,
                         float lowerPileDepth, float loading, float appliedAt, float rampDays) {
                 return PileGroup{x,     y, xLength, yLength, elevation, upperPileDepth, lowerPileDepth, loading,
                                  appliedAt, rampDays};
             }),
             py::kw_only(), py::arg("x") = 0.0f, py::arg("y") = 0.0f, py::arg("x_length") = 0.0f,
             py::arg("y_length") = 0.0f, py::arg("elevation") = 0.0f, py::arg("pile_value1") = 0.0f,
             py::arg("pile_value2") = 0.0f, py::arg("loading") = 0.0f, py::arg("applied_at") = 0.0f,
             py::arg("ramp_days") = 0.0f)
        .def_readwrite("x", &PileGroup::x, "centre, ft (U.S.) or m (S.I.)")
        .def_readwrite("y", &PileGroup::y, "centre, ft (U.S.) or m (S.I.)")
        .def_readwrite("x_length", &PileGroup::xLength, "footprint along x")
        .def_readwrite("y_length", &PileGroup::yLength, "footprint along y")
        .def_readwrite("elevation", &PileGroup::elevation, "depth of the pile caps")
        .def_readwrite("pile_value1", &PileGroup::upperPileDepth,
                       "the upper pile depth V1 below the ground surface (pile types 1 and 2)")
        .def_readwrite("pile_value2", &PileGroup::lowerPileDepth,
                       "the lower pile depth V2 below the ground surface (pile types 2 and 3)")
        .def_readwrite("loading", &PileGroup::loading, "the group's total load, kips (U.S.) or kN (S.I.)")
        .def_readwrite("applied_at", &PileGroup::appliedAt,
                       "time analysis: the day the load starts to be placed (the final settlement ignores it)")
        .def_readwrite("ramp_days", &PileGroup::rampDays,
                       "time analysis: days over which the load grows linearly to its full value (0: at once)")
        .def("__repr__", [](const PileGroup& g) {
            return RecordText("PileGroup")
                .field("x", g.x)
                .field("y", g.y)
                .field("x_length", g.xLength)
                .field("y_length", g.yLength)
                .field("elevation", g.elevation)
                .field("pile_value1", g.upperPileDepth)
                .field("pile_value2", g.lowerPileDepth)
                .field("loading", g.loading)
                .field("applied_at", g.appliedAt)
                .field("ramp_days", g.rampDays)
                .text();
        });
    comparable(pileGroup);
    picklableByFields(pileGroup, {"x", "y", "x_length", "y_length", "elevation", "pile_value1", "pile_value2",
                                  "loading", "applied_at", "ramp_days"});
}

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

// A list property that hands out a copy and takes a whole list back.
template <typename Record>
void listProperty(py::class_<Problem>& type, const char* name, std::vector<Record> Problem::*member, const char* doc) {
    type.def_property(
        name, [member](const Problem& problem) { return problem.*member; },
        [member](Problem& problem, std::vector<Record> records) { problem.*member = std::move(records); }, doc);
}

void bindProblemClass(py::module_& module) {
    py::class_<Problem> problem(module, "Problem",
                                "One settlement problem as data: soil layers, compressibility curves, settlement "
                                "points, loaded areas and pile groups, in input order. Lengths in ft (U.S.) or m "
                                "(S.I.). The lists and the consolidation are copies: change a record, then assign the list (or the "
                                "consolidation) back.");
    problem.def(py::init<>(), "An empty problem in U.S. units.")
        .def_property(
            "title", [](const Problem& p) { return py::make_tuple(p.title[0], p.title[1]); },
            [](Problem& p, const std::vector<std::string>& lines) {
                if (lines.size() > 2) throw py::value_error("a title has two lines at most");
                p.title = {lines.size() > 0 ? lines[0] : std::string(), lines.size() > 1 ? lines[1] : std::string()};
            },
            "the two title lines (up to 68 characters each), a tuple; assign a list of up to two strings")
        .def_readwrite("unit_system", &Problem::unitSystem, "UNIT_SYSTEM_US (1) or UNIT_SYSTEM_SI (2)")
        .def_readwrite("water_table_depth", &Problem::waterTableDepth, "depth of the water table, ft (U.S.) or m (S.I.), or None: below it the overburden takes buoyant unit weights (unit_weight less 62.4 lb/ft3 or 9.81 kN/m3)")
        .def_property_readonly(
            "units",
            [](const Problem& p) { return py::module_::import("morvex._records").attr("units_of")(p.unitSystem); },
            "Units: the unit names of the problem's unit system")
        .def_property(
            "pile_type", [](const Problem& p) { return pileTypeCode(p.pileType); },
            [](Problem& p, std::int32_t type) { p.pileType = PileType{type}; },
            "where the pile groups' load acts: PILE_TYPE_LOAD_AT_UPPER_DEPTH (1), PILE_TYPE_LOAD_TWO_THIRDS_DOWN (2) "
            "or PILE_TYPE_LOAD_AT_LOWER_DEPTH (3); any integer is kept, and pile groups need one of these");
    listProperty(problem, "layers", &Problem::layers, "list of SoilLayer, from the top down (a copy)");
    listProperty(problem, "curves", &Problem::curves, "list of CompressibilityCurve (a copy)");
    listProperty(problem, "areas", &Problem::areas, "list of LoadedArea (a copy)");
    listProperty(problem, "pile_groups", &Problem::pileGroups, "list of PileGroup (a copy)");
    problem
        .def_property(
            "points", [](const Problem& p) { return p.points; },
            [](Problem& p, const py::object& points) { p.points = pointsFrom(points); },
            "list of SettlementPoint (a copy). Assign SettlementPoints, (x, y, start_layer) tuples or an (n, 3) "
            "array; points given by coordinates are numbered 1..n")
        .def_property(
            "consolidation", [](const Problem& p) { return p.consolidation; },
            [](Problem& p, std::optional<Consolidation> consolidation) { p.consolidation = std::move(consolidation); },
            "Consolidation: the time analysis, or None for the final settlement alone (a copy: change it, then "
            "assign it back)")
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
    FileRead file;
    ProblemRead read;
    {
        const py::gil_scoped_release released;
        file = readFile(path.string());
        if (file.bytes) read = reader(*file.bytes);
    }
    if (!file.bytes) raiseUnreadable(path, file);
    if (!read.ok()) raiseInputError(read.errors);
    return std::move(read.problem);
}

void bindReaders(py::module_& module) {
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
            if (nx < kFewest || nx > kMost || ny < kFewest || ny > kMost) {
                throw py::value_error("a grid over the loads needs nx and ny from 2 to 2000, not " +
                                      std::to_string(nx) + " and " + std::to_string(ny));
            }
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
            return py::make_tuple(names.length, names.pressure, names.settlement, names.force, names.unitWeight);
        },
        py::arg("unit_system"),
        "The unit names of a unit system (length, stress, settlement, force, unit weight), as the CSV, JSON and "
        "SVG outputs write them.");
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
