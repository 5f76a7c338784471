#include "engine/core/MonoBehaviour.h"

#include "engine/core/Lifecycle.h"

namespace Engine {

ENGINE_DEFINE_TYPE(MonoBehaviour, "Engine") {}

MonoBehaviour::~MonoBehaviour() { Lifecycle::ForgetBehaviour(*this); }

void MonoBehaviour::EngineEnable() {
    // Queued first, so that an OnEnable that throws still leaves it to start.
    Lifecycle::QueueStart(*this);
    OnEnable();
}

} // namespace Engine
