/*
 * Keeps a mesh's vertex channels, triangle list and bounds consistent. Each setter checks its
 * input against the data already held and, on a mismatch, logs an error and returns before
 * changing anything. Vertices therefore go in before the channels and triangles that refer to
 * them. RecalculateNormals relies on these checks when it indexes the vertices without testing
 * again.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Debug.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Mesh, "Engine") {}

std::shared_ptr<Mesh> Mesh::New() {
    auto made = std::make_shared<Mesh>();
    made->name("");
    return made;
}

// Copies the fields directly instead of through the accessors, so an unreadable source is copied
// in full, and the copy is unreadable too. The upload count is not carried over and starts at 0.
std::shared_ptr<Mesh> Mesh::New(const Mesh& source) {
    auto made = std::make_shared<Mesh>();
    made->name(source.name());
    made->vertices_ = source.vertices_;
    made->normals_ = source.normals_;
    made->uv_ = source.uv_;
    made->colors_ = source.colors_;
    made->triangles_ = source.triangles_;
    made->bounds_ = source.bounds_;
    made->dynamic_ = source.dynamic_;
    made->readable_ = source.readable_;
    return made;
}

// Gate for the channel accessors: logs the refused channel and returns false, and the caller then
// returns an empty array or leaves the mesh alone.
bool Mesh::CheckReadable(const char* what) const {
    if (readable_) return true;
    Debug::LogError(String("Not allowed to access ") + what + " on mesh '" + name() +
                        "' (isReadable is false; the mesh data was uploaded as no longer readable).",
                    this);
    return false;
}

std::vector<Vector3> Mesh::vertices() const { return CheckReadable("vertices") ? vertices_ : std::vector<Vector3>{}; }
std::vector<Vector3> Mesh::normals() const { return CheckReadable("normals") ? normals_ : std::vector<Vector3>{}; }
std::vector<Vector2> Mesh::uv() const { return CheckReadable("uv") ? uv_ : std::vector<Vector2>{}; }
std::vector<Color> Mesh::colors() const { return CheckReadable("colors") ? colors_ : std::vector<Color>{}; }
std::vector<int32_t> Mesh::triangles() const {
    return CheckReadable("triangles") ? triangles_ : std::vector<int32_t>{};
}

void Mesh::vertices(std::vector<Vector3> value) {
    if (!CheckReadable("vertices")) return;
    // Checks every index before anything is stored. If the triangles use index 3, an array of 3
    // vertices is refused and one of 4 passes. Negative indices need no test here because the
    // triangles setter turns them away. To shrink a mesh below its indices, call Clear or set
    // empty triangles first.
    for (int32_t index : triangles_) {
        if (index >= static_cast<int32_t>(value.size())) {
            Debug::LogError("Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                            "referenced by the triangles array.",
                            this);
            return;
        }
    }
    // The size is read before the move, since value can't be relied on to keep its size
    // afterwards.
    const std::size_t count = value.size();
    vertices_ = std::move(value);
    // A channel of another length would no longer pair up with the vertices, so it is emptied.
    // With an equal count the old normals, uv and colours stay, even though the positions have
    // changed.
    if (normals_.size() != count) normals_.clear();
    if (uv_.size() != count) uv_.clear();
    if (colors_.size() != count) colors_.clear();
}

namespace {
template <class T>
bool ChannelFits(const std::vector<T>& value, std::size_t vertexCount, const char* channel, const Object* mesh) {
    // An empty array is accepted whatever the vertex count; that is how a caller removes a
    // channel.
    if (value.empty() || value.size() == vertexCount) return true;
    Debug::LogError(String("Mesh.") + channel +
                        " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
                    mesh);
    return false;
}
} // namespace

void Mesh::normals(std::vector<Vector3> value) {
    if (!CheckReadable("normals") || !ChannelFits(value, vertices_.size(), "normals", this)) return;
    normals_ = std::move(value);
}

void Mesh::uv(std::vector<Vector2> value) {
    if (!CheckReadable("uv") || !ChannelFits(value, vertices_.size(), "uv", this)) return;
    uv_ = std::move(value);
}

void Mesh::colors(std::vector<Color> value) {
    if (!CheckReadable("colors") || !ChannelFits(value, vertices_.size(), "colors", this)) return;
    colors_ = std::move(value);
}

void Mesh::triangles(std::vector<int32_t> value) {
    if (!CheckReadable("triangles")) return;
    // Three indices make one triangle, so 7 indices are refused and 6 give two triangles. An empty
    // list passes and removes all triangles.
    if (value.size() % 3 != 0) {
        Debug::LogError("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                        this);
        return;
    }
    const auto count = static_cast<int32_t>(vertices_.size());
    // With 4 vertices the valid indices are 0 to 3. One bad index rejects the whole list, and the
    // old triangles stay.
    for (int32_t index : value) {
        if (index < 0 || index >= count) {
            Debug::LogError("Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: " +
                                std::to_string(value.size()) + ", VertexCount: " + std::to_string(count),
                            this);
            return;
        }
    }
    triangles_ = std::move(value);
}

// A wrong channel throws, while bad data for channel 0 is only logged by the uv setter.
// SetTriangles and GetTriangles treat the submesh number in the same way.
void Mesh::SetUVs(int32_t channel, const std::vector<Vector2>& value) {
    if (channel != 0) throw ArgumentOutOfRangeException("Only uv channel 0 is kept (channel " + std::to_string(channel) + ").");
    uv(value);
}

void Mesh::SetTriangles(const std::vector<int32_t>& value, int32_t submesh) {
    if (submesh != 0) throw ArgumentOutOfRangeException("The mesh has one submesh (submesh " + std::to_string(submesh) + ").");
    triangles(value);
}

std::vector<int32_t> Mesh::GetTriangles(int32_t submesh) const {
    if (submesh != 0) throw ArgumentOutOfRangeException("The mesh has one submesh (submesh " + std::to_string(submesh) + ").");
    return triangles();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts from a real vertex instead of zero, so the origin isn't pulled into the box: vertices
    // (1,0,0) and (3,2,0) give exactly those two corners.
    Vector3 lo = vertices_.front();
    Vector3 hi = lo;
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    if (!CheckReadable("normals")) return;
    std::vector<Vector3> sums(vertices_.size(), Vector3::zero());
    // Triangles that share a vertex add to the same sum, which smooths the normal across them. The
    // order of a, b and c decides which way the cross product points, so reversing a triangle
    // flips its share.
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        auto a = static_cast<std::size_t>(triangles_[t]);
        auto b = static_cast<std::size_t>(triangles_[t + 1]);
        auto c = static_cast<std::size_t>(triangles_[t + 2]);
        // The cross product's length is twice the area: larger faces weigh more.
        Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        sums[a] += n;
        sums[b] += n;
        sums[c] += n;
    }
    for (Vector3& n : sums) n = n.normalized();
    normals_ = std::move(sums);
}

// Works on an unreadable mesh too, and leaves the readable flag, the dynamic flag and the upload
// count as they are.
void Mesh::Clear(bool /*keepVertexLayout*/) {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = Bounds();
}

// The readable flag only goes from true to false here; a later call with false doesn't restore
// access.
void Mesh::UploadMeshData(bool markNoLongerReadable) {
    ++uploads_;
    if (markNoLongerReadable) readable_ = false;
}

} // namespace Engine
