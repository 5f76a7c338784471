#pragma once
// FieldReader: the one reader over the type registry's member tables, the
// counterpart of FieldWriter. Members are matched by name in any order;
// missing members keep the value the field has (the constructor's default),
// unknown members and members starting with '$' are ignored. After-read hooks
// run once a record's members are in. A list or dictionary is replaced by what
// the text holds; a dictionary's entries are added in the text's order, and a
// key that an earlier entry has (or a null key) is an error naming the key.
//
// Mistyped input is a JsonException naming the source, the context the caller
// set (a document's object and component) and the member path, with what was
// expected and what was found:
//   prefabs/menu.json: object 'Menu/Panel', component 'DM.MenuView', member
//   'speed': expected a number, found a string ("fast")
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "engine/json/Json.h"
#include "engine/json/JsonReferences.h"

namespace Engine {

class FieldReader {
public:
    explicit FieldReader(String source = {}, JsonReferenceResolver* references = nullptr);

    // Names where in the source the values come from, for messages.
    void context(String value) { context_ = std::move(value); }
    const String& source() const noexcept { return source_; }

    void Read(const FieldKind& kind, void* field, const JsonValue& value);
    template <class T>
    void Read(const JsonValue& value, T& target) {
        Read(KindOf<T>(), &target, value);
    }
    // Reads an object's members into `self`, a pointer to `type`.
    void ReadMembers(const TypeInfo& type, void* self, const JsonValue& value);

    // For a module's read function: the value being read; a check that it is
    // an object; and a helper that reads one of its members when present.
    const JsonValue& value() const;
    void ExpectObject() const;
    template <class T>
    void Member(std::string_view name, T& target) {
        ReadMember(name, KindOf<T>(), &target);
    }
    void ReadMember(std::string_view name, const FieldKind& kind, void* field);

    JsonReferenceResolver* references() const noexcept { return references_; }
    // A JsonException at the value being read: "expected <expected>, found <what it is>".
    [[noreturn]] void Fail(std::string_view expected) const;
    // A JsonException at the value being read with a message of its own.
    [[noreturn]] void FailWith(std::string_view problem) const;

private:
    struct Segment {
        std::string_view name;
        int32_t index = -1;
    };
    struct Scope;
    struct PathStep;
    template <class I>
    void ReadInteger(void* field, const char* expected);
    void ReadPointer(const FieldKind& kind, void* field, const JsonValue& value);
    void ReadDictionary(const FieldKind& kind, void* field, const JsonValue& value);
    void ReadReference(const FieldKind& kind, void* field, const JsonValue& value);
    std::string Where() const;

    String source_;
    String context_;
    JsonReferenceResolver* references_;
    std::vector<const JsonValue*> values_;
    std::vector<Segment> path_;
};

} // namespace Engine
