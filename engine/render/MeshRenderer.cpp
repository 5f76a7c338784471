/*
 * Reports the bounds of the mesh on the object's MeshFilter, looked up on each call so that a
 * changed mesh shows at once.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace Engine {

ENGINE_DEFINE_TYPE(MeshRenderer, "Engine") {
    type.Field("additionalVertexStreams", &MeshRenderer::m_AdditionalVertexStreams, FieldAccess::Private);
}

void MeshRenderer::additionalVertexStreams(const Ref<Mesh>& value) {
    m_AdditionalVertexStreams = value;
    // Holds a shared pointer so the stream mesh stays alive while assigned.
    held_ = value.lock();
}

Bounds MeshRenderer::localBounds() const {
    Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    if (!filter) return {};
    Mesh* mesh = filter->sharedMesh().get();
    return mesh ? mesh->bounds() : Bounds();
}

Bounds MeshRenderer::bounds() const {
    Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    // Without a mesh, gives a zero-sized box at the object's position.
    if (!filter || !filter->sharedMesh()) return Bounds(transform()->position(), Vector3::zero());
    return ToWorld(localBounds());
}

} // namespace Engine
