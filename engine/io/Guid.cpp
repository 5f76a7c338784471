/*
 * Makes, parses and prints 16-byte identifiers. The bytes are kept in the order the text shows
 * them, so parsing and printing both walk the array from front to back without swapping groups.
 * Parse, TryParse and the text constructor share ParseText and differ in how they report bad text:
 * TryParse returns false with a zero result, the other two throw.
 */
#include "engine/io/Guid.h"

#include <sys/random.h>

#include <cerrno>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/io/IOExceptions.h"

namespace Engine {

namespace {

// getrandom may be interrupted or deliver fewer bytes than asked, so the loop goes on until the
// whole range is filled.
void FillRandom(uint8_t* out, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::getrandom(out, size, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw IOException("The system's random source is not available.");
        }
        out += n;
        size -= static_cast<std::size_t>(n);
    }
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The range from '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage
// return.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads 32 hex digits, with hyphens after digits 8, 12, 16 and 20 when `hyphens`.
bool ReadDigits(std::string_view s, bool hyphens, std::array<uint8_t, 16>& out) {
    // i counts characters and digit counts hex digits, so they drift apart with each hyphen: at
    // digit 8, i is 8, but at digit 12 it is already 13.
    std::size_t i = 0;
    int digit = 0;
    while (digit < 32) {
        if (hyphens && (digit == 8 || digit == 12 || digit == 16 || digit == 20)) {
            if (i >= s.size() || s[i] != '-') return false;
            ++i;
        }
        if (i + 1 >= s.size()) return false;
        int hi = Hex(s[i]);
        int lo = Hex(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // Two digits make one byte: "d9" is 13 * 16 + 9 = 217, and digits 8 and 9 land in byte 4.
        out[static_cast<std::size_t>(digit / 2)] = static_cast<uint8_t>(hi * 16 + lo);
        i += 2;
        digit += 2;
    }
    // Text left over after the last digit makes the whole input invalid.
    return i == s.size();
}

bool ParseText(std::string_view s, Guid& result) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    std::array<uint8_t, 16> bytes{};
    bool ok = false;
    // The length picks the form: 32 digits, 36 with four hyphens, 38 with a matching pair of
    // brackets as well.
    if (s.size() == 36) {
        ok = ReadDigits(s, true, bytes);
    } else if (s.size() == 32) {
        ok = ReadDigits(s, false, bytes);
    } else if (s.size() == 38 && ((s.front() == '{' && s.back() == '}') || (s.front() == '(' && s.back() == ')'))) {
        ok = ReadDigits(s.substr(1, 36), true, bytes);
    }
    // Written only on success, so half-read bytes do not reach the caller.
    if (ok) result = Guid(bytes);
    return ok;
}

} // namespace

Guid::Guid(const String& text) : Guid(Parse(text)) {}

Guid Guid::NewGuid() {
    std::array<uint8_t, 16> bytes;
    FillRandom(bytes.data(), bytes.size());
    // Only the upper four bits are replaced: 0xD7 becomes 0x07 | 0x40 = 0x47, so the 13th digit is
    // always 4.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    // Only the top two bits are fixed: 0xD7 becomes 0x17 | 0x80 = 0x97, so the 17th digit is 8, 9,
    // a or b. 122 random bits remain.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(bytes);
}

Guid Guid::Parse(const String& text) {
    if (text.IsNull()) throw ArgumentNullException("Value cannot be null. (Parameter 'input')");
    Guid result;
    if (!ParseText(text.view(), result))
        throw FormatException("Unrecognized Guid format.");
    return result;
}

bool Guid::TryParse(const String& text, Guid& result) {
    // Cleared first, because ParseText leaves the result alone when it fails.
    result = Guid();
    return !text.IsNull() && ParseText(text.view(), result);
}

String Guid::ToString() const { return ToString(String("D")); }

String Guid::ToString(const String& format) const {
    std::string_view f = format.view();
    char kind = f.empty() ? 'D' : f[0];
    // A longer format is given a letter that the check below rejects, so "DD" fails instead of
    // being read as "D".
    if (f.size() > 1) kind = '?';
    if (kind >= 'a' && kind <= 'z') kind = static_cast<char>(kind - 32);
    if (kind != 'D' && kind != 'N' && kind != 'B' && kind != 'P')
        throw FormatException("Format string can be only \"D\", \"d\", \"N\", \"n\", \"P\", \"p\", \"B\", \"b\", \"X\" or \"x\".");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    if (kind == 'B') out += '{';
    if (kind == 'P') out += '(';
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // Bytes 4, 6, 8 and 10 begin at digits 8, 12, 16 and 20, the places where ReadDigits
        // expects its hyphens, so the output can be parsed back.
        if (kind != 'N' && (i == 4 || i == 6 || i == 8 || i == 10)) out += '-';
        out += kHex[bytes_[i] >> 4];
        out += kHex[bytes_[i] & 0xF];
    }
    if (kind == 'B') out += '}';
    if (kind == 'P') out += ')';
    return String(std::move(out));
}

} // namespace Engine
