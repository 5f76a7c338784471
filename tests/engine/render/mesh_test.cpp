// Meshes (channels, the runtime's checks, bounds, normals, upload) and the
// mesh filter and renderer around them.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace RenderTests {
namespace {

using namespace Engine;

std::shared_ptr<Mesh> Quad() {
    auto m = Mesh::New();
    // The vertices must be set before the triangles, whose indices are checked against the vertex
    // count. The shape is 4 wide and 2 high in the plane z = 0, and both triangles wind clockwise
    // when seen from -z.
    m->vertices({{0, 0, 0}, {0, 2, 0}, {4, 2, 0}, {4, 0, 0}});
    m->triangles({0, 1, 2, 0, 2, 3});
    m->uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    return m;
}

TEST(MeshTest, ChannelsAreKeptAndBoundsComeFromRecalculateBounds) {
    auto m = Quad();
    m->colors(std::vector<Color>(4, Color::red()));
    EXPECT_EQ(m->vertexCount(), 4);
    EXPECT_EQ(m->triangles().size(), 6u);
    EXPECT_EQ(m->bounds().size(), Vector3::zero());  // not until asked
    m->RecalculateBounds();
    // The centre is the middle of the extremes: (0 + 4) / 2 = 2 and (0 + 2) / 2 = 1.
    EXPECT_EQ(m->bounds().center(), Vector3(2, 1, 0));
    EXPECT_EQ(m->bounds().size(), Vector3(4, 2, 0));
    EXPECT_EQ(m->colors()[3], Color::red());
}

TEST(MeshTest, RecalculateNormalsFollowsTheWinding) {
    auto m = Quad();
    m->RecalculateNormals();
    // For the first triangle the edges (0,2,0) and (4,2,0) have a cross product of (0,0,-8), which
    // normalizes to (0,0,-1).
    for (const Vector3& n : m->normals()) EXPECT_EQ(n, Vector3(0, 0, -1));
    // A vertex no triangle uses gets no direction.
    auto loose = Quad();
    // The old triangles stay valid with five vertices, as their highest index is 3. Vertex 4 is
    // left without a triangle.
    loose->vertices({{0, 0, 0}, {0, 2, 0}, {4, 2, 0}, {4, 0, 0}, {9, 9, 9}});
    loose->RecalculateNormals();
    EXPECT_EQ(loose->normals()[4], Vector3::zero());
}

TEST(MeshTest, BadDataIsReportedTheRuntimesWayAndLeavesTheMeshAsItWas) {
    Testing::LogCapture logs;
    auto m = Quad();
    // Four bad writes, each logged once and dropped: index 7 with only four vertices, a triangle
    // list that is not a multiple of three, one normal for four vertices, and too few vertices for
    // the existing triangles.
    m->triangles({0, 1, 7});
    m->triangles({0, 1});
    m->normals({{0, 0, 1}});
    m->vertices({{0, 0, 0}});  // the triangles use four
    EXPECT_EQ(logs.Count(LogType::Error), 4);
    // The data from Quad is still there, so a refused write does not clear what was set before.
    EXPECT_EQ(m->triangles().size(), 6u);
    EXPECT_TRUE(m->normals().empty());
    EXPECT_EQ(m->vertexCount(), 4);
    EXPECT_TRUE(logs.Contains("out of bounds vertices"));
    EXPECT_TRUE(logs.Contains("needs to be the same size as the Mesh.vertices"));
}

TEST(MeshTest, NewVerticesOfAnotherCountDropTheChannelsThatNoLongerFit) {
    auto m = Mesh::New();
    m->vertices({{0, 0, 0}, {1, 0, 0}});
    m->uv({{0, 0}, {1, 0}});
    // Three vertices no longer match two texture coordinates, so the channel is emptied and not
    // padded.
    m->vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(m->uv().empty());
    m->Clear();
    EXPECT_EQ(m->vertexCount(), 0);
    EXPECT_TRUE(m->triangles().empty());
}

TEST(MeshTest, UploadingAsNoLongerReadableHidesTheData) {
    auto m = Quad();
    m->MarkDynamic();
    EXPECT_TRUE(m->isDynamic());
    // The argument says whether the readable copy is given up. With false the mesh can still be
    // read and changed.
    m->UploadMeshData(false);
    EXPECT_TRUE(m->isReadable());
    m->UploadMeshData(true);
    EXPECT_EQ(m->uploadCount(), 2);
    // Capturing starts after the uploads, so the two errors counted below come from the read and
    // the write that follow.
    Testing::LogCapture logs;
    EXPECT_TRUE(m->vertices().empty());
    // Writing is refused like reading, even with an empty list.
    m->colors({});
    EXPECT_EQ(logs.Count(LogType::Error), 2);
    EXPECT_TRUE(logs.Contains("isReadable is false"));
}

TEST(MeshTest, ACopyHasItsOwnChannels) {
    auto m = Quad();
    m->name("quad");
    auto copy = Mesh::New(*m);
    // Writing to the copy must not reach the source, whose first vertex is still zero below.
    copy->vertices({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}});
    EXPECT_EQ(m->vertices()[0], Vector3::zero());
    EXPECT_EQ(copy->name(), "quad");
}

class MeshComponentTest : public Testing::EngineTest {};

TEST_F(MeshComponentTest, TheFilterHoldsItsMeshAndMakesAnOwnCopyOnRequest) {
    Ref<GameObject> go = GameObject::New("Tile");
    Ref<MeshFilter> filter = go->AddComponent<MeshFilter>();
    {
        // The local pointer ends with this block, so afterwards the mesh lives on only if the
        // filter owns a share of it.
        auto m = Quad();
        m->name("quad");
        filter->sharedMesh(Ref<Mesh>(m));
    }
    ASSERT_TRUE(filter->sharedMesh());  // the filter keeps it alive
    // This reference is taken before mesh() is called, because that call changes what sharedMesh
    // returns.
    Ref<Mesh> shared = filter->sharedMesh();
    // The first request copies the shared mesh, adds " Instance" to the name and puts the copy in
    // the filter. Later requests return the same copy.
    Ref<Mesh> own = filter->mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "quad Instance");
    EXPECT_EQ(filter->mesh(), own);  // made once
    EXPECT_EQ(filter->sharedMesh(), own);

    Ref<GameObject> empty = GameObject::New("Empty");
    Ref<MeshFilter> blank = empty->AddComponent<MeshFilter>();
    // With no mesh to copy, the filter makes an empty one, so the result is not null.
    EXPECT_EQ(blank->mesh()->vertexCount(), 0);

    Object::DestroyImmediate(own);
    EXPECT_FALSE(filter->sharedMesh());  // a destroyed mesh reads as null
}

TEST_F(MeshComponentTest, TheRendererBoundsAreTheMeshBoundsPlacedInTheWorld) {
    Ref<GameObject> go = GameObject::New("Tile");
    Ref<MeshFilter> filter = go->AddComponent<MeshFilter>();
    Ref<MeshRenderer> renderer = go->AddComponent<MeshRenderer>();
    go->transform()->position(Vector3(10, 0, 0));
    // Without a mesh the bounds shrink to a point at the object's position.
    EXPECT_EQ(renderer->bounds().center(), Vector3(10, 0, 0));
    EXPECT_EQ(renderer->bounds().size(), Vector3::zero());

    auto m = Quad();
    // Needed before the renderer is asked, since setting vertices alone leaves the mesh bounds at
    // zero size.
    m->RecalculateBounds();
    filter->sharedMesh(Ref<Mesh>(m));
    go->transform()->localScale(Vector3(2, 1, 1));
    go->transform()->rotation(Quaternion::Euler(0, 0, 90));
    Bounds b = renderer->bounds();
    // (0..4, 0..2) scaled x2 in x -> (0..8, 0..2), turned 90 degrees -> (-2..0, 0..8), moved by 10.
    EXPECT_EQ(b.min(), Vector3(8, 0, 0));
    EXPECT_EQ(b.max(), Vector3(10, 8, 0));
    // The local bounds stay in mesh space, so scale, rotation and position do not affect them.
    EXPECT_EQ(renderer->localBounds().size(), Vector3(4, 2, 0));
}

} // namespace
} // namespace RenderTests
