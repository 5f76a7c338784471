/*
 * Exercises a component that turns a 2D outline into a mesh and hands it to the filter and
 * renderer on the same object. Three routes into that work are covered: a direct Generate call,
 * waking with fields already set, and the static CreateGenerator. In each, the outline goes in
 * through a field or argument and the result is read back from the filter's sharedMesh. Fields
 * must be set before the step that builds, so the waking tests start from an inactive object. Log
 * captures tell failures that warn from cases that stay silent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/PropertyAttribute.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "kelmo/attributes/ConditionalAttributes.h"
#include "kelmo/geometry/MeshGenerator.h"
#include "kelmo/helpers/ZeRere2DMesh.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using Kelmo::MeshGenerator;
using Path = Kelmo::ZeRere2D::Path;

// Allocates a new vector on each call, so generators fed from here do not share points.
// Outline({}) is a non-null empty list, which is a different case from passing nullptr.
std::shared_ptr<std::vector<Vector2>> Outline(std::vector<Vector2> points) {
    return std::make_shared<std::vector<Vector2>>(std::move(points));
}

class MeshGeneratorTest : public Testing::EngineTest {
protected:
    // A generator whose fields are set before it wakes.
    Ref<MeshGenerator> MakeAsleep(const char* name) {
        Ref<GameObject> object = GameObject::New(name);
        // Must come before AddComponent: on an active object the component would wake while being
        // added, before the test could set its fields.
        object->SetActive(false);
        return object->AddComponent<MeshGenerator>();
    }

    // Owns the material for the length of a test. The Ref handles made from it do not keep it
    // alive.
    std::shared_ptr<Material> material_ = Material::New(Ref<Shader>());
};

TEST_F(MeshGeneratorTest, AddingItAddsFilterAndRendererAndBuildsNothingWithoutOutline) {
    // Opened before the object exists, so anything logged while the component wakes is caught.
    Testing::LogCapture log;
    Ref<GameObject> object = GameObject::New("Shape");
    Ref<MeshGenerator> generator = object->AddComponent<MeshGenerator>();
    ASSERT_TRUE(object->GetComponent<MeshFilter>());
    ASSERT_TRUE(object->GetComponent<MeshRenderer>());
    EXPECT_EQ(generator->meshFilter(), object->GetComponent<MeshFilter>());
    EXPECT_EQ(generator->meshRenderer(), object->GetComponent<MeshRenderer>());
    EXPECT_FALSE(generator->isOutlineValid());
    EXPECT_FALSE(generator->meshFilter()->sharedMesh());
    EXPECT_TRUE(log.empty());  // waking without an outline is not a failure
    EXPECT_TRUE(generator->generateOnAwake);
    EXPECT_FALSE(generator->colorVertexes);
    EXPECT_EQ(generator->color, Color(0, 0, 0, 0));
}

TEST_F(MeshGeneratorTest, GenerateBuildsTheOutlineMesh) {
    Ref<MeshGenerator> generator = GameObject::New("Shape")->AddComponent<MeshGenerator>();
    generator->outline = Outline({{0, 0}, {4, 0}, {4, 2}, {0, 2}});
    generator->material = Ref<Material>(material_);
    ASSERT_TRUE(generator->Generate());

    Ref<Mesh> mesh = generator->meshFilter()->sharedMesh();
    ASSERT_TRUE(mesh);
    std::vector<Vector3> vertices, normals;
    std::vector<int32_t> triangles;
    std::vector<Vector2> uv;
    // The expected arrays come from ShapeToMesh itself, so this pins how its output is passed on
    // to the mesh, not how the outline is triangulated. The bounds below are worked by hand: x
    // runs 0 to 4 and y 0 to 2, giving centre (2, 1) and size (4, 2).
    Kelmo::ZeRere2D::ShapeToMesh(Path(*generator->outline), vertices, normals, triangles, uv);
    EXPECT_EQ(mesh->vertices(), vertices);
    EXPECT_EQ(mesh->normals(), normals);
    EXPECT_EQ(mesh->triangles(), triangles);
    EXPECT_EQ(mesh->uv(), uv);
    EXPECT_TRUE(mesh->colors().empty());
    EXPECT_EQ(mesh->bounds().center(), Vector3(2, 1, 0));
    EXPECT_EQ(mesh->bounds().size(), Vector3(4, 2, 0));
    EXPECT_EQ(generator->meshRenderer()->sharedMaterial(), Ref<Material>(material_));
}

TEST_F(MeshGeneratorTest, VertexColoursOnlyWhenAsked) {
    Ref<MeshGenerator> generator = GameObject::New("Shape")->AddComponent<MeshGenerator>();
    generator->outline = Outline({{0, 0}, {1, 0}, {0, 1}});
    generator->colorVertexes = true;
    generator->color = Color(0.5f, 2.0f, 0.25f, 0.75f);
    ASSERT_TRUE(generator->Generate());
    // One colour per vertex, hence three for the triangle. The green of 2.0 would expose clamping
    // between the field and the mesh.
    EXPECT_EQ(generator->meshFilter()->sharedMesh()->colors(), std::vector<Color>(3, generator->color));

    // The attribute ties color to its controlling flag by field name, as a string, so a rename of
    // colorVertexes has to be carried over there too.
    const auto* shown = MemberAttributes::Get<Kelmo::ShowIfBoolAttribute>(TypeOf<MeshGenerator>(), "color");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->fieldName, String("colorVertexes"));
}

TEST_F(MeshGeneratorTest, EachGenerateReplacesTheMesh) {
    Ref<MeshGenerator> generator = GameObject::New("Shape")->AddComponent<MeshGenerator>();
    generator->outline = Outline({{0, 0}, {1, 0}, {0, 1}});
    ASSERT_TRUE(generator->Generate());
    Ref<Mesh> first = generator->meshFilter()->sharedMesh();
    ASSERT_TRUE(generator->Generate());
    Ref<Mesh> second = generator->meshFilter()->sharedMesh();
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_FALSE(first);  // nothing else held the old mesh: it is gone
}

TEST_F(MeshGeneratorTest, InvalidOutlineWarnsAndClearsTheMesh) {
    Ref<MeshGenerator> generator = GameObject::New("Broken Tile")->AddComponent<MeshGenerator>();
    generator->outline = Outline({{0, 0}, {1, 0}, {0, 1}});
    ASSERT_TRUE(generator->Generate());

    const std::shared_ptr<std::vector<Vector2>> invalid[] = {Outline({{0, 0}, {1, 0}}), Outline({}), nullptr};
    for (const auto& outline : invalid) {
        // Gives each pass a mesh to lose. Without it the filter would already be empty from the
        // previous pass, and the cleared-mesh check would prove nothing.
        ASSERT_TRUE(generator->Generate());
        // Started after the valid build, so the count covers just the failing call.
        Testing::LogCapture log;
        generator->outline = outline;
        EXPECT_FALSE(generator->Generate());
        EXPECT_FALSE(generator->meshFilter()->sharedMesh());
        ASSERT_EQ(log.Count(LogType::Warning), 1);
        EXPECT_TRUE(log.Contains("Broken Tile"));
        EXPECT_EQ(log.entries()[0].context, generator.get());
        // Restores a valid outline, which the Generate at the top of the next pass needs.
        generator->outline = Outline({{0, 0}, {1, 0}, {0, 1}});
    }
}

TEST_F(MeshGeneratorTest, WakingGeneratesOnlyWithAValidOutlineAndTheFlag) {
    struct Case {
        bool generateOnAwake;
        std::shared_ptr<std::vector<Vector2>> outline;
        bool built;
    };
    const Case cases[] = {
        {true, Outline({{0, 0}, {1, 0}, {0, 1}}), true},
        {false, Outline({{0, 0}, {1, 0}, {0, 1}}), false},
        {true, Outline({{0, 0}, {1, 0}}), false},
        {true, nullptr, false},
    };
    for (const auto& c : cases) {
        Testing::LogCapture log;
        Ref<MeshGenerator> generator = MakeAsleep("Asleep");
        generator->generateOnAwake = c.generateOnAwake;
        generator->outline = c.outline;
        // Activation is the trigger under test; Generate is not called directly here.
        generator->gameObject()->SetActive(true);
        ASSERT_TRUE(generator->meshFilter());
        EXPECT_EQ(static_cast<bool>(generator->meshFilter()->sharedMesh()), c.built);
        // Waking with a two-point or null outline is silent, whereas a direct Generate on the same
        // outlines warns.
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(MeshGeneratorTest, CopiesBuildTheirOwnMeshFromTheirOwnOutline) {
    Ref<MeshGenerator> original = MakeAsleep("Original");
    original->outline = Outline({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    original->gameObject()->SetActive(true);
    Ref<MeshGenerator> copy = Object::Instantiate(original);
    ASSERT_TRUE(copy);
    // Compares the pointers: the copy must own a separate vector, while the next check requires
    // equal points in it.
    ASSERT_NE(copy->outline, original->outline);
    EXPECT_EQ(*copy->outline, *original->outline);
    ASSERT_TRUE(copy->meshFilter()->sharedMesh());
    // The copy's cached filter has to be the one on its own object, not the original's.
    EXPECT_EQ(copy->meshFilter(), copy->GetComponent<MeshFilter>());
    EXPECT_NE(copy->meshFilter()->sharedMesh().get(), original->meshFilter()->sharedMesh().get());
}

TEST_F(MeshGeneratorTest, CreateGeneratorReusesOrAdds) {
    Ref<GameObject> object = GameObject::New("Tile");
    Path square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Ref<MeshGenerator> made = MeshGenerator::CreateGenerator(object, square, Ref<Material>(material_));
    ASSERT_TRUE(made);
    ASSERT_TRUE(made->meshFilter()->sharedMesh());
    EXPECT_EQ(made->meshFilter()->sharedMesh()->vertexCount(), 4);
    EXPECT_EQ(made->meshRenderer()->sharedMaterial(), Ref<Material>(material_));

    Path triangle{{0, 0}, {1, 0}, {0, 1}};
    // A second call on the same object updates the existing component: the vertex count drops from
    // 4 to 3, and the null material replaces the earlier one.
    Ref<MeshGenerator> again = MeshGenerator::CreateGenerator(object, triangle, Ref<Material>());
    EXPECT_EQ(again, made);
    EXPECT_EQ(object->GetComponents<MeshGenerator>().size(), 1u);
    EXPECT_EQ(made->meshFilter()->sharedMesh()->vertexCount(), 3);
    EXPECT_FALSE(made->meshRenderer()->sharedMaterial());

    // The generator keeps its own copy of the outline.
    triangle.Add(Vector2(5, 5));
    EXPECT_EQ(made->outline->size(), 3u);

    Testing::LogCapture log;
    // A single point cannot form a mesh, yet the generator is still added and returned; the caller
    // learns of the failure from the warning and the missing mesh.
    Ref<MeshGenerator> flat = MeshGenerator::CreateGenerator(GameObject::New("Flat"), Path{{0, 0}}, Ref<Material>());
    ASSERT_TRUE(flat);
    EXPECT_FALSE(flat->meshFilter()->sharedMesh());
    EXPECT_EQ(log.Count(LogType::Warning), 1);
}

} // namespace
