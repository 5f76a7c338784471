#include "engine/text/Char.h"

#include <locale.h>
#include <wctype.h>

namespace Engine {

namespace {

// Unicode classification and case tables come from the C library's UTF-8
// locale, opened once and never made the process locale (no global state).
// Without it only ASCII is classified and mapped.
locale_t UnicodeLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

// First code point of each run of ten decimal digits (general category Nd) in the
// basic plane.
constexpr char16_t kDigitZeros[] = {
    0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6,
    0x0D66, 0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0x1A80,
    0x1A90, 0x1B50, 0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0,
    0xFF10,
};

bool IsLetterNumber(char16_t c) {  // general category Nl
    return (c >= 0x16EE && c <= 0x16F0) || (c >= 0x2160 && c <= 0x2182) || (c >= 0x2185 && c <= 0x2188) ||
           c == 0x3007 || (c >= 0x3021 && c <= 0x3029) || (c >= 0x3038 && c <= 0x303A) ||
           (c >= 0xA6E6 && c <= 0xA6EF);
}

} // namespace

bool Char::IsWhiteSpace(char16_t c) {
    if (c <= 0xFF) return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0;
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool Char::IsDigit(char16_t c) {
    if (c < 0x80) return c >= u'0' && c <= u'9';
    for (char16_t zero : kDigitZeros) {
        if (c >= zero && c <= zero + 9) return true;
    }
    return false;
}

bool Char::IsLetter(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (IsSurrogate(c) || IsDigit(c) || IsLetterNumber(c)) return false;
    if (c == 0xAA || c == 0xBA) return true;  // ordinal indicators are letters (Lo)
    locale_t locale = UnicodeLocale();
    return locale != nullptr && iswalpha_l(static_cast<wint_t>(c), locale) != 0;
}

bool Char::IsLetterOrDigit(char16_t c) { return IsLetter(c) || IsDigit(c); }

bool Char::IsUpper(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z';
    if (!IsLetter(c)) return false;
    locale_t locale = UnicodeLocale();
    // Upper case: maps to another character in lower case but not in upper case
    // (title-case letters map both ways and are not upper case).
    return locale != nullptr && towlower_l(c, locale) != c && towupper_l(c, locale) == c;
}

bool Char::IsLower(char16_t c) {
    if (c < 0x80) return c >= u'a' && c <= u'z';
    if (!IsLetter(c)) return false;
    locale_t locale = UnicodeLocale();
    if (locale == nullptr) return false;
    if (towupper_l(c, locale) != c && towlower_l(c, locale) == c) return true;
    // Lower-case letters without an upper-case partner (ß, ĸ, ŉ, ...).
    return iswlower_l(c, locale) != 0 && towlower_l(c, locale) == c;
}

char32_t Char::ToUpperInvariant(char32_t c) {
    if (c < 0x80) return (c >= U'a' && c <= U'z') ? c - 32 : c;
    if (c >= 0xD800 && c <= 0xDFFF) return c;
    locale_t locale = UnicodeLocale();
    return locale ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale)) : c;
}

char32_t Char::ToLowerInvariant(char32_t c) {
    if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    if (c >= 0xD800 && c <= 0xDFFF) return c;
    locale_t locale = UnicodeLocale();
    return locale ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale)) : c;
}

} // namespace Engine
