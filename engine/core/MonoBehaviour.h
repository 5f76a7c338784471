#pragma once
// MonoBehaviour: the base of game components. The engine calls its messages,
// each guarded (an exception is logged and the loop goes on):
//   Awake      once, the first time the object is active (at once in AddComponent
//              and Instantiate on an active object);
//   OnEnable   each time it becomes enabled and active;
//   Start      once, in the first Start pass (loop step 3) after it was enabled;
//   Update     each frame (step 4) once started, while enabled and active;
//   LateUpdate each frame (step 8) likewise;
//   OnDisable  each time it stops being enabled and active (also when destroyed);
//   OnDestroy  when destroyed, if Awake ran.
// Update and LateUpdate run in creation order.
#include <cstdint>

#include "engine/async/Coroutine.h"
#include "engine/core/Behaviour.h"

namespace Engine {

class MonoBehaviour : public Behaviour {
    ENGINE_TYPE(MonoBehaviour, Behaviour)
public:
    ~MonoBehaviour() override;

    // Runs the first step at once; the rest at loop step 5 of later frames.
    // Deactivating the object stops its coroutines; disabling does not.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(const CoroutineHandle& handle);
    void StopAllCoroutines();

protected:
    MonoBehaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The parent of this object or of an ancestor changed.
    virtual void OnTransformParentChanged() {}
    // A child was added to or removed from this object.
    virtual void OnTransformChildrenChanged() {}

    void EngineAwake() override { Awake(); }
    void EngineEnable() override;
    void EngineDisable() override { OnDisable(); }
    void EngineDestroy() override { OnDestroy(); }
    void EngineParentChanged() override { OnTransformParentChanged(); }
    void EngineChildrenChanged() override { OnTransformChildrenChanged(); }

private:
    friend struct Lifecycle;

    bool started_ = false;
    bool startQueued_ = false;
    int32_t updateSlot_ = -1;  // index in the loop's update list, -1 when not in it
};

} // namespace Engine
