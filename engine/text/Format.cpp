/*
 * Expands a composite format in one left-to-right scan, copying literal text and replacing items
 * with their arguments' text. Format parses an item completely, then asks the FormatArg for its
 * text and pads it. The number and space helpers advance the shared position i, so their call
 * order follows the item grammar.
 */
#include "engine/text/Format.h"

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

// The runtime's limits on a format item's index and width.
constexpr int kItemLimit = 1'000'000;

[[noreturn]] void Malformed() { throw FormatException("Input string was not in a correct format."); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Needs at least one digit at i and leaves i on the first character after the number. No sign is
// accepted, so the result is never negative.
int ReadNumber(std::string_view f, std::size_t& i) {
    if (i >= f.size() || !IsDigit(f[i])) Malformed();
    int value = 0;
    for (; i < f.size() && IsDigit(f[i]); ++i) {
        value = value * 10 + (f[i] - '0');
        // Checking after each digit keeps value below 1,000,000 before the next multiplication, so
        // int cannot overflow.
        if (value >= kItemLimit) Malformed();
    }
    return value;
}

void SkipSpaces(std::string_view f, std::size_t& i) {
    while (i < f.size() && f[i] == ' ') ++i;
}

} // namespace

// Text was fixed when the argument was built, so it ignores the format; numbers and custom values
// receive it.
String FormatArg::ToString(const String& format) const {
    switch (kind_) {
        case Kind::Null: return String("");
        case Kind::Text: return text_;
        case Kind::Single: return Engine::ToString(single_, format);
        case Kind::Double: return Engine::ToString(double_, format);
        case Kind::Custom: return custom_(format);
    }
    return String("");
}

String Format(const String& format, std::span<const FormatArg> args) {
    if (format.IsNull()) throw ArgumentNullException("Value cannot be null. (Parameter 'format')");
    std::string_view f = format.view();
    std::string out;
    out.reserve(f.size() + 16 * args.size());
    std::size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        if (c == '}') {
            if (i + 1 < f.size() && f[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            Malformed();
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        int index = ReadNumber(f, i);
        SkipSpaces(f, i);
        int width = 0;
        bool leftAlign = false;
        if (i < f.size() && f[i] == ',') {
            ++i;
            SkipSpaces(f, i);
            if (i < f.size() && f[i] == '-') {
                leftAlign = true;
                ++i;
            }
            width = ReadNumber(f, i);
            SkipSpaces(f, i);
        }
        std::string_view itemFormat;
        if (i < f.size() && f[i] == ':') {
            std::size_t start = ++i;
            while (i < f.size() && f[i] != '}') {
                // Braces cannot be escaped inside an item's format. In "{0:a}}" the first brace
                // closes the item and the second is then a stray one, which throws.
                if (f[i] == '{') Malformed();
                ++i;
            }
            itemFormat = f.substr(start, i - start);
        }
        if (i >= f.size() || f[i] != '}') Malformed();
        ++i;
        if (index >= static_cast<int>(args.size()))
            throw FormatException("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        String text = args[static_cast<std::size_t>(index)].ToString(String(itemFormat));
        // Width is a minimum: "42" in width 5 gets three spaces, while longer text gives a
        // negative pad and is written whole.
        int pad = width - (text.IsNull() ? 0 : text.Length());
        if (pad > 0 && !leftAlign) out.append(static_cast<std::size_t>(pad), ' ');
        out += text.str();
        if (pad > 0 && leftAlign) out.append(static_cast<std::size_t>(pad), ' ');
    }
    return String(std::move(out));
}

} // namespace Engine
