/*
 * Collects vertices and triangle indices in two parallel-growing lists that together describe a
 * mesh. Triangles name vertices by their position in the vertex list, so vertices can be shared
 * between them.
 */
#pragma once
// UIVertex and VertexHelper: the geometry a graphic builds when it is rebuilt
// (OnPopulateMesh). Nothing draws it; the last built mesh stays on the graphic
// for whoever wants to read it.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Engine {

struct UIVertex {
    Vector3 position;
    Vector3 normal{0.0f, 0.0f, -1.0f};
    Color color = Color::white();
    Vector2 uv0;

    static UIVertex simpleVert() { return {}; }
};

class VertexHelper {
public:
    int32_t currentVertCount() const noexcept { return static_cast<int32_t>(vertices_.size()); }
    int32_t currentIndexCount() const noexcept { return static_cast<int32_t>(indices_.size()); }

    // Both lists go together, since indices left behind would point at vertices that no longer
    // exist.
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    void AddVert(Vector3 position, Color color, Vector2 uv0) {
        UIVertex v;
        v.position = position;
        v.color = color;
        v.uv0 = uv0;
        vertices_.push_back(v);
    }
    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    // Indices are stored unchecked, so the caller must make sure that they name existing vertices
    // by the time the mesh is read.
    void AddTriangle(int32_t idx0, int32_t idx1, int32_t idx2) {
        indices_.push_back(idx0);
        indices_.push_back(idx1);
        indices_.push_back(idx2);
    }
    // Four vertices forming a quad (two triangles).
    void AddUIVertexQuad(const UIVertex (&verts)[4]) {
        // Taken before the vertices are added, so it is the index of the first corner. With 8
        // vertices present the triangles are 8, 9, 10 and 10, 11, 8, sharing the diagonal; corners
        // must therefore be given in order around the quad.
        int32_t start = currentVertCount();
        for (const auto& v : verts) AddVert(v);
        AddTriangle(start, start + 1, start + 2);
        AddTriangle(start + 2, start + 3, start);
    }
    void PopulateUIVertex(UIVertex& vertex, int32_t i) const { vertex = vertices_.at(Index(i)); }
    void SetUIVertex(const UIVertex& vertex, int32_t i) { vertices_.at(Index(i)) = vertex; }

    const std::vector<UIVertex>& vertices() const noexcept { return vertices_; }
    const std::vector<int32_t>& indices() const noexcept { return indices_; }

private:
    // Checks the range before the cast, as a negative value would turn into a huge unsigned one.
    // With 4 vertices, 0 to 3 pass and 4 throws.
    std::size_t Index(int32_t i) const {
        if (i < 0 || i >= currentVertCount()) throw ArgumentOutOfRangeException("Vertex index out of range.");
        return static_cast<std::size_t>(i);
    }

    std::vector<UIVertex> vertices_;
    std::vector<int32_t> indices_;
};

} // namespace Engine
