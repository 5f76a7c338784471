/*
 * Stores a mesh as plain arrays and builds a fresh one from them on demand. SaveMesh fills the
 * arrays and sets savedMesh, which is the switch RebuildMesh obeys; ClearMesh undoes both but
 * leaves the displayed mesh alone.
 */
#include "game/core/KeSerializeMesh.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"

namespace DM {

using Engine::Mesh;
using Engine::Ref;

ENGINE_DEFINE_TYPE(KeSerializeMesh, "DM") {
    type.Field("savedMesh", &KeSerializeMesh::savedMesh);
    type.Field("vertices", &KeSerializeMesh::vertices);
    type.Field("triangles", &KeSerializeMesh::triangles);
    type.Field("normals", &KeSerializeMesh::normals);
    type.Field("colors", &KeSerializeMesh::colors);
    type.Field("uv", &KeSerializeMesh::uv);
}

void KeSerializeMesh::RebuildMesh() {
    if (!savedMesh) return;
    // The base call must come first: it destroys the old mesh, creates the empty one filled below
    // and clears meshDirty.
    KeMesh::RebuildMesh();
    mesh->MarkDynamic();
    // Vertices precede the triangles, whose indices refer to them.
    mesh->vertices(vertices);
    mesh->uv(uv);
    mesh->triangles(triangles);
    mesh->normals(normals);
    mesh->colors(colors);
    mesh->RecalculateBounds();
    UseMesh(mesh);
    RebuildColors();
}

void KeSerializeMesh::SaveMesh() {
    Ref<Engine::MeshFilter> filter = GetComponent<Engine::MeshFilter>();
    Ref<Mesh> shown = filter ? filter->sharedMesh() : Ref<Mesh>();
    // Checked before any array is touched, so a failed save leaves the earlier one intact.
    if (!shown) {
        throw Engine::InvalidOperationException("KeSerializeMesh on \"" + gameObject()->name() +
                                                "\" has no mesh in its MeshFilter to save.");
    }
    vertices = shown->vertices();
    triangles = shown->triangles();
    uv = shown->uv();
    normals = shown->normals();
    colors = shown->colors();
    savedMesh = true;
}

void KeSerializeMesh::ClearMesh() {
    savedMesh = false;
    vertices.clear();
    triangles.clear();
    normals.clear();
    colors.clear();
    uv.clear();
}

} // namespace DM
