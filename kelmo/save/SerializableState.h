#pragma once
// SerializableState: base of the settings states. A state's public registered
// fields are its values, read and written by field name; "child.key" reaches
// into a child state held in a field (any number of levels). A dirty flag with
// two callbacks tells screens about unapplied edits, and the whole state can be
// snapshotted to JSON text and rebuilt, or restored in place, from it.
//
//   class AudioSettings : public Kelmo::SerializableState {
//       ENGINE_TYPE(AudioSettings, Kelmo::SerializableState)
//   public:
//       float volume = 1.0f;
//   };
//   class RootSettings : public Kelmo::SerializableState {
//       ENGINE_TYPE(RootSettings, Kelmo::SerializableState)
//   public:
//       std::shared_ptr<AudioSettings> audio = std::make_shared<AudioSettings>();
//   };
//   // in the source files:
//   ENGINE_DEFINE_TYPE(AudioSettings, "DM") { type.Field("volume", &AudioSettings::volume); }
//   ENGINE_DEFINE_TYPE(RootSettings, "DM") { Kelmo::StateChildField(type, "audio", &RootSettings::audio); }
//
// Value kinds: int32_t, bool, float, String, an enumeration (read as an int
// when it fits one) and a child state (std::shared_ptr to a SerializableState,
// registered with StateChildField so that SetValue can store one). Getters
// never convert: a value of another kind is an InvalidCastException.
//
// States are shared objects: create them with std::make_shared.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>

#include "engine/core/Delegate.h"
#include "engine/core/Shared.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"

namespace Kelmo {

class SerializableState;

// One value of a state, of whatever kind its field is.
class StateValue {
public:
    enum class Kind { Int, Bool, Float, String, State, Enum };

    // An enumeration value with its type, so that it is stored only into a field of that type.
    struct EnumValue {
        int64_t value = 0;
        const std::type_info* type = nullptr;
    };

    StateValue(int32_t value) : value_(value) {}
    StateValue(bool value) : value_(value) {}
    StateValue(float value) : value_(value) {}
    StateValue(Engine::String value) : value_(std::move(value)) {}
    StateValue(const char* value) : value_(Engine::String(value)) {}
    StateValue(std::nullptr_t) : value_(std::shared_ptr<SerializableState>()) {}
    template <class X>
        requires std::is_base_of_v<SerializableState, X>
    StateValue(std::shared_ptr<X> value) : value_(std::shared_ptr<SerializableState>(std::move(value))) {}
    template <class E>
        requires std::is_enum_v<E>
    StateValue(E value) : value_(EnumValue{static_cast<int64_t>(value), &typeid(E)}) {}
    static StateValue Enum(EnumValue value) { return StateValue(value); }
    // No silent narrowing of doubles or other integer widths.
    StateValue(double) = delete;

    Kind kind() const noexcept { return static_cast<Kind>(value_.index()); }
    // The value as exactly that kind (std::bad_variant_access otherwise).
    int32_t asInt() const { return std::get<int32_t>(value_); }
    bool asBool() const { return std::get<bool>(value_); }
    float asFloat() const { return std::get<float>(value_); }
    const Engine::String& asString() const { return std::get<Engine::String>(value_); }
    const std::shared_ptr<SerializableState>& asState() const { return std::get<std::shared_ptr<SerializableState>>(value_); }
    const EnumValue& asEnum() const { return std::get<EnumValue>(value_); }
    // Whether the value is a null string or a null state.
    bool isNull() const;
    // The kind's name for messages ("int", "float", "state", ...).
    const char* kindName() const noexcept;

private:
    explicit StateValue(EnumValue value) : value_(value) {}
    std::variant<int32_t, bool, float, Engine::String, std::shared_ptr<SerializableState>, EnumValue> value_;
};

class SerializableState : public Engine::Shared {
    ENGINE_TYPE(SerializableState, void)
public:
    SerializableState() = default;

    // Raised every time isDirty is set to false / to true, also when it did not change.
    Engine::Action<> onMarkedClean;
    Engine::Action<> onMarkedDirty;

    bool isDirty() const noexcept { return isDirty_; }
    void isDirty(bool value);

    // The value of the field `key` names (dots go into child states). A key
    // that names no public field logs an error naming the key and the type,
    // then throws KeyNotFoundException; a null child on the way is a
    // NullReferenceException, a non-state field before a dot an InvalidCastException.
    StateValue GetValue(const Engine::String& key) const;
    // Sets the field named exactly `key` (dots are not resolved). Never throws:
    // a missing field or a value of another kind is logged as an error and
    // leaves the state unchanged.
    void SetValue(const Engine::String& key, const StateValue& value);
    // True when `key` holds a dot: `state` becomes the child state named by the
    // part before the first dot (null when that field is null), `childKey` the
    // rest. False, with both empty, otherwise.
    bool DoesKeyReferenceChildState(const Engine::String& key, std::shared_ptr<SerializableState>& state,
                                    Engine::String& childKey) const;

    // GetValue read as exactly that kind. Int also reads an enumeration that
    // fits 32 bits; String and State accept a null value.
    int32_t GetInt(const Engine::String& key) const;
    bool GetBool(const Engine::String& key) const;
    float GetFloat(const Engine::String& key) const;
    Engine::String GetString(const Engine::String& key) const;
    std::shared_ptr<SerializableState> GetState(const Engine::String& key) const;

    // SetValue with a value of that kind; none of them marks the state dirty.
    void SetInt(const Engine::String& key, int32_t value) { SetValue(key, StateValue(value)); }
    void SetBool(const Engine::String& key, bool value) { SetValue(key, StateValue(value)); }
    void SetFloat(const Engine::String& key, float value) { SetValue(key, StateValue(value)); }
    void SetString(const Engine::String& key, const Engine::String& value) { SetValue(key, StateValue(value)); }
    void SetState(const Engine::String& key, std::shared_ptr<SerializableState> value) {
        SetValue(key, StateValue(std::move(value)));
    }

    // The JSON snapshot of every registered field, child states nested by value.
    Engine::String ToJson(bool prettyPrint = false) const;

    // A new T from a snapshot: empty or null text gives a default T; text that
    // cannot be read logs one error and gives null.
    template <class T>
        requires std::is_base_of_v<SerializableState, T>
    static std::shared_ptr<T> FromJson(const Engine::String& json) {
        return std::static_pointer_cast<T>(FromJson(json, Engine::TypeOf<T>()));
    }
    // The same for a type known at run time; null (with an error logged) when
    // `type` is not a creatable SerializableState.
    static std::shared_ptr<SerializableState> FromJson(const Engine::String& json, const Engine::TypeInfo& type);

    // Restores a snapshot into this very state: child states present in both are
    // read in place, so whoever holds this state or its children keeps seeing
    // the restored values. The dirty flag and callbacks are left alone. Text
    // that is empty or cannot be read as this state's type logs one error,
    // changes nothing and gives false.
    bool FromJsonOverwrite(const Engine::String& json);

private:
    // The public field of this state's type named `key`, or null.
    const Engine::FieldInfo* FindPublicField(std::string_view key) const;
    const Engine::TypeInfo& DynamicType() const;
    void* DynamicSelf() const;

    bool isDirty_ = false;
};

namespace Detail {
using ChildStateAssign = bool (*)(void* field, const std::shared_ptr<SerializableState>& value);
// Lets SetValue store a state into fields of this kind.
void RegisterChildStateKind(const Engine::FieldKind& kind, ChildStateAssign assign);
} // namespace Detail

// Registers a child-state field in a state type's member table (in its
// ENGINE_DEFINE_TYPE block), so that SetValue and SetState can store into it
// (and into every other field of the same C++ type).
template <class T, class X, class C>
    requires std::is_base_of_v<SerializableState, X>
void StateChildField(Engine::TypeBuilder<T>& type, const char* name, std::shared_ptr<X> C::*member) {
    type.Field(name, member);
    Detail::RegisterChildStateKind(Engine::KindOf<std::shared_ptr<X>>(),
                                   [](void* field, const std::shared_ptr<SerializableState>& value) {
                                       auto typed = std::dynamic_pointer_cast<X>(value);
                                       if (value && !typed) return false;
                                       *static_cast<std::shared_ptr<X>*>(field) = std::move(typed);
                                       return true;
                                   });
}

} // namespace Kelmo
