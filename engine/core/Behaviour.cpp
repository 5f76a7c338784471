#include "engine/core/Behaviour.h"

#include "engine/core/Lifecycle.h"

namespace Engine {

Behaviour::~Behaviour() = default;

ENGINE_DEFINE_TYPE(Behaviour, "Engine") {
    type.Field("enabled", &Behaviour::enabled_, FieldAccess::Private);
}

void Behaviour::enabled(bool value) {
    if (!IsAlive()) throw MissingReferenceException("The " + GetType().Name() + " has been destroyed.");
    Lifecycle::SetEnabled(*this, value);
}

bool Behaviour::isActiveAndEnabled() const noexcept {
    // As the engine has it: only once its OnEnable has been called. While a
    // tree activates, a behaviour not reached yet is not active and enabled.
    const GameObject* go = gameObject_;
    return enabled_ && enableCalled_ && IsAlive() && go && go->activeInHierarchy();
}

} // namespace Engine
