// One value of an output list: an integer, a single-precision real or a text.
// Text words count as texts of length 4.
#pragma once

#include <array>
#include <cstddef>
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
// array sections (the seven values of a table row, the title's 34 words). A statement of up
// to kInlineItems items (every record but the page banner) allocates nothing.
class OutputList {
public:
    static constexpr std::size_t kInlineItems = 16;

    template <typename... Args>
    explicit OutputList(const Args&... args) {
        (add(args), ...);
    }
    std::span<const OutputItem> items() const {
        return spilled_ ? std::span<const OutputItem>(heap_) : std::span<const OutputItem>(inline_.data(), size_);
    }

private:
    void push(const OutputItem& item) {
        if (!spilled_ && size_ < kInlineItems) {
            inline_[size_++] = item;
            return;
        }
        if (!spilled_) {
            heap_.assign(inline_.begin(), inline_.end());
            spilled_ = true;
        }
        heap_.push_back(item);
    }
    void add(std::int32_t v) { push(OutputItem::of(v)); }
    void add(float v) { push(OutputItem::of(v)); }
    void add(std::string_view v) { push(OutputItem::of(v)); }
    void add(const char* v) { push(OutputItem::of(std::string_view(v))); }
    void add(const TextWord& v) { push(OutputItem::of(v)); }
    void add(std::span<const std::int32_t> vs) { for (auto v : vs) add(v); }
    void add(std::span<const float> vs) { for (auto v : vs) add(v); }
    void add(std::span<const TextWord> vs) { for (const auto& v : vs) add(v); }
    void add(std::span<const OutputItem> vs) { for (const auto& v : vs) push(v); }

    std::array<OutputItem, kInlineItems> inline_{};
    std::size_t size_ = 0;
    bool spilled_ = false;
    std::vector<OutputItem> heap_;
};

}  // namespace morvex
