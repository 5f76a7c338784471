/*
 * Converts between UTF-8, UTF-16 units and code points while letting lone surrogates survive, each
 * stored as a three-byte sequence. Both decoding loops go through one decoder that always moves
 * forward by at least one byte, so malformed input cannot stall them. Only the well-formed
 * conversion gives up lone surrogates, replacing them with U+FFFD.
 */
#include "engine/text/Utf16.h"

namespace Engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one sequence starting at text[i]; advances i. Lone surrogates in their
// three-byte form are returned as themselves; anything invalid is U+FFFD.
char32_t DecodeOne(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    char32_t cp;
    // The smallest code point that needs this length; a lower result is an overlong form and is
    // rejected at the end, as C0 80 is for zero.
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0 && b0 <= 0xF4) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        // A stray continuation byte or an impossible lead byte is skipped alone, so decoding
        // resumes at the next byte.
        ++i;
        return kReplacement;
    }
    std::size_t k = i + 1;
    for (int n = 0; n < extra; ++n, ++k) {
        // The byte that breaks the sequence is not consumed: E2 82 41 gives one U+FFFD and then
        // "A".
        if (k >= text.size() || (byte(k) & 0xC0) != 0x80) {
            // A truncated sequence: its valid prefix is one replacement.
            i = k;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    i = k;
    if (cp < min || cp > 0x10FFFF) return kReplacement;
    return cp;
}

} // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u32string ToCodePoints(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = DecodeOne(utf8, i);
        // A high half followed by a low half, both in three-byte form, is one pair.
        if (cp >= 0xDC00 && cp <= 0xDFFF && !out.empty() && out.back() >= 0xD800 && out.back() <= 0xDBFF) {
            // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600; it
            // overwrites the high half already stored.
            out.back() = 0x10000 + ((out.back() - 0xD800) << 10) + (cp - 0xDC00);
            continue;
        }
        out += cp;
    }
    return out;
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = DecodeOne(utf8, i);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            // Surrogate halves in three-byte form pass through as single units, so a pair stored
            // that way needs no joining here.
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

String FromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t u = units[i];
        // Only a high half directly followed by a low half is combined; any other half is encoded
        // alone in three bytes.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            char32_t cp = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            AppendUtf8(out, cp);
            ++i;
        } else {
            AppendUtf8(out, u);
        }
    }
    return String(std::move(out));
}

bool HasLoneSurrogate(std::string_view utf8) {
    for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
        // Code points D800 to DFFF encode as ED followed by A0 to BF, whereas ED followed by 80 to
        // 9F is an ordinary character.
        if (static_cast<unsigned char>(utf8[i]) == 0xED && (static_cast<unsigned char>(utf8[i + 1]) & 0xE0) == 0xA0) return true;
    }
    return false;
}

std::string ToWellFormedUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // ToCodePoints has already joined the paired halves, so any surrogate left at this point is a
    // lone one.
    for (char32_t cp : ToCodePoints(utf8)) AppendUtf8(out, (cp >= 0xD800 && cp <= 0xDFFF) ? kReplacement : cp);
    return out;
}

} // namespace Engine
