#pragma once
// ZeRere's general helpers: numbers as text, parsing of the engine's text forms,
// text operations (in UTF-16 code units), time spans and time stamps, type
// lookup, colours and hexadecimal colour text, nearest-point search, a grid line
// and a process launcher. The fixed texts are in ZeRereLiterals.h.
//
// Culture-dependent operations use the invariant culture ("." decimal point)
// both when writing and when reading.
#include <cstdint>
#include <optional>
#include <typeinfo>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/List.h"
#include "engine/core/Object.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/io/DateTime.h"
#include "engine/text/Format.h"
#include "engine/text/TimeSpan.h"

namespace Kelmo::ZeRere {

// --- numbers as text ---

// Group separators before every digit that begins a group of three counted from
// the end: 1234567 gives "1,234,567", -1234 gives "-1,234".
Engine::String AddCommas(int32_t value);
// The same for a decimal text (optionally starting with '-'). An empty text
// throws IndexOutOfRangeException, a null one NullReferenceException.
Engine::String AddCommas(const Engine::String& digits);
// "+5" for positive values, else the minus literal and the absolute value
// ("-0", "-5"; int.MinValue gives "-2147483648").
Engine::String AddSign(int32_t value);
// The fill literal put in front until the text is at least `width` long; a
// negative value keeps its minus sign after the fill ("0-5").
Engine::String PrependZeroes(int32_t value, int32_t width);
// The value's text (empty for null) parsed as an int / a boolean; a text that
// does not parse throws FormatException.
int32_t ObjectToInt(const Engine::FormatArg& value);
bool ObjectToBool(const Engine::FormatArg& value);
// "1.2.3" reads as 1.23: the first point stays, later points go. -1 (with one
// information log line) for a null or unreadable text.
float ParseVersion(const Engine::String& version);
// The value in the quote format.
Engine::String Quote(const Engine::FormatArg& value);

// --- parsing the engine's text forms ---

// "(x, y)": drops the first and last character, splits on ',' and reads parts 0
// and 1 (further parts are ignored). Too few parts throw IndexOutOfRangeException,
// a text too short to trim ArgumentOutOfRangeException, a bad number FormatException.
Engine::Vector2 ParseVector2(const Engine::String& text);
Engine::Vector3 ParseVector3(const Engine::String& text);
// "RGBA(r, g, b, a)": drops the first five characters and the last one.
Engine::Color ParseColor(const Engine::String& text);

// --- text (UTF-16 code units) ---

Engine::String ReverseString(const Engine::String& text);
// Each surrogate code unit (either half, each on its own) replaced by the
// surrogate-replacement literal: a character outside the basic plane becomes two.
Engine::String CleanString(const Engine::String& text);
// Every run of white space (the runtime's white-space characters, Unicode spaces
// included) removed.
Engine::String RemoveWhitespace(const Engine::String& text);
// One draw of Random::Range(0, 31 with gaps, else 26): 0..25 give a letter
// literal, 26..30 the gap literal.
Engine::String RandomLetter(bool withGaps);
// `length` RandomLetter draws joined; 0 or less gives the start literal.
Engine::String RandomString(int32_t length, bool withGaps);

// --- time ---

// "m:ss" below an hour (minutes not limited to 60), "h:mm:ss" from an hour on
// (hours not limited to 24), the over-a-year literal from 366 days on.
Engine::String ReadableTimespan(Engine::TimeSpan span);
// The local time now / the given time in the timestamp format.
Engine::String GetTimestamp();
Engine::String GetTimestamp(const Engine::DateTime& time);
// The exact parse of the timestamp format; a mismatch throws FormatException.
Engine::DateTime ParseTimestamp(const Engine::String& text);

// --- types ---

// The registered type of that full name ("Kelmo.HashVector"), or null.
const Engine::TypeInfo* FindType(const Engine::String& fullName);
// The type's full name without its namespace (everything up to the last '.').
Engine::String ClassNameOf(const Engine::String& fullName);
// The class name of a value: its most-derived registered type for engine
// objects and registered records, else its C++ type. Null pointers throw
// NullReferenceException.
template <class T>
Engine::String GetClassName(const T& value);

// --- colours ---

// The colour with its alpha multiplied by factor.
Engine::Color Alpha(Engine::Color color, float factor);
// The colour with its alpha replaced.
Engine::Color HardAlpha(Engine::Color color, float alpha);
// White with that alpha.
Engine::Color Alpha(float alpha);
// r, g, b drawn in that order, each Random::Range(0.3, 1); alpha 1.
Engine::Color RandomColor();
// The character at that index of the hexadecimal alphabet; outside 0..15 throws
// IndexOutOfRangeException.
Engine::String IntToHex(int32_t digit);
// '1'..'9' give 1..9 and 'A'..'F' 10..15; anything else (also '0' and the
// lower-case letters) gives 0.
int32_t HexToInt(char16_t digit);
// Six upper-case hexadecimal characters (red, green, blue; no alpha), each
// channel times 255 rounded half to even. A channel outside 0..1 throws
// IndexOutOfRangeException.
Engine::String ColorToHex(Engine::Color color);
// Characters 0..5 as three pairs, each (HexToInt(hi) * 16 + HexToInt(lo)) / 255;
// alpha 1. No leading mark is skipped; a short text throws IndexOutOfRangeException.
Engine::Color HexToColor(const Engine::String& text);

// --- points and lines ---

// The first candidate strictly nearest to point (within maxDistance when
// given), else point itself.
Engine::Vector3 GetClosest(Engine::Vector3 point, const Engine::List<Engine::Vector3>& candidates,
                           std::optional<float> maxDistance = std::nullopt);
// d = |a - b|; when best > d stores d in best and returns true.
bool IsCloser(float a, float b, float& best);
// The same with the squared distance of a and b.
bool IsCloser(Engine::Vector3 a, Engine::Vector3 b, float& best);
// The cells of Bresenham's line from (x0, y0) to (x1, y1), both ends included.
std::vector<Engine::Vector2> BreLineAlgorithm(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// --- process ---

// Starts the program `command` (looked up on the PATH) with `arguments` as its
// argument vector; no shell parses anything. Does not wait for it (finished
// children are reaped on later calls). A null command throws
// ArgumentNullException; a program that cannot be started throws SystemException.
void RunSh(const Engine::String& command, const std::vector<Engine::String>& arguments);

// ---------------------------------------------------------------------------

namespace Detail {
Engine::String CppTypeName(const std::type_info& type);
const Engine::TypeInfo* RegisteredType(const std::type_info& type);

template <class T>
struct IsPointerLike : std::false_type {};
template <class T>
struct IsPointerLike<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsPointerLike<Engine::Ref<T>> : std::true_type {};
template <class T>
struct IsPointerLike<T*> : std::true_type {};
} // namespace Detail

template <class T>
Engine::String GetClassName(const T& value) {
    if constexpr (Detail::IsPointerLike<T>::value) {
        if (!value) throw Engine::NullReferenceException();
        return GetClassName(*value);
    } else if constexpr (std::is_base_of_v<Engine::Object, T>) {
        return ClassNameOf(value.GetType().FullName());
    } else {
        if (const Engine::TypeInfo* type = Detail::RegisteredType(typeid(value))) return ClassNameOf(type->FullName());
        return ClassNameOf(Detail::CppTypeName(typeid(value)));
    }
}

} // namespace Kelmo::ZeRere
