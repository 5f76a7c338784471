// Materials and property blocks, renderers' materials and sorting, sprites,
// lines and gizmos.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Gizmos.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace RenderTests {
namespace {

using namespace Engine;

// Sorting layers and recorded gizmo calls are static and would leak from one test into the next,
// so both are reset after each test, before the base fixture is torn down.
class RendererTest : public Testing::EngineTest {
protected:
    void TearDown() override {
        SortingLayer::Reset();
        Gizmos::Clear();
        EngineTest::TearDown();
    }
};

// Works on materials without any game objects, so it needs no engine fixture.
TEST(MaterialTest, PropertiesByNameOrIdWithOneKindEach) {
    auto m = Material::New(Shader::Find("Dunmarrow/Tile"));
    EXPECT_EQ(m->shader()->name(), "Dunmarrow/Tile");
    EXPECT_EQ(m->shader(), Shader::Find("Dunmarrow/Tile"));  // one shader per name
    // A name gets one id, which stays the same on every request. Calls by name and by id reach the
    // same property, as the mixed use below shows.
    const int32_t glow = Shader::PropertyToID("_Glow");
    EXPECT_EQ(Shader::PropertyToID("_Glow"), glow);
    EXPECT_NE(Shader::PropertyToID("_Tint"), glow);

    m->SetFloat(glow, 0.5f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Glow"), 0.5f);
    // A Vector2 is stored as a Vector4 with z and w at 0.
    m->SetVector("_Offset", Vector2(1, 2));
    EXPECT_EQ(m->GetVector("_Offset"), Vector4(1, 2, 0, 0));
    m->color(Color::red());
    EXPECT_EQ(m->GetColor("_Color"), Color::red());
    EXPECT_TRUE(m->HasProperty("_Offset"));
    EXPECT_FALSE(m->HasProperty("_Missing"));
    // Reading a property that is not there gives zero and does not throw.
    EXPECT_FLOAT_EQ(m->GetFloat("_Missing"), 0.0f);
    // Another kind of value under the same name replaces the property.
    m->SetColor("_Glow", Color::blue());
    // The name now holds a colour, so asking for a float gives 0, just as for a missing property.
    EXPECT_FLOAT_EQ(m->GetFloat("_Glow"), 0.0f);
    EXPECT_EQ(m->GetColor(glow), Color::blue());
    // Ids have to come from PropertyToID; a set with an unknown one throws and creates no
    // property.
    EXPECT_THROW(m->SetFloat(999999, 1.0f), ArgumentException);

    auto texture = Texture2D::New(64, 64);
    m->mainTexture(Ref<Texture>(texture));
    EXPECT_EQ(m->GetTexture("_MainTex"), Ref<Texture>(texture));

    m->EnableKeyword("GLOW_ON");
    // Enabling a keyword twice keeps one entry.
    m->EnableKeyword("GLOW_ON");
    EXPECT_EQ(m->shaderKeywords().size(), 1u);
    // The copy takes over the properties and keywords but has its own storage, so "_Extra" does
    // not reach the original.
    auto copy = Material::New(*m);
    copy->SetFloat("_Extra", 1.0f);
    EXPECT_FALSE(m->HasProperty("_Extra"));
    EXPECT_TRUE(copy->IsKeywordEnabled("GLOW_ON"));
}

TEST_F(RendererTest, MaterialMakesOneInstancePerRendererAndSharedMaterialStaysShared) {
    auto shared = Material::New(Shader::Find("Standard"));
    shared->name("Stone");
    Ref<GameObject> a = GameObject::New("A");
    Ref<GameObject> b = GameObject::New("B");
    Ref<MeshRenderer> ra = a->AddComponent<MeshRenderer>();
    Ref<MeshRenderer> rb = b->AddComponent<MeshRenderer>();
    ra->sharedMaterial(Ref<Material>(shared));
    rb->sharedMaterial(Ref<Material>(shared));

    // The first call clones the shared material, adds " (Instance)" to the name and puts the clone
    // into this renderer. Later calls return that same clone.
    Ref<Material> own = ra->material();
    EXPECT_NE(own, Ref<Material>(shared));
    EXPECT_EQ(own->name(), "Stone (Instance)");
    EXPECT_EQ(ra->material(), own);  // made once
    // From here on sharedMaterial() of this renderer also gives the instance, not the material
    // first assigned.
    EXPECT_EQ(ra->sharedMaterial(), own);
    own->SetFloat("_Glow", 1.0f);
    EXPECT_FALSE(shared->HasProperty("_Glow"));
    // The other renderer never asked for its own material, so it still uses the shared one.
    EXPECT_EQ(rb->sharedMaterial(), Ref<Material>(shared));

    // Assigning another material lets the instance go.
    std::weak_ptr<Material> gone = std::shared_ptr<Material>(own.lock());
    // The renderer must hold the last owning reference to the instance. The weak pointer only
    // watches it, and "own" is still in scope, which shows that a Ref does not keep its object
    // alive.
    ra->sharedMaterial(Ref<Material>(shared));
    EXPECT_TRUE(gone.expired());
}

TEST_F(RendererTest, APropertyBlockIsCopiedInAndOut) {
    Ref<GameObject> go = GameObject::New("Tile");
    Ref<MeshRenderer> r = go->AddComponent<MeshRenderer>();
    EXPECT_FALSE(r->HasPropertyBlock());
    MaterialPropertyBlock block;
    block.SetFloat("_Flash", 0.75f);
    block.SetColor(Shader::PropertyToID("_FlashColor"), Color::white());
    r->SetPropertyBlock(block);
    block.SetFloat("_Flash", 0.0f);  // the renderer kept its own copy

    MaterialPropertyBlock read;
    // A value set beforehand shows that reading replaces the whole block and does not merge into
    // it.
    read.SetFloat("_Stale", 1.0f);
    r->GetPropertyBlock(read);
    EXPECT_FLOAT_EQ(read.GetFloat("_Flash"), 0.75f);
    EXPECT_EQ(read.GetColor("_FlashColor"), Color::white());
    EXPECT_FALSE(read.HasProperty("_Stale"));
    EXPECT_TRUE(r->HasPropertyBlock());
    // Setting an empty block is the way to remove one; afterwards the renderer reports none.
    r->SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_FALSE(r->HasPropertyBlock());
}

TEST_F(RendererTest, SortingLayersByNameAndIdAndOrderClamping) {
    // "Default" is second on purpose: its id is 0 wherever it stands, whereas a layer's value is
    // its position in the list, so "Effects" has the value 3.
    SortingLayer::SetLayers({"Background", "Default", "Tiles", "Effects"});
    auto layers = SortingLayer::layers();
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(layers[1].id(), 0);
    EXPECT_EQ(layers[2].name(), "Tiles");
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Effects"), 3);
    int32_t tiles = SortingLayer::NameToID("Tiles");
    EXPECT_NE(tiles, 0);
    EXPECT_EQ(SortingLayer::IDToName(tiles), "Tiles");
    // An unknown name also gives 0, the id of "Default", so the id alone does not tell whether a
    // name exists.
    EXPECT_EQ(SortingLayer::NameToID("Nope"), 0);

    Ref<GameObject> go = GameObject::New("Tile");
    Ref<MeshRenderer> r = go->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->sortingLayerName(), "Default");
    r->sortingLayerName("Tiles");
    EXPECT_EQ(r->sortingLayerID(), tiles);
    r->sortingLayerID(SortingLayer::layers()[3].id());
    EXPECT_EQ(r->sortingLayerName(), "Effects");
    // Capturing starts just before the bad name, so the one warning counted belongs to that call.
    // The renderer does not keep its old layer but falls back to "Default".
    Testing::LogCapture logs;
    r->sortingLayerName("Nope");
    EXPECT_EQ(logs.Count(LogType::Warning), 1);
    EXPECT_EQ(r->sortingLayerID(), 0);

    r->sortingOrder(1000);
    EXPECT_EQ(r->sortingOrder(), 1000);
    // Orders are clamped to the range of a signed 16-bit number, so 40000 becomes 32767 and does
    // not wrap round.
    r->sortingOrder(40000);
    EXPECT_EQ(r->sortingOrder(), 32767);

    // Ids survive a new list; "Default" comes first when left out.
    SortingLayer::SetLayers({"Tiles"});
    EXPECT_EQ(SortingLayer::NameToID("Tiles"), tiles);
    EXPECT_EQ(SortingLayer::layers()[0].name(), "Default");
    // Names must be unique within a list, as they are used to look layers up.
    EXPECT_THROW(SortingLayer::SetLayers({"A", "A"}), ArgumentException);
}

TEST_F(RendererTest, ASpriteRendererReportsItsSpritesSizeAndBounds) {
    auto texture = Texture2D::New(256, 128);
    // At 100 pixels per unit the rect of 200 by 100 is 2 by 1 units. The pivot is given as a
    // fraction and read back in pixels: 0.25 * 200 = 50 and 0.5 * 100 = 50. The centre lies (0.5 -
    // 0.25) * 2 = 0.5 units to the right of it.
    auto sprite = Sprite::Create(Ref<Texture2D>(texture), Rect(0, 0, 200, 100), Vector2(0.25f, 0.5f), 100.0f);
    EXPECT_EQ(sprite->pivot(), Vector2(50, 50));
    EXPECT_EQ(sprite->bounds().center(), Vector3(0.5f, 0, 0));
    EXPECT_EQ(sprite->bounds().size(), Vector3(2, 1, 0));
    // The rect is 300 wide but the texture only 256.
    EXPECT_THROW(Sprite::Create(Ref<Texture2D>(texture), Rect(0, 0, 300, 10), Vector2(0.5f, 0.5f)), ArgumentException);

    Ref<GameObject> go = GameObject::New("Icon");
    Ref<SpriteRenderer> r = go->AddComponent<SpriteRenderer>();
    EXPECT_EQ(r->color(), Color::white());
    r->sprite(Ref<Sprite>(sprite));
    go->transform()->position(Vector3(1, 1, 0));
    EXPECT_EQ(r->size(), Vector2(2, 1));
    // World position plus the sprite's offset: 1 + 0.5.
    EXPECT_EQ(r->bounds().center(), Vector3(1.5f, 1, 0));
    // Flipping mirrors the sprite about its pivot, not about its centre, so the offset changes
    // sign: 1 - 0.5 = 0.5.
    r->flipX(true);
    EXPECT_EQ(r->bounds().center(), Vector3(0.5f, 1, 0));
    r->size(Vector2(9, 9));  // no effect in simple mode
    EXPECT_EQ(r->size(), Vector2(2, 1));
    r->drawMode(SpriteDrawMode::Sliced);
    r->flipX(false);
    // In sliced mode the size counts, and the pivot keeps its fraction: the offset becomes (0.5 -
    // 0.25) * 4 = 1, which puts the centre at x = 2. The flip was undone first, or the centre
    // would be at x = 0.
    r->size(Vector2(4, 3));
    EXPECT_EQ(r->bounds().size(), Vector3(4, 3, 0));
    EXPECT_EQ(r->bounds().center(), Vector3(2, 1, 0));
}

TEST_F(RendererTest, ALineKeepsItsPositionsAndChecksIndices) {
    Ref<GameObject> go = GameObject::New("Aim");
    Ref<LineRenderer> line = go->AddComponent<LineRenderer>();
    // A new line starts with two points, the second at (0, 0, 1); raising the count keeps them.
    EXPECT_EQ(line->positionCount(), 2);
    line->positionCount(3);
    line->SetPosition(2, Vector3(4, 0, 0));
    EXPECT_EQ(line->GetPosition(2), Vector3(4, 0, 0));
    EXPECT_EQ(line->GetPosition(1), Vector3(0, 0, 1));
    // With three points the last valid index is 2; writing past the end throws and does not grow
    // the line.
    EXPECT_THROW(line->SetPosition(3, Vector3()), ArgumentOutOfRangeException);
    // Replaces the whole list, so the count drops from 3 to 2.
    line->SetPositions({{0, 0, 0}, {0, 6, 0}});
    EXPECT_EQ(line->positionCount(), 2);
    line->startWidth(2.0f);
    // The box around the points grows by half the width on each side: y goes from 6 to 6 + 1 + 1 =
    // 8, and the flat x and z from 0 to 2.
    EXPECT_EQ(line->bounds().size(), Vector3(2, 8, 2));
    line->positionCount(0);
    EXPECT_TRUE(line->GetPositions().empty());
}

TEST_F(RendererTest, GizmosAreRecordedWithTheirColour) {
    Gizmos::DrawLine(Vector3(0, 0, 0), Vector3(1, 0, 0));
    // Each call records the colour in force when it is drawn, so this change must leave the line
    // before it white.
    Gizmos::color(Color::clear());
    Gizmos::DrawSphere(Vector3(2, 2, 0), 1.05f);
    const auto& calls = Gizmos::calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].shape, Gizmos::Shape::Line);
    EXPECT_EQ(calls[0].to, Vector3(1, 0, 0));
    EXPECT_EQ(calls[0].color, Color::white());
    EXPECT_EQ(calls[1].shape, Gizmos::Shape::Sphere);
    EXPECT_FLOAT_EQ(calls[1].radius, 1.05f);
    EXPECT_EQ(calls[1].color, Color::clear());
}

} // namespace
} // namespace RenderTests
