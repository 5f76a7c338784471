#pragma once
// ButtonShineImage: an image whose material's shine starts at a random phase.
// Each mesh rebuild draws a new phase in [0, 1] and writes it into the x of
// every vertex normal, where the shine material reads it.
#include "engine/ui/Image.h"
#include "engine/ui/VertexHelper.h"

namespace DM {

class ButtonShineImage : public Engine::Image {
    ENGINE_TYPE(ButtonShineImage, Engine::Image)
public:
    ButtonShineImage() = default;

    // The phase of the last rebuild.
    float phase = 0.0f;

protected:
    void OnPopulateMesh(Engine::VertexHelper& vh) override;
};

} // namespace DM
