#include "engine/ui/TextMetrics.h"

#include <algorithm>

namespace Engine {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

float TrimmedWidth(const std::u32string& text, int32_t first, int32_t count, float step) {
    int32_t n = count;
    while (n > 0 && IsSpace(text[static_cast<std::size_t>(first + n - 1)])) --n;
    return static_cast<float>(n) * step;
}

} // namespace

std::vector<TextLine> TextMetrics::Layout(const std::u32string& text) const {
    std::vector<TextLine> lines;
    const float step = characterAdvance();
    const int32_t size = static_cast<int32_t>(text.size());
    // Characters that fit on a wrapped line (at least one, so long words still advance).
    int32_t perLine = size + 1;
    if (wrap && step > 0.0f) perLine = std::max<int32_t>(1, static_cast<int32_t>((wrapWidth + step * 0.001f) / step));

    int32_t start = 0;
    while (true) {
        int32_t end = start;
        while (end < size && text[static_cast<std::size_t>(end)] != U'\n') ++end;
        // [start, end) is one paragraph; wrap it.
        int32_t lineStart = start;
        do {
            int32_t remaining = end - lineStart;
            int32_t take = remaining;
            if (wrap && remaining > perLine) {
                int32_t breakAt = -1;
                // The last space within the first perLine + 1 characters.
                for (int32_t i = lineStart + perLine; i > lineStart; --i) {
                    if (IsSpace(text[static_cast<std::size_t>(i)])) {
                        breakAt = i;
                        break;
                    }
                }
                if (breakAt > lineStart) {
                    take = breakAt - lineStart;
                    // The spaces at the break stay on this line (not counted in its width).
                    while (lineStart + take < end && IsSpace(text[static_cast<std::size_t>(lineStart + take)])) ++take;
                } else {
                    take = perLine;
                }
            }
            lines.push_back({lineStart, take, TrimmedWidth(text, lineStart, take, step)});
            lineStart += take;
        } while (lineStart < end);
        if (end >= size) break;
        start = end + 1;
    }
    if (lines.empty()) lines.push_back({0, 0, 0.0f});
    return lines;
}

float TextMetrics::Width(const std::vector<TextLine>& lines) const {
    float w = 0.0f;
    for (const auto& l : lines) w = std::max(w, l.width);
    return w;
}

float TextMetrics::Height(const std::vector<TextLine>& lines) const {
    return static_cast<float>(lines.size()) * lineAdvance();
}

} // namespace Engine
