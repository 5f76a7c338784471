#pragma once
// Object: the base of every engine object (game objects, components, data assets).
//
// Objects are created shared (std::make_shared, through the engine's creation
// calls); the scene and the parent decide their life. Destroy only schedules:
// the object stays alive until the end-of-frame pass. A destroyed object reads
// as null through every Ref to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Vector3.h"

namespace Engine {

class GameObject;
class Component;
class Transform;
class Object;

namespace Detail {
// A Ref<T> to `t`, which is `o` viewed as T.
template <class T>
Ref<T> RefFromObject(Object* o, T* t);
} // namespace Detail

// Values as the engine numbers them.
enum class HideFlags : uint32_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};
constexpr HideFlags operator|(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr HideFlags operator&(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}

class Object : public ObjectLife, public Shared {
    ENGINE_TYPE(Object, void)
public:
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A component's name is its game object's name.
    const String& name() const;
    void name(const String& value);
    // Unique for the process; never reused.
    int32_t GetInstanceID() const noexcept { return instanceId_; }
    HideFlags hideFlags() const noexcept { return hideFlags_; }
    void hideFlags(HideFlags value) noexcept { hideFlags_ = value; }

    // The registered most-derived type.
    const TypeInfo& GetType() const;
    // "name (TypeName)", as the engine prints objects.
    String ToString() const;

    // True once Destroy was called (the object stays alive until its pass).
    bool destroyScheduled() const noexcept { return destroyScheduled_; }

    // Schedules destruction at the end of this frame, or `t` seconds of scaled
    // time later. A null or destroyed object is ignored. Destroying a
    // transform is refused with an error.
    static void Destroy(const Ref<Object>& obj, float t = 0.0f);
    // Destroys now, children included: OnDisable, OnDestroy, then the object reads as null.
    static void DestroyImmediate(const Ref<Object>& obj);
    // Keeps a root game object (or the root of a component's object) across
    // single scene loads.
    static void DontDestroyOnLoad(const Ref<Object>& obj);

    // Deep copy of `original` (a game object with its children and components,
    // a component's game object, or another object) through the member tables:
    // references into the copy are remapped, others kept. The copy is named
    // after the original plus " (Clone)" and activates after it exists whole.
    // Returns the copy of `original` itself.
    template <class T>
    static Ref<T> Instantiate(const Ref<T>& original) {
        return InstantiateObject(ToObject(original), nullptr, false, nullptr, nullptr).template As<T>();
    }
    template <class T>
    static Ref<T> Instantiate(const Ref<T>& original, Transform* parent, bool instantiateInWorldSpace = false) {
        return InstantiateObject(ToObject(original), parent, instantiateInWorldSpace, nullptr, nullptr).template As<T>();
    }
    template <class T>
    static Ref<T> Instantiate(const Ref<T>& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
        return InstantiateObject(ToObject(original), parent, true, &position, &rotation).template As<T>();
    }

    // Objects of type T (components, game objects) in loaded scenes on active
    // game objects; with includeInactive, inactive ones too. Never asset trees.
    template <class T>
    static Ref<T> FindObjectOfType(bool includeInactive = false) {
        Ref<T> found;
        ForEachSceneObject(includeInactive, [&](Object* o) {
            if (T* t = dynamic_cast<T*>(o)) {
                found = Detail::RefFromObject<T>(o, t);
                return false;
            }
            return true;
        });
        return found;
    }
    template <class T>
    static std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) {
        std::vector<Ref<T>> found;
        ForEachSceneObject(includeInactive, [&](Object* o) {
            if (T* t = dynamic_cast<T*>(o)) found.push_back(Detail::RefFromObject<T>(o, t));
            return true;
        });
        return found;
    }
    // Every object of type T in every loaded scene, inactive ones and any hide
    // flags included (callers filter what they must). Never asset trees.
    template <class T>
    static std::vector<Ref<T>> FindObjectsOfTypeAll() {
        std::vector<Ref<T>> found;
        ForEachSceneObject(true, [&](Object* o) {
            if (T* t = dynamic_cast<T*>(o)) found.push_back(Detail::RefFromObject<T>(o, t));
            return true;
        });
        return found;
    }

    // Walks game objects and their components in loaded scenes (load order, the
    // persistent objects' scene last; roots in order, depth first, components in
    // order) until fn returns false.
    static void ForEachSceneObject(bool includeInactive, const std::function<bool(Object*)>& fn);

    // The engine side of Instantiate; `parent` may be null.
    static Ref<Object> InstantiateObject(Object* original, Transform* parent, bool worldSpace,
                                         const Vector3* position, const Quaternion* rotation);

protected:
    Object();

    // The destruction pass of an object that is neither a game object nor a
    // component (data assets map this onto their messages). Called guarded.
    virtual void OnObjectDestroy() {}

    String name_;

private:
    friend class GameObject;
    friend class Component;
    friend struct Lifecycle;

    enum class Kind : uint8_t { Plain, GameObject, Component };

    template <class T>
    static Object* ToObject(const Ref<T>& r) {
        T* p = r.get();
        if (!p) throw ArgumentException("The Object you want to instantiate is null.");
        if constexpr (std::is_base_of_v<Object, T>) return p;
        else return dynamic_cast<Object*>(p);
    }

    int32_t instanceId_;
    HideFlags hideFlags_ = HideFlags::None;
    Kind kind_ = Kind::Plain;
    bool destroyScheduled_ = false;
    bool destroying_ = false;  // in a destruction pass: callbacks run, not yet null
    mutable const TypeInfo* type_ = nullptr;
};

template <class T>
Ref<T> Detail::RefFromObject(Object* o, T* t) {
    return Ref<T>(std::shared_ptr<T>(SharedFrom(o), t));
}

} // namespace Engine
