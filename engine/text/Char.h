#pragma once
// Character tests and invariant case mapping over single UTF-16 code units, as
// the runtime's `char` has them. Supplementary characters are two surrogate
// units here, exactly as in the runtime, so none of them is a letter or digit.
namespace Engine {

struct Char {
    // White space as the runtime defines it: U+0009..U+000D, U+0020, U+0085,
    // U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
    static bool IsWhiteSpace(char16_t c);
    // Decimal digits of any script (general category Nd).
    static bool IsDigit(char16_t c);
    // Letters (alphabetic characters that are neither digits nor letter numbers).
    static bool IsLetter(char16_t c);
    static bool IsLetterOrDigit(char16_t c);
    static bool IsUpper(char16_t c);
    static bool IsLower(char16_t c);
    static bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
    static bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
    static bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
    // Simple (one-to-one) invariant case mapping of a code point.
    static char32_t ToUpperInvariant(char32_t c);
    static char32_t ToLowerInvariant(char32_t c);
};

} // namespace Engine
