#pragma once
// Mesh: vertex channels (positions, normals, uv, colours) and the triangle
// list, with bounds. Nothing reaches a device: UploadMeshData only records
// that the data went up and, when asked, that the mesh is no longer readable.
//
// The runtime's rules for bad data hold and are reported the runtime's way
// (an error in the log, the mesh left as it was):
//  - triangles must be whole triples of indices of existing vertices;
//  - normals, uv and colours must be empty or as long as the vertices;
//  - new vertices must still cover every index the triangles use.
// Setting vertices of another count empties the channels that no longer
// match. Reading or writing a mesh that is no longer readable logs an error
// (reads give empty arrays). Bounds change only through RecalculateBounds
// (or the bounds setter); Clear empties everything.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Engine {

class Mesh final : public Object {
    ENGINE_TYPE(Mesh, Object)
public:
    Mesh() = default;
    // A new empty, readable mesh.
    static std::shared_ptr<Mesh> New();
    // A copy of every channel, the bounds and the readable state.
    static std::shared_ptr<Mesh> New(const Mesh& source);

    std::vector<Vector3> vertices() const;
    void vertices(std::vector<Vector3> value);
    std::vector<Vector3> normals() const;
    void normals(std::vector<Vector3> value);
    std::vector<Vector2> uv() const;
    void uv(std::vector<Vector2> value);
    std::vector<Color> colors() const;
    void colors(std::vector<Color> value);
    std::vector<int32_t> triangles() const;
    void triangles(std::vector<int32_t> value);

    void SetVertices(const std::vector<Vector3>& value) { vertices(value); }
    void SetNormals(const std::vector<Vector3>& value) { normals(value); }
    void SetUVs(int32_t channel, const std::vector<Vector2>& value);
    void SetColors(const std::vector<Color>& value) { colors(value); }
    void SetTriangles(const std::vector<int32_t>& value, int32_t submesh);
    std::vector<int32_t> GetTriangles(int32_t submesh) const;

    int32_t vertexCount() const noexcept { return static_cast<int32_t>(vertices_.size()); }
    int32_t subMeshCount() const noexcept { return 1; }

    Bounds bounds() const noexcept { return bounds_; }
    void bounds(const Bounds& value) { bounds_ = value; }
    // The box around the vertices (empty at the origin when there are none).
    void RecalculateBounds();
    // Per-vertex normals: the area-weighted sum of the normals of the
    // triangles using the vertex, normalised (zero for unused vertices).
    void RecalculateNormals();

    // Empties every channel and the triangles; the bounds become empty.
    void Clear(bool keepVertexLayout = true);

    void MarkDynamic() noexcept { dynamic_ = true; }
    bool isDynamic() const noexcept { return dynamic_; }
    void UploadMeshData(bool markNoLongerReadable);
    bool isReadable() const noexcept { return readable_; }
    int32_t uploadCount() const noexcept { return uploads_; }

private:
    bool CheckReadable(const char* what) const;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<int32_t> triangles_;
    Bounds bounds_;
    bool dynamic_ = false;
    bool readable_ = true;
    int32_t uploads_ = 0;
};

} // namespace Engine
