#pragma once
// A scene component that keeps copies of one template object under itself,
// hands them out activated (Spawn) and takes them back deactivated (Despawn).
// Copies are never destroyed by the pool; they live as long as its object.
//
// With `preallocate` the pool makes its copies up front (size + 1 for a
// template asset, size for a template in the scene, which counts as one) and
// never grows: spawning from an empty pool logs one error and returns nothing.
// Without it the pool grows without limit.
//
// A spawned copy keeps the parent, position, rotation and scale it had when it
// was last despawned (or made); callers place it themselves.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Kelmo {

class PrefabPool : public Engine::MonoBehaviour {
    ENGINE_TYPE(PrefabPool, MonoBehaviour)
public:
    // Serialized: a component on the template object, whose game object is copied.
    Engine::Ref<Engine::Component> prefab;
    // Serialized: the number of copies made up front with `preallocate`.
    int32_t size = 16;
    // Serialized: make copies up front and never grow.
    bool preallocate = false;
    // Serialized: the template is an object in the scene: it is deactivated and
    // moved under the pool, and counts as one of the copies made up front.
    bool prefabInScene = true;

    // The inactive copies ready for use; the back is the top (handed out first).
    std::vector<Engine::Ref<Engine::GameObject>> pool;
    // The copies handed out, in the order they were handed out.
    Engine::List<Engine::Ref<Engine::GameObject>> active;
    // Set once the set-up has run.
    bool allocated = false;

    PrefabPool() = default;

    void Allocate();

    // Hands out a copy, activated, and returns its component of type T (null
    // when it has none; T = GameObject gives the copy itself). Null when a fixed
    // pool is empty.
    template <class T>
    Engine::Ref<T> Spawn() {
        Engine::Ref<Engine::GameObject> copy = SpawnObject();
        if (!copy) return {};
        if constexpr (std::is_same_v<T, Engine::GameObject>)
            return copy;
        else
            return copy->GetComponent<T>();
    }

    // Deactivates the object, moves it under the pool and takes it back. No check
    // is made: an object the pool never handed out is adopted, and a copy
    // despawned twice is in the pool twice.
    Engine::Ref<Engine::GameObject> Despawn(const Engine::Ref<Engine::GameObject>& copy);
    template <class T>
    Engine::Ref<T> Despawn(const Engine::Ref<T>& component) {
        if (!component) throw Engine::NullReferenceException();
        Despawn(Engine::Ref<Engine::GameObject>(component->gameObject()));
        return component;
    }
    // Takes back every copy handed out, from the last to the first, so that the
    // next spawns hand them out again in their earlier order.
    void DespawnAll();

    // The component of type T of every copy handed out, in `active` order (an
    // empty entry for a copy without one).
    template <class T>
    Engine::List<Engine::Ref<T>> GetAll() const {
        Engine::List<Engine::Ref<T>> all;
        for (const auto& copy : active.items()) all.Add(copy->template GetComponent<T>());
        return all;
    }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::GameObject> SpawnObject();
    Engine::Ref<Engine::GameObject> MakeCopy();
    void TakeBack(const Engine::Ref<Engine::GameObject>& copy);
};

} // namespace Kelmo
