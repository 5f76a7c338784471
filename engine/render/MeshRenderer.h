#pragma once
// MeshRenderer: draws its object's MeshFilter mesh. Its bounds are that
// mesh's bounds placed by the transform (empty at the object's position
// without a mesh). additionalVertexStreams is a second mesh whose channels
// override the filter's when drawn (kept, as the game sets colours this way).
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

class MeshRenderer final : public Renderer {
    ENGINE_TYPE(MeshRenderer, Renderer)
public:
    MeshRenderer() = default;

    Ref<Mesh> additionalVertexStreams() const noexcept { return m_AdditionalVertexStreams; }
    void additionalVertexStreams(const Ref<Mesh>& value);

    Bounds bounds() const override;
    Bounds localBounds() const override;

private:
    Ref<Mesh> m_AdditionalVertexStreams;
    std::shared_ptr<Mesh> held_;
};

} // namespace Engine
