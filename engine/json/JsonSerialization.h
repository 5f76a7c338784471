#pragma once
// Saves and data records as JSON, through the type registry's member tables:
// one object per record whose members are its fields by name, its own members
// first, then the inherited ones (so a save's `metadata` comes last), each in
// declaration order. 64-bit integers keep their full range, null strings stay
// null, floats print in their shortest form. Reading accepts any layout,
// keeps defaults for members the text leaves out and ignores unknown ones;
// broken or mistyped text is a JsonException (Json.h) saying where.
//
// The value's own registered type decides what is written (a derived record
// through a reference to its base writes all its members); reading builds the
// type asked for.
#include <memory>
#include <typeinfo>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "engine/json/Json.h"

namespace Engine {

namespace Detail {
// The registered most-derived type of `value` and its address as that type.
template <class T>
std::pair<const TypeInfo*, void*> JsonSubject(const T& value) {
    static_assert(HasRegisteredBase<T> || std::is_base_of_v<Object, T>,
                  "JSON reads and writes types registered with ENGINE_TYPE");
    if constexpr (std::is_base_of_v<Object, T>) {
        auto* obj = const_cast<Object*>(static_cast<const Object*>(&value));
        const TypeInfo& type = obj->GetType();
        return {&type, type.FromObject(obj)};
    } else if constexpr (std::is_polymorphic_v<T>) {
        if (typeid(value) != typeid(T)) {
            const TypeInfo* type = TypeInfo::Find(typeid(value));
            if (!type) ThrowUnregisteredType(typeid(value));
            return {type, const_cast<void*>(dynamic_cast<const void*>(&value))};
        }
        return {&TypeOf<T>(), const_cast<T*>(&value)};
    } else {
        return {&TypeOf<T>(), const_cast<T*>(&value)};
    }
}

// A new value of `type` read from `json`, seen as a Base (null when `type` is not one).
template <class Base>
std::shared_ptr<Base> AsBase(std::shared_ptr<void> made, const TypeInfo& type) {
    void* base = type.Upcast(made.get(), TypeOf<Base>());
    if (!base) return nullptr;
    return std::shared_ptr<Base>(std::move(made), static_cast<Base*>(base));
}
} // namespace Detail

class JsonSerialization {
public:
    // Indented by four spaces per level unless prettyPrint is false.
    template <class T>
    static String ToJson(const T& value, bool prettyPrint = true) {
        auto [type, self] = Detail::JsonSubject(value);
        return ToJson(*type, self, prettyPrint);
    }
    // A new T filled from the text.
    template <class T>
    static std::shared_ptr<T> FromJson(const String& json) {
        const TypeInfo& type = TypeOf<T>();
        return Detail::AsBase<T>(FromJson(json, type), type);
    }
    // Reads the text into an existing value (members it leaves out keep their values).
    template <class T>
    static void FromJsonOverwrite(const String& json, T& target) {
        auto [type, self] = Detail::JsonSubject(target);
        FromJsonOverwrite(json, *type, self);
    }

    // The same by registered type; `self` points to `type`.
    static String ToJson(const TypeInfo& type, const void* self, bool prettyPrint = true);
    // A new value of `type` (the pointer points to `type`).
    static std::shared_ptr<void> FromJson(const String& json, const TypeInfo& type);
    static void FromJsonOverwrite(const String& json, const TypeInfo& type, void* self);
};

} // namespace Engine
