#include "engine/json/Json.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace Engine {
ENGINE_DEFINE_EXCEPTION(JsonException, FormatException)
} // namespace Engine

namespace Engine {

namespace {

// Bounds the recursion of PrintValue. The root is at depth 0, so a value at depth 1000 still
// prints and one at 1001 throws.
constexpr int kMaxPrintDepth = 1000;
// Doubles at or beyond this magnitude round to an infinite float.
constexpr double kFloatOverflow = 0x1.ffffffp127;

void AppendEscaped(std::string& out, std::string_view s) {
    out.push_back('"');
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = p[i];
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (c < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out += buf;
                    } else {
                        out.push_back(static_cast<char>(c));
                    }
            }
            ++i;
            continue;
        }
        // A well-formed UTF-8 sequence is copied; anything else (a lone
        // surrogate kept in its three-byte form, stray bytes) becomes U+FFFD, so
        // the text always parses back.
        std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        // Lead bytes above 0xF4 would encode past U+10FFFF. The length test comes before the loop
        // so that a sequence cut off by the end of the string is never read past it.
        bool ok = len != 0 && c <= 0xF4 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) ok = (p[i + k] & 0xC0) == 0x80;
        if (ok && len == 3) {
            unsigned char c1 = p[i + 1];
            if (c == 0xED && c1 >= 0xA0) {
                // A lone surrogate in its three-byte form: one character, not valid UTF-8.
                out += "\xEF\xBF\xBD";
                i += 3;
                continue;
            }
            // After 0xE0, a second byte below 0xA0 is an overlong form of a character that fits in
            // two bytes.
            ok = !(c == 0xE0 && c1 < 0xA0);
        } else if (ok && len == 4) {
            unsigned char c1 = p[i + 1];
            // After 0xF0, a second byte below 0x90 is overlong; after 0xF4, one of 0x90 or more
            // lies past U+10FFFF.
            ok = !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
        }
        if (ok) {
            out.append(reinterpret_cast<const char*>(p + i), len);
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            // Only the lead byte is skipped, so the bytes after it are examined afresh: E2 82 41
            // gives two U+FFFD and then the letter A.
            ++i;
        }
    }
    out.push_back('"');
}

void AppendDouble(std::string& out, double d) {
    if (std::isnan(d)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(d)) {
        out += d > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    if (d == 0.0 && std::signbit(d)) {
        out += "-0.0";  // "-0" would read back as the integer 0
        return;
    }
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    out.append(buf, r.ptr);
}

template <class I>
void AppendInteger(std::string& out, I v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void NewLine(std::string& out, int indent, int depth) {
    out.push_back('\n');
    out.append(static_cast<std::size_t>(indent) * static_cast<std::size_t>(depth), ' ');
}

// Appends one value; `depth` is its own level, and its children are printed at depth + 1. The
// closing bracket goes back to `depth`, which lines it up with the line that opened it. Empty
// containers stay on one line even when indenting.
void PrintValue(std::string& out, const JsonValue& v, int indent, int depth) {
    if (depth > kMaxPrintDepth) throw JsonException("JSON nested deeper than " + std::to_string(kMaxPrintDepth) + " levels.");
    switch (v.type()) {
        case JsonValue::value_t::null: out += "null"; return;
        case JsonValue::value_t::boolean: out += v.get<bool>() ? "true" : "false"; return;
        case JsonValue::value_t::number_integer: AppendInteger(out, v.get<int64_t>()); return;
        case JsonValue::value_t::number_unsigned: AppendInteger(out, v.get<uint64_t>()); return;
        case JsonValue::value_t::number_float: AppendDouble(out, v.get<double>()); return;
        case JsonValue::value_t::string: AppendEscaped(out, v.get_ref<const std::string&>()); return;
        case JsonValue::value_t::array: {
            if (v.empty()) {
                out += "[]";
                return;
            }
            out.push_back('[');
            bool first = true;
            for (const auto& e : v) {
                if (!first) out.push_back(',');
                first = false;
                if (indent > 0) NewLine(out, indent, depth + 1);
                PrintValue(out, e, indent, depth + 1);
            }
            if (indent > 0) NewLine(out, indent, depth);
            out.push_back(']');
            return;
        }
        case JsonValue::value_t::object: {
            if (v.empty()) {
                out += "{}";
                return;
            }
            out.push_back('{');
            bool first = true;
            for (const auto& [key, e] : v.items()) {
                if (!first) out.push_back(',');
                first = false;
                if (indent > 0) NewLine(out, indent, depth + 1);
                AppendEscaped(out, key);
                out += indent > 0 ? ": " : ":";
                PrintValue(out, e, indent, depth + 1);
            }
            if (indent > 0) NewLine(out, indent, depth);
            out.push_back('}');
            return;
        }
        // These two leave the switch and reach the throw below.
        case JsonValue::value_t::binary:
        case JsonValue::value_t::discarded: break;
    }
    throw JsonException("A JSON value of this kind has no text form.");
}

// Matches the three spellings exactly, including case; `out` is untouched when the result is
// false.
bool NonFinite(const JsonValue& v, double& out) {
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    if (s == "NaN") out = std::nan("");
    else if (s == "Infinity") out = HUGE_VAL;
    else if (s == "-Infinity") out = -HUGE_VAL;
    else return false;
    return true;
}

} // namespace

JsonValue Json::Parse(std::string_view text, const String& source) {
    try {
        return JsonValue::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // Broken syntax, and also a number too large for a double ("1e309"), which
        // the parser reports as out of range rather than as a parse error.
        std::string what = e.what();
        if (auto pos = what.find("] "); pos != std::string::npos) what.erase(0, pos + 2);
        if (what.rfind("parse error", 0) == 0) what.replace(0, 11, "broken JSON");
        else what = "broken JSON: " + what;
        std::string prefix = String::IsNullOrEmpty(source) ? std::string() : source.str() + ": ";
        throw JsonException(prefix + what);
    }
}

// A negative indent counts as 0, the compact form.
std::string Json::Print(const JsonValue& value, int indent) {
    std::string out;
    PrintValue(out, value, indent < 0 ? 0 : indent, 0);
    return out;
}

JsonValue Json::Float(float value) {
    if (!std::isfinite(value)) return Double(static_cast<double>(value));
    // The double nearest to the float's shortest decimal prints as that decimal.
    char buf[32];
    // Goes through text instead of a cast: 0.1f gives "0.1", which is read as the double 0.1 and
    // prints as "0.1" again. A plain cast would keep the float's rounding error as extra digits.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    double d = 0.0;
    std::from_chars(buf, r.ptr, d);
    return JsonValue(d);
}

JsonValue Json::Double(double value) {
    if (std::isnan(value)) return JsonValue("NaN");
    if (std::isinf(value)) return JsonValue(value > 0 ? "Infinity" : "-Infinity");
    return JsonValue(value);
}

// Integers beyond 2^53 may be rounded to the nearest double. When the result is false, `out` is
// left as it was.
bool Json::ToDouble(const JsonValue& value, double& out) {
    switch (value.type()) {
        case JsonValue::value_t::number_float: out = value.get<double>(); return true;
        case JsonValue::value_t::number_integer: out = static_cast<double>(value.get<int64_t>()); return true;
        case JsonValue::value_t::number_unsigned: out = static_cast<double>(value.get<uint64_t>()); return true;
        default: return NonFinite(value, out);
    }
}

// Integers are cast straight to float, because going through a double could round twice. For 2^60
// + 2^36 + 1 the double drops the final 1, leaving an exact tie that rounds down to 2^60, while
// the direct cast correctly rounds up to 2^60 + 2^37.
bool Json::ToFloat(const JsonValue& value, float& out) {
    switch (value.type()) {
        case JsonValue::value_t::number_integer: out = static_cast<float>(value.get<int64_t>()); return true;
        case JsonValue::value_t::number_unsigned: out = static_cast<float>(value.get<uint64_t>()); return true;
        default: break;
    }
    double d = 0.0;
    if (!ToDouble(value, d)) return false;
    // Casting a finite double outside the float range is undefined in C++, so overflow is turned
    // into an infinity by hand: 1e39 becomes Infinity. Values that are already NaN or infinite
    // pass through the cast unchanged.
    if (std::isfinite(d) && std::fabs(d) >= kFloatOverflow) out = d > 0 ? HUGE_VALF : -HUGE_VALF;
    else out = static_cast<float>(d);
    return true;
}

std::string Json::Describe(const JsonValue& value) {
    auto shortText = [&](std::string text) {
        // Keeps the quoted text within 40 bytes: 37 of the original plus three dots. A long string
        // therefore loses its closing quote in the message.
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        return text;
    };
    switch (value.type()) {
        case JsonValue::value_t::null: return "null";
        case JsonValue::value_t::boolean: return std::string("a boolean (") + (value.get<bool>() ? "true" : "false") + ")";
        case JsonValue::value_t::number_integer:
        case JsonValue::value_t::number_unsigned:
        case JsonValue::value_t::number_float: return "a number (" + shortText(Print(value)) + ")";
        case JsonValue::value_t::string: return "a string (" + shortText(Print(value)) + ")";
        case JsonValue::value_t::array: return "an array";
        case JsonValue::value_t::object: return "an object";
        default: return "a value of another kind";
    }
}

} // namespace Engine
