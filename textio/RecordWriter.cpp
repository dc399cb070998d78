#include "textio/RecordWriter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "textio/FieldWriter.h"

namespace morvex {

namespace {

// The record being built by one statement. Columns not yet written are blanks; the position
// only moves right, so the record always ends at the high-water mark and a field or literal is
// placed at or after its end. Records up to kInlineColumns long (all the engine writes but
// the longest texts) are built without allocating.
class RecordBuilder {
public:
    explicit RecordBuilder(RecordSink& channel) : channel_(channel) {}

    void skip(int columns) { position_ += static_cast<std::size_t>(columns); }

    // Transmits `text` at the position. An empty text transmits nothing, so the blanks before
    // it (from nX) stay out of the record.
    void place(std::string_view text) {
        if (text.empty()) return;
        std::span<char> target = reserve(text.size());
        std::copy(text.begin(), text.end(), target.begin());
    }

    // The `width` columns at the position, now part of the record, for a field writer to fill.
    std::span<char> reserve(std::size_t width) {
        const std::size_t start = position_;
        position_ += width;
        extendTo(position_);  // the skipped columns become blanks here
        return {data() + start, width};
    }

    // Emits the record (its length is the high-water mark) and starts the next one.
    void emit() {
        channel_.writeRecord(std::string_view(data(), size_));
        size_ = 0;
        position_ = 0;
        spilled_ = false;
        heap_.clear();
    }

private:
    static constexpr std::size_t kInlineColumns = 256;

    char* data() { return spilled_ ? heap_.data() : inline_.data(); }

    void extendTo(std::size_t size) {
        if (size <= size_) return;
        if (!spilled_ && size > kInlineColumns) {
            heap_.assign(inline_.data(), size_);
            spilled_ = true;
        }
        if (spilled_) {
            heap_.resize(size, ' ');
        } else {
            std::fill(inline_.data() + size_, inline_.data() + size, ' ');
        }
        size_ = size;
    }

    RecordSink& channel_;
    std::array<char, kInlineColumns> inline_;
    std::string heap_;
    bool spilled_ = false;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
};

void writeField(RecordBuilder& record, const FormatItem& descriptor, const OutputItem& item, int scale) {
    switch (descriptor.kind) {
    case FormatItem::Kind::Integer:
        if (item.kind != OutputItem::Kind::Integer) throw FormatError("an I descriptor needs an integer item");
        writeIntegerField(record.reserve(static_cast<std::size_t>(descriptor.width)), item.integer, descriptor.digits);
        return;
    case FormatItem::Kind::Fixed:
        if (item.kind != OutputItem::Kind::Real) throw FormatError("an F descriptor needs a real item");
        writeFixedField(record.reserve(static_cast<std::size_t>(descriptor.width)), item.real, descriptor.digits, scale);
        return;
    case FormatItem::Kind::Text:
        if (item.kind != OutputItem::Kind::Text) throw FormatError("an A descriptor needs a text item");
        if (descriptor.width == 0) {
            record.place(item.text);
        } else {
            writeTextField(record.reserve(static_cast<std::size_t>(descriptor.width)), item.text);
        }
        return;
    default:
        return;
    }
}

}  // namespace

void writeParsed(RecordSink& channel, const ParsedFormat& format, std::span<const OutputItem> items) {
    struct Pass {
        std::size_t open;  // index of the group's GroupOpen
        int left;          // passes still to make, this one included
    };
    std::array<Pass, ParsedFormat::kMaxDepth> groups{};
    std::size_t depth = 0;

    RecordBuilder record(channel);
    std::size_t nextItem = 0;
    int scale = 0;  // lives for this statement only, across slashes and reversion
    std::size_t at = 0;
    for (;;) {
        if (at == format.itemCount) {
            if (nextItem == items.size()) break;
            // Reversion would loop for ever without consuming anything.
            if (!format.reversionHasData) throw FormatError("output items left with no descriptor for them");
            record.emit();
            depth = 0;
            at = format.reversionStart;
            continue;
        }
        const FormatItem& item = format.items[at];
        switch (item.kind) {
        case FormatItem::Kind::Literal:
            record.place(format.literal(item));
            break;
        case FormatItem::Kind::Skip:
            record.skip(item.count);
            break;
        case FormatItem::Kind::Scale:
            scale = item.count;
            break;
        case FormatItem::Kind::Slash:
            record.emit();
            break;
        case FormatItem::Kind::GroupOpen:
            groups[depth++] = Pass{at, item.count};
            break;
        case FormatItem::Kind::GroupClose:
            if (--groups[depth - 1].left > 0) {
                at = groups[depth - 1].open;  // ++at below enters the group again
            } else {
                --depth;
            }
            break;
        case FormatItem::Kind::Integer:
        case FormatItem::Kind::Fixed:
        case FormatItem::Kind::Text:
            for (int pass = 0; pass < item.count; ++pass) {
                // Out of items at a data descriptor: whatever the format would write after
                // this point is not written.
                if (nextItem == items.size()) {
                    record.emit();
                    return;
                }
                writeField(record, item, items[nextItem++], scale);
            }
            break;
        }
        ++at;
    }
    record.emit();  // even when empty: every statement writes at least one record
}

}  // namespace morvex
