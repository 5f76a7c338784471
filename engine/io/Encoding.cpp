/*
 * Converts between file bytes in UTF-8, UTF-16 or UTF-32 and the engine's String. DecodeText finds
 * the mark, drops it and lets Decode walk the rest, which builds each UTF-16 or UTF-32 unit with
 * ReadUnit; Encode goes the other way with WriteUnit. Malformed input is not an error in either
 * direction but is replaced. Decode does not look for a mark itself, so a caller that uses it
 * directly has to strip one first.
 */
#include "engine/io/Encoding.h"

#include <string>

#include "engine/text/Utf16.h"

namespace Engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Assembles `size` bytes starting at i into one number: the bytes FE FF give 0xFEFF in big-endian
// order and 0xFFFE in little-endian. Nothing is checked here, so the caller must keep i + size
// within b.
uint32_t ReadUnit(std::span<const uint8_t> b, std::size_t i, int size, bool bigEndian) {
    uint32_t v = 0;
    for (int k = 0; k < size; ++k) {
        uint32_t byte = b[i + static_cast<std::size_t>(k)];
        v |= bigEndian ? byte << (8 * (size - 1 - k)) : byte << (8 * k);
    }
    return v;
}

void WriteUnit(std::string& out, uint32_t v, int size, bool bigEndian) {
    for (int k = 0; k < size; ++k) {
        int shift = bigEndian ? 8 * (size - 1 - k) : 8 * k;
        out += static_cast<char>(static_cast<uint8_t>(v >> shift));
    }
}

} // namespace

TextEncoding Encoding::DetectByteOrderMark(std::span<const uint8_t> b, std::size_t& markLength) {
    markLength = 0;
    // The four-byte test has to come before the UTF-16 LE one, because FF FE is also the start of
    // this mark and would match first.
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) {
        markLength = 4;
        return TextEncoding::UTF32LE;
    }
    if (b.size() >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) {
        markLength = 4;
        return TextEncoding::UTF32BE;
    }
    if (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        markLength = 3;
        return TextEncoding::UTF8;
    }
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        markLength = 2;
        return TextEncoding::UTF16LE;
    }
    if (b.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        markLength = 2;
        return TextEncoding::UTF16BE;
    }
    return TextEncoding::UTF8;
}

String Encoding::DecodeText(std::span<const uint8_t> bytes) {
    std::size_t mark = 0;
    TextEncoding encoding = DetectByteOrderMark(bytes, mark);
    return Decode(bytes.subspan(mark), encoding);
}

String Encoding::Decode(std::span<const uint8_t> b, TextEncoding encoding) {
    std::string out;
    out.reserve(b.size());
    switch (encoding) {
        case TextEncoding::UTF8: {
            std::string_view raw(reinterpret_cast<const char*>(b.data()), b.size());
            // Surrogate code points are invalid in UTF-8 proper.
            return String(ToWellFormedUtf8(raw));
        }
        case TextEncoding::UTF16LE:
        case TextEncoding::UTF16BE: {
            bool big = encoding == TextEncoding::UTF16BE;
            // Counts whole units only; an odd last byte is left for the check after the loop.
            std::size_t n = b.size() / 2;
            for (std::size_t i = 0; i < n; ++i) {
                char32_t u = ReadUnit(b, i * 2, 2, big);
                // A high surrogate counts only with a low one right behind it. Otherwise it falls
                // through to the replacement below, and the next unit is then judged on its own
                // rather than swallowed.
                if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
                    char32_t low = ReadUnit(b, (i + 1) * 2, 2, big);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600. The extra ++i skips the low half, which has been used
                        // up.
                        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                        ++i;
                        continue;
                    }
                }
                AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
            }
            if (b.size() % 2 != 0) AppendUtf8(out, kReplacement);  // a dangling byte
            break;
        }
        case TextEncoding::UTF32LE:
        case TextEncoding::UTF32BE: {
            bool big = encoding == TextEncoding::UTF32BE;
            std::size_t n = b.size() / 4;
            for (std::size_t i = 0; i < n; ++i) {
                char32_t cp = ReadUnit(b, i * 4, 4, big);
                // Values above 0x10FFFF and surrogates are not valid code points, so they are
                // replaced before they can reach the UTF-8 output.
                AppendUtf8(out, (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ? kReplacement : cp);
            }
            // One to three leftover bytes give a single replacement character.
            if (b.size() % 4 != 0) AppendUtf8(out, kReplacement);
            break;
        }
    }
    return String(std::move(out));
}

std::vector<uint8_t> Encoding::Encode(const String& text, TextEncoding encoding, bool withByteOrderMark) {
    // Repaired before the switch, so a lone surrogate comes out as the same character in every
    // encoding and the conversions below start from well-formed text.
    std::string utf8 = ToWellFormedUtf8(text.view());
    std::string out;
    switch (encoding) {
        case TextEncoding::UTF8:
            if (withByteOrderMark) out = "\xEF\xBB\xBF";
            out += utf8;
            break;
        case TextEncoding::UTF16LE:
        case TextEncoding::UTF16BE: {
            bool big = encoding == TextEncoding::UTF16BE;
            // The mark is the character U+FEFF written like any other unit, so the byte order
            // turns it into FF FE or FE FF by itself.
            if (withByteOrderMark) WriteUnit(out, 0xFEFF, 2, big);
            for (char16_t u : ToUtf16(utf8)) WriteUnit(out, u, 2, big);
            break;
        }
        case TextEncoding::UTF32LE:
        case TextEncoding::UTF32BE: {
            bool big = encoding == TextEncoding::UTF32BE;
            if (withByteOrderMark) WriteUnit(out, 0xFEFF, 4, big);
            for (char32_t cp : ToCodePoints(utf8)) WriteUnit(out, cp, 4, big);
            break;
        }
    }
    return std::vector<uint8_t>(out.begin(), out.end());
}

} // namespace Engine
