/*
 * Fills C++ fields from JSON by recursion over FieldKind descriptions. Read opens a frame for the
 * value, then lets the kind's own read function take it or switches on the category; the helpers
 * for pointers, dictionaries and records call Read again for what they hold. Three stacks follow
 * the recursion: values_ has the values being read, path_ the names and indexes leading to them,
 * asked_ the names that read functions requested. Scope and PathStep pop them on return and on a
 * throw, after the error text has been built from them. Fields are written in place, so an error
 * leaves earlier ones changed.
 */
#include "engine/json/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/json/JsonKinds.h"

namespace Engine {

namespace {

// The limit counts frames on values_; a record uses two, one opened by Read and one by
// ReadMembers.
constexpr std::size_t kMaxDepth = 512;

// The last branch takes whatever type is left, so a further integer type needs its own branch
// before it.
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
    // Unsigned comes first because is_number_integer holds for unsigned numbers too, and a value
    // above the int64_t maximum would change when fetched as int64_t.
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
            // The sign is tested before the cast: -1 as uint64_t is that type's maximum and would
            // pass the upper test.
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
        // Halving first keeps the addition from overflowing. For int8_t, 127 / 2 + 1 is 64 and
        // doubling gives 128, so 127.0 passes and 128.0 fails. The int64_t maximum has no exact
        // double and would round up to 2^63, so the bound is built as max + 1 and excluded.
        const double upperExclusive = static_cast<double>(L::max() / 2 + 1) * 2.0;
        if (d < lower || d >= upperExclusive) return false;
        out = static_cast<I>(d);
        return true;
    }
    return false;
}

bool Contains(std::span<const std::string_view> names, std::string_view name) {
    for (std::string_view n : names) {
        if (n == name) return true;
    }
    return false;
}

// Folds ASCII letters only; other bytes stay as they are, whatever the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Edits (insert, delete, replace, swap of neighbours) from one name to the
// other, ignoring case.
std::size_t Distance(std::string_view a, std::string_view b) {
    const std::size_t width = b.size() + 1;
    // Cell (i, j) holds the edits between the first i characters of a and the first j of b, so the
    // last cell is the answer: "sped" against "speed" ends at 1, for the missing e. Time and
    // memory grow with the product of both lengths.
    std::vector<std::size_t> d((a.size() + 1) * width);
    auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * width + j]; };
    for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
    for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j - 1) + cost, at(i - 1, j) + 1, at(i, j - 1) + 1});
            // Two swapped neighbours cost one edit instead of two replacements: "psed" against
            // "sped" gives 1.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(a.size(), b.size());
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[i]) != Lower(prefix[i])) return false;
    }
    return true;
}

// The known name an unknown member most likely meant: a near spelling, or a
// name the member begins (or ends short of); empty when none is close.
std::string_view Closest(std::string_view member, const std::vector<std::string_view>& known) {
    std::string_view best;
    // A name this long is no misspelling of a field (and would cost a large table).
    if (member.size() > 64) return best;
    std::size_t bestDistance = 0;
    for (std::string_view name : known) {
        // Names of one or two letters are too short to guess at.
        const std::size_t shorter = std::min(member.size(), name.size());
        if (shorter < 3) continue;
        std::size_t d = Distance(member, name);
        const bool prefix = StartsWithIgnoringCase(name, member) || StartsWithIgnoringCase(member, name);
        // About one edit per three letters of the shorter name is allowed, and at least one: 4
        // letters allow 1, 9 allow 3. A prefix passes at any distance.
        if (d > std::max<std::size_t>(1, shorter / 3) && !prefix) continue;
        // A prefix ranks as one edit at worst, so "pos" can suggest "position" although five
        // letters are missing. A name that differs only in case keeps its distance of 0 and wins.
        if (prefix) d = std::min<std::size_t>(d, 1);
        // On equal distance the earlier name in known stays.
        if (best.empty() || d < bestDistance) {
            best = name;
            bestDistance = d;
        }
    }
    return best;
}

// What a value a field kind reads itself is called in a message.
std::string KindName(const FieldKind& kind) {
    if (kind.type) {
        if (const TypeInfo* t = kind.type()) return t->FullName().str();
    }
    // With an empty name FailUnknown leaves the owner out of its message.
    if (!kind.cppType) return {};
    if (const TypeInfo* t = TypeInfo::Find(*kind.cppType)) return t->FullName().str();
    // Dotted, as registered names are: Engine::Vector3 reads Engine.Vector3.
    std::string name = Detail::DemangledName(*kind.cppType).str();
    // The search resumes just behind the point that replaced the two colons, so "A::B::C" becomes
    // "A.B.C".
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) name.replace(at, 2, ".");
    return name;
}

} // namespace

// Keeps one value on values_ while it is read. Fail describes the innermost frame, so code that
// checks a nested value without calling Read opens a Scope of its own first.
struct FieldReader::Scope {
    FieldReader& reader;
    Scope(FieldReader& r, const JsonValue& v) : reader(r) {
        // This throws before the push; the destructor does not run for a constructor that threw,
        // so nothing is popped that was not pushed.
        if (r.values_.size() >= kMaxDepth) {
            r.FailWith("the value is nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        r.values_.push_back({&v, r.asked_.size()});
    }
    ~Scope() {
        // Drops the names asked for in this frame. If the outer frame asked for two names, this
        // one starts at askedFrom 2, adds its own behind them, and shrinking to 2 leaves the outer
        // frame's list intact.
        reader.asked_.resize(reader.values_.back().askedFrom);
        reader.values_.pop_back();
    }
};

// Keeps one segment on path_ for the length of a block. The segment only views its name, so the
// name must outlive the step.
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
    return *values_.back().value;
}

void FieldReader::ExpectObject() {
    if (!value().is_object()) Fail("an object");
    // Without this mark CheckAllAsked skips the frame, since a read function may also take its
    // value whole. The mark is set even if no member is asked for afterwards, so a strict read
    // then accepts only an empty object.
    if (strict_) values_.back().byMember = true;
}

void FieldReader::ReadMember(std::string_view name, const FieldKind& kind, void* field) {
    ExpectObject();
    const JsonValue& obj = value();
    auto it = obj.find(std::string(name));
    // The name is noted before the lookup result is used, so an absent member can still be
    // suggested: with "speed" asked for and "sped" in the text, the error can offer "speed".
    // asked_ stores a view, so the name must stay alive until this frame closes.
    if (strict_) asked_.push_back(name);
    if (it == obj.end()) return;
    if (strict_) ++values_.back().found;
    PathStep step(path_, {name});
    Read(kind, field, *it);
}

// Runs while the frame of the value is still open, because it needs that frame's names and count.
// The names are those from askedFrom to the end of asked_; nested frames have already removed
// theirs.
void FieldReader::CheckAllAsked(const FieldKind& kind) {
    const Frame& frame = values_.back();
    if (!frame.byMember) return;
    const JsonValue& obj = *frame.value;
    if (!obj.is_object() || frame.found >= obj.size()) return;
    const std::vector<std::string_view> known(asked_.begin() + static_cast<std::ptrdiff_t>(frame.askedFrom), asked_.end());
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) FailUnknown(it.key(), KindName(kind), known);
    }
}

void FieldReader::FailUnknown(std::string_view member, std::string_view owner,
                              const std::vector<std::string_view>& known) const {
    std::string problem = "unknown member '" + std::string(member) + "'";
    if (!owner.empty()) problem += " of " + std::string(owner);
    if (std::string_view meant = Closest(member, known); !meant.empty()) problem += "; did you mean '" + std::string(meant) + "'?";
    FailWith(problem);
}

void FieldReader::Fail(std::string_view expected) const {
    std::string found = values_.empty() ? std::string("nothing") : Json::Describe(*values_.back().value);
    FailWith("expected " + std::string(expected) + ", found " + found);
}

void FieldReader::FailWith(std::string_view problem) const {
    // A problem that quotes another message already ends its sentence.
    const bool ended = !problem.empty() && (problem.back() == '.' || problem.back() == '?');
    throw JsonException(Where() + std::string(problem) + (ended ? "" : "."));
}

// Builds the message prefix from outermost to innermost. Segments with an index of 0 or more print
// in brackets, the others as names joined by points: "items", index 2 and "key" give
// "items[2].key".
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

// Reads the innermost frame's value, so Read must have opened the frame. The field is written only
// after the value has passed the range check and stays untouched on an error.
template <class I>
void FieldReader::ReadInteger(void* field, const char* expected) {
    I v{};
    if (!IntegerOf<I>(value(), v)) Fail(expected);
    std::memcpy(field, &v, sizeof v);
}

void FieldReader::Read(const FieldKind& kind, void* field, const JsonValue& v) {
    Scope scope(*this, v);
    // A read function takes precedence over the category, whatever that is. It finds its value
    // through value() and the members through ReadMember.
    if (kind.read) {
        kind.read(field, *this);
        if (strict_) CheckAllAsked(kind);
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
            // JSON null becomes a null String, which stays distinct from the empty string that ""
            // gives.
            if (v.is_null()) *static_cast<String*>(field) = String();
            else if (v.is_string()) *static_cast<String*>(field) = String(v.get_ref<const std::string&>());
            else Fail("a string or null");
            return;
        case FieldCategory::Enum: {
            // Enumerations travel as numbers; a name in the text is an error. int64_t is the
            // common carrier, and setInteger stores it in the field.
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
            // The list gets its final size first and each element is then read in place, so an
            // error at element i leaves the later ones unread in a list of the new size.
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
        // Reached only by a Custom kind without a read function, since one with such a function
        // returned above.
        case FieldCategory::Custom: break;
    }
    FailWith("type " + Detail::DemangledName(*kind.cppType).str() + " has no JSON encoding");
}

// Reads into the object the pointer already holds when its type fits, so members absent from the
// text keep that object's values. A new object is made only if there is none or "$type" names a
// different type; null resets the pointer.
void FieldReader::ReadPointer(const FieldKind& kind, void* field, const JsonValue& v) {
    if (v.is_null()) {
        kind.reset(field);
        return;
    }
    if (!kind.type) {  // a nullable list or dictionary
        if (!v.is_array()) Fail("an array or null");
        // There is no TypeInfo to choose here, hence the nullptr; the Read below then replaces the
        // contents.
        if (!kind.get(field)) kind.create(field, nullptr);
        Read(*kind.element, kind.get(field), v);
        return;
    }
    if (!v.is_object()) Fail("an object or null");
    const TypeInfo& declared = *kind.type();
    const TypeInfo* wanted = nullptr;
    if (auto it = v.find("$type"); it != v.end()) {
        PathStep step(path_, {"$type"});
        // With this frame Fail describes the "$type" value rather than the object around it.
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
    static constexpr std::string_view kTypeMember[] = {"$type"};
    // The members are matched against the object's actual type, so those of a derived type are
    // found. "$type" is passed as handled because a strict read would otherwise reject it.
    ReadMembers(*kind.dynamicType(field), kind.getDynamic(field), v, kTypeMember);
}

void FieldReader::ReadDictionary(const FieldKind& kind, void* field, const JsonValue& v) {
    // Clearing comes before the null test, so null gives an empty dictionary and old entries never
    // count as duplicates.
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
        // Both required members are present by now, so an entry of size 2 has no others and the
        // scan is skipped.
        if (strict_ && entry.size() > 2) {
            static const std::vector<std::string_view> kEntryMembers = {"key", "value"};
            for (auto m = entry.begin(); m != entry.end(); ++m) {
                if (m.key() != "key" && m.key() != "value") FailUnknown(m.key(), "a dictionary entry", kEntryMembers);
            }
        }
        DictionaryAdd added = kind.add(field, [&](void* k, void* val) {
            {
                // The inner block ends the "key" step before "value" is pushed; otherwise the path
                // would read "[0].key.value".
                PathStep at(path_, {"key"});
                Read(*kind.key, k, *key);
            }
            PathStep at(path_, {"value"});
            Read(*kind.element, val, *value);
        });
        if (added == DictionaryAdd::Added) continue;
        // The callback's steps and frames are gone by now, so the key is put back on both stacks
        // and the error points at it, as in "[1].key".
        PathStep at(path_, {"key"});
        Scope keyScope(*this, *key);
        if (added == DictionaryAdd::DuplicateKey) FailWith("duplicate key " + Json::Print(*key) + "; an earlier entry has it");
        FailWith("a dictionary key cannot be null, found " + Json::Print(*key));
    }
}

void FieldReader::ReadMembers(const TypeInfo& type, void* self, const JsonValue& v,
                              std::span<const std::string_view> handled) {
    // Callers may come here without going through Read, so the value gets its own frame for error
    // messages.
    Scope scope(*this, v);
    if (!v.is_object()) Fail("an object");
    // A strict read names the type unless the context already does (a document's component).
    auto unknown = [&](std::string_view key) {
        // The list of known names is built only once an unknown member has turned up, so normal
        // reads do not pay for it.
        std::vector<std::string_view> known(handled.begin(), handled.end());
        for (const FieldInfo* f : type.Fields()) known.push_back(f->name.view());
        const bool named = path_.empty() && !String::IsNullOrEmpty(context_);
        FailUnknown(key, named ? std::string() : type.FullName().str(), known);
    };
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        // Names starting with '$' are not looked up among the fields, even in a tolerant read.
        if (!key.empty() && key[0] == '$') {
            if (strict_ && !Contains(handled, key)) unknown(key);
            continue;
        }
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            if (strict_ && !Contains(handled, key)) unknown(key);
            continue;
        }
        // An inherited field's address is worked out from its owner's part of the object, so self
        // is first converted to that base.
        void* at = f->owner == &type ? self : type.Upcast(self, *f->owner);
        PathStep step(path_, {f->name.view()});
        Read(*f->kind, f->Address(at), it.value());
    }
    // Nested records have run their own hooks by now. An error in a member skips this call, while
    // an object without members still gets it.
    type.AfterRead(self);
}

// The resolver turns the JSON into an object, and setObject decides by its return value whether
// the field can hold it. A null from the resolver clears the field like a JSON null.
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
        // A reference to a game object also serves a field that wants one of its components: the
        // first live component that setObject accepts is taken, in the order of components().
        for (const auto& c : go->components()) {
            if (c->IsAlive() && kind.setObject(field, c.get())) return;
        }
    }
    String wanted = kind.type ? kind.type()->FullName() : Detail::DemangledName(*kind.cppType);
    FailWith("the reference names " + target->ToString().str() + ", which is not a " + wanted.str());
}

} // namespace Engine
