/*
 * Percent-encodes text by first making it well-formed UTF-8, then copying unreserved bytes as they
 * are and writing each other byte as a percent sign and two hex digits.
 */
#include "engine/text/Uri.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/text/Utf16.h"

namespace Engine {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

} // namespace

String Uri::EscapeDataString(const String& text) {
    if (text.IsNull()) throw ArgumentNullException("Value cannot be null. (Parameter 'stringToEscape')");
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string bytes = ToWellFormedUtf8(text.view());
    std::string out;
    out.reserve(bytes.size() * 3);
    // Unsigned bytes keep c >> 4 within 0 to 15 as a table index; é, bytes C3 A9, becomes
    // "%C3%A9".
    for (unsigned char c : bytes) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return String(std::move(out));
}

} // namespace Engine
