#pragma once
// FieldReader: the one reader over the type registry's member tables, the
// counterpart of FieldWriter. Members are matched by name in any order;
// missing members keep the value the field has (the constructor's default).
// Unknown members and members starting with '$' are ignored, unless the read
// is strict (content): there a member no field or caller reads is an error,
// found while reading (no second pass). After-read hooks run once a record's
// members are in. A list or dictionary is replaced by what
// the text holds; a dictionary's entries are added in the text's order, and a
// key that an earlier entry has (or a null key) is an error naming the key.
//
// Mistyped input is a JsonException naming the source, the context the caller
// set (a document's object and component) and the member path, with what was
// expected and what was found:
//   prefabs/menu.json: object 'Menu/Panel', component 'DM.MenuView', member
//   'speed': expected a number, found a string ("fast")
//   prefabs/menu.json: object 'Menu/Panel', component 'DM.MenuView': unknown
//   member 'sped'; did you mean 'speed'?
#include <cstdint>
#include <span>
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

    // Content is read strictly: a member that names no field is an error, in
    // records, in the objects a field kind reads member by member (see
    // ReadMember) and in dictionary entries. Saves and snapshots stay tolerant.
    void strict(bool value) noexcept { strict_ = value; }
    bool strict() const noexcept { return strict_; }

    void Read(const FieldKind& kind, void* field, const JsonValue& value);
    template <class T>
    void Read(const JsonValue& value, T& target) {
        Read(KindOf<T>(), &target, value);
    }
    // Reads an object's members into `self`, a pointer to `type`. `handled`
    // names members the caller reads itself (a document's "components", a
    // "$type"): a strict read lets them pass.
    void ReadMembers(const TypeInfo& type, void* self, const JsonValue& value,
                     std::span<const std::string_view> handled = {});

    // For a module's read function: the value being read; a check that it is
    // an object; and a helper that reads one of its members when present. A
    // function that calls either reads the object member by member: in a
    // strict read, a member it did not ask for is an unknown member.
    const JsonValue& value() const;
    void ExpectObject();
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
    // One value being read: what a field kind reading it member by member
    // found of it (strict reads only).
    struct Frame {
        const JsonValue* value = nullptr;
        std::size_t askedFrom = 0;   // this frame's names in asked_
        uint32_t found = 0;          // members asked for and present
        bool byMember = false;
    };
    struct Scope;
    struct PathStep;
    template <class I>
    void ReadInteger(void* field, const char* expected);
    void ReadPointer(const FieldKind& kind, void* field, const JsonValue& value);
    void ReadDictionary(const FieldKind& kind, void* field, const JsonValue& value);
    void ReadReference(const FieldKind& kind, void* field, const JsonValue& value);
    void CheckAllAsked(const FieldKind& kind);
    [[noreturn]] void FailUnknown(std::string_view member, std::string_view owner,
                                  const std::vector<std::string_view>& known) const;
    std::string Where() const;

    String source_;
    String context_;
    JsonReferenceResolver* references_;
    bool strict_ = false;
    std::vector<Frame> values_;
    std::vector<std::string_view> asked_;
    std::vector<Segment> path_;
};

} // namespace Engine
