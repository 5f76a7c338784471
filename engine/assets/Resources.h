#pragma once
// Resources: assets by a path of their own, loaded at once. The catalogue
// gives an asset its Resources path ("resource"); a path no asset has finds
// nothing (a null reference), as does an asset of another type than asked.
// An asset loaded this way stays loaded until play stops.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/String.h"

namespace Engine {

class Resources {
public:
    static Ref<Object> Load(const String& path);
    // Null when the asset is not of `type` (or derived).
    static Ref<Object> Load(const String& path, const TypeInfo& type);
    template <class T>
    static Ref<T> Load(const String& path) {
        return Load(path, TypeOf<T>()).template As<T>();
    }

    // Every object of type T in the loaded scenes, inactive ones included (see
    // Object::FindObjectsOfTypeAll).
    template <class T>
    static std::vector<Ref<T>> FindObjectsOfTypeAll() {
        return Object::FindObjectsOfTypeAll<T>();
    }
};

} // namespace Engine
