#pragma once
// TextMetrics: the font model of the text components. Nothing is rendered, so
// every font is taken as fixed-advance: each character advances
// `advance` x font size, and lines are `lineHeight` x font size apart. Text
// breaks into lines at '\n' and, with wrapping on, before the word that would
// cross the wrap width (a word longer than the width breaks between
// characters); the spaces at a wrap do not count towards either line.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct TextLine {
    int32_t first = 0;    // index of the first character of the line
    int32_t count = 0;    // characters on the line, including trailing spaces
    float width = 0.0f;   // advance of the line without trailing spaces
};

struct TextMetrics {
    float fontSize = 36.0f;
    float advance = 0.5f;      // em per character
    float lineHeight = 1.2f;   // em per line
    bool wrap = false;
    float wrapWidth = 0.0f;    // used when wrap is on

    float characterAdvance() const { return fontSize * advance; }
    float lineAdvance() const { return fontSize * lineHeight; }

    // Lines of `text` (code points); an empty text has one empty line.
    std::vector<TextLine> Layout(const std::u32string& text) const;
    // Width of the widest line and height of all lines.
    float Width(const std::vector<TextLine>& lines) const;
    float Height(const std::vector<TextLine>& lines) const;
};

} // namespace Engine
