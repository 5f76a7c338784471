// MonoBehaviour's coroutine members: the object model declares them, the
// coroutine runtime defines them.
#include "engine/async/CoroutineRun.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

namespace Engine {

CoroutineHandle MonoBehaviour::StartCoroutine(Coroutine routine) {
    if (!routine) throw NullReferenceException("StartCoroutine needs a coroutine; it was given none.");
    GameObject* owner = gameObject();  // throws once this behaviour is destroyed
    if (!owner->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + owner->name() +
                            "' is inactive!",
                        this);
        return {};
    }
    // The run keeps this behaviour's memory (not its life) until it ends.
    return Async::Detail::CoroutineRun::Start(this, SharedFrom(this), this, std::move(routine));
}

void MonoBehaviour::StopCoroutine(const CoroutineHandle& handle) {
    auto self = SharedFrom(this);  // stopping may drop the last other owner
    Async::Detail::CoroutineRun::Stop(handle, static_cast<const MonoBehaviour*>(this));
}

void MonoBehaviour::StopAllCoroutines() {
    auto self = SharedFrom(this);
    Async::Detail::CoroutineRun::StopAllOf(static_cast<const MonoBehaviour*>(this));
}

} // namespace Engine
