/*
 * Builds a record's repr as "Type(name=value, ...)": the constructor opens the text with the type
 * and "(", each typed field call formats its value and hands it to named, and text() adds the
 * closing parenthesis.
 */
#include "RecordText.h"

#include <pybind11/pybind11.h>

#include "FloatText.h"

namespace morvex {

RecordText::RecordText(std::string_view type) : text_(std::string(type) + "(") {}

RecordText& RecordText::field(std::string_view name, float value) { return named(name, floatText(value)); }

RecordText& RecordText::field(std::string_view name, std::int32_t value) { return named(name, std::to_string(value)); }

RecordText& RecordText::field(std::string_view name, std::size_t value) { return named(name, std::to_string(value)); }

RecordText& RecordText::field(std::string_view name, const std::string& value) {
    return named(name, std::string(pybind11::repr(pybind11::str(value))));
}

RecordText& RecordText::named(std::string_view name, const std::string& value) {
    // first_ keeps the comma off the first field, so no field at all gives "Type()".
    if (!first_) text_ += ", ";
    first_ = false;
    text_ += name;
    text_ += '=';
    text_ += value;
    return *this;
}

}  // namespace morvex
