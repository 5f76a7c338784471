/*
 * Builds a JSON tree from C++ fields by recursion over FieldKind descriptions. Write and
 * WriteMembers create the root and pass it down. WriteInto fills the slot it is given, through the
 * kind's own write function or by category, and lists, dictionaries and records make child slots
 * and call it again. slots_ holds the slots that write functions are filling, which value and
 * AddMember reach; path_ leads to the current field and serves both error text and the depth
 * limit. Guards restore both stacks when Fail throws.
 */
#include "engine/json/FieldWriter.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/json/JsonKinds.h"

namespace Engine {

namespace {

// Deeper nesting than this is a record that contains itself.
constexpr std::size_t kMaxDepth = 512;

template <class T>
const T& At(const void* field) {
    return *static_cast<const T*>(field);
}

} // namespace

// Keeps one segment on path_ for the length of a block. The segment views its name, which must
// live at least as long.
struct FieldWriter::PathStep {
    std::vector<Segment>& path;
    PathStep(std::vector<Segment>& p, Segment s) : path(p) { path.push_back(s); }
    ~PathStep() { path.pop_back(); }
};

FieldWriter::FieldWriter(JsonReferenceResolver* references) : references_(references) {
    JsonKinds::EnsureEngineKinds();
}

JsonValue FieldWriter::Write(const FieldKind& kind, const void* field) {
    JsonValue out;
    WriteInto(out, kind, field);
    return out;
}

JsonValue FieldWriter::WriteMembers(const TypeInfo& type, const void* self) {
    JsonValue out = JsonValue::object();
    WriteMembersInto(out, type, self);
    return out;
}

JsonValue& FieldWriter::value() {
    if (slots_.empty()) throw InvalidOperationException("FieldWriter::value is only for the write function of a field kind.");
    return *slots_.back();
}

void FieldWriter::AddMember(std::string_view name, const FieldKind& kind, const void* field) {
    JsonValue& v = value();
    // The first member turns the slot into an object and drops whatever else it held. A write
    // function that neither adds a member nor sets value() leaves the slot as it was.
    if (!v.is_object()) v = JsonValue::object();
    PathStep step(path_, {name});
    WriteInto(v[std::string(name)], kind, field);
}

void FieldWriter::Fail(std::string_view problem) const {
    std::string where = path_.empty() ? std::string() : "member '" + PathText() + "': ";
    throw JsonException(where + std::string(problem) + ".");
}

std::string FieldWriter::PathText() const {
    std::string out;
    for (const Segment& s : path_) {
        if (s.index >= 0) {
            out += "[" + std::to_string(s.index) + "]";
        } else {
            if (!out.empty()) out.push_back('.');
            out.append(s.name);
        }
    }
    return out;
}

void FieldWriter::WriteInto(JsonValue& out, const FieldKind& kind, const void* field) {
    // The depth is the number of path segments, so 512 still pass and 513 fail. A record that
    // reaches itself through a pointer adds segments on each round and ends here instead of
    // exhausting the stack.
    if (path_.size() > kMaxDepth) Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels (a record that contains itself?)");
    if (kind.write) {
        slots_.push_back(&out);
        // The guard removes the slot also when the write function throws, so value() does not
        // return a slot that is no longer being written.
        struct Slot {
            std::vector<JsonValue*>& slots;
            ~Slot() { slots.pop_back(); }
        } slot{slots_};
        kind.write(field, *this);
        return;
    }
    switch (kind.category) {
        case FieldCategory::Bool: out = At<bool>(field); return;
        // A code unit is written as its number, the form FieldReader accepts: u'A' becomes 65.
        case FieldCategory::Char: out = static_cast<int64_t>(At<char16_t>(field)); return;
        case FieldCategory::Int8: out = static_cast<int64_t>(At<int8_t>(field)); return;
        case FieldCategory::UInt8: out = static_cast<uint64_t>(At<uint8_t>(field)); return;
        case FieldCategory::Int16: out = static_cast<int64_t>(At<int16_t>(field)); return;
        case FieldCategory::UInt16: out = static_cast<uint64_t>(At<uint16_t>(field)); return;
        case FieldCategory::Int32: out = static_cast<int64_t>(At<int32_t>(field)); return;
        case FieldCategory::UInt32: out = static_cast<uint64_t>(At<uint32_t>(field)); return;
        case FieldCategory::Int64: out = At<int64_t>(field); return;
        case FieldCategory::UInt64: out = At<uint64_t>(field); return;
        case FieldCategory::Float: out = Json::Float(At<float>(field)); return;
        case FieldCategory::Double: out = Json::Double(At<double>(field)); return;
        case FieldCategory::String: {
            const String& s = At<String>(field);
            // A null string is kept apart from an empty one, so it reads back as null.
            if (s.IsNull()) out = nullptr;
            else out = s.str();
            return;
        }
        case FieldCategory::Enum: out = kind.getInteger(field); return;
        case FieldCategory::List: {
            out = JsonValue::array();
            const int32_t n = kind.size(field);
            out.get_ref<JsonValue::array_t&>().reserve(static_cast<std::size_t>(n));
            void* list = const_cast<void*>(field);
            for (int32_t i = 0; i < n; ++i) {
                PathStep step(path_, {{}, i});
                // The element is added first and filled in place. Its reference is not used after
                // the next push_back, so growth of the array cannot leave it dangling.
                out.push_back(JsonValue());
                WriteInto(out.back(), *kind.element, kind.at(list, i));
            }
            return;
        }
        case FieldCategory::Pointer: {
            if (!kind.get(field)) {
                out = nullptr;
                return;
            }
            if (!kind.type) {  // a nullable list or dictionary
                // The inner container writes straight into the same slot: a null pointer gives
                // null, an empty list gives [].
                WriteInto(out, *kind.element, kind.get(field));
                return;
            }
            const TypeInfo* declared = kind.type();
            const TypeInfo* dynamic = kind.dynamicType(field);
            out = JsonValue::object();
            // The type is named only when it differs from the declared one, which FieldReader
            // creates when the text names none. A Circle behind a Shape pointer gets "$type", a
            // plain Shape does not.
            if (dynamic != declared) out["$type"] = dynamic->FullName().str();
            WriteMembersInto(out, *dynamic, kind.getDynamic(field));
            return;
        }
        case FieldCategory::Dictionary: WriteDictionary(out, kind, field); return;
        case FieldCategory::Record: WriteMembersInto(out, *kind.type(), field); return;
        case FieldCategory::ObjectRef: {
            Object* target = kind.getObject(field);
            if (!target) {
                out = nullptr;
                return;
            }
            if (!references_) Fail("refers to " + target->ToString() + ", and this writer cannot name engine objects");
            out = references_->WriteReference(*target, kind);
            return;
        }
        case FieldCategory::Custom: break;
    }
    Fail("type " + Detail::DemangledName(*kind.cppType).str() + " has no JSON encoding");
}

// Entries in enumeration order, each {"key": ..., "value": ...}: keys may be
// strings, numbers, enumerations or references, so a JSON object keyed by text
// would not do.
void FieldWriter::WriteDictionary(JsonValue& out, const FieldKind& kind, const void* field) {
    out = JsonValue::array();
    out.get_ref<JsonValue::array_t&>().reserve(static_cast<std::size_t>(kind.size(field)));
    int32_t index = 0;
    kind.forEach(field, [&](const void* key, const void* value) {
        PathStep step(path_, {{}, index++});
        out.push_back(JsonValue::object());
        // The reference stays valid because out gains no further entry until this one is finished.
        JsonValue& entry = out.back();
        {
            // The block ends the "key" step before "value" is pushed, so an error in the value is
            // reported under "value" alone.
            PathStep at(path_, {"key"});
            WriteInto(entry["key"], *kind.key, key);
        }
        PathStep at(path_, {"value"});
        WriteInto(entry["value"], *kind.element, value);
    });
}

void FieldWriter::WriteMembersInto(JsonValue& out, const TypeInfo& type, const void* self) {
    void* mutableSelf = const_cast<void*>(self);
    // The hook runs before any field is read, so changes it makes are written. It gets a mutable
    // pointer, so writing can alter the object although self is const. It is called once, on the
    // full type, not once per base.
    type.BeforeWrite(mutableSelf);
    // An object that already holds "$type" is kept and gains the members.
    if (!out.is_object()) out = JsonValue::object();
    // A record's own members first, then each base's, each in declaration order.
    for (const TypeInfo* level = &type; level; level = level->Base()) {
        // Field addresses are relative to the class that owns them, so self is converted to each
        // base in turn.
        const void* at = level == &type ? self : type.Upcast(mutableSelf, *level);
        for (const FieldInfo& f : level->OwnFields()) {
            PathStep step(path_, {f.name.view()});
            WriteInto(out[f.name.str()], *f.kind, f.Address(at));
        }
    }
}

} // namespace Engine
