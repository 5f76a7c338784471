#pragma once
// KeSerializeMesh: a KeMesh whose finished mesh is kept as serialized arrays,
// so a mesh built once (in the editor, or by a subclass) is restored without
// being generated again. Nothing is rebuilt until arrays have been saved.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/core/KeMesh.h"

namespace DM {

class KeSerializeMesh : public KeMesh {
    ENGINE_TYPE(KeSerializeMesh, KeMesh)
public:
    KeSerializeMesh() = default;

    // Serialized.
    bool savedMesh = false;
    std::vector<Engine::Vector3> vertices;
    std::vector<int32_t> triangles;
    std::vector<Engine::Vector3> normals;
    std::vector<Engine::Color> colors;
    std::vector<Engine::Vector2> uv;

    // With saved arrays: a new dynamic mesh from them, shown, then
    // RebuildColors. Without: nothing (the geometry stays dirty).
    void RebuildMesh() override;
    // Copies the mesh the object's filter shows into the arrays. A filter
    // without a mesh is an InvalidOperationException.
    void SaveMesh();
    // Forgets the saved arrays.
    void ClearMesh();
};

} // namespace DM
