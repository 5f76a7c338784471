/*
 * Reads and writes the public fields of a state object by name, and turns whole states into JSON
 * and back, using registered type information to find fields at run time. Reads go through
 * GetValue, which follows dotted keys into child states and wraps the field as a StateValue; the
 * typed getters then check its kind. Writes go through SetValue, which stores a value only when
 * its kind matches the field. A child state field can be set only after RegisterChildStateKind has
 * been given an assign function for its kind. Reads report failure by throwing, while SetValue and
 * the JSON restores log it.
 */
#include "kelmo/save/SerializableState.h"

#include <exception>
#include <limits>
#include <string>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/json/JsonUtility.h"

namespace Kelmo {

using Engine::FieldCategory;
using Engine::FieldInfo;
using Engine::FieldKind;
using Engine::String;
using Engine::TypeInfo;

ENGINE_DEFINE_TYPE(SerializableState, "Kelmo") {}

namespace {

// Keyed by address, so a lookup succeeds only with the very FieldKind object that was registered.
// The map is built on the first call, so a registration made during static initialisation of
// another file finds it ready.
std::unordered_map<const FieldKind*, Detail::ChildStateAssign>& ChildKinds() {
    static std::unordered_map<const FieldKind*, Detail::ChildStateAssign> kinds;
    return kinds;
}

bool IsChildStateKind(const FieldKind& kind) {
    return kind.category == FieldCategory::Pointer && kind.type && kind.type()->Is(Engine::TypeOf<SerializableState>());
}

const char* FieldKindName(const FieldKind& kind) {
    switch (kind.category) {
        case FieldCategory::Int32: return "int";
        case FieldCategory::Bool: return "bool";
        case FieldCategory::Float: return "float";
        case FieldCategory::String: return "string";
        case FieldCategory::Enum: return "enumeration";
        default: return IsChildStateKind(kind) ? "state" : "value of another kind";
    }
}

String Quoted(const String& text) { return "'" + text + "'"; }

} // namespace

namespace Detail {
void RegisterChildStateKind(const FieldKind& kind, ChildStateAssign assign) { ChildKinds()[&kind] = assign; }
} // namespace Detail

// --- StateValue ---

bool StateValue::isNull() const {
    // Int, bool, float and enum values cannot be null, so the typed getters reach their null
    // branches only with a null string or a null child state.
    switch (kind()) {
        case Kind::String: return asString().IsNull();
        case Kind::State: return asState() == nullptr;
        default: return false;
    }
}

const char* StateValue::kindName() const noexcept {
    switch (kind()) {
        case Kind::Int: return "int";
        case Kind::Bool: return "bool";
        case Kind::Float: return "float";
        case Kind::String: return "string";
        case Kind::State: return "state";
        case Kind::Enum: return "enumeration";
    }
    return "value";
}

// --- SerializableState ---

void SerializableState::isDirty(bool value) {
    // The flag is stored before the event is raised, so a listener that reads it sees the new
    // value. An event is raised on each call, even when the flag does not change. SetValue does
    // not call this.
    isDirty_ = value;
    if (value) onMarkedDirty.Invoke();
    else onMarkedClean.Invoke();
}

const TypeInfo& SerializableState::DynamicType() const {
    if (typeid(*this) == typeid(SerializableState)) return Engine::TypeOf<SerializableState>();
    const TypeInfo* type = TypeInfo::Find(typeid(*this));
    if (!type) {
        throw Engine::InvalidOperationException("The state type " + Engine::Detail::DemangledName(typeid(*this)) +
                                                " is not registered: declare ENGINE_TYPE in it.");
    }
    return *type;
}

// Casting to void* yields the start of the most-derived object, which can differ from this under
// multiple inheritance. DynamicType describes that same object, so the two belong together.
void* SerializableState::DynamicSelf() const { return const_cast<void*>(dynamic_cast<const void*>(this)); }

const FieldInfo* SerializableState::FindPublicField(std::string_view key) const {
    const FieldInfo* field = DynamicType().FindField(key);
    return field && field->access == Engine::FieldAccess::Public ? field : nullptr;
}

namespace {
// The address of `field` inside the state whose most-derived self is `self`.
void* FieldAddress(const TypeInfo& type, void* self, const FieldInfo& field) {
    // The field may be declared by a base of type; its address is worked out from that base's part
    // of the object, so self is first moved there.
    void* at = field.owner == &type ? self : type.Upcast(self, *field.owner);
    return field.Address(at);
}
} // namespace

bool SerializableState::DoesKeyReferenceChildState(const String& key, std::shared_ptr<SerializableState>& state,
                                                   String& childKey) const {
    // Cleared first so that a false result leaves no old child or key in the caller's variables.
    state = nullptr;
    childKey = String();
    const std::size_t dot = key.view().find('.');
    if (key.IsNull() || dot == std::string_view::npos) return false;
    // Only the first dot splits: "player.stats.hp" reads the field "player" here and leaves
    // "stats.hp" as childKey. The head holds no dot, so this call back into GetValue does not
    // split again.
    const StateValue value = GetValue(String(key.view().substr(0, dot)));
    if (value.kind() != StateValue::Kind::State) {
        throw Engine::InvalidCastException("The key " + Quoted(key) + " goes through the field " +
                                           Quoted(String(key.view().substr(0, dot))) + ", which holds a " +
                                           value.kindName() + ", not a child state.");
    }
    // The child may be null even though the result is true; GetValue checks for that before using
    // it.
    state = value.asState();
    childKey = String(key.view().substr(dot + 1));
    return true;
}

StateValue SerializableState::GetValue(const String& key) const {
    std::shared_ptr<SerializableState> child;
    String childKey;
    if (DoesKeyReferenceChildState(key, child, childKey)) {
        if (!child) throw Engine::NullReferenceException("The child state on the way to the key " + Quoted(key) + " is null.");
        // Each level drops one part of the key and uses the child's own type, so an error deeper
        // down names the remaining key and the child's type.
        return child->GetValue(childKey);
    }
    const TypeInfo& type = DynamicType();
    const FieldInfo* field = FindPublicField(key.view());
    if (!field) {
        const String message = "There is no public field " + Quoted(key) + " on the state type " + type.FullName() + ".";
        Engine::Debug::LogError(message);
        throw Engine::KeyNotFoundException(message);
    }
    const FieldKind& kind = *field->kind;
    const void* at = FieldAddress(type, DynamicSelf(), *field);
    switch (kind.category) {
        case FieldCategory::Int32: return StateValue(*static_cast<const int32_t*>(at));
        case FieldCategory::Bool: return StateValue(*static_cast<const bool*>(at));
        case FieldCategory::Float: return StateValue(*static_cast<const float*>(at));
        case FieldCategory::String: return StateValue(*static_cast<const String*>(at));
        case FieldCategory::Enum: return StateValue::Enum({kind.getInteger(at), kind.cppType});
        default: break;
    }
    if (IsChildStateKind(kind)) {
        void* pointee = kind.getDynamic(at);
        if (!pointee) return StateValue(nullptr);
        // A static_cast from void* adjusts nothing, so Upcast must first move the pointer to the
        // SerializableState part of the object.
        auto* state = static_cast<SerializableState*>(kind.dynamicType(at)->Upcast(pointee, Engine::TypeOf<SerializableState>()));
        return StateValue(Engine::SharedFrom(state));
    }
    throw Engine::InvalidCastException("The field " + Quoted(key) + " of the state type " + type.FullName() +
                                       " is of a kind states do not read by key.");
}

void SerializableState::SetValue(const String& key, const StateValue& value) {
    try {
        const TypeInfo& type = DynamicType();
        // The key is looked up whole: unlike in GetValue, a dotted key is not followed into a
        // child, so a child's field is set by calling SetValue on the child.
        const FieldInfo* field = FindPublicField(key.view());
        if (!field) {
            Engine::Debug::LogError("Cannot set " + Quoted(key) + ": there is no public field of that name on the state type " +
                                    type.FullName() + ".");
            return;
        }
        const FieldKind& kind = *field->kind;
        void* at = FieldAddress(type, DynamicSelf(), *field);
        bool stored = false;
        switch (value.kind()) {
            case StateValue::Kind::Int:
                // The assignment inside the condition is meant: stored records whether the kinds
                // match, and the field is written only then. Nothing is converted, so an int value
                // 3 for a float field leaves the field alone and logs the mismatch.
                if ((stored = kind.category == FieldCategory::Int32)) *static_cast<int32_t*>(at) = value.asInt();
                break;
            case StateValue::Kind::Bool:
                if ((stored = kind.category == FieldCategory::Bool)) *static_cast<bool*>(at) = value.asBool();
                break;
            case StateValue::Kind::Float:
                if ((stored = kind.category == FieldCategory::Float)) *static_cast<float*>(at) = value.asFloat();
                break;
            case StateValue::Kind::String:
                if ((stored = kind.category == FieldCategory::String)) *static_cast<String*>(at) = value.asString();
                break;
            case StateValue::Kind::Enum:
                // The type is compared as well as the category, so a value of one enumeration is
                // refused by a field of another even when the number would fit.
                if ((stored = kind.category == FieldCategory::Enum && *kind.cppType == *value.asEnum().type)) {
                    kind.setInteger(at, value.asEnum().value);
                }
                break;
            case StateValue::Kind::State:
                if (IsChildStateKind(kind)) {
                    // Here the field is only an untyped address, so the pointer is assigned by the
                    // function registered for this kind; its result decides whether the mismatch
                    // is logged below.
                    auto it = ChildKinds().find(&kind);
                    if (it == ChildKinds().end()) {
                        Engine::Debug::LogError("Cannot set the child state " + Quoted(key) + " of the state type " +
                                                type.FullName() + ": register the field with StateChildField.");
                        return;
                    }
                    stored = it->second(at, value.asState());
                }
                break;
        }
        if (!stored) {
            Engine::Debug::LogError("Cannot set " + Quoted(key) + " of the state type " + type.FullName() + " (a " +
                                    FieldKindName(kind) + ") to a " + value.kindName() + " value.");
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogError("Cannot set " + Quoted(key) + ": " + Engine::DescribeException(e));
    }
}

int32_t SerializableState::GetInt(const String& key) const {
    const StateValue value = GetValue(key);
    if (value.kind() == StateValue::Kind::Int) return value.asInt();
    if (value.kind() == StateValue::Kind::Enum) {
        const int64_t n = value.asEnum().value;
        // An enumeration reads as an int when it fits: 3 is returned, while 3000000000 is above
        // 2147483647 and ends in the cast exception below.
        if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) return static_cast<int32_t>(n);
    }
    if (value.isNull()) throw Engine::NullReferenceException("The value of " + Quoted(key) + " is null, not an int.");
    throw Engine::InvalidCastException("The value of " + Quoted(key) + " is a " + value.kindName() + ", not an int.");
}

bool SerializableState::GetBool(const String& key) const {
    const StateValue value = GetValue(key);
    if (value.kind() == StateValue::Kind::Bool) return value.asBool();
    if (value.isNull()) throw Engine::NullReferenceException("The value of " + Quoted(key) + " is null, not a bool.");
    throw Engine::InvalidCastException("The value of " + Quoted(key) + " is a " + value.kindName() + ", not a bool.");
}

float SerializableState::GetFloat(const String& key) const {
    const StateValue value = GetValue(key);
    // Ints are not widened: an int field read through here throws InvalidCastException, so callers
    // must use the getter that matches the field.
    if (value.kind() == StateValue::Kind::Float) return value.asFloat();
    if (value.isNull()) throw Engine::NullReferenceException("The value of " + Quoted(key) + " is null, not a float.");
    throw Engine::InvalidCastException("The value of " + Quoted(key) + " is a " + value.kindName() + ", not a float.");
}

String SerializableState::GetString(const String& key) const {
    const StateValue value = GetValue(key);
    if (value.kind() == StateValue::Kind::String) return value.asString();
    // Reached with a null child state, since a null string has already been returned above. Unlike
    // in GetInt, GetBool and GetFloat, null is not an error here.
    if (value.isNull()) return String();
    throw Engine::InvalidCastException("The value of " + Quoted(key) + " is a " + value.kindName() + ", not a string.");
}

std::shared_ptr<SerializableState> SerializableState::GetState(const String& key) const {
    const StateValue value = GetValue(key);
    if (value.kind() == StateValue::Kind::State) return value.asState();
    if (value.isNull()) return nullptr;
    throw Engine::InvalidCastException("The value of " + Quoted(key) + " is a " + value.kindName() + ", not a state.");
}

String SerializableState::ToJson(bool prettyPrint) const { return Engine::JsonUtility::ToJson(*this, prettyPrint); }

std::shared_ptr<SerializableState> SerializableState::FromJson(const String& json, const TypeInfo& type) {
    const TypeInfo& base = Engine::TypeOf<SerializableState>();
    // An unsuitable type is caught before any object is made. Like a failed parse, it is logged
    // and returned as null, so the caller must test the result.
    if (!type.Is(base)) {
        Engine::Debug::LogError("Cannot rebuild a state of type " + type.FullName() + ": it is not a SerializableState.");
        return nullptr;
    }
    if (!type.CanCreate()) {
        Engine::Debug::LogError("Cannot rebuild a state of type " + type.FullName() +
                                ": it is abstract or has no constructor without arguments.");
        return nullptr;
    }
    try {
        // Empty text is not a failure here: it yields a newly created state, whereas
        // FromJsonOverwrite refuses it and leaves the state as it is.
        if (String::IsNullOrEmpty(json)) return Engine::Detail::AsBase<SerializableState>(type.CreateRecord(), type);
        return Engine::JsonUtility::FromJson<SerializableState>(json, type);
    } catch (const std::exception& e) {
        Engine::Debug::LogError("Could not rebuild a state of type " + type.FullName() + " from JSON: " +
                                Engine::DescribeException(e));
        return nullptr;
    }
}

bool SerializableState::FromJsonOverwrite(const String& json) {
    try {
        const TypeInfo& type = DynamicType();
        if (String::IsNullOrEmpty(json)) {
            Engine::Debug::LogError("Cannot restore a state of type " + type.FullName() + " from empty JSON text.");
            return false;
        }
        // Read into a scratch copy first: a snapshot that fails half-way must not leave this state half-restored.
        if (type.CanCreate()) Engine::JsonSerialization::FromJson(json, type);
        // When the type can be created, the text is read twice and the first result thrown away;
        // an exception from that trial goes to the catch before this state is touched.
        Engine::JsonSerialization::FromJsonOverwrite(json, type, DynamicSelf());
        return true;
    } catch (const std::exception& e) {
        Engine::Debug::LogError("Could not restore a state from JSON: " + Engine::DescribeException(e));
        return false;
    }
}

} // namespace Kelmo
