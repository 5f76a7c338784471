#pragma once
// The fixed texts of ZeRere's text helpers. Several operations share one text;
// each constant names its role.
#include <array>
#include <string_view>

namespace Kelmo::ZeRere::Literals {

// The base text that AddCommas, CleanString and RandomString build on, and what
// ParseVersion and RemoveWhitespace put in place of what they remove.
inline constexpr std::string_view start = "";
// Put between digit groups by AddCommas; its first character is the separator
// that ParseVector2, ParseVector3 and ParseColor split on (the engine's own
// vector and colour texts separate their numbers with it).
inline constexpr std::string_view groupSeparator = ",";
// Appended by ShowDecimals; removed from the fraction by ParseVersion; the
// last one ends the namespace in GetClassName.
inline constexpr std::string_view decimalSeparator = ".";
// Pads numbers: PrependZeroes, ReadableTimespan, ShowDecimals.
inline constexpr std::string_view fill = "0";
// Replaced by Yell; returned by RandomLetter for its five extra draws.
inline constexpr std::string_view gap = " ";
// What Yell puts in place of a gap.
inline constexpr std::string_view shoutReplacement = "_";
inline constexpr std::string_view plus = "+";
inline constexpr std::string_view minus = "-";
inline constexpr std::string_view hexAlphabet = "0123456789ABCDEF";
inline constexpr std::array<std::string_view, 26> letters = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
inline constexpr std::string_view quoteFormat = "\"{0}\"";
inline constexpr std::string_view versionFormat = "{0}.{1}";
inline constexpr std::string_view versionFailure = "Could not read a version number.";
inline constexpr std::string_view missingActionWarning = "Tried to invoke an action that is not set.";
inline constexpr std::string_view overAYear = "over a year";
// (minutes, seconds) and (hours, minutes, seconds).
inline constexpr std::string_view minutesFormat = "{0}:{1}";
inline constexpr std::string_view hoursFormat = "{0}:{1}:{2}";
inline constexpr std::string_view timestampFormat = "yyyy-MM-dd HH:mm:ss";
// What CleanString puts in place of each half of a surrogate pair.
inline constexpr std::string_view surrogateReplacement = "?";

} // namespace Kelmo::ZeRere::Literals
