#pragma once
// Collider: a 3D collider as content and game code configure it. There is no
// 3D physics here: the component only keeps its settings (trigger flag,
// enabled) for the code that reads and writes them.
#include "engine/core/Behaviour.h"

namespace Engine {

class Collider : public Behaviour {
    ENGINE_TYPE(Collider, Behaviour)
public:
    Collider() = default;

    bool isTrigger() const noexcept { return isTrigger_; }
    void isTrigger(bool value) noexcept { isTrigger_ = value; }

private:
    bool isTrigger_ = false;
};

} // namespace Engine
