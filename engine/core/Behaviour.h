#pragma once
// Behaviour: a component that can be switched on and off.
#include "engine/core/Component.h"

namespace Engine {

class Behaviour : public Component {
    ENGINE_TYPE(Behaviour, Component)
public:
    ~Behaviour() override;
    bool enabled() const noexcept { return enabled_; }
    // On an active object, switching on runs OnEnable and switching off OnDisable.
    // Coroutines keep running while the component is only disabled.
    void enabled(bool value);
    // Enabled, on an active object, and not destroyed.
    bool isActiveAndEnabled() const noexcept;

protected:
    Behaviour() = default;
};

} // namespace Engine
