// The fields of the I, F and A edit descriptors, built in place: each writer fills exactly the
// columns it is given (the field's width w is the span's size) and allocates nothing.
//
//     I4 of -123 -> "-123"     F8.3 of -0.0001 -> "  -0.000"     2P, F8.3 of 0.025 -> "   2.500"
//     I3 of 1000 -> "***"      F4.3 of 0.5     -> ".500"         A6 of "ABCD"      -> "  ABCD"
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace morvex {

// Fills the field with asterisks: the form of every value too wide for its field.
void fillAsterisks(std::span<char> field);

// Iw.m: the decimal digits of `value`, padded with zeros to at least `minDigits` digits (and
// to at least one), a "-" before negative values, right-justified with blanks.
void writeIntegerField(std::span<char> field, std::int32_t value, int minDigits = 1);

// Fw.d with scale factor k: value x 10^k rounded to `decimals` decimals. The rounding works on
// the exact binary value of the float (ties go to the even digit) and the scale factor moves the
// decimal point without any multiplication, so the digits are those of the float itself.
// A negative value that rounds to zero keeps its "-"; a zero with the sign bit set has none.
// The "0" before the point is written only when the field has room for it.
// Infinities and NaNs have no digits to show; they are written as asterisks, like a value too
// wide for its field.
void writeFixedField(std::span<char> field, float value, int decimals, int scale = 0);

// Aw: the text right-justified in the field, or its first w characters when it is longer.
void writeTextField(std::span<char> field, std::string_view text);

}  // namespace morvex
