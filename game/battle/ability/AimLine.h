#pragma once
// AimLine: one pooled segment of the aim preview, a line renderer on its object.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"

namespace DM {

class AimLine : public Engine::MonoBehaviour {
    ENGINE_TYPE(AimLine, MonoBehaviour)
public:
    AimLine() = default;

    // The LineRenderer on the object, found on awake.
    Engine::Ref<Engine::LineRenderer> line;

protected:
    void Awake() override;
};

} // namespace DM
