/*
 * Keeps the assigned mesh alive through held_ and tracks in instance_ whether it is this filter's
 * own copy.
 */
#include "engine/render/MeshFilter.h"

namespace Engine {

ENGINE_DEFINE_TYPE(MeshFilter, "Engine") {
    type.Field("mesh", &MeshFilter::m_Mesh, FieldAccess::Private);
    type.AfterRead(&MeshFilter::AfterFieldsRead);
}

void MeshFilter::AfterFieldsRead() {
    held_ = m_Mesh.lock();
    // Assigning another mesh ends the use of the old copy, so the next mesh() call copies again;
    // reassigning the same copy keeps it.
    if (instance_ && instance_ != held_) instance_.reset();
}

void MeshFilter::sharedMesh(const Ref<Mesh>& value) {
    m_Mesh = value;
    AfterFieldsRead();
}

Ref<Mesh> MeshFilter::mesh() {
    Mesh* current = m_Mesh.get();
    if (current && instance_ && instance_.get() == current) return m_Mesh;
    std::shared_ptr<Mesh> copy;
    if (current) {
        copy = Mesh::New(*current);
        copy->name(current->name() + " Instance");
    } else {
        copy = Mesh::New();
    }
    m_Mesh = Ref<Mesh>(copy);
    held_ = copy;
    instance_ = copy;
    return m_Mesh;
}

} // namespace Engine
