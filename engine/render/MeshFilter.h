#pragma once
// MeshFilter: the mesh a MeshRenderer draws. sharedMesh is the mesh as
// assigned; mesh() gives this filter's own copy (made on first use, or a new
// empty mesh when there is none) and assigns it. The filter holds its mesh.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace Engine {

class MeshFilter final : public Component {
    ENGINE_TYPE(MeshFilter, Component)
public:
    MeshFilter() = default;

    Ref<Mesh> sharedMesh() const noexcept { return m_Mesh; }
    void sharedMesh(const Ref<Mesh>& value);
    Ref<Mesh> mesh();
    void mesh(const Ref<Mesh>& value) { sharedMesh(value); }

private:
    void AfterFieldsRead();

    Ref<Mesh> m_Mesh;
    std::shared_ptr<Mesh> held_;
    std::shared_ptr<Mesh> instance_;  // the copy mesh() made, while in use
};

} // namespace Engine
