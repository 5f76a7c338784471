#pragma once
// The JSON value every serializer of the engine builds and reads: an ordered
// object (members keep the order they were added in), parsed and printed here.
//
// Parsing reports broken text as a JsonException naming the source and the
// line and column. Printing is our own so that numbers keep their width: a
// value made with Json::Float prints in the shortest form that reads back as
// the same 32-bit float ("0.1", not "0.10000000149011612"); other doubles print
// in their shortest round-trip form; integers print in full (the whole 64-bit
// range, never through a double). A float that is not finite is written as the
// string "NaN", "Infinity" or "-Infinity", which the readers accept back.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/String.h"

namespace Engine {

using JsonValue = nlohmann::ordered_json;

// Broken or mistyped JSON; the message names the source and where.
ENGINE_DECLARE_EXCEPTION(JsonException, FormatException, "The JSON text is not valid.")

struct Json {
    // Parses a whole text. `source` names it in errors (a file, "save", ...).
    static JsonValue Parse(std::string_view text, const String& source = {});

    // The text of a value: compact when indent is 0, else one member or element
    // per line indented by `indent` spaces per level, "key": value.
    static std::string Print(const JsonValue& value, int indent = 0);

    // A number that prints as the shortest text of this float.
    static JsonValue Float(float value);
    // A double as it is (shortest round-trip text).
    static JsonValue Double(double value);

    // Reading numbers back: false when the value is not a number of that kind
    // (a float also takes an integer and the non-finite strings above).
    static bool ToFloat(const JsonValue& value, float& out);
    static bool ToDouble(const JsonValue& value, double& out);

    // A short description of the value's kind for messages: `a string ("abc")`, `an array`.
    static std::string Describe(const JsonValue& value);
};

} // namespace Engine
