/*
 * Moves copies of a template between two lists: `pool` holds inactive ones as a stack, `active`
 * those handed out. SpawnObject takes from the stack or clones through MakeCopy, and both despawn
 * paths return copies through TakeBack. The `allocated` flag keeps the set-up to one automatic
 * run, whether Awake or a preallocated spawn comes first.
 */
#include "kelmo/pools/PrefabPool.h"

#include "engine/core/Debug.h"
#include "engine/core/Object.h"

namespace Kelmo {

using Engine::GameObject;
using Engine::Ref;

namespace {
constexpr const char* kEmptyPool = ": the pool is empty and cannot grow (preallocate is set).";
}

ENGINE_DEFINE_TYPE(PrefabPool, "Kelmo") {
    type.Field("prefab", &PrefabPool::prefab);
    type.Field("size", &PrefabPool::size);
    type.Field("preallocate", &PrefabPool::preallocate);
    type.Field("prefabInScene", &PrefabPool::prefabInScene);
}

void PrefabPool::Awake() {
    if (!allocated) Allocate();
}

void PrefabPool::Allocate() {
    if (prefabInScene) {
        GameObject* original = prefab->gameObject();
        original->SetActive(false);
        original->transform()->SetParent(transform());
    }
    if (preallocate && size >= 0) {
        // The bound is inclusive: size 16 runs i from 0 to 16 and makes 17 copies, or 16 when the
        // scene template takes the place of index 0.
        for (int32_t i = 0; i <= size; ++i) {
            if (i == 0 && prefabInScene) continue;
            Ref<GameObject> copy = MakeCopy();
            copy->SetActive(false);
            pool.push_back(copy);
        }
    }
    allocated = true;
}

Ref<GameObject> PrefabPool::MakeCopy() {
    Ref<GameObject> original(prefab->gameObject());
    return Engine::Object::Instantiate(original, transform());
}

Ref<GameObject> PrefabPool::SpawnObject() {
    Ref<GameObject> copy;
    if (preallocate) {
        if (!allocated) Allocate();
        if (pool.empty()) {
            Engine::Debug::LogError(name() + kEmptyPool, this);
            return {};
        }
        copy = pool.back();
        pool.pop_back();
    } else if (!pool.empty()) {
        copy = pool.back();
        pool.pop_back();
    } else {
        copy = MakeCopy();
    }
    copy->SetActive(true);
    // Recorded after activation, so code that activation runs does not yet find the copy in
    // `active`.
    active.Add(copy);
    return copy;
}

void PrefabPool::TakeBack(const Ref<GameObject>& copy) {
    copy->SetActive(false);
    copy->transform()->SetParent(transform());
    pool.push_back(copy);
}

Ref<GameObject> PrefabPool::Despawn(const Ref<GameObject>& copy) {
    TakeBack(copy);
    active.Remove(copy);
    return copy;
}

void PrefabPool::DespawnAll() {
    // With A, B, C active, C is pushed first and A last, leaving A on top for the next spawn.
    for (int32_t i = active.Count() - 1; i >= 0; --i) TakeBack(active[i]);
    active.Clear();
}

} // namespace Kelmo
