// Edit-descriptor formats such as "(6X,I3,2F10.2,4X,2P,F8.3)", parsed into a flat list of
// items with their groups matched and the reversion point found. The parse is constexpr, so a
// format literal at a call site is checked and prepared by the compiler; the same function runs
// at run time for formats that arrive as text.
//
// Accepted items: 'literal' (a doubled apostrophe stands for one), nX, kP (k may be signed),
// /, rIw, rIw.m, rFw.d, rAw, rA and r(...) groups. Items are separated by commas; a slash needs
// no comma on either side, and an F descriptor may follow kP directly ("2PF8.3"). Blanks
// between items are ignored; descriptor letters may be lower case.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace morvex {

// A malformed format, or an output item whose kind does not suit its descriptor.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    FormatError(const char* reason, std::size_t column)
        : std::runtime_error("malformed format at column " + std::to_string(column) + ": " + reason) {}
};

// A string literal as a template argument: writeFormatted<"(I3)">(...).
template <std::size_t N>
struct FixedString {
    char chars[N] = {};

    constexpr FixedString(const char (&text)[N]) {  // implicit on purpose: built from a literal
        for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
    }
    constexpr std::string_view view() const { return {chars, N - 1}; }
};

struct FormatItem {
    enum class Kind : std::uint8_t {
        Literal,     // textStart, textLength
        Skip,        // count = n of nX
        Scale,       // count = k of kP
        Slash,
        Integer,     // count = r, width = w, digits = m (1 when absent)
        Fixed,       // count = r, width = w, digits = d
        Text,        // count = r, width = w (0 for a plain A: as wide as the item)
        GroupOpen,   // count = r, partner = index of the matching GroupClose
        GroupClose,  // partner = index of the matching GroupOpen
    };
    Kind kind = Kind::Slash;
    std::int16_t count = 1;
    std::int16_t width = 0;
    std::int16_t digits = 0;
    std::int16_t partner = 0;
    std::int16_t textStart = 0;
    std::int16_t textLength = 0;

    constexpr bool isDataDescriptor() const {
        return kind == Kind::Integer || kind == Kind::Fixed || kind == Kind::Text;
    }
};

// A parsed format. Literal characters live in the object's own pool, so a ParsedFormat can be
// a compile-time constant and copied freely.
struct ParsedFormat {
    static constexpr std::size_t kMaxItems = 96;
    static constexpr std::size_t kMaxTextChars = 1024;
    static constexpr std::size_t kMaxDepth = 16;       // groups nested inside the outer parentheses
    static constexpr int kMaxCount = 9999;             // repeat counts and nX
    static constexpr int kMaxWidth = 999;              // w, d and m
    static constexpr int kMaxScale = 99;               // |k| of kP

    std::array<FormatItem, kMaxItems> items{};
    std::size_t itemCount = 0;
    std::array<char, kMaxTextChars> text{};
    std::size_t textSize = 0;
    // Where the format continues when its closing parenthesis is reached with items left: the
    // rightmost group directly inside the outer parentheses, or the start when there is none.
    std::size_t reversionStart = 0;
    bool reversionHasData = false;  // whether a data descriptor lies at or after reversionStart

    constexpr std::string_view literal(const FormatItem& item) const {
        return {text.data() + item.textStart, static_cast<std::size_t>(item.textLength)};
    }
};

class FormatParser {
public:
    constexpr explicit FormatParser(std::string_view text) : text_(text) {}

    constexpr ParsedFormat parse() {
        skipBlanks();
        require(!atEnd() && peek() == '(', "a format begins with '('");
        ++pos_;
        parseList(0);
        skipBlanks();
        require(atEnd(), "text after the closing parenthesis");
        result_.reversionStart = lastOuterGroup_;
        for (std::size_t i = result_.reversionStart; i < result_.itemCount; ++i) {
            if (result_.items[i].isDataDescriptor()) result_.reversionHasData = true;
        }
        return result_;
    }

private:
    // What the list has just seen: decides whether a comma, a slash or an item may come next.
    enum class After : std::uint8_t { Start, Item, Scale, Comma, Slash };

    // Reports a fault at the current column. Never throws when `ok` holds, so a constant
    // evaluation that reaches a fault fails to compile, with the reason in the diagnostic.
    constexpr void require(bool ok, const char* reason) const {
        if (!ok) throw FormatError(reason, pos_ + 1);
    }

    constexpr bool atEnd() const { return pos_ >= text_.size(); }
    constexpr char peek() const { return text_[pos_]; }
    static constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

    constexpr void skipBlanks() {
        while (!atEnd() && peek() == ' ') ++pos_;
    }

    constexpr int readNumber(int limit) {
        require(!atEnd() && isDigit(peek()), "a number is missing");
        int value = 0;
        while (!atEnd() && isDigit(peek())) {
            value = value * 10 + (peek() - '0');
            require(value <= limit, "number too large");
            ++pos_;
        }
        return value;
    }

    constexpr std::size_t add(const FormatItem& item) {
        require(result_.itemCount < ParsedFormat::kMaxItems, "too many items");
        result_.items[result_.itemCount] = item;
        return result_.itemCount++;
    }

    // The items up to and including the ')' that closes this list.
    constexpr void parseList(std::size_t depth) {
        After after = After::Start;
        for (;;) {
            skipBlanks();
            require(!atEnd(), "a ')' is missing");
            const char c = peek();
            if (c == ')') {
                require(after != After::Comma, "a comma before ')'");
                require(after != After::Start || depth == 0, "an empty group");
                ++pos_;
                return;
            }
            if (c == ',') {
                require(after != After::Start && after != After::Comma, "a comma with no item before it");
                ++pos_;
                after = After::Comma;
                continue;
            }
            if (c == '/') {
                FormatItem slash;
                slash.kind = FormatItem::Kind::Slash;
                add(slash);
                ++pos_;
                after = After::Slash;
                continue;
            }
            require(after != After::Item, "a comma is missing between items");
            after = parseItem(depth, after == After::Scale);
        }
    }

    constexpr After parseItem(std::size_t depth, bool afterScale) {
        if (peek() == '\'') {
            require(!afterScale, "a comma is missing between items");
            parseLiteral();
            return After::Item;
        }
        bool negative = false;
        bool signedNumber = false;
        if (peek() == '+' || peek() == '-') {
            negative = peek() == '-';
            signedNumber = true;
            ++pos_;
        }
        const bool hasNumber = !atEnd() && isDigit(peek());
        require(hasNumber || !signedNumber, "a sign without a number");
        const int number = hasNumber ? readNumber(ParsedFormat::kMaxCount) : 1;
        require(!atEnd(), "a ')' is missing");
        const char letter = upper(peek());

        FormatItem item;
        if (letter == 'P') {
            require(hasNumber, "P needs a scale factor");
            require(!afterScale, "a comma is missing between items");
            require(number <= ParsedFormat::kMaxScale, "scale factor too large");
            ++pos_;
            item.kind = FormatItem::Kind::Scale;
            item.count = static_cast<std::int16_t>(negative ? -number : number);
            add(item);
            return After::Scale;
        }
        require(!signedNumber, "only a scale factor takes a sign");
        require(!hasNumber || number > 0, "a count must be positive");
        if (letter == 'X') {
            require(hasNumber, "X needs a column count");
            require(!afterScale, "a comma is missing between items");
            ++pos_;
            item.kind = FormatItem::Kind::Skip;
            item.count = static_cast<std::int16_t>(number);
            add(item);
            return After::Item;
        }
        require(!afterScale || letter == 'F', "a comma is missing between items");
        item.count = static_cast<std::int16_t>(number);
        if (letter == '(') {
            require(depth < ParsedFormat::kMaxDepth, "groups nested too deeply");
            ++pos_;
            item.kind = FormatItem::Kind::GroupOpen;
            const std::size_t open = add(item);
            if (depth == 0) lastOuterGroup_ = open;
            parseList(depth + 1);
            FormatItem close;
            close.kind = FormatItem::Kind::GroupClose;
            close.partner = static_cast<std::int16_t>(open);
            const std::size_t closeIndex = add(close);
            result_.items[open].partner = static_cast<std::int16_t>(closeIndex);
            return After::Item;
        }
        if (letter == 'I') {
            ++pos_;
            item.kind = FormatItem::Kind::Integer;
            item.width = static_cast<std::int16_t>(readWidth());
            item.digits = 1;
            if (!atEnd() && peek() == '.') {
                ++pos_;
                item.digits = static_cast<std::int16_t>(readNumber(ParsedFormat::kMaxWidth));
                require(item.digits <= item.width, "Iw.m needs m no larger than w");
            }
        } else if (letter == 'F') {
            ++pos_;
            item.kind = FormatItem::Kind::Fixed;
            item.width = static_cast<std::int16_t>(readWidth());
            require(!atEnd() && peek() == '.', "Fw.d needs its decimals");
            ++pos_;
            item.digits = static_cast<std::int16_t>(readNumber(ParsedFormat::kMaxWidth));
        } else if (letter == 'A') {
            ++pos_;
            item.kind = FormatItem::Kind::Text;
            item.width = (!atEnd() && isDigit(peek())) ? static_cast<std::int16_t>(readWidth()) : 0;
        } else {
            require(false, "unknown edit descriptor");
        }
        add(item);
        return After::Item;
    }

    constexpr int readWidth() {
        const int width = readNumber(ParsedFormat::kMaxWidth);
        require(width > 0, "a field width must be positive");
        return width;
    }

    constexpr void parseLiteral() {
        ++pos_;  // the opening apostrophe
        FormatItem item;
        item.kind = FormatItem::Kind::Literal;
        item.textStart = static_cast<std::int16_t>(result_.textSize);
        for (;;) {
            require(!atEnd(), "a literal is not closed");
            const char c = peek();
            ++pos_;
            if (c == '\'') {
                if (atEnd() || peek() != '\'') break;
                ++pos_;  // a doubled apostrophe stands for one
            }
            require(result_.textSize < ParsedFormat::kMaxTextChars, "literal texts too long");
            result_.text[result_.textSize++] = c;
        }
        item.textLength = static_cast<std::int16_t>(result_.textSize - static_cast<std::size_t>(item.textStart));
        add(item);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t lastOuterGroup_ = 0;
    ParsedFormat result_{};
};

// Parses `text`; throws FormatError when it is malformed (in a constant expression, that
// throw is a compile error).
constexpr ParsedFormat parseFormat(std::string_view text) {
    return FormatParser(text).parse();
}

}  // namespace morvex
