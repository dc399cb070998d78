// One value of an output list: an integer, a single-precision real or a text.
// Text words count as texts of length 4.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "textio/TextWord.h"

namespace morvex {

struct OutputItem {
    enum class Kind : std::uint8_t { Integer, Real, Text };
    Kind kind = Kind::Integer;
    std::int32_t integer = 0;
    float real = 0.0f;
    std::string_view text;  // must outlive the statement that writes it

    static OutputItem of(std::int32_t v) { OutputItem it; it.kind = Kind::Integer; it.integer = v; return it; }
    static OutputItem of(float v) { OutputItem it; it.kind = Kind::Real; it.real = v; return it; }
    static OutputItem of(std::string_view v) { OutputItem it; it.kind = Kind::Text; it.text = v; return it; }
    static OutputItem of(const TextWord& v) { return of(v.view()); }
};

// Flattens the arguments of one output statement into items, in order. Spans stand for
// array sections (the seven values of a table row, the title's 34 words).
class OutputList {
public:
    template <typename... Args>
    explicit OutputList(const Args&... args) {
        items_.reserve(sizeof...(Args));
        (add(args), ...);
    }
    std::span<const OutputItem> items() const { return items_; }

private:
    void add(std::int32_t v) { items_.push_back(OutputItem::of(v)); }
    void add(float v) { items_.push_back(OutputItem::of(v)); }
    void add(std::string_view v) { items_.push_back(OutputItem::of(v)); }
    void add(const char* v) { items_.push_back(OutputItem::of(std::string_view(v))); }
    void add(const TextWord& v) { items_.push_back(OutputItem::of(v)); }
    void add(std::span<const std::int32_t> vs) { for (auto v : vs) add(v); }
    void add(std::span<const float> vs) { for (auto v : vs) add(v); }
    void add(std::span<const TextWord> vs) { for (const auto& v : vs) add(v); }
    void add(std::span<const OutputItem> vs) { items_.insert(items_.end(), vs.begin(), vs.end()); }

    std::vector<OutputItem> items_;
};

}  // namespace morvex
