#include "engine/json/FieldReader.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/json/JsonKinds.h"

namespace Engine {

namespace {

constexpr std::size_t kMaxDepth = 512;

template <class I>
constexpr const char* IntegerText() {
    if constexpr (std::is_same_v<I, char16_t>) return "a UTF-16 code unit (an integer from 0 to 65535)";
    else if constexpr (std::is_same_v<I, int8_t>) return "an 8-bit integer";
    else if constexpr (std::is_same_v<I, uint8_t>) return "an unsigned 8-bit integer";
    else if constexpr (std::is_same_v<I, int16_t>) return "a 16-bit integer";
    else if constexpr (std::is_same_v<I, uint16_t>) return "an unsigned 16-bit integer";
    else if constexpr (std::is_same_v<I, int32_t>) return "a 32-bit integer";
    else if constexpr (std::is_same_v<I, uint32_t>) return "an unsigned 32-bit integer";
    else if constexpr (std::is_same_v<I, int64_t>) return "a 64-bit integer";
    else return "an unsigned 64-bit integer";
}

// An integer value of a JSON number, when it has one that fits I. Integral
// floats count ("5.0"); the range check never goes through a double for
// integers written as such.
template <class I>
bool IntegerOf(const JsonValue& v, I& out) {
    using L = std::numeric_limits<I>;
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(L::max())) return false;
        out = static_cast<I>(u);
        return true;
    }
    if (v.is_number_integer()) {
        int64_t s = v.get<int64_t>();
        if constexpr (L::is_signed) {
            if (s < static_cast<int64_t>(L::min()) || s > static_cast<int64_t>(L::max())) return false;
        } else {
            if (s < 0 || static_cast<uint64_t>(s) > static_cast<uint64_t>(L::max())) return false;
        }
        out = static_cast<I>(s);
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return false;
        // Bounds as doubles: min is exact (a power of two or 0); max + 1 is too.
        const double lower = static_cast<double>(L::min());
        const double upperExclusive = static_cast<double>(L::max() / 2 + 1) * 2.0;
        if (d < lower || d >= upperExclusive) return false;
        out = static_cast<I>(d);
        return true;
    }
    return false;
}

} // namespace

struct FieldReader::Scope {
    FieldReader& reader;
    Scope(FieldReader& r, const JsonValue& v) : reader(r) {
        if (r.values_.size() >= kMaxDepth) {
            r.FailWith("the value is nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        r.values_.push_back(&v);
    }
    ~Scope() { reader.values_.pop_back(); }
};

struct FieldReader::PathStep {
    std::vector<Segment>& path;
    PathStep(std::vector<Segment>& p, Segment s) : path(p) { path.push_back(s); }
    ~PathStep() { path.pop_back(); }
};

FieldReader::FieldReader(String source, JsonReferenceResolver* references)
    : source_(std::move(source)), references_(references) {
    JsonKinds::EnsureEngineKinds();
}

const JsonValue& FieldReader::value() const {
    if (values_.empty()) throw InvalidOperationException("FieldReader::value is only for the read function of a field kind.");
    return *values_.back();
}

void FieldReader::ExpectObject() const {
    if (!value().is_object()) Fail("an object");
}

void FieldReader::ReadMember(std::string_view name, const FieldKind& kind, void* field) {
    ExpectObject();
    const JsonValue& obj = value();
    auto it = obj.find(std::string(name));
    if (it == obj.end()) return;
    PathStep step(path_, {name});
    Read(kind, field, *it);
}

void FieldReader::Fail(std::string_view expected) const {
    std::string found = values_.empty() ? std::string("nothing") : Json::Describe(*values_.back());
    FailWith("expected " + std::string(expected) + ", found " + found);
}

void FieldReader::FailWith(std::string_view problem) const {
    throw JsonException(Where() + std::string(problem) + ".");
}

std::string FieldReader::Where() const {
    std::string out;
    if (!String::IsNullOrEmpty(source_)) out += source_.str() + ": ";
    if (!String::IsNullOrEmpty(context_)) out += context_.str() + (path_.empty() ? ": " : ", ");
    if (!path_.empty()) {
        std::string path;
        for (const Segment& s : path_) {
            if (s.index >= 0) {
                path += "[" + std::to_string(s.index) + "]";
            } else {
                if (!path.empty()) path.push_back('.');
                path.append(s.name);
            }
        }
        out += "member '" + path + "': ";
    }
    return out;
}

template <class I>
void FieldReader::ReadInteger(void* field, const char* expected) {
    I v{};
    if (!IntegerOf<I>(value(), v)) Fail(expected);
    std::memcpy(field, &v, sizeof v);
}

void FieldReader::Read(const FieldKind& kind, void* field, const JsonValue& v) {
    Scope scope(*this, v);
    if (kind.read) {
        kind.read(field, *this);
        return;
    }
    switch (kind.category) {
        case FieldCategory::Bool:
            if (!v.is_boolean()) Fail("a boolean");
            *static_cast<bool*>(field) = v.get<bool>();
            return;
        case FieldCategory::Char: ReadInteger<char16_t>(field, IntegerText<char16_t>()); return;
        case FieldCategory::Int8: ReadInteger<int8_t>(field, IntegerText<int8_t>()); return;
        case FieldCategory::UInt8: ReadInteger<uint8_t>(field, IntegerText<uint8_t>()); return;
        case FieldCategory::Int16: ReadInteger<int16_t>(field, IntegerText<int16_t>()); return;
        case FieldCategory::UInt16: ReadInteger<uint16_t>(field, IntegerText<uint16_t>()); return;
        case FieldCategory::Int32: ReadInteger<int32_t>(field, IntegerText<int32_t>()); return;
        case FieldCategory::UInt32: ReadInteger<uint32_t>(field, IntegerText<uint32_t>()); return;
        case FieldCategory::Int64: ReadInteger<int64_t>(field, IntegerText<int64_t>()); return;
        case FieldCategory::UInt64: ReadInteger<uint64_t>(field, IntegerText<uint64_t>()); return;
        case FieldCategory::Float:
            if (!Json::ToFloat(v, *static_cast<float*>(field))) Fail("a number");
            return;
        case FieldCategory::Double:
            if (!Json::ToDouble(v, *static_cast<double*>(field))) Fail("a number");
            return;
        case FieldCategory::String:
            if (v.is_null()) *static_cast<String*>(field) = String();
            else if (v.is_string()) *static_cast<String*>(field) = String(v.get_ref<const std::string&>());
            else Fail("a string or null");
            return;
        case FieldCategory::Enum: {
            int64_t n = 0;
            if (!IntegerOf<int64_t>(v, n)) Fail("an integer (an enumeration value)");
            kind.setInteger(field, n);
            return;
        }
        case FieldCategory::List: {
            if (v.is_null()) {
                kind.resize(field, 0);
                return;
            }
            if (!v.is_array()) Fail("an array");
            const auto n = static_cast<int32_t>(v.size());
            kind.resize(field, n);
            for (int32_t i = 0; i < n; ++i) {
                PathStep step(path_, {{}, i});
                Read(*kind.element, kind.at(field, i), v[static_cast<std::size_t>(i)]);
            }
            return;
        }
        case FieldCategory::Pointer: ReadPointer(kind, field, v); return;
        case FieldCategory::Dictionary: ReadDictionary(kind, field, v); return;
        case FieldCategory::Record:
            if (!v.is_object()) Fail("an object");
            ReadMembers(*kind.type(), field, v);
            return;
        case FieldCategory::ObjectRef: ReadReference(kind, field, v); return;
        case FieldCategory::Custom: break;
    }
    FailWith("type " + Detail::DemangledName(*kind.cppType).str() + " has no JSON encoding");
}

void FieldReader::ReadPointer(const FieldKind& kind, void* field, const JsonValue& v) {
    if (v.is_null()) {
        kind.reset(field);
        return;
    }
    if (!kind.type) {  // a nullable list or dictionary
        if (!v.is_array()) Fail("an array or null");
        if (!kind.get(field)) kind.create(field, nullptr);
        Read(*kind.element, kind.get(field), v);
        return;
    }
    if (!v.is_object()) Fail("an object or null");
    const TypeInfo& declared = *kind.type();
    const TypeInfo* wanted = nullptr;
    if (auto it = v.find("$type"); it != v.end()) {
        PathStep step(path_, {"$type"});
        Scope scope(*this, *it);
        if (!it->is_string()) Fail("a type name");
        const std::string& name = it->get_ref<const std::string&>();
        wanted = TypeInfo::Find(name);
        if (!wanted) FailWith("unknown type '" + name + "'");
        if (!wanted->Is(declared)) FailWith("type '" + name + "' is not a " + declared.FullName().str());
    }
    if (!kind.get(field)) {
        const TypeInfo& made = wanted ? *wanted : declared;
        if (!made.CanCreate()) {
            FailWith("cannot create a " + made.FullName().str() +
                     " (abstract or without a default constructor); name a concrete type in \"$type\"");
        }
        kind.create(field, &made);
    } else if (wanted && kind.dynamicType(field) != wanted) {
        if (!wanted->CanCreate()) FailWith("cannot create a " + wanted->FullName().str());
        kind.create(field, wanted);
    }
    ReadMembers(*kind.dynamicType(field), kind.getDynamic(field), v);
}

void FieldReader::ReadDictionary(const FieldKind& kind, void* field, const JsonValue& v) {
    kind.clear(field);
    if (v.is_null()) return;
    if (!v.is_array()) Fail("an array of {\"key\": ..., \"value\": ...} entries");
    const auto n = static_cast<int32_t>(v.size());
    for (int32_t i = 0; i < n; ++i) {
        PathStep step(path_, {{}, i});
        const JsonValue& entry = v[static_cast<std::size_t>(i)];
        Scope scope(*this, entry);
        if (!entry.is_object()) Fail("an entry {\"key\": ..., \"value\": ...}");
        auto key = entry.find("key");
        if (key == entry.end()) FailWith("the entry has no \"key\"");
        auto value = entry.find("value");
        if (value == entry.end()) FailWith("the entry has no \"value\"");
        DictionaryAdd added = kind.add(field, [&](void* k, void* val) {
            {
                PathStep at(path_, {"key"});
                Read(*kind.key, k, *key);
            }
            PathStep at(path_, {"value"});
            Read(*kind.element, val, *value);
        });
        if (added == DictionaryAdd::Added) continue;
        PathStep at(path_, {"key"});
        Scope keyScope(*this, *key);
        if (added == DictionaryAdd::DuplicateKey) FailWith("duplicate key " + Json::Print(*key) + "; an earlier entry has it");
        FailWith("a dictionary key cannot be null, found " + Json::Print(*key));
    }
}

void FieldReader::ReadMembers(const TypeInfo& type, void* self, const JsonValue& v) {
    Scope scope(*this, v);
    if (!v.is_object()) Fail("an object");
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        if (!key.empty() && key[0] == '$') continue;
        const FieldInfo* f = type.FindField(key);
        if (!f) continue;
        void* at = f->owner == &type ? self : type.Upcast(self, *f->owner);
        PathStep step(path_, {f->name.view()});
        Read(*f->kind, f->Address(at), it.value());
    }
    type.AfterRead(self);
}

void FieldReader::ReadReference(const FieldKind& kind, void* field, const JsonValue& v) {
    if (v.is_null()) {
        kind.setObject(field, nullptr);
        return;
    }
    if (!references_) {
        FailWith("found an object reference (" + Json::Describe(v) +
                 "); object references are read only in content documents and data assets");
    }
    Object* target = references_->ReadReference(v, kind, *this);
    if (!target) {
        kind.setObject(field, nullptr);
        return;
    }
    if (kind.setObject(field, target)) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        for (const auto& c : go->components()) {
            if (c->IsAlive() && kind.setObject(field, c.get())) return;
        }
    }
    String wanted = kind.type ? kind.type()->FullName() : Detail::DemangledName(*kind.cppType);
    FailWith("the reference names " + target->ToString().str() + ", which is not a " + wanted.str());
}

} // namespace Engine
