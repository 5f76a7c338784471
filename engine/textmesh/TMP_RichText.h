#pragma once
// The rich-text markup of the text component, reduced to what layout needs:
// the characters that take space and the link ranges.
//
// Recognised tags (names case-insensitive, with or without a value, and
// their closing forms) take no space: align, alpha, b, color, cspace, font,
// font-weight, gradient, i, indent, line-height, line-indent, link,
// lowercase, margin, margin-left, margin-right, mark, mspace, nobr, page,
// pos, rotate, s, size, smallcaps, space, strikethrough, style, sub, sup, u,
// uppercase, voffset, width, allcaps, and colours written <#rrggbb>. <br>
// is a line break, <sprite=..> one character (U+FFFC). <noparse>..</noparse>
// shows its contents as written. Anything else in angle brackets is text.
// <link="id">...</link> marks a link (quotes optional); a new link closes an
// open one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/String.h"

namespace Engine {

struct TMP_ParsedLink {
    String id;
    int32_t first = 0;   // index of its first character in `characters`
    int32_t length = 0;  // characters inside it
};

struct TMP_ParsedText {
    std::u32string characters;
    std::vector<TMP_ParsedLink> links;
};

TMP_ParsedText ParseRichText(const String& text, bool richText);

} // namespace Engine
