// The repr of a record, built field by field: "SoilLayer(number=1, bottom_depth=6.0)".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvex {

class RecordText {
public:
    explicit RecordText(std::string_view type);

    RecordText& field(std::string_view name, float value);
    RecordText& field(std::string_view name, std::int32_t value);
    RecordText& field(std::string_view name, std::size_t value);
    // Quoted as Python would show the str.
    RecordText& field(std::string_view name, const std::string& value);
    // As it is given: a summary such as "[6 points]".
    RecordText& named(std::string_view name, const std::string& value);
    std::string text() const { return text_ + ")"; }

private:

    std::string text_;
    bool first_ = true;
};

}  // namespace morvex
