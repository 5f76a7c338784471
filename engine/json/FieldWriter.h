#pragma once
// FieldWriter: the one writer over the type registry's member tables. It turns
// a field of any kind into a JSON value:
//   bool, integers (the full 64-bit range), floats (Json::Float), strings or
//   null, enumerations as integers, lists as arrays, nested records as objects
//   or null, dictionaries as arrays of {"key": ..., "value": ...} in their
//   enumeration order, engine object references through a JsonReferenceResolver, and
//   any kind a module gave a write function (Color as {r, g, b, a}, ...).
// A record writes its own members first, then those it inherits, each level in
// declaration order; a nullable record whose object is of a derived type adds
// "$type" (the full type name) as its first member. Before-write hooks run first.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/json/Json.h"
#include "engine/json/JsonReferences.h"

namespace Engine {

class FieldWriter {
public:
    explicit FieldWriter(JsonReferenceResolver* references = nullptr);

    JsonValue Write(const FieldKind& kind, const void* field);
    template <class T>
    JsonValue Write(const T& value) {
        return Write(KindOf<T>(), &value);
    }
    // The object of a record (or engine object) of `type` at `self`, a pointer to that type.
    JsonValue WriteMembers(const TypeInfo& type, const void* self);

    // For a module's write function: the value being written, and a helper
    // that adds one member to it (making it an object).
    JsonValue& value();
    template <class T>
    void Member(std::string_view name, const T& member) {
        AddMember(name, KindOf<T>(), &member);
    }
    void AddMember(std::string_view name, const FieldKind& kind, const void* field);

    JsonReferenceResolver* references() const noexcept { return references_; }
    // A JsonException naming the member being written.
    [[noreturn]] void Fail(std::string_view problem) const;

private:
    struct Segment {
        std::string_view name;
        int32_t index = -1;
    };
    struct PathStep;
    void WriteInto(JsonValue& out, const FieldKind& kind, const void* field);
    void WriteMembersInto(JsonValue& out, const TypeInfo& type, const void* self);
    void WriteDictionary(JsonValue& out, const FieldKind& kind, const void* field);
    std::string PathText() const;

    JsonReferenceResolver* references_;
    std::vector<JsonValue*> slots_;
    std::vector<Segment> path_;
};

} // namespace Engine
