// Procedural and serialized meshes: the game's mesh generator, the KeMesh
// rebuild cycle, the serialized mesh and the render order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingLayer.h"
#include "game/core/KeMesh.h"
#include "game/core/KeSerializeMesh.h"
#include "game/core/MeshGenerator.h"
#include "game/core/RenderOrder.h"
#include "kelmo/helpers/ZeRere2DMesh.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace MeshTests {

using namespace Engine;
using DM::KeMesh;
using DM::KeSerializeMesh;
using DM::MeshGenerator;
using DM::RenderOrder;

// Counts the rebuild hooks; its geometry is a quad with one colour per vertex.
class CountingMesh : public KeMesh {
    ENGINE_TYPE(CountingMesh, KeMesh)
public:
    // Both counters go up once per hook call, so the tests can tell how many changes were folded
    // into one rebuild.
    int meshBuilds = 0;
    int colorBuilds = 0;
    void RebuildMesh() override {
        ++meshBuilds;
        // The base rebuild comes first because the lines below write into `mesh`; the mesh held
        // before a rebuild is destroyed by it, so filling it earlier would lose the data.
        KeMesh::RebuildMesh();
        mesh->vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
        // The indices refer to the three vertices set just above.
        mesh->triangles({0, 1, 2});
        // Hands the filled mesh to the filter, which is why the filter's shared mesh later equals
        // `mesh`.
        UseMesh(mesh);
    }
    void RebuildColors() override {
        ++colorBuilds;
        KeMesh::RebuildColors();
    }
};
ENGINE_DEFINE_TYPE(CountingMesh, "MeshTests") {}

// A serialized mesh that records the order of its hooks.
class RecordingSerializeMesh : public KeSerializeMesh {
    ENGINE_TYPE(RecordingSerializeMesh, KeSerializeMesh)
public:
    // One letter per hook call, 'm' for geometry and 'c' for colours, in call order.
    std::vector<char> calls;
    void RebuildMesh() override {
        calls.push_back('m');
        KeSerializeMesh::RebuildMesh();
    }
    void RebuildColors() override {
        calls.push_back('c');
        KeSerializeMesh::RebuildColors();
    }
};
ENGINE_DEFINE_TYPE(RecordingSerializeMesh, "MeshTests") {}

using MeshTest = Testing::EngineTest;

// Each call makes a new vector, because the generator holds its outline through a shared pointer,
// which may also be null.
std::shared_ptr<std::vector<Vector2>> Outline(std::vector<Vector2> points) {
    return std::make_shared<std::vector<Vector2>>(std::move(points));
}

// A valid triangle is generated first so that there is a mesh to clear; two points are then too
// few for a shape.
TEST_F(MeshTest, AnInvalidOutlineWarnsAndClearsTheMeshEveryCall) {
    Ref<MeshGenerator> generator = GameObject::New("Shape")->AddComponent<MeshGenerator>();
    generator->outline = Outline({{0, 0}, {1, 0}, {1, 1}});
    ASSERT_TRUE(generator->Generate());
    generator->outline = Outline({{0, 0}, {1, 0}});
    // Created after the successful call, so the count of 2 comes from the two failing calls alone
    // and shows that the warning is not limited to the first.
    Testing::LogCapture log;
    EXPECT_FALSE(generator->Generate());
    EXPECT_FALSE(generator->Generate());
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    EXPECT_TRUE(log.Contains("Shape"));
    EXPECT_FALSE(generator->meshFilter()->sharedMesh());
    // A null outline takes the same failing path as one that is too short: false, with no
    // exception.
    generator->outline = nullptr;
    EXPECT_FALSE(generator->Generate());
}

TEST_F(MeshTest, GenerateReversesTheHelpersTrianglesAndColoursEveryVertex) {
    Ref<GameObject> go = GameObject::New("Shape");
    // The object stays inactive while the fields are set, because its components wake only on
    // activation; added to an active object, the generator would wake before it had an outline.
    go->SetActive(false);
    Ref<MeshGenerator> generator = go->AddComponent<MeshGenerator>();
    generator->outline = Outline({{0, 0}, {2, 0}, {0, 2}});
    generator->colorVertexes = true;
    generator->color = Color(1, 0.5f, 0, 1);
    auto material = Material::New(Ref<Shader>());
    generator->material = Ref<Material>(material);
    go->SetActive(true);  // generated on wake

    Ref<Mesh> mesh = generator->meshFilter()->sharedMesh();
    ASSERT_TRUE(mesh);
    std::vector<Vector3> vertices, normals;
    std::vector<int32_t> triangles;
    std::vector<Vector2> uv;
    // The expected arrays come from the same helper on the same outline, so the test pins down
    // only what the generator does with them.
    Kelmo::ZeRere2D::ShapeToMesh(Kelmo::ZeRere2D::Path(*generator->outline), vertices, normals, triangles, uv);
    // Reversing the whole index list also turns the winding of each triangle: 0, 1, 2 becomes 2,
    // 1, 0.
    std::reverse(triangles.begin(), triangles.end());
    EXPECT_EQ(mesh->vertices(), vertices);
    EXPECT_EQ(mesh->triangles(), triangles);
    EXPECT_EQ(mesh->uv(), uv);
    // Three outline points give three vertices, hence three equal colours.
    EXPECT_EQ(mesh->colors(), std::vector<Color>(3, Color(1, 0.5f, 0, 1)));
    EXPECT_EQ(generator->meshRenderer()->sharedMaterial(), Ref<Material>(material));
}

TEST_F(MeshTest, CreateGeneratorReusesTheComponentAndBuildsTheMesh) {
    Ref<GameObject> go = GameObject::New("Shape");
    Ref<MeshGenerator> first = MeshGenerator::CreateGenerator(go, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {});
    ASSERT_TRUE(first->meshFilter()->sharedMesh());
    EXPECT_EQ(first->meshFilter()->sharedMesh()->vertexCount(), 4);
    // The second call on the same object returns the existing component and rebuilds its mesh from
    // the new outline, so the vertex count drops from 4 to 3.
    Ref<MeshGenerator> second = MeshGenerator::CreateGenerator(go, {{0, 0}, {1, 0}, {1, 1}}, {});
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->meshFilter()->sharedMesh()->vertexCount(), 3);
}

TEST_F(MeshTest, RenderOrderIsFoundOrAddedOnce) {
    Ref<MeshGenerator> generator = GameObject::New("Shape")->AddComponent<MeshGenerator>();
    Ref<RenderOrder> order = generator->renderOrder();
    ASSERT_TRUE(order);
    EXPECT_EQ(generator->renderOrder(), order);
    // Counts the components on the object itself, which would reveal a second one added by the
    // repeated call.
    EXPECT_EQ(generator->gameObject()->GetComponents<RenderOrder>().size(), 1u);
}

TEST_F(MeshTest, RenderOrderResetTakesTheRendererAndValidateWritesItBack) {
    // The layer names must be registered before the renderer is given one. The list is static, so
    // the test restores it at the end to keep it from leaking into others.
    SortingLayer::SetLayers({"Default", "Board"});
    Ref<GameObject> go = GameObject::New("Shape");
    Ref<MeshRenderer> renderer = go->AddComponent<MeshRenderer>();
    renderer->sortingLayerName("Board");
    renderer->sortingOrder(5);
    Ref<RenderOrder> order = go->AddComponent<RenderOrder>();
    // Copies the renderer's 5 and "Board" into the component's own fields.
    order->Reset();
    EXPECT_EQ(order->_orderInLayer, 5);
    EXPECT_EQ(order->_sortingLayer, String("Board"));
    order->OnValidate();
    EXPECT_EQ(renderer->sortingOrder(), 5);
    EXPECT_EQ(renderer->sortingLayerName(), String("Board"));
    // The setters reach the renderer directly, with no OnValidate in between.
    order->orderInLayer(9);
    order->sortingLayer("Default");
    EXPECT_EQ(renderer->sortingOrder(), 9);
    EXPECT_EQ(order->sortingLayer(), String("Default"));
    SortingLayer::Reset();
}

TEST_F(MeshTest, ChangesInOneFrameRebuildOnceInLateUpdateThenTheComponentSleeps) {
    Ref<CountingMesh> km = GameObject::New("Mesh")->AddComponent<CountingMesh>();
    // Enabling with no mesh in the filter builds geometry at once.
    EXPECT_EQ(km->meshBuilds, 1);
    // Enabling left only the colours to build, so this frame builds them and then disables the
    // component.
    Step();
    EXPECT_EQ(km->meshBuilds, 1);  // geometry was clean
    EXPECT_EQ(km->colorBuilds, 1);
    EXPECT_FALSE(km->enabled());

    // Registering wakes the sleeping component, and two registrations before one step still cost a
    // single colour build.
    km->RegisterColorChange();
    km->RegisterColorChange();
    EXPECT_TRUE(km->enabled());
    Step();
    EXPECT_EQ(km->colorBuilds, 2);
    EXPECT_EQ(km->meshBuilds, 1);
    EXPECT_FALSE(km->enabled());

    // Keeps a reference across the rebuild; a Ref to a destroyed object tests false even though it
    // is still held.
    Ref<Mesh> old = km->mesh;
    km->RegisterMeshChange();
    Step();
    EXPECT_EQ(km->meshBuilds, 2);
    EXPECT_FALSE(old);  // the replaced mesh was destroyed at once
    EXPECT_EQ(km->meshFilter()->sharedMesh(), km->mesh);

    // With this off, the component is still enabled after its update. ForceUpdate runs both hooks
    // without waiting for a frame, taking both counts to 3.
    km->disableAfterUpdate = false;
    km->ForceUpdate();
    EXPECT_EQ(km->meshBuilds, 3);
    EXPECT_EQ(km->colorBuilds, 3);
    EXPECT_TRUE(km->enabled());
    EXPECT_TRUE(km->mesh->isReadable());
}

TEST_F(MeshTest, HasRectTransformLooksItUp) {
    Ref<GameObject> go = GameObject::New<RectTransform>("Mesh");
    Ref<KeMesh> km = go->AddComponent<KeMesh>();
    // The component does not look up the RectTransform by itself when added; setting the flag does
    // that.
    EXPECT_FALSE(km->rectTransform);
    km->hasRectTransform(true);
    EXPECT_TRUE(km->hasRectTransform());
    EXPECT_EQ(km->rectTransform, go->GetComponent<RectTransform>());
}

TEST_F(MeshTest, SerializedMeshRestoresOnlyAfterSaving) {
    Ref<GameObject> go = GameObject::New("Gradient");
    Ref<RecordingSerializeMesh> sm = go->AddComponent<RecordingSerializeMesh>();
    Step();
    EXPECT_FALSE(sm->meshFilter()->sharedMesh());  // nothing saved: nothing built
    // The geometry stays marked dirty because there was nothing to restore it from.
    EXPECT_TRUE(sm->meshDirty);

    auto source = Mesh::New();
    source->vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    source->uv({{0, 0}, {1, 0}, {0, 1}});
    source->triangles({0, 2, 1});
    source->normals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    // Three different colours make a lost or reordered entry visible in the comparison below.
    source->colors({Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)});
    sm->meshFilter()->sharedMesh(Ref<Mesh>(source));
    // Copies the arrays of the filter's current mesh into the component, so the filter must have
    // one by now.
    sm->SaveMesh();
    EXPECT_TRUE(sm->savedMesh);

    // Drops the calls recorded by the earlier step, leaving only those of ForceUpdate.
    sm->calls.clear();
    sm->ForceUpdate();
    Ref<Mesh> rebuilt = sm->meshFilter()->sharedMesh();
    ASSERT_TRUE(rebuilt);
    // The restored mesh is another object, so the equal arrays below come from the saved copy and
    // not from the source itself.
    EXPECT_NE(rebuilt.get(), source.get());
    EXPECT_EQ(rebuilt->vertices(), source->vertices());
    EXPECT_EQ(rebuilt->triangles(), source->triangles());
    EXPECT_EQ(rebuilt->normals(), source->normals());
    EXPECT_EQ(rebuilt->colors(), source->colors());
    EXPECT_EQ(rebuilt->uv(), source->uv());
    EXPECT_TRUE(rebuilt->isDynamic());
    // Geometry is restored before colours.
    EXPECT_EQ(sm->calls, (std::vector<char>{'m', 'c'}));

    // Clearing empties the saved arrays and the flag but leaves the filter's mesh in place; the
    // forced update then has nothing to restore and keeps both that mesh and the dirty mark.
    sm->ClearMesh();
    EXPECT_FALSE(sm->savedMesh);
    EXPECT_TRUE(sm->vertices.empty() && sm->colors.empty() && sm->uv.empty());
    sm->calls.clear();
    sm->ForceUpdate();
    EXPECT_EQ(sm->meshFilter()->sharedMesh(), rebuilt);  // not rebuilt
    EXPECT_TRUE(sm->meshDirty);
}

TEST_F(MeshTest, SavingWithoutAMeshIsAClearError) {
    Ref<KeSerializeMesh> sm = GameObject::New("Empty")->AddComponent<KeSerializeMesh>();
    // The filter has no mesh to read, and the failed save must not leave the component marked as
    // saved.
    EXPECT_THROW(sm->SaveMesh(), InvalidOperationException);
    EXPECT_FALSE(sm->savedMesh);
}

} // namespace MeshTests
