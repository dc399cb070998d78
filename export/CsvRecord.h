// A CSV record as the tables write it: fields joined by commas, an LF at its end; and the
// pieces its fields are made of.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace morvex {

// The fields, each as csvField writes it, and the record's end.
void appendRecord(std::string& csv, std::initializer_list<std::string_view> fields);

// The whole number in decimal digits.
void appendInteger(std::string& csv, std::int64_t value);

// A column's heading with its unit: "x [ft]".
std::string withUnit(std::string_view name, std::string_view unit);

}  // namespace morvex
