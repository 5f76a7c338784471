/*
 * Lets the base image build its mesh first, then rewrites the finished vertices so that they all
 * carry the same random number in their normals.
 */
#include "game/dialogue/ButtonShineImage.h"

#include "engine/core/Random.h"
#include "engine/core/Vector3.h"

namespace DM {

ENGINE_DEFINE_TYPE(ButtonShineImage, "DM") {}

void ButtonShineImage::OnPopulateMesh(Engine::VertexHelper& vh) {
    phase = Engine::Random::value();
    Image::OnPopulateMesh(vh);
    Engine::UIVertex vertex;
    for (int32_t i = 0; i < vh.currentVertCount(); ++i) {
        vh.PopulateUIVertex(vertex, i);
        vertex.normal = Engine::Vector3(phase, 0.0f, 0.0f);
        vh.SetUIVertex(vertex, i);
    }
}

} // namespace DM
