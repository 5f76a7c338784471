/*
 * Collects change requests as dirty flags and serves them in one LateUpdate pass. Registering a
 * change also enables the component, because the pass may have switched it off; ForceUpdate runs
 * the same pass at once. The rebuild hooks are virtual, so a subclass supplies the content while
 * this class handles timing and the mesh's lifetime.
 */
#include "game/core/KeMesh.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace DM {

using Engine::Mesh;
using Engine::Ref;

ENGINE_DEFINE_TYPE(KeMesh, "DM") {
    type.Field("disableAfterUpdate", &KeMesh::disableAfterUpdate);
    type.Requires<Engine::MeshRenderer>();
    type.Requires<Engine::MeshFilter>();
}

void KeMesh::hasRectTransform(bool value) {
    if (value) rectTransform = GetComponent<Engine::RectTransform>();
    hasRectTransform_ = value;
}

void KeMesh::Awake() {
    meshRenderer_ = GetComponent<Engine::MeshRenderer>();
    meshFilter_ = GetComponent<Engine::MeshFilter>();
}

void KeMesh::OnEnable() {
    // Goes by what the filter shows, not by meshDirty, and does not wait for LateUpdate.
    if (!meshFilter_->sharedMesh()) RebuildMesh();
}

void KeMesh::OnValidate() {
    if (Engine::Application::isPlaying() || !enabled() || !gameObject()->activeInHierarchy()) return;
    StartCoroutine(ForceUpdateNextFrame());
}

Engine::Coroutine KeMesh::ForceUpdateNextFrame() {
    // Waiting a frame moves the rebuild, with its immediate destruction of meshes, out of the
    // OnValidate call.
    co_yield nullptr;
    ForceUpdate();
}

void KeMesh::RegisterMeshChange() {
    meshDirty = true;
    enabled(true);
}

void KeMesh::RegisterColorChange() {
    colorsDirty = true;
    enabled(true);
}

void KeMesh::ForceUpdate() {
    RegisterMeshChange();
    RegisterColorChange();
    enabled(true);
    LateUpdate();
}

void KeMesh::LateUpdate() {
    if (meshDirty) RebuildMesh();
    // Colours come second so that they are written to the new mesh, not to one about to be
    // destroyed.
    if (colorsDirty) RebuildColors();
    if (disableAfterUpdate) enabled(false);
}

void KeMesh::RebuildMesh() {
    if (Ref<Mesh> shown = meshFilter_->sharedMesh()) Engine::Object::DestroyImmediate(Ref<Engine::Object>(shown));
    if (mesh) Engine::Object::DestroyImmediate(Ref<Engine::Object>(mesh));
    meshHold_ = Mesh::New();
    mesh = Ref<Mesh>(meshHold_);
    meshDirty = false;
}

void KeMesh::UseMesh(const Ref<Mesh>& value) {
    meshFilter_->sharedMesh(value);
    value->UploadMeshData(false);
}

void KeMesh::RebuildColors() { colorsDirty = false; }

} // namespace DM
