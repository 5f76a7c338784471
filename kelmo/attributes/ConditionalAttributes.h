#pragma once
// Attributes that hide or show a serialized member in the inspector depending
// on another member of the same object. They keep their arguments only: the
// inspector that reads them is editor code, and a member name that matches
// nothing has no effect.
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/PropertyAttribute.h"
#include "engine/core/String.h"

namespace Kelmo {

namespace Detail {
// Fields, properties, classes and structs; once per member; inherited.
inline constexpr Engine::AttributeUsage kConditionalUsage{
    Engine::AttributeTargets::Field | Engine::AttributeTargets::Property | Engine::AttributeTargets::Class |
        Engine::AttributeTargets::Struct,
    false, true};
} // namespace Detail

// Hides the member while the named bool member equals `value`.
class HideIfBoolAttribute : public Engine::PropertyAttribute {
public:
    static constexpr Engine::AttributeUsage usage = Detail::kConditionalUsage;

    explicit HideIfBoolAttribute(Engine::String fieldName, bool value = true)
        : fieldName(std::move(fieldName)), value(value) {}

    Engine::String fieldName;
    bool value;
};

// Shows the member only while the named bool member equals `value`.
class ShowIfBoolAttribute : public Engine::PropertyAttribute {
public:
    static constexpr Engine::AttributeUsage usage = Detail::kConditionalUsage;

    explicit ShowIfBoolAttribute(Engine::String fieldName, bool value = true)
        : fieldName(std::move(fieldName)), value(value) {}

    Engine::String fieldName;
    bool value;
};

// Hides the member while the named enumeration member holds `enumValue` (a member name).
class HideIfEnumAttribute : public Engine::PropertyAttribute {
public:
    static constexpr Engine::AttributeUsage usage = Detail::kConditionalUsage;

    HideIfEnumAttribute(Engine::String fieldName, Engine::String enumValue)
        : fieldName(std::move(fieldName)), enumValue(std::move(enumValue)) {}

    Engine::String fieldName;
    Engine::String enumValue;
};

// Shows the member only while the named enumeration member holds one of
// `targetValues` (member names, in the order given).
class ShowIfEnumAttribute : public Engine::PropertyAttribute {
public:
    static constexpr Engine::AttributeUsage usage = Detail::kConditionalUsage;

    ShowIfEnumAttribute(Engine::String fieldName, std::vector<Engine::String> targetValues)
        : fieldName(std::move(fieldName)), targetValues(std::move(targetValues)) {}
    template <class... Names>
        requires(std::is_convertible_v<Names, Engine::String> && ...)
    explicit ShowIfEnumAttribute(Engine::String fieldName, Names&&... names)
        : fieldName(std::move(fieldName)), targetValues{Engine::String(std::forward<Names>(names))...} {}

    Engine::String fieldName;
    std::vector<Engine::String> targetValues;
};

// Shows the member only while the named string member holds `targetString`.
class ShowIfStringAttribute : public Engine::PropertyAttribute {
public:
    static constexpr Engine::AttributeUsage usage = Detail::kConditionalUsage;

    ShowIfStringAttribute(Engine::String fieldName, Engine::String targetString)
        : fieldName(std::move(fieldName)), targetString(std::move(targetString)) {}

    Engine::String fieldName;
    Engine::String targetString;
};

} // namespace Kelmo
