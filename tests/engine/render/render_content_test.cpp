// Materials, textures and sprites as content, and renderers of prefab
// documents referring to them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentException.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TempFolder.h"
#include "support/EngineTest.h"

namespace RenderTests {
namespace {

using namespace Engine;

// Writes a small content folder to disk and points the asset database at it. The catalogue ties
// each address to a type and a file, and the "resource" entry is the name Resources::Load takes.
// The prefab refers to the sprite and the material, and both of those refer to the one atlas.
class RenderContentTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        // The database is static, so it is emptied before each test as well as after it; nothing
        // loaded from an earlier folder can answer for this one.
        AssetDatabase::Clear();
        EngineTest::SetUp();
        // The atlas has no resource name; the tests reach it only through the sprite and the
        // material that refer to it.
        Write("catalogue.json", R"({ "assets": [
            { "address": "textures/atlas", "type": "Engine.Texture2D", "file": "atlas.json" },
            { "address": "sprites/coin", "type": "Engine.Sprite", "file": "coin.json", "resource": "Coin" },
            { "address": "sprites/huge", "type": "Engine.Sprite", "file": "huge.json", "resource": "Huge" },
            { "address": "materials/glow", "type": "Engine.Material", "file": "glow.json", "resource": "Glow" },
            { "address": "prefabs/coin", "type": "Engine.GameObject", "file": "prefab.json", "resource": "CoinPrefab" } ] })");
        Write("atlas.json", R"({ "width": 128, "height": 64 })");
        Write("coin.json", R"({ "texture": "textures/atlas", "rect": { "x": 0, "y": 0, "width": 32, "height": 32 },
                                "pivot": { "x": 0.5, "y": 0 }, "pixelsPerUnit": 32 })");
        // Wrong on purpose: the rect is 512 wide and the atlas only 128. Set-up still succeeds, as
        // the error comes when the sprite is loaded.
        Write("huge.json", R"({ "texture": "textures/atlas", "rect": { "x": 0, "y": 0, "width": 512, "height": 32 } })");
        Write("glow.json", R"({ "shader": "Dunmarrow/Glow", "renderQueue": 3000,
            "properties": { "floats": [ { "name": "_Glow", "value": 0.5 } ],
                            "colors": [ { "name": "_Color", "value": { "r": 1, "g": 0, "b": 0, "a": 1 } } ],
                            "vectors": [ { "name": "_Tiling", "value": { "x": 2, "y": 2 } } ],
                            "textures": [ { "name": "_MainTex", "value": "textures/atlas" } ] },
            "shaderKeywords": [ "GLOW_ON" ] })");
        Write("prefab.json", R"({ "roots": [ { "name": "Coin", "components": [
            { "$type": "Engine.SpriteRenderer", "sprite": "sprites/coin", "materials": [ "materials/glow" ],
              "sortingOrder": 12, "flipX": true, "color": { "r": 1, "g": 1, "b": 0, "a": 1 } },
            { "$type": "Engine.Camera", "orthographic": true, "orthographicSize": 3 } ] } ] })");
        // Set last, when the catalogue and the files it lists are already on disk.
        AssetDatabase::SetContentRoot(String(root_));
    }
    void TearDown() override {
        EngineTest::TearDown();
        AssetDatabase::Clear();
    }
    void Write(const std::string& relative, const std::string& text) { folder_.Write(relative, text); }

    Testing::TempFolder folder_{"dm_render_test"};
    // Bound to the folder's own string, so folder_ must stay declared above it: members are
    // initialised in the order of declaration.
    const std::string& root_ = folder_.root();
};

TEST_F(RenderContentTest, MaterialsAndSpritesLoadWithTheirReferences) {
    Ref<Material> glow = Resources::Load<Material>("Glow");
    ASSERT_TRUE(glow);
    // The object is called "glow" in lower case, not "Glow", the resource name it was loaded by.
    EXPECT_EQ(glow->name(), "glow");
    EXPECT_EQ(glow->shader()->name(), "Dunmarrow/Glow");
    EXPECT_EQ(glow->renderQueue(), 3000);
    EXPECT_FLOAT_EQ(glow->GetFloat(Shader::PropertyToID("_Glow")), 0.5f);
    // The colour and the main texture are shortcuts to the properties "_Color" and "_MainTex" of
    // the document.
    EXPECT_EQ(glow->color(), Color::red());
    // The document gives only x and y; the parts left out read as 0.
    EXPECT_EQ(glow->GetVector("_Tiling"), Vector4(2, 2, 0, 0));
    ASSERT_TRUE(glow->mainTexture());
    EXPECT_EQ(glow->mainTexture()->width(), 128);
    EXPECT_TRUE(glow->IsKeywordEnabled("GLOW_ON"));

    Ref<Sprite> coin = Resources::Load<Sprite>("Coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->texture(), glow->mainTexture().As<Texture2D>());  // one shared texture
    // 32 pixels at 32 pixels per unit make one unit.
    EXPECT_EQ(coin->bounds().size(), Vector3(1, 1, 0));
    // The pivot is the middle of the bottom edge, so the centre lies half a unit above it.
    EXPECT_EQ(coin->bounds().center(), Vector3(0, 0.5f, 0));
}

TEST_F(RenderContentTest, ASpriteOutsideItsTextureIsAContentError) {
    // Caught by hand, not with EXPECT_THROW, because the message is checked too: it must name the
    // file at fault.
    try {
        Resources::Load<Sprite>("Huge");
        FAIL() << "expected a ContentException";
    } catch (const ContentException& e) {
        EXPECT_NE(std::string(e.what()).find("huge.json"), std::string::npos) << e.what();
    }
}

TEST_F(RenderContentTest, APrefabsRendererAndCameraReadTheirFields) {
    Ref<GameObject> prefab = Resources::Load<GameObject>("CoinPrefab");
    ASSERT_TRUE(prefab);
    // The checks read the copy, so each value must survive both the reading of the document and
    // the cloning.
    Ref<GameObject> copy = Object::Instantiate(prefab);
    Ref<SpriteRenderer> r = copy->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(r->sprite());
    EXPECT_EQ(r->sprite()->name(), "coin");
    // Asking for material() here would make an instance with a changed name, so the shared one is
    // read.
    EXPECT_EQ(r->sharedMaterial()->name(), "glow");
    EXPECT_EQ(r->sortingOrder(), 12);
    EXPECT_TRUE(r->flipX());
    EXPECT_EQ(r->color(), Color(1, 1, 0, 1));
    Ref<Camera> cam = copy->GetComponent<Camera>();
    EXPECT_TRUE(cam->orthographic());
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 3.0f);
}

} // namespace
} // namespace RenderTests
