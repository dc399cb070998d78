// The states the package's objects pickle to: a tuple whose first item is its layout's
// version, so that a later layout can read an earlier one or refuse it in words, with the
// numbers of long rows as numpy arrays (a million floats travel as 4 MB of bytes, not as
// Python floats, and in any byte order).
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace morvex {

template <typename T>
using StateArray = pybind11::array_t<T, pybind11::array::c_style | pybind11::array::forcecast>;

// Raises ValueError unless `state` is a tuple of `size` items whose first is `version`;
// `type` names the class the state is of.
void checkState(const pybind11::handle& state, const char* type, std::int64_t version, std::size_t size);

// `count` x `width`, or ValueError naming `type` when the product is beyond a size.
std::size_t stateProduct(std::size_t count, std::size_t width, const char* type);

// The values as a 1-d numpy array of their own (a copy).
template <typename T>
pybind11::array_t<T> arrayOf(std::span<const T> values) {
    pybind11::array_t<T> array(static_cast<pybind11::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

// The `member` of every record, in order, as a 1-d numpy array.
template <typename T, typename Record>
pybind11::array_t<T> columnOf(const std::vector<Record>& records, T Record::*member) {
    pybind11::array_t<T> array(static_cast<pybind11::ssize_t>(records.size()));
    T* out = array.mutable_data();
    for (const Record& record : records) *out++ = record.*member;
    return array;
}

// An item of a state as a 1-d array of `count` values of T; ValueError naming `type` and
// `what` (the item) when it is anything else.
template <typename T>
StateArray<T> stateArray(const pybind11::handle& item, std::size_t count, const char* type, const char* what) {
    const auto array = StateArray<T>::ensure(item);
    if (!array || array.ndim() != 1 || static_cast<std::size_t>(array.size()) != count) {
        PyErr_Clear();  // ensure() leaves the reason of a failed conversion set
        throw pybind11::value_error(std::string("not a pickled ") + type + ": its " + what + " should be " +
                                    std::to_string(count) + " values");
    }
    return array;
}

// Sets the `member` of every record from a column of a state (as stateArray reads it).
template <typename T, typename Record>
void setColumn(std::vector<Record>& records, T Record::*member, const pybind11::handle& item, const char* type,
               const char* what) {
    const StateArray<T> column = stateArray<T>(item, records.size(), type, what);
    const T* in = column.data();
    for (Record& record : records) record.*member = *in++;
}

// A record pickles as its constructor's keyword arguments (RecordClass.h), led by this version.
inline constexpr std::int64_t kRecordStateVersion = 1;

}  // namespace morvex
