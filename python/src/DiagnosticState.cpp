/*
 * Turns a list of Diagnostics into a picklable tuple and back: the count, one column per numeric
 * field, and a list of text tuples for only those diagnostics that carry any text. Each numeric
 * column is a numpy array, or None when that field is zero in every diagnostic, so a typical state
 * stays small. forEachField fixes the column order that writing and reading share, and the error
 * code's value and category flag follow it. Reading checks the tuple's shape, each column's
 * length, every kind and every text index before it returns the diagnostics.
 */
#include "DiagnosticState.h"

#include <pybind11/numpy.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <type_traits>

#include "PickledState.h"

namespace py = pybind11;

namespace morvex {
namespace {

// Count, the columns (the fields of forEachField, the error's value and whether its
// category is the generic one), the diagnostics with texts.
constexpr std::size_t kStateSize = 3;
// 17 fields from forEachField plus the error's value and its generic-category flag.
constexpr std::size_t kColumnCount = 19;

template <typename T>
bool isZero(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        // Floats are compared by their bits, so a -0.0 keeps its column and comes back with its
        // sign.
        return std::bit_cast<std::uint32_t>(value) == 0;  // -0.0 is kept
    } else {
        return value == T{};
    }
}

// Calls `each` with the type a field is stored as and the field (a reference to it from a
// diagnostic), for every numeric field in the order of the state's columns.
template <typename Each>
void forEachField(Each each) {
    // The order here is the order of the columns, and reading walks the same list, so a field
    // added anywhere shifts every later column of existing pickles.
    each(std::uint8_t{}, [](auto& d) -> auto& { return d.kind; });
    each(std::uint64_t{}, [](auto& d) -> auto& { return d.place.line; });
    each(std::uint64_t{}, [](auto& d) -> auto& { return d.place.column; });
    each(std::int32_t{}, [](auto& d) -> auto& { return d.place.point; });
    each(std::int32_t{}, [](auto& d) -> auto& { return d.place.sublayer; });
    each(std::int32_t{}, [](auto& d) -> auto& { return d.place.layer; });
    each(std::int32_t{}, [](auto& d) -> auto& { return d.place.curve; });
    each(std::int32_t{}, [](auto& d) -> auto& { return d.place.tablePoint; });
    each(std::int32_t{}, [](auto& d) -> auto& { return d.place.area; });
    each(float{}, [](auto& d) -> auto& { return d.stress; });
    each(float{}, [](auto& d) -> auto& { return d.pressure; });
    each(float{}, [](auto& d) -> auto& { return d.number; });
    each(float{}, [](auto& d) -> auto& { return d.secondNumber; });
    // The 64-bit fields are stored as int64 columns.
    each(std::int64_t{}, [](auto& d) -> auto& { return d.value; });
    each(std::int64_t{}, [](auto& d) -> auto& { return d.low; });
    each(std::int64_t{}, [](auto& d) -> auto& { return d.high; });
    each(std::int64_t{}, [](auto& d) -> auto& { return d.capacity; });
}

// What `get` gives of every diagnostic, stored as `Stored`; None when it is 0 in them all.
template <typename Stored, typename Get>
py::object fieldColumn(const std::vector<Diagnostic>& diagnostics, Get get) {
    // A first pass only decides whether the column is needed: if every sublayer is 0, for
    // instance, the column is None and reading leaves each sublayer at its default.
    bool any = false;
    for (const Diagnostic& d : diagnostics) any = any || !isZero(static_cast<Stored>(get(d)));
    if (!any) return py::none();
    // One element per diagnostic, in the diagnostics' order.
    py::array_t<Stored> column(static_cast<py::ssize_t>(diagnostics.size()));
    Stored* out = column.mutable_data();
    for (const Diagnostic& d : diagnostics) *out++ = static_cast<Stored>(get(d));
    return column;
}

// Calls `set` with every diagnostic and its value of the column `item` (none for None).
template <typename Stored, typename Set>
void readColumn(std::vector<Diagnostic>& diagnostics, const py::handle& item, const char* type, Set set) {
    // A None column leaves every diagnostic's field as default-constructed.
    if (item.is_none()) return;
    // stateArray is given the diagnostics' count, which the column is read against.
    const StateArray<Stored> column = stateArray<Stored>(item, diagnostics.size(), type, "diagnostics' fields");
    const Stored* in = column.data();
    for (Diagnostic& d : diagnostics) set(d, *in++);
}

// The flag column records only whether the category is the generic one; any other category comes
// back as the default's.
bool isGeneric(const std::error_code& error) { return error.category() == std::generic_category(); }

// Only a diagnostic with a non-empty string or at least one quote gets an entry in the texts list.
bool hasTexts(const Diagnostic& d) {
    const DiagnosticPlace& p = d.place;
    return !p.file.empty() || !p.pointer.empty() || !p.item.empty() || !p.record.empty() || !p.areaId.empty() ||
           !d.text.empty() || !d.detail.empty() || !d.quotes.empty();
}

// The index comes first so reading can put the texts back on the right diagnostic, since
// diagnostics without texts are skipped.
py::tuple textsState(std::size_t index, const Diagnostic& d) {
    const DiagnosticPlace& p = d.place;
    py::list quotes;
    for (const QuotedValue& quote : d.quotes) {
        quotes.append(py::make_tuple(py::bytes(quote.item), py::bytes(quote.text), quote.line));
    }
    // Bytes: a value quoted from an input data file need not be UTF-8.
    return py::make_tuple(index, py::bytes(p.file), py::bytes(p.pointer), py::bytes(p.item), py::bytes(p.record),
                          py::bytes(p.areaId), py::bytes(d.text), py::bytes(d.detail), quotes);
}

// Items 1 to 8 are read in the order textsState writes them; item 0 is the index, already checked
// by the caller.
void setTexts(Diagnostic& d, const py::tuple& texts) {
    DiagnosticPlace& p = d.place;
    p.file = texts[1].cast<std::string>();
    p.pointer = texts[2].cast<std::string>();
    p.item = texts[3].cast<std::string>();
    p.record = texts[4].cast<std::string>();
    p.areaId = texts[5].cast<std::string>();
    d.text = texts[6].cast<std::string>();
    d.detail = texts[7].cast<std::string>();
    for (const py::handle quote : texts[8].cast<py::list>()) {
        const auto parts = quote.cast<py::tuple>();
        // Each quote is an (item, text, line) triple, the line read back as a size_t.
        d.quotes.push_back({parts[0].cast<std::string>(), parts[1].cast<std::string>(), parts[2].cast<std::size_t>()});
    }
}

}  // namespace

py::tuple diagnosticsState(const std::vector<Diagnostic>& diagnostics) {
    py::list columns;
    forEachField([&](auto stored, auto field) {
        columns.append(fieldColumn<decltype(stored)>(diagnostics, field));
    });
    // The error code is split into two columns: its value here, and whether its category is the
    // generic one next.
    columns.append(fieldColumn<std::int32_t>(diagnostics, [](const Diagnostic& d) { return d.error.value(); }));
    columns.append(fieldColumn<std::uint8_t>(diagnostics, [](const Diagnostic& d) { return isGeneric(d.error); }));
    py::list texts;
    for (std::size_t i = 0; i < diagnostics.size(); ++i) {
        if (hasTexts(diagnostics[i])) texts.append(textsState(i, diagnostics[i]));
    }
    // (count, 19 columns, texts): the count sizes the vector on reading, even when every column is
    // None.
    return py::make_tuple(diagnostics.size(), py::tuple(columns), texts);
}

std::vector<Diagnostic> diagnosticsFromState(const py::handle& state, const char* type) {
    // The shape is checked before anything is indexed, so a wrong tuple fails with a ValueError
    // naming `type`.
    if (!py::isinstance<py::tuple>(state) || py::len(state) != kStateSize ||
        !py::isinstance<py::tuple>(state[py::int_(1)]) || py::len(state[py::int_(1)]) != kColumnCount) {
        throw py::value_error(std::string("not a pickled ") + type + ": its diagnostics should be a tuple of " +
                              std::to_string(kStateSize) + " items with " + std::to_string(kColumnCount) + " columns");
    }
    const auto parts = state.cast<py::tuple>();
    // Every diagnostic starts default-constructed; columns and texts then fill in what differs.
    std::vector<Diagnostic> diagnostics(parts[0].cast<std::size_t>());
    const auto columns = parts[1].cast<py::tuple>();
    std::size_t at = 0;
    forEachField([&](auto stored, auto field) {
        // `at` moves one column per field, in forEachField's order, matching the order
        // diagnosticsFromState's writer appended them.
        readColumn<decltype(stored)>(diagnostics, columns[at++], type, [&field](Diagnostic& d, auto value) {
            auto& member = field(d);
            member = static_cast<std::remove_reference_t<decltype(member)>>(value);
        });
    });
    // The readers record the errno of a file in the generic category; a diagnostic without an
    // error has the system category's 0, as a default std::error_code.
    readColumn<std::int32_t>(diagnostics, columns[at++], type, [](Diagnostic& d, std::int32_t value) {
        // The value is set while the category stays as it is (the system category of a default
        // error code); the flag column read next may switch it to generic.
        d.error = std::error_code(value, d.error.category());
    });
    readColumn<std::uint8_t>(diagnostics, columns[at++], type, [](Diagnostic& d, std::uint8_t generic) {
        // The value read a moment ago is kept; only the category changes.
        if (generic != 0) d.error = std::error_code(d.error.value(), std::generic_category());
    });
    for (const Diagnostic& d : diagnostics) {
        // The kind is read as any byte, so a value of 0 to 255 can arrive; one past the last known
        // kind is refused.
        if (static_cast<std::size_t>(d.kind) >= kDiagnosticKindCount) {
            throw py::value_error(std::string("not a pickled ") + type + ": a diagnostic's kind " +
                                  std::to_string(static_cast<int>(d.kind)) + " is none of this morvex");
        }
    }
    for (const py::handle texts : parts[2].cast<py::list>()) {
        const auto fields = texts.cast<py::tuple>();
        // Each texts entry must have its 9 items and an index below the count.
        if (fields.size() != 9 || fields[0].cast<std::size_t>() >= diagnostics.size()) {
            throw py::value_error(std::string("not a pickled ") + type + ": its diagnostics' texts do not fit them");
        }
        setTexts(diagnostics[fields[0].cast<std::size_t>()], fields);
    }
    // The vector is returned by value, each diagnostic complete.
    return diagnostics;
}

}  // namespace morvex
