#pragma once
// Conversions between Engine::String (UTF-8) and UTF-16 code units.
//
// The runtime counts, cuts and reverses strings in UTF-16 code units, so a
// cut can leave half of a surrogate pair on its own. Such a lone surrogate is
// kept in the UTF-8 text as its three-byte form (ED A0..BF xx), which converts
// back to the same code unit; a high half followed by a low half is written as
// the four-byte sequence of the pair. Invalid UTF-8 bytes read as U+FFFD.
#include <string>
#include <string_view>

#include "engine/core/String.h"

namespace Engine {

// UTF-16 code units of the text (null reads as empty).
std::u16string ToUtf16(std::string_view utf8);

// UTF-8 text of the code units; lone surrogates are kept (see above).
String FromUtf16(std::u16string_view units);

// Appends one code point (or one lone surrogate) to UTF-8 text.
void AppendUtf8(std::string& out, char32_t codePoint);

// Code points of the text: pairs joined, lone surrogates as themselves.
std::u32string ToCodePoints(std::string_view utf8);

// True when the text holds a lone surrogate (which no encoder writes as such).
bool HasLoneSurrogate(std::string_view utf8);

// The text with every lone surrogate replaced by U+FFFD: what an encoder writes.
std::string ToWellFormedUtf8(std::string_view utf8);

} // namespace Engine
