#pragma once
// KeMesh: the base of components that build their own mesh. Changes are
// registered as dirty flags (geometry, colours); the next LateUpdate rebuilds
// each at most once, geometry first, through the two overridable hooks, and
// then, with disableAfterUpdate, switches the component off until the next
// registration wakes it. Each geometry rebuild replaces the mesh object and
// destroys the old one at once.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"

namespace DM {

class KeMesh : public Engine::MonoBehaviour {
    ENGINE_TYPE(KeMesh, MonoBehaviour)
public:
    KeMesh() = default;

    // Filled in Awake.
    Engine::Ref<Engine::MeshRenderer> meshRenderer() const { return meshRenderer_; }
    void meshRenderer(const Engine::Ref<Engine::MeshRenderer>& value) { meshRenderer_ = value; }
    Engine::Ref<Engine::MeshFilter> meshFilter() const { return meshFilter_; }
    void meshFilter(const Engine::Ref<Engine::MeshFilter>& value) { meshFilter_ = value; }

    bool meshDirty = true;
    bool colorsDirty = true;
    // The mesh this component built last.
    Engine::Ref<Engine::Mesh> mesh;
    // Serialized: sleep after each update pass.
    bool disableAfterUpdate = true;
    Engine::Ref<Engine::RectTransform> rectTransform;

    bool hasRectTransform() const noexcept { return hasRectTransform_; }
    // true first looks up the object's RectTransform into rectTransform.
    void hasRectTransform(bool value);

    // Base: destroys the filter's shared mesh and the last built mesh at once,
    // makes a new empty `mesh` and clears meshDirty. Overrides fill the new
    // mesh and hand it to UseMesh.
    virtual void RebuildMesh();
    // Base: clears colorsDirty. Overrides rewrite the colours, then call it.
    virtual void RebuildColors();

    void RegisterMeshChange();
    void RegisterColorChange();
    // Marks both dirty, enables the component and runs the update pass now.
    void ForceUpdate();
    // The filter shows `value`; its data goes to the device and stays readable.
    void UseMesh(const Engine::Ref<Engine::Mesh>& value);

    // Editor inspector change: outside play, on an enabled and active
    // component, forces an update one frame later.
    void OnValidate();

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    // Keeps a mesh made by RebuildMesh alive until a filter holds it.
    std::shared_ptr<Engine::Mesh> meshHold_;

private:
    Engine::Coroutine ForceUpdateNextFrame();

    Engine::Ref<Engine::MeshRenderer> meshRenderer_;
    Engine::Ref<Engine::MeshFilter> meshFilter_;
    bool hasRectTransform_ = false;
};

} // namespace DM
