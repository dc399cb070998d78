// The C interface (morvex/morvex_api.h): opaque handles around the C++ interface's problem
// and results, statuses in place of exceptions, the caller's buffers in place of containers.
// A C caller cannot catch an exception and an abort would end its process, so every entry
// point catches everything and answers with a status.

// The core is part of the library: its definitions of these functions are never imports.
#ifndef MORVEX_BUILDING_LIBRARY
#define MORVEX_BUILDING_LIBRARY
#endif
#include "morvex/morvex_api.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/Analysis.h"
#include "morvex/morvex.hpp"

namespace morvex {
namespace {

// Both enums are made from one list, so a kind crosses as its number; hosts may have stored
// those numbers, so kinds are only ever appended to the list.
static_assert(MORVEX_KIND_COUNT == kDiagnosticKindCount);
// Pins the numbers of the last two kinds. If the shared list were reordered or had an entry put in
// before them, the build fails rather than quietly changing the numbers hosts have stored.
static_assert(MORVEX_KIND_FILE_UNREADABLE == 12 && MORVEX_KIND_PROFILE_TOO_DEEP == 13);
// The unit systems cross as plain numbers: morvex_problem_unit_system and
// morvex_results_unit_system copy the C++ value straight into the caller's int32_t, which is only
// right while these pairs match.
static_assert(MORVEX_UNITS_US == kUnitSystemUS && MORVEX_UNITS_SI == kUnitSystemSI);

// The message of a handle's latest failed call. Any thread using the handle may set it.
class LastError {
public:
    // Never throws: a message that cannot be stored leaves the previous one.
    void set(std::string_view message, std::string_view detail = {}) noexcept {
        // Both the lock and the string growth can throw. The lock is held across assign and
        // append, so a concurrent get() sees either the old text or the new message with its
        // detail, never a mixture.
        try {
            const std::lock_guard<std::mutex> lock(lock_);
            message_.assign(message);
            message_.append(detail);
        } catch (...) {
        }
    }
    // Returns a copy made under the lock, so the caller keeps its text even if another thread
    // records a new failure straight after.
    std::string get() const {
        const std::lock_guard<std::mutex> lock(lock_);
        return message_;
    }

private:
    // Mutable so that the const get() can still lock it.
    mutable std::mutex lock_;
    std::string message_;
};

}  // namespace
}  // namespace morvex

// The handle a C caller holds for one read problem. It is made only by createProblem and is given
// out even when the read failed, so its errors and message can be asked for.
struct morvex_problem {
    morvex::ProblemRead read;
    // Replaced as a whole by each morvex_problem_lint call; the lint-warning functions index into
    // it, so an index is good until the next lint call.
    std::vector<morvex::Diagnostic> lint;  // the warnings of the last morvex_problem_lint
    // The status of the read that made the handle: anything but OK bars the analysis.
    morvex_status readStatus = MORVEX_STATUS_OK;
    // Written by every failing call on this handle and by createProblem for a failed read; read
    // back by morvex_problem_last_error.
    morvex::LastError lastError;
};

// The handle morvex_analyse gives out for every outcome, cancelled and refused ones included, so
// the caller can always read the profile, points and errors, and must always free it.
struct morvex_results {
    morvex::Results results;
    morvex::LastError lastError;
};

namespace morvex {
namespace {

// Records the message in the handle (when there is one) and returns the status.
template <typename Handle>
morvex_status fail(Handle* handle, morvex_status status, std::string_view message, std::string_view detail = {}) {
    // Without a handle the status is still returned, but the message has nowhere to go and is
    // dropped; the kNoHandle calls rely on this.
    if (handle != nullptr) handle->lastError.set(message, detail);
    return status;
}

// Runs `body`, turning whatever it throws into a status and a message in the handle.
template <typename Handle, typename Body>
morvex_status guarded(Handle* handle, Body&& body) {
    // The body returns its own status. Failures it detects itself record their messages through
    // fail(), so only thrown exceptions are handled here.
    try {
        return body();
    } catch (const ResultsTooLarge& error) {
        // Thrown by analyse() when the estimated result size is above the memory limit. It comes
        // before the general std::exception clause, so it reports OUT_OF_MEMORY with its own sized
        // message.
        return fail(handle, MORVEX_STATUS_OUT_OF_MEMORY, error.what());
    } catch (const std::bad_alloc&) {
        // An allocation that failed anywhere inside the body, a read or an analysis included,
        // becomes OUT_OF_MEMORY rather than an internal failure.
        return fail(handle, MORVEX_STATUS_OUT_OF_MEMORY, "out of memory");
    } catch (const std::exception& error) {
        // The exception's own text is kept after a fixed prefix, for example "internal failure: "
        // followed by what().
        return fail(handle, MORVEX_STATUS_INTERNAL_FAILURE, "internal failure: ", error.what());
    } catch (...) {
        // Anything not derived from std::exception still becomes a status, so nothing escapes into
        // the C caller.
        return fail(handle, MORVEX_STATUS_INTERNAL_FAILURE, "internal failure");
    }
}

// For example, a capacity of 10 for 12 bytes records "a buffer of 10 bytes for 12"; the unit is
// "bytes" for text and "elements" for arrays.
template <typename Handle>
morvex_status tooSmall(Handle* handle, std::size_t capacity, std::size_t needed, const char* unit) {
    return fail(handle, MORVEX_STATUS_BUFFER_TOO_SMALL,
                "a buffer of " + std::to_string(capacity) + " " + unit + " for " + std::to_string(needed));
}

template <typename Handle>
morvex_status missing(Handle* handle, const char* what) {
    // The message names the argument, for example "count is NULL".
    return fail(handle, MORVEX_STATUS_INVALID_ARGUMENT, what, " is NULL");
}

template <typename Handle>
morvex_status outOfRange(Handle* handle, const char* what, std::size_t index, std::size_t count) {
    // For example, index 5 among 3 points records "point 5 does not exist: there are 3". The index
    // is zero-based, so the highest valid one is count minus one.
    return fail(handle, MORVEX_STATUS_INVALID_ARGUMENT,
                std::string(what) + " " + std::to_string(index) + " does not exist: there are " +
                    std::to_string(count));
}

// The text and its NUL into the caller's buffer; a NULL buffer asks for the size. A failure
// is recorded in `handle`, which the last-error functions leave NULL: reading a message must
// not replace it.
template <typename Handle>
morvex_status copyText(Handle* handle, std::string_view text, char* buffer, std::size_t capacity,
                       std::size_t* needed) {
    // The size always counts the NUL: "abc" needs 4. It is written before any check, so even a
    // call that fails for a small buffer tells the size to retry with.
    if (needed != nullptr) *needed = text.size() + 1;
    // A size query: the capacity is not looked at, and nothing is written.
    if (buffer == nullptr) return MORVEX_STATUS_OK;
    // The capacity must exceed the length: "abc" fits in 4 bytes but not in 3. On failure the
    // buffer is left untouched.
    if (capacity <= text.size()) return tooSmall(handle, capacity, text.size() + 1, "bytes");
    // A string_view carries no terminator, so the NUL is written by hand after the copied bytes.
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return MORVEX_STATUS_OK;
}

// Whether the caller's arrays (`capacity` elements each) are to be filled with `count`
// values: `fill` stays false when every array is NULL (a question for the count alone).
template <typename Handle>
morvex_status prepareArrays(Handle* handle, std::size_t count, std::size_t capacity, std::size_t* countOut,
                            std::initializer_list<const void*> arrays, bool& fill) {
    // The count is given before the capacity check, so a caller whose arrays are too small still
    // learns how many to allocate.
    if (countOut != nullptr) *countOut = count;
    fill = false;
    // Any one non-NULL array means filling. The one capacity then stands for every array passed,
    // so each must hold `count` values.
    for (const void* array : arrays) fill = fill || array != nullptr;
    // A zero count passes with any capacity, so empty results need no buffer at all.
    if (fill && capacity < count) return tooSmall(handle, capacity, count, "elements");
    return MORVEX_STATUS_OK;
}

// An unreadable file wins over any other error, wherever it sits in the list; every other failed
// read is a data error.
morvex_status statusOfRead(const ProblemRead& read) {
    if (read.ok()) return MORVEX_STATUS_OK;
    for (const Diagnostic& error : read.errors) {
        if (error.kind == DiagnosticKind::FileUnreadable) return MORVEX_STATUS_FILE_UNREADABLE;
    }
    return MORVEX_STATUS_DATA_ERROR;
}

// A handle for the outcome of `read`, made before the read so that a read which throws still
// leaves a handle to hold its message; NULL only when the handle itself does not fit.
template <typename Read>
morvex_status createProblem(morvex_problem** problem, Read&& read) {
    // With no place to put a handle, no handle is made and no message can be recorded.
    if (problem == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    *problem = nullptr;
    // The nothrow form turns a failed allocation of the handle itself into a status; this is the
    // one case that leaves *problem NULL after the pointer check.
    morvex_problem* handle = new (std::nothrow) morvex_problem;
    if (handle == nullptr) return MORVEX_STATUS_OUT_OF_MEMORY;
    // An exception from the read is recorded in this handle's message by guarded, and readStatus
    // becomes OUT_OF_MEMORY or INTERNAL_FAILURE, with `read` keeping whatever it held.
    handle->readStatus = guarded(handle, [&]() -> morvex_status {
        handle->read = read();
        return statusOfRead(handle->read);
    });
    // For the two read failures the message is the first read error in report style; the other
    // failures already have guarded's message.
    if (handle->readStatus == MORVEX_STATUS_DATA_ERROR || handle->readStatus == MORVEX_STATUS_FILE_UNREADABLE) {
        handle->lastError.set(morvex::describe(handle->read.errors.front(), morvex::DiagnosticStyle::Report));
    }
    *problem = handle;
    // Whatever the status, the caller now owns a handle and frees it with morvex_problem_free.
    return handle->readStatus;
}

// A problem that an analysis or a writer may use: its read succeeded.
morvex_status readable(morvex_problem* problem) {
    // Every call that needs the problem's content goes through this check, so a problem whose read
    // failed can be queried for its errors but is never analysed or written out.
    if (problem->readStatus == MORVEX_STATUS_OK) return MORVEX_STATUS_OK;
    // Returns the read's own status again, not a new one, with its number in the text, so an
    // analysis of a failed read reports what the read reported.
    return fail(problem, problem->readStatus,
                "the problem's read did not succeed (status " + std::to_string(problem->readStatus) + ")");
}

// A results handle whose rows exist; otherwise the reason there are none.
morvex_status withRows(morvex_results* results) {
    // Only a completed analysis has rows; the time and per-point functions below check this before
    // indexing.
    if (results->results.completed()) return MORVEX_STATUS_OK;
    // A cancelled analysis keeps its profile and points but none of the computed rows.
    if (results->results.outcome == Outcome::Cancelled) {
        return fail(results, MORVEX_STATUS_CANCELLED, "no rows: the analysis was cancelled");
    }
    // Any outcome other than completed or cancelled is reported as data errors.
    return fail(results, MORVEX_STATUS_DATA_ERROR, "no rows: the analysis found data errors");
}

// `width` values per point, point after point: the whole of a kind of row, which starts at
// point 0's first row (asked for only when there is one).
template <typename FirstRow>
std::span<const float> everyPoint(FirstRow firstRow, std::size_t points, std::size_t width) {
    // With no points, or no values per point (no times, or no pore pressures), point 0's row is
    // never asked for, and the result is an empty span.
    if (points == 0 || width == 0) return {};
    // Relies on every point's rows of that kind lying next to one another, point after point,
    // beginning at point 0's first row.
    return std::span<const float>(firstRow().data(), points * width);
}

// Point `point`'s `width` values of `all` (point after point), or every point's with
// MORVEX_ALL_POINTS, into the caller's array.
morvex_status copyPointValues(morvex_results* results, std::size_t point, std::span<const float> all,
                              std::size_t width, float* out, std::size_t capacity, std::size_t* count) {
    // The point count here is that of the results, so a point index refers to the analysed points.
    const std::size_t points = results->results.pointCount();
    // MORVEX_ALL_POINTS is taken even with no points, in which case the count is 0.
    if (point != MORVEX_ALL_POINTS && point >= points) return outOfRange(results, "point", point, points);
    // One point's block starts at point times width: with 4 values per point, point 2 is values 8
    // to 11.
    const std::span<const float> values = point == MORVEX_ALL_POINTS ? all : all.subspan(point * width, width);
    bool fill = false;
    // The single array may be NULL, which only asks for the count; with MORVEX_ALL_POINTS the
    // count is points times width.
    const morvex_status status = prepareArrays(results, values.size(), capacity, count, {out}, fill);
    if (status != MORVEX_STATUS_OK || !fill) return status;
    std::copy(values.begin(), values.end(), out);
    return MORVEX_STATUS_OK;
}

// A view into the results' own vector: valid as long as the handle lives.
std::span<const Diagnostic> warningsOf(const Results& results) { return results.warnings; }

// Also a view; only a refused analysis has data errors to show.
std::span<const Diagnostic> errorsOf(const Results& results) { return results.errors; }

template <typename Handle>
morvex_status countOut(Handle* handle, std::size_t* count, std::size_t value) {
    // A NULL handle has nowhere to record a message; a NULL count records one.
    if (handle == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    if (count == nullptr) return missing(handle, "count");
    *count = value;
    return MORVEX_STATUS_OK;
}

// For the calls that have no handle to record a message in.
morvex_problem* const kNoHandle = nullptr;

template <typename T>
void put(T* out, T value) {
    // Optional outputs: a caller passes NULL for any value it does not want.
    if (out != nullptr) *out = value;
}

}  // namespace
}  // namespace morvex

using morvex::guarded;
using morvex::kNoHandle;

extern "C" {

// No handle exists here, so a failure, such as a buffer too small for the version text, reports
// its status alone.
morvex_status morvex_version(char* buffer, size_t capacity, size_t* needed) {
    return guarded(kNoHandle, [&]() -> morvex_status {
        return morvex::copyText(kNoHandle, morvex::version(), buffer, capacity, needed);
    });
}

// ---- Reading and writing problems

morvex_status morvex_problem_read_file(const char* path, morvex_problem** problem) {
    // The out-pointer is cleared first, so it is NULL after every early return.
    if (problem != nullptr) *problem = nullptr;
    // No handle has been made yet, so this failure has no message.
    if (path == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return morvex::createProblem(problem, [&] { return morvex::readLegacyProblem(path); });
}

// A NULL text is accepted only as empty text.
morvex_status morvex_problem_read_text(const char* text, size_t length, morvex_problem** problem) {
    if (problem != nullptr) *problem = nullptr;
    // The string_view is built from the pointer only when length is nonzero, so a NULL text never
    // reaches it.
    if (text == nullptr && length > 0) return MORVEX_STATUS_INVALID_ARGUMENT;
    return morvex::createProblem(problem, [&] {
        // The text is read through a view of the caller's bytes; the pointer needs to hold only
        // for the length of this call.
        return morvex::readLegacyProblemText(length > 0 ? std::string_view(text, length) : std::string_view());
    });
}

// Same shape as the legacy file read, with a JSON reader behind the same handle.
morvex_status morvex_problem_read_json_file(const char* path, morvex_problem** problem) {
    if (problem != nullptr) *problem = nullptr;
    if (path == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return morvex::createProblem(problem, [&] { return morvex::readProblemJsonFile(path); });
}

// Same NULL rules as morvex_problem_read_text: a NULL text is accepted only when length is 0.
morvex_status morvex_problem_read_json_text(const char* text, size_t length, morvex_problem** problem) {
    if (problem != nullptr) *problem = nullptr;
    if (text == nullptr && length > 0) return MORVEX_STATUS_INVALID_ARGUMENT;
    return morvex::createProblem(problem, [&] {
        return morvex::readProblemJson(length > 0 ? std::string_view(text, length) : std::string_view());
    });
}

// Writes the problem as it now stands, including points replaced through
// morvex_problem_set_points, once its read succeeded.
morvex_status morvex_problem_write_json(morvex_problem* problem, char* buffer, size_t capacity, size_t* needed) {
    if (problem == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(problem, [&]() -> morvex_status {
        if (const morvex_status status = morvex::readable(problem); status != MORVEX_STATUS_OK) return status;
        // The JSON is made anew on every call, a size query included, so a caller that asks for
        // the size and then the text builds it twice.
        return morvex::copyText(problem, morvex::writeProblemJson(problem->read.problem), buffer, capacity, needed);
    });
}

// Deleting NULL does nothing, so a NULL handle is accepted; the handle must not be used after
// this.
morvex_status morvex_problem_free(morvex_problem* problem) {
    delete problem;
    return MORVEX_STATUS_OK;
}

// The message copied is the text at the moment of the call; another thread's later failure on the
// same handle does not alter it.
morvex_status morvex_problem_last_error(morvex_problem* problem, char* buffer, size_t capacity, size_t* needed) {
    if (problem == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(kNoHandle, [&]() -> morvex_status {
        return morvex::copyText(kNoHandle, problem->lastError.get(), buffer, capacity, needed);
    });
}

// ---- The data errors of a read

morvex_status morvex_problem_error_count(morvex_problem* problem, size_t* count) {
    // The NULL test comes first so that a NULL handle is never dereferenced; countOut then reports
    // INVALID_ARGUMENT for it.
    return morvex::countOut(problem, count, problem != nullptr ? problem->read.errors.size() : 0);
}

// The kind comes as its number in the shared kind list, whose numbers the static_asserts above
// hold still.
morvex_status morvex_problem_error(morvex_problem* problem, size_t index, int32_t* kind, size_t* line) {
    if (problem == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(problem, [&]() -> morvex_status {
        const std::vector<morvex::Diagnostic>& errors = problem->read.errors;
        if (index >= errors.size()) return morvex::outOfRange(problem, "error", index, errors.size());
        // Both outputs are optional and are written only when given.
        morvex::put(kind, static_cast<int32_t>(errors[index].kind));
        morvex::put(line, errors[index].place.line);
        return MORVEX_STATUS_OK;
    });
}

// The text of the item the error refers to, in the same buffer protocol as every text here.
morvex_status morvex_problem_error_item(morvex_problem* problem, size_t index, char* buffer, size_t capacity,
                                        size_t* needed) {
    if (problem == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(problem, [&]() -> morvex_status {
        const std::vector<morvex::Diagnostic>& errors = problem->read.errors;
        if (index >= errors.size()) return morvex::outOfRange(problem, "error", index, errors.size());
        return morvex::copyText(problem, errors[index].place.itemText(), buffer, capacity, needed);
    });
}

// The column comes out before the text is copied, so it is set even when the buffer is too small.
morvex_status morvex_problem_error_text(morvex_problem* problem, size_t index, size_t* column, char* buffer,
                                        size_t capacity, size_t* needed) {
    if (problem == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(problem, [&]() -> morvex_status {
        const std::vector<morvex::Diagnostic>& errors = problem->read.errors;
        if (index >= errors.size()) return morvex::outOfRange(problem, "error", index, errors.size());
        morvex::put(column, errors[index].place.column);
        return morvex::copyText(problem, errors[index].text, buffer, capacity, needed);
    });
}

// The same report-style text that createProblem records for the first error, here for any index.
morvex_status morvex_problem_error_message(morvex_problem* problem, size_t index, char* buffer, size_t capacity,
                                           size_t* needed) {
    if (problem == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(problem, [&]() -> morvex_status {
        const std::vector<morvex::Diagnostic>& errors = problem->read.errors;
        if (index >= errors.size()) return morvex::outOfRange(problem, "error", index, errors.size());
        return morvex::copyText(problem, morvex::describe(errors[index], morvex::DiagnosticStyle::Report), buffer, capacity, needed);
    });
}

// ---- The lint of a problem

morvex_status morvex_problem_lint(morvex_problem* problem, size_t* count) {
    // Lints the content regardless of the read's status, and replaces the previous list of lint
    // warnings.
    if (problem == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(problem, [&]() -> morvex_status {
        problem->lint = morvex::lintProblem(problem->read.problem);
        // The count is optional; without it the caller can still walk the warnings by index until
        // outOfRange answers.
        morvex::put(count, problem->lint.size());
        return MORVEX_STATUS_OK;
    });
}

// The indices refer to the latest morvex_problem_lint call; before any call the list is empty.
morvex_status morvex_problem_lint_warning(morvex_problem* problem, size_t index, int32_t* kind, char* buffer,
                                          size_t capacity, size_t* needed) {
    if (problem == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(problem, [&]() -> morvex_status {
        const std::vector<morvex::Diagnostic>& warnings = problem->lint;
        if (index >= warnings.size()) return morvex::outOfRange(problem, "lint warning", index, warnings.size());
        morvex::put(kind, static_cast<int32_t>(warnings[index].kind));
        // The warning's place is given as its pointer text, not as a line and column like read
        // errors.
        return morvex::copyText(problem, warnings[index].place.pointer, buffer, capacity, needed);
    });
}

// Lint warnings are described as sentences, where read and analysis errors use the report style.
morvex_status morvex_problem_lint_message(morvex_problem* problem, size_t index, char* buffer, size_t capacity,
                                          size_t* needed) {
    if (problem == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(problem, [&]() -> morvex_status {
        const std::vector<morvex::Diagnostic>& warnings = problem->lint;
        if (index >= warnings.size()) return morvex::outOfRange(problem, "lint warning", index, warnings.size());
        return morvex::copyText(problem, morvex::describe(warnings[index], morvex::DiagnosticStyle::Sentence), buffer,
                                capacity, needed);
    });
}

// ---- The problem's content

morvex_status morvex_problem_counts(morvex_problem* problem, size_t* layers, size_t* curves, size_t* points,
                                    size_t* areas, size_t* pileGroups) {
    // Reads only sizes into optional outputs, so nothing here can throw and no guard is needed;
    // the counts are of the content even after a failed read.
    if (problem == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    const morvex::Problem& content = problem->read.problem;
    morvex::put(layers, content.layers.size());
    morvex::put(curves, content.curves.size());
    morvex::put(points, content.points.size());
    morvex::put(areas, content.areas.size());
    morvex::put(pileGroups, content.pileGroups.size());
    return MORVEX_STATUS_OK;
}

// Unlike morvex_problem_counts this output is required, and a NULL one records a message.
morvex_status morvex_problem_unit_system(morvex_problem* problem, int32_t* unitSystem) {
    if (problem == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    if (unitSystem == nullptr) return morvex::missing(problem, "unitSystem");
    *unitSystem = problem->read.problem.unitSystem;
    return MORVEX_STATUS_OK;
}

// Title lines are indexed from zero; a line past the end records outOfRange with the line count.
morvex_status morvex_problem_title(morvex_problem* problem, size_t line, char* buffer, size_t capacity,
                                   size_t* needed) {
    if (problem == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(problem, [&]() -> morvex_status {
        const auto& title = problem->read.problem.title;
        if (line >= title.size()) return morvex::outOfRange(problem, "title line", line, title.size());
        return morvex::copyText(problem, title[line], buffer, capacity, needed);
    });
}

// Any of x, y and startLayer may be NULL; each one given must hold `capacity` values.
morvex_status morvex_problem_points(morvex_problem* problem, float* x, float* y, int32_t* startLayer,
                                    size_t capacity, size_t* count) {
    if (problem == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(problem, [&]() -> morvex_status {
        const std::vector<morvex::SettlementPoint>& points = problem->read.problem.points;
        bool fill = false;
        const morvex_status status =
            morvex::prepareArrays(problem, points.size(), capacity, count, {x, y, startLayer}, fill);
        if (status != MORVEX_STATUS_OK || !fill) return status;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (x != nullptr) x[i] = points[i].x;
            if (y != nullptr) y[i] = points[i].y;
            if (startLayer != nullptr) startLayer[i] = points[i].startLayer;
        }
        return MORVEX_STATUS_OK;
    });
}

// Replaces every point; all three arrays must hold `count` values each.
morvex_status morvex_problem_set_points(morvex_problem* problem, const float* x, const float* y,
                                        const int32_t* startLayer, size_t count) {
    if (problem == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(problem, [&]() -> morvex_status {
        // A count of 0 needs no arrays and leaves the problem with no points.
        if (count > 0 && (x == nullptr || y == nullptr || startLayer == nullptr)) {
            return morvex::missing(problem, "an array of points (x, y or startLayer)");
        }
        // The numbers are int32 and run from 1, so INT32_MAX points is the most: the last gets
        // number INT32_MAX.
        if (count > static_cast<std::size_t>(INT32_MAX)) {
            return morvex::fail(problem, MORVEX_STATUS_INVALID_ARGUMENT,
                                "more points than numbers to give them: " + std::to_string(count));
        }
        // Built apart from the problem and moved in at the end, so a failed allocation leaves the
        // old points in place.
        std::vector<morvex::SettlementPoint> points(count);
        for (std::size_t i = 0; i < count; ++i) {
            // Points are numbered afresh in array order, 1 to count, whatever numbers they had
            // before.
            points[i].number = static_cast<std::int32_t>(i + 1);
            points[i].x = x[i];
            points[i].y = y[i];
            // The starting layer is stored as given; the analysis's checks, not this call, judge
            // it.
            points[i].startLayer = startLayer[i];
        }
        problem->read.problem.points = std::move(points);
        return MORVEX_STATUS_OK;
    });
}

// ---- The analysis

morvex_status morvex_analyse(morvex_problem* problem, uint32_t threads, morvex_progress progress, void* user,
                             morvex_results** results) {
    // Cleared first, so *results is NULL after any failure that gives out no handle.
    if (results != nullptr) *results = nullptr;
    if (problem == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(problem, [&]() -> morvex_status {
        if (results == nullptr) return morvex::missing(problem, "results");
        // 0 is allowed and means the processor's cores, as threadCount decides.
        if (threads > morvex::kMaxThreads) {
            return morvex::fail(problem, MORVEX_STATUS_INVALID_ARGUMENT,
                                "threads = " + std::to_string(threads) + " is above " +
                                    std::to_string(morvex::kMaxThreads));
        }
        if (const morvex_status status = morvex::readable(problem); status != MORVEX_STATUS_OK) return status;
        // The callback's request to stop becomes the analysis's cancellation flag, which the
        // threads look at before each point. A request once every point is done comes after the
        // last point and keeps the analysis: the time analysis that follows, which reports no
        // progress, would otherwise see the flag and cancel the finished points.
        std::atomic<bool> stop{false};
        morvex::Options options;
        options.threads = threads;
        options.cancel = &stop;
        if (progress != nullptr) {
            // The callback and its user pointer are used only during the analyse() call below; no
            // reference to them is kept afterwards.
            options.progress = [&](std::size_t done, std::size_t total) {
                // The test against total ignores a stop request once all the work is counted: with
                // done 100 of total 100, a nonzero answer leaves the analysis finished.
                if (progress(user, done, total) != 0 && done < total) stop = true;
            };
        }
        // The handle is made before the analysis and held by unique_ptr, so an exception from
        // analyse() frees it and the caller gets no handle.
        auto handle = std::make_unique<morvex_results>();
        // Cancellation and data errors come back as outcomes, not exceptions; only a result size
        // over the limit or a failure throws.
        handle->results = morvex::analyse(problem->read.problem, options);
        const morvex::Results& made = handle->results;
        morvex_status status = MORVEX_STATUS_OK;
        // The handle is given out for these outcomes as well, with a non-OK status; the message
        // goes to the problem handle, since the results handle is not yet the caller's.
        if (made.outcome == morvex::Outcome::Cancelled) {
            status = morvex::fail(problem, MORVEX_STATUS_CANCELLED, "the progress callback stopped the analysis");
        } else if (made.outcome == morvex::Outcome::DataErrors) {
            // The message adds the first data error in report style, or nothing when the list is
            // empty.
            status = morvex::fail(problem, MORVEX_STATUS_DATA_ERROR, "the analysis found data errors; the first: ",
                                  made.errors.empty() ? std::string() : morvex::describe(made.errors.front(), morvex::DiagnosticStyle::Report));
        }
        *results = handle.release();
        // On a non-OK status the caller still holds a results handle to free.
        return status;
    });
}

// NULL is accepted; the handle must not be used after this.
morvex_status morvex_results_free(morvex_results* results) {
    delete results;
    return MORVEX_STATUS_OK;
}

// Reads the results handle's own message, which only failures of calls made on this handle set.
morvex_status morvex_results_last_error(morvex_results* results, char* buffer, size_t capacity, size_t* needed) {
    if (results == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(kNoHandle, [&]() -> morvex_status {
        return morvex::copyText(kNoHandle, results->lastError.get(), buffer, capacity, needed);
    });
}

morvex_status morvex_results_outcome(morvex_results* results, int32_t* outcome) {
    // No message for either NULL: the handle is the only place to record one.
    if (results == nullptr || outcome == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    // The outcome crosses as its C++ enum number, so these pairs must match for the cast below to
    // be right.
    static_assert(MORVEX_OUTCOME_COMPLETED == static_cast<int>(morvex::Outcome::Completed) &&
                  MORVEX_OUTCOME_CANCELLED == static_cast<int>(morvex::Outcome::Cancelled) &&
                  MORVEX_OUTCOME_DATA_ERRORS == static_cast<int>(morvex::Outcome::DataErrors));
    *outcome = static_cast<int32_t>(results->results.outcome);
    return MORVEX_STATUS_OK;
}

morvex_status morvex_results_unit_system(morvex_results* results, int32_t* unitSystem) {
    if (results == nullptr || unitSystem == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    *unitSystem = results->results.unitSystem;
    return MORVEX_STATUS_OK;
}

// Both flags are optional, and at most one of them is 1; a refused analysis gives 0 for both.
morvex_status morvex_results_state(morvex_results* results, int32_t* computed, int32_t* cancelled) {
    if (results == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    morvex::put(computed, static_cast<int32_t>(results->results.completed() ? 1 : 0));
    morvex::put(cancelled, static_cast<int32_t>(results->results.outcome == morvex::Outcome::Cancelled ? 1 : 0));
    return MORVEX_STATUS_OK;
}

// ---- The soil profile

morvex_status morvex_results_sublayer_count(morvex_results* results, size_t* count) {
    // The profile can exist without rows: a refused analysis keeps whatever profile was built, and
    // a cancelled one keeps its profile.
    return morvex::countOut(results, count, results != nullptr ? results->results.profile.sublayers.size() : 0);
}

morvex_status morvex_results_level_count(morvex_results* results, size_t* count) {
    return morvex::countOut(results, count, results != nullptr ? results->results.profile.levelDepth.size() : 0);
}

// Needs no rows, so it answers for every outcome whose profile was built.
morvex_status morvex_results_sublayers(morvex_results* results, float* top, float* midpoint, float* bottom,
                                       float* overburden, size_t capacity, size_t* count) {
    if (results == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(results, [&]() -> morvex_status {
        const morvex::SoilProfile& profile = results->results.profile;
        const std::size_t sublayers = profile.sublayers.size();
        bool fill = false;
        const morvex_status status =
            morvex::prepareArrays(results, sublayers, capacity, count, {top, midpoint, bottom, overburden}, fill);
        if (status != MORVEX_STATUS_OK || !fill) return status;
        for (std::size_t s = 0; s < sublayers; ++s) {
            // Sublayer s spans levels 2s, 2s+1 and 2s+2: sublayer 1 uses levels 2, 3 and 4, and
            // its bottom is sublayer 2's top.
            if (top != nullptr) top[s] = profile.levelDepth[2 * s];
            if (midpoint != nullptr) midpoint[s] = profile.levelDepth[2 * s + 1];
            if (bottom != nullptr) bottom[s] = profile.levelDepth[2 * s + 2];
            if (overburden != nullptr) overburden[s] = profile.sublayers[s].overburden;
        }
        return MORVEX_STATUS_OK;
    });
}

// The levels number 2N+1 for N sublayers, each sublayer's top, midpoint and bottom, with shared
// boundaries counted once.
morvex_status morvex_results_level_depths(morvex_results* results, float* depth, size_t capacity, size_t* count) {
    if (results == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(results, [&]() -> morvex_status {
        const std::vector<float>& levels = results->results.profile.levelDepth;
        bool fill = false;
        const morvex_status status = morvex::prepareArrays(results, levels.size(), capacity, count, {depth}, fill);
        if (status != MORVEX_STATUS_OK || !fill) return status;
        std::copy(levels.begin(), levels.end(), depth);
        return MORVEX_STATUS_OK;
    });
}

// ---- The points' rows

morvex_status morvex_results_point_count(morvex_results* results, size_t* count) {
    // The results' own copy of the points, kept on every outcome.
    return morvex::countOut(results, count, results != nullptr ? results->results.points.size() : 0);
}

// Needs no rows: the points are there after cancellation and data errors too.
morvex_status morvex_results_points(morvex_results* results, float* x, float* y, size_t capacity, size_t* count) {
    if (results == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(results, [&]() -> morvex_status {
        const std::vector<morvex::SettlementPoint>& points = results->results.points;
        bool fill = false;
        const morvex_status status = morvex::prepareArrays(results, points.size(), capacity, count, {x, y}, fill);
        if (status != MORVEX_STATUS_OK || !fill) return status;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (x != nullptr) x[i] = points[i].x;
            if (y != nullptr) y[i] = points[i].y;
        }
        return MORVEX_STATUS_OK;
    });
}

// One total per point, in point order.
morvex_status morvex_results_totals(morvex_results* results, float* totals, size_t capacity, size_t* count) {
    if (results == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(results, [&]() -> morvex_status {
        if (const morvex_status status = morvex::withRows(results); status != MORVEX_STATUS_OK) return status;
        const std::span<const float> values = results->results.totalSettlements();
        bool fill = false;
        const morvex_status status = morvex::prepareArrays(results, values.size(), capacity, count, {totals}, fill);
        if (status != MORVEX_STATUS_OK || !fill) return status;
        std::copy(values.begin(), values.end(), totals);
        return MORVEX_STATUS_OK;
    });
}

// The three rows each hold one value per sublayer, so `capacity` must reach the sublayer count.
morvex_status morvex_results_point_rows(morvex_results* results, size_t point, float* averageIncrease,
                                        float* finalStrain, float* settlement, size_t capacity, size_t* count) {
    if (results == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(results, [&]() -> morvex_status {
        if (const morvex_status status = morvex::withRows(results); status != MORVEX_STATUS_OK) return status;
        const morvex::Results& made = results->results;
        if (point >= made.pointCount()) return morvex::outOfRange(results, "point", point, made.pointCount());
        bool fill = false;
        const morvex_status status = morvex::prepareArrays(results, made.sublayerCount(), capacity, count,
                                                           {averageIncrease, finalStrain, settlement}, fill);
        if (status != MORVEX_STATUS_OK || !fill) return status;
        const auto copyRow = [](std::span<const float> row, float* out) {
            if (out != nullptr) std::copy(row.begin(), row.end(), out);
        };
        // Rows above a point's starting sublayer hold zero strain and settlement.
        copyRow(made.averageIncrease(point), averageIncrease);
        copyRow(made.finalStrain(point), finalStrain);
        copyRow(made.sublayerSettlement(point), settlement);
        return MORVEX_STATUS_OK;
    });
}

// One value per level, not per sublayer: levelCount values per point.
morvex_status morvex_results_stress_increase(morvex_results* results, size_t point, float* increase,
                                             size_t capacity, size_t* count) {
    if (results == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(results, [&]() -> morvex_status {
        if (const morvex_status status = morvex::withRows(results); status != MORVEX_STATUS_OK) return status;
        const morvex::Results& made = results->results;
        if (point >= made.pointCount()) return morvex::outOfRange(results, "point", point, made.pointCount());
        bool fill = false;
        const morvex_status status =
            morvex::prepareArrays(results, made.levelCount(), capacity, count, {increase}, fill);
        if (status != MORVEX_STATUS_OK || !fill) return status;
        const std::span<const float> row = made.stressIncrease(point);
        std::copy(row.begin(), row.end(), increase);
        return MORVEX_STATUS_OK;
    });
}

// ---- Settlement over time

morvex_status morvex_results_time_count(morvex_results* results, size_t* count) {
    // 0 when the analysis had no times.
    return morvex::countOut(results, count, results != nullptr ? results->results.times.size() : 0);
}

// Needs no rows; the list is empty without a time analysis.
morvex_status morvex_results_times(morvex_results* results, float* times, size_t capacity, size_t* count) {
    if (results == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(results, [&]() -> morvex_status {
        const std::vector<float>& values = results->results.times;
        bool fill = false;
        const morvex_status status = morvex::prepareArrays(results, values.size(), capacity, count, {times}, fill);
        if (status != MORVEX_STATUS_OK || !fill) return status;
        std::copy(values.begin(), values.end(), times);
        return MORVEX_STATUS_OK;
    });
}

// Each point holds one settlement per time; MORVEX_ALL_POINTS returns points times times values,
// point after point.
morvex_status morvex_results_settlement_at(morvex_results* results, size_t point, float* settlement,
                                           size_t capacity, size_t* count) {
    if (results == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(results, [&]() -> morvex_status {
        if (const morvex_status status = morvex::withRows(results); status != MORVEX_STATUS_OK) return status;
        const morvex::Results& made = results->results;
        const std::size_t times = made.times.size();
        const std::span<const float> all =
            morvex::everyPoint([&] { return made.settlementAt(0); }, made.pointCount(), times);
        return morvex::copyPointValues(results, point, all, times, settlement, capacity, count);
    });
}

// Laid out like settlement_at: one degree per time for each point.
morvex_status morvex_results_degree(morvex_results* results, size_t point, float* degree, size_t capacity,
                                    size_t* count) {
    if (results == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(results, [&]() -> morvex_status {
        if (const morvex_status status = morvex::withRows(results); status != MORVEX_STATUS_OK) return status;
        const morvex::Results& made = results->results;
        const std::size_t times = made.times.size();
        const std::span<const float> all =
            morvex::everyPoint([&] { return made.degreeAt(0); }, made.pointCount(), times);
        return morvex::copyPointValues(results, point, all, times, degree, capacity, count);
    });
}

// Without times the count is 0, so no time50 or time90 row is indexed.
morvex_status morvex_results_time50_90(morvex_results* results, float* time50, float* time90, size_t capacity,
                                       size_t* count) {
    if (results == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(results, [&]() -> morvex_status {
        if (const morvex_status status = morvex::withRows(results); status != MORVEX_STATUS_OK) return status;
        const morvex::Results& made = results->results;
        // With times, one value of each per point: both arrays need capacity for every point.
        const std::size_t points = made.hasTimes() ? made.pointCount() : 0;
        bool fill = false;
        const morvex_status status = morvex::prepareArrays(results, points, capacity, count, {time50, time90}, fill);
        if (status != MORVEX_STATUS_OK || !fill) return status;
        for (std::size_t p = 0; p < points; ++p) {
            if (time50 != nullptr) time50[p] = made.time50(p);
            if (time90 != nullptr) time90[p] = made.time90(p);
        }
        return MORVEX_STATUS_OK;
    });
}

// Without pore pressures the width is 0 and every call answers with a count of 0.
morvex_status morvex_results_pore_pressure(morvex_results* results, size_t point, float* pressure, size_t capacity,
                                           size_t* count) {
    if (results == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(results, [&]() -> morvex_status {
        if (const morvex_status status = morvex::withRows(results); status != MORVEX_STATUS_OK) return status;
        const morvex::Results& made = results->results;
        // Each point's block: its rows of sublayers, time after time.
        const std::size_t width = made.hasPorePressures() ? made.times.size() * made.sublayerCount() : 0;
        const std::span<const float> all =
            morvex::everyPoint([&] { return made.porePressure(0, 0); }, made.pointCount(), width);
        return morvex::copyPointValues(results, point, all, width, pressure, capacity, count);
    });
}

// ---- Warnings and data errors of the analysis

morvex_status morvex_results_warning_count(morvex_results* results, size_t* count) {
    // Only a completed analysis sets warnings, merged in point order; a cancelled or refused one
    // has none.
    return morvex::countOut(results, count, results != nullptr ? morvex::warningsOf(results->results).size() : 0);
}

// Every output is optional. Which places and values a warning fills depends on its kind; the
// others keep the defaults of Diagnostic.
morvex_status morvex_results_warning(morvex_results* results, size_t index, int32_t* kind, int32_t* point,
                                     int32_t* sublayer, int32_t* curve, float* stress, float* pressure) {
    if (results == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(results, [&]() -> morvex_status {
        const std::span<const morvex::Diagnostic> warnings = morvex::warningsOf(results->results);
        if (index >= warnings.size()) return morvex::outOfRange(results, "warning", index, warnings.size());
        const morvex::Diagnostic& warning = warnings[index];
        morvex::put(kind, static_cast<int32_t>(warning.kind));
        morvex::put(point, warning.place.point);
        morvex::put(sublayer, warning.place.sublayer);
        morvex::put(curve, warning.place.curve);
        morvex::put(stress, warning.stress);
        morvex::put(pressure, warning.pressure);
        return MORVEX_STATUS_OK;
    });
}

// Only an analysis refused for data errors has any; they are the checks' errors plus a profile too
// deep.
morvex_status morvex_results_error_count(morvex_results* results, size_t* count) {
    return morvex::countOut(results, count, results != nullptr ? morvex::errorsOf(results->results).size() : 0);
}

// The kind alone, as its number; the text comes from morvex_results_error_message.
morvex_status morvex_results_error(morvex_results* results, size_t index, int32_t* kind) {
    if (results == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(results, [&]() -> morvex_status {
        const std::span<const morvex::Diagnostic> errors = morvex::errorsOf(results->results);
        if (index >= errors.size()) return morvex::outOfRange(results, "error", index, errors.size());
        morvex::put(kind, static_cast<int32_t>(errors[index].kind));
        return MORVEX_STATUS_OK;
    });
}

// Report-style text, the same as morvex_analyse records for the first error.
morvex_status morvex_results_error_message(morvex_results* results, size_t index, char* buffer, size_t capacity,
                                           size_t* needed) {
    if (results == nullptr) return MORVEX_STATUS_INVALID_ARGUMENT;
    return guarded(results, [&]() -> morvex_status {
        const std::span<const morvex::Diagnostic> errors = morvex::errorsOf(results->results);
        if (index >= errors.size()) return morvex::outOfRange(results, "error", index, errors.size());
        return morvex::copyText(results, morvex::describe(errors[index], morvex::DiagnosticStyle::Report), buffer, capacity, needed);
    });
}

}  // extern "C"
