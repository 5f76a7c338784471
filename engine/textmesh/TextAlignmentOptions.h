#pragma once
// Alignment and style values of the text component, as the engine numbers
// them: an alignment is a horizontal flag (1 left, 2 center, 4 right,
// 8 justified, 16 flush, 32 geometry center) plus a vertical flag (256 top,
// 512 middle, 1024 bottom, 2048 baseline, 4096 midline, 8192 capline).
#include <cstdint>

namespace Engine {

enum class TextAlignmentOptions : int32_t {
    TopLeft = 257, Top = 258, TopRight = 260, TopJustified = 264, TopFlush = 272, TopGeoAligned = 288,
    Left = 513, Center = 514, Right = 516, Justified = 520, Flush = 528, CenterGeoAligned = 544,
    BottomLeft = 1025, Bottom = 1026, BottomRight = 1028, BottomJustified = 1032, BottomFlush = 1040, BottomGeoAligned = 1056,
    BaselineLeft = 2049, Baseline = 2050, BaselineRight = 2052, BaselineJustified = 2056, BaselineFlush = 2064, BaselineGeoAligned = 2080,
    MidlineLeft = 4097, Midline = 4098, MidlineRight = 4100, MidlineJustified = 4104, MidlineFlush = 4112, MidlineGeoAligned = 4128,
    CaplineLeft = 8193, Capline = 8194, CaplineRight = 8196, CaplineJustified = 8200, CaplineFlush = 8208, CaplineGeoAligned = 8224,
    Converted = 65535,
};

enum class FontStyles : int32_t {
    Normal = 0, Bold = 1, Italic = 2, Underline = 4, LowerCase = 8, UpperCase = 16, SmallCaps = 32,
    Strikethrough = 64, Superscript = 128, Subscript = 256, Highlight = 512,
};
constexpr FontStyles operator|(FontStyles a, FontStyles b) {
    return static_cast<FontStyles>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr FontStyles operator&(FontStyles a, FontStyles b) {
    return static_cast<FontStyles>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

} // namespace Engine
