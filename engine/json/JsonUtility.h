#pragma once
// Snapshots in the manner of the engine's JSON utility: every serialized field
// of a state, nested child states written in full by value, compact or pretty
// printed; rebuilt into a new object of a given type, or read back over an
// existing one. The same writer and reader as JsonSerialization.
#include <memory>

#include "engine/json/JsonSerialization.h"

namespace Engine {

class JsonUtility {
public:
    template <class T>
    static String ToJson(const T& obj, bool prettyPrint = false) {
        return JsonSerialization::ToJson(obj, prettyPrint);
    }
    template <class T>
    static std::shared_ptr<T> FromJson(const String& json) {
        return JsonSerialization::FromJson<T>(json);
    }
    // A new object of `type`, seen as a Base; null when `type` is not a Base.
    template <class Base>
    static std::shared_ptr<Base> FromJson(const String& json, const TypeInfo& type) {
        if (!type.Is(TypeOf<Base>())) return nullptr;
        return Detail::AsBase<Base>(JsonSerialization::FromJson(json, type), type);
    }
    template <class T>
    static void FromJsonOverwrite(const String& json, T& objectToOverwrite) {
        JsonSerialization::FromJsonOverwrite(json, objectToOverwrite);
    }
};

} // namespace Engine
