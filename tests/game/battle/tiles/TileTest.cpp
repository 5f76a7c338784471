// Tiles: draw order blocks, showing and hiding, flashes, material swaps, the
// cached centre, overlap queries, and the small tile components.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Application.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/textmesh/TextMeshPro.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/beast/BeastHealthDisplay.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TileSetup.h"
#include "game/battle/beast/TileShape_Circle.h"
#include "game/battle/beast/TileShape_Path.h"
#include "game/battle/beast/TileType.h"
#include "game/battle/beast/UVMaterialTile.h"
#include "game/battle/fight/BeastShaders.h"
#include "support/LogCapture.h"
#include "support/battle/RedirectEntityDouble.h"
#include "TilesFixture.h"

namespace TileTests {
namespace {

using DM::BeastShaders;
using DM::Entity;
using DM::EntityTeam;
using DM::Tile;

// Checks how a tile drives the parts under it: face, seams, health display, collider, flash
// colour, material and the entities it touches. A test builds its tile, mostly through SquareTile,
// acts on it and then reads the result back from the renderers, the collider or the log rather
// than from the tile alone. The static helpers here supply what several tests need: a reading of
// the face's property block, a health display child, a boxed entity and a printable list of names.
// Overlap tests place their objects first and sync physics before they query. Tests that leave
// play mode switch it back on straight after the call.
class TileTest : public TilesTest {
protected:
    // A tile's property block as its inner renderer holds it.
    static Engine::MaterialPropertyBlock Block(const Ref<Tile>& tile) {
        // The block is filled from the renderer at this moment, so a test calls this again after
        // each step instead of keeping an earlier result.
        Engine::MaterialPropertyBlock block;
        tile->innerTile->meshRenderer()->GetPropertyBlock(block);
        return block;
    }
    // A health display child of the tile with its own canvas at `order`.
    static Ref<DM::BeastHealthDisplay> AddHealthDisplay(const Ref<Tile>& tile, int32_t order, bool active = true) {
        Ref<GameObject> go = GameObject::New<Engine::RectTransform>("Health");
        // The display has to sit below the tile, because the tile reaches it through its children
        // when its order changes.
        go->transform()->SetParent(tile->transform(), false);
        auto display = go->AddComponent<DM::BeastHealthDisplay>();
        display->canvas = go->AddComponent<Engine::Canvas>();
        display->canvas->sortingOrder(order);
        display->healthText = go->AddComponent<Engine::TextMeshPro>();
        // The switch comes last, so all the components are added while the object is still active,
        // even for a display that ends up inactive.
        go->SetActive(active);
        return display;
    }
    // An entity of `team` on a 40 x 40 box at `at`.
    static Ref<Entity> EntityAt(const std::string& name, Vector2 at, EntityTeam team, int32_t layer = 0) {
        Ref<GameObject> go = GameObject::New(name);
        go->layer(layer);
        go->transform()->position(Vector3(at.x, at.y, 0.0f));
        // The box is centred on the position: at (40, 0) it covers x from 20 to 60 and so reaches
        // into a tile whose edge lies near x = 50.
        go->AddComponent<Engine::BoxCollider2D>()->size(Vector2(40.0f, 40.0f));
        auto entity = go->AddComponent<Entity>();
        entity->team = team;
        return entity;
    }
    static std::string EntityNames(const Engine::List<Ref<Entity>>& list) {
        std::string out;
        // The separator goes in front of each name but the first, so an empty list gives an empty
        // string and two entries give "Left Right".
        for (const auto& e : list) out += (out.empty() ? "" : " ") + e->name().str();
        return out;
    }
};

// --- draw order ---

TEST_F(TileTest, OrderInLayerMovesFaceMortarAndHealthDisplayAsOneBlock) {
    Ref<Tile> tile = SquareTile("Tile", Vector2(0, 0));
    ASSERT_EQ(tile->interiorMortar.size(), 2u);  // an unset exterior stretch gives two interior seams
    // The same seam moves from one list to the other, so both lists hold one entry without
    // building another mesh. The copy must come before the pop, which drops the entry being
    // copied.
    tile->exteriorMortar.push_back(tile->interiorMortar.back());
    tile->interiorMortar.pop_back();
    // Seams start one below and one above the face. These offsets, -1 and +1, are what the block
    // move has to keep.
    tile->innerTile->renderOrder()->orderInLayer(20);
    tile->interiorMortar[0]->renderOrder()->orderInLayer(19);
    tile->exteriorMortar[0]->renderOrder()->orderInLayer(21);
    auto display = AddHealthDisplay(tile, 0);

    // Tile order 3 puts the face at 3 * 10 = 30. That is 10 above its old 20, so the seams move by
    // 10 as well, 19 to 29 and 21 to 31. The display takes the last slot of the block, 30 + 9 =
    // 39, whatever order it had before.
    tile->orderInLayer(3);
    EXPECT_EQ(tile->innerTile->renderOrder()->orderInLayer(), 30);
    EXPECT_EQ(tile->interiorMortar[0]->renderOrder()->orderInLayer(), 29);
    EXPECT_EQ(tile->exteriorMortar[0]->renderOrder()->orderInLayer(), 31);
    EXPECT_EQ(display->orderInLayer(), 39);
    EXPECT_EQ(tile->orderInLayer(), 3);
    EXPECT_EQ(tile->_orderInLayer, 3);

    // Moving down keeps the offsets too.
    tile->orderInLayer(-1);
    // The face goes from 30 to -1 * 10 = -10, a shift of -40, which takes the seams to -11 and -9.
    // The display lands on -10 + 9 = -1.
    EXPECT_EQ(tile->innerTile->renderOrder()->orderInLayer(), -10);
    EXPECT_EQ(tile->interiorMortar[0]->renderOrder()->orderInLayer(), -11);
    EXPECT_EQ(tile->exteriorMortar[0]->renderOrder()->orderInLayer(), -9);
    EXPECT_EQ(display->orderInLayer(), -1);
}

// A raw order set on the face and the tile order that should be read back from it.
struct OrderReadCase {
    int32_t faceOrder;
    int32_t tileOrder;
};

class OrderReadTest : public TileTest, public ::testing::WithParamInterface<OrderReadCase> {};

TEST_P(OrderReadTest, ReadingDividesTheFaceOrderByTenTowardZero) {
    Ref<Tile> tile = SquareTile("Tile", Vector2(0, 0));
    // The order is set on the face directly, past the tile's own setter, so the getter must work
    // it out from the renderer and not from a stored value.
    tile->innerTile->renderOrder()->orderInLayer(GetParam().faceOrder);
    EXPECT_EQ(tile->orderInLayer(), GetParam().tileOrder);
}

// The negative cases tell truncation from rounding down: -9 must give 0 and -15 must give -1,
// where a floor would give -1 and -2.
INSTANTIATE_TEST_SUITE_P(Faces, OrderReadTest,
                         ::testing::Values(OrderReadCase{0, 0}, OrderReadCase{9, 0}, OrderReadCase{10, 1},
                                           OrderReadCase{25, 2}, OrderReadCase{-9, 0}, OrderReadCase{-15, -1}));

TEST_F(TileTest, OrderReachesAnInactiveHealthDisplay) {
    Ref<Tile> tile = SquareTile("Tile", Vector2(0, 0));
    auto display = AddHealthDisplay(tile, 0, false);
    // The block for order 5 starts at 50, so the display belongs at 59. A child search that passed
    // over inactive objects would leave it at 0.
    tile->orderInLayer(5);
    EXPECT_EQ(display->orderInLayer(), 59);
}

TEST_F(TileTest, OnValidateAppliesTheStoredOrderOnlyOutsidePlay) {
    Ref<Tile> tile = SquareTile("Tile", Vector2(0, 0));
    // Writing the field skips the setter, so the face stays at 0 until OnValidate applies the
    // stored value.
    tile->_orderInLayer = 4;
    tile->OnValidate();
    EXPECT_EQ(tile->innerTile->renderOrder()->orderInLayer(), 0) << "in play nothing changes";
    Engine::Application::isPlaying(false);
    tile->OnValidate();
    // The play flag is global. It goes back on before the check, so nothing that runs later in the
    // test sees play as stopped.
    Engine::Application::isPlaying(true);
    EXPECT_EQ(tile->innerTile->renderOrder()->orderInLayer(), 40);
}

// --- show, hide and collision ---

TEST_F(TileTest, HideAndShowTouchTheMeshesOnly) {
    Ref<Tile> tile = SquareTile("Tile", Vector2(0, 0));
    std::string events;
    tile->onHide.Add(Engine::Action<>::Handler::Bind(this, [&] { events += "hide "; }));
    // The handler notes whether the face is already active when the event arrives, which pins the
    // order inside Show: meshes first, then the event.
    tile->onShow.Add(Engine::Action<>::Handler::Bind(&events, [&] {
        events += tile->innerTile->gameObject()->activeSelf() ? "show(active) " : "show(inactive) ";
    }));

    tile->Hide();
    EXPECT_FALSE(tile->innerTile->gameObject()->activeSelf());
    for (const auto& mortar : tile->interiorMortar) EXPECT_FALSE(mortar->gameObject()->activeSelf());
    EXPECT_TRUE(tile->gameObject()->activeSelf());
    EXPECT_TRUE(tile->collider()->enabled()) << "hiding leaves the collider as it was";

    // Collision is turned off while the tile is hidden, so a Show that enabled the collider again
    // would be caught below.
    tile->DisableCollision();
    tile->Show();
    EXPECT_TRUE(tile->innerTile->gameObject()->activeSelf());
    for (const auto& mortar : tile->interiorMortar) EXPECT_TRUE(mortar->gameObject()->activeSelf());
    EXPECT_FALSE(tile->collider()->enabled()) << "showing leaves the collider as it was";
    tile->EnableCollision();
    EXPECT_TRUE(tile->collider()->enabled());
    // One entry for each call also shows that switching collision raises neither event.
    EXPECT_EQ(events, "hide show(active) ");
}

TEST_F(TileTest, AShownTileHasNoFlashLeft) {
    Ref<GameObject> go = GameObject::New("Tile");
    go->AddComponent<DM::TileShape_Polygon>();
    go->AddComponent<BeastShaders>();  // before the Tile, whose Awake finds it
    Ref<Tile> tile = Testing::BuildTile(go);
    ASSERT_TRUE(tile->shaders());
    tile->Flash(Engine::Color::red(), 0.2f);
    // No frame has been stepped yet, so the full colour must be written by the Flash call itself.
    EXPECT_EQ(Block(tile).GetColor(BeastShaders::FlashColorID()), Engine::Color::red());
    tile->Hide();
    tile->Show();
    // No time passes between hiding and showing, so the flash cannot have faded by itself; the
    // clear colour has to come from the hide and show calls.
    EXPECT_EQ(Block(tile).GetColor(BeastShaders::FlashColorID()), Engine::Color::clear());
}

TEST_F(TileTest, FlashFadesOverItsDurationAndANewerFlashTakesOver) {
    Ref<GameObject> go = GameObject::New("Tile");
    go->AddComponent<DM::TileShape_Polygon>();
    go->AddComponent<BeastShaders>();
    Ref<Tile> tile = Testing::BuildTile(go);
    tile->Flash(Engine::Color::red(), 0.2f);
    // A few steps land inside the 0.2 s run, which is why alpha is checked against both ends and
    // not against an exact value.
    Step(3);
    Engine::Color midway = Block(tile).GetColor(BeastShaders::FlashColorID());
    EXPECT_GT(midway.a, 0.0f);
    EXPECT_LT(midway.a, 1.0f);

    tile->Flash(Engine::Color::blue(), 0.5f);
    // Each flash raises the counter, so the second one brings it to 2 while the first has not yet
    // finished.
    EXPECT_EQ(tile->shaders()->glowCounter, 2);
    Step(20);  // the red run would have ended by now; only the blue one writes
    Engine::Color blue = Block(tile).GetColor(BeastShaders::FlashColorID());
    // Pure blue has no red part, so any red here would mean that the older run was still writing.
    EXPECT_EQ(blue.r, 0.0f);
    EXPECT_GT(blue.b, 0.0f);
    // These further steps carry the blue run past its 0.5 s. At the end both the colour and the
    // amount must be back at zero.
    Step(20);
    EXPECT_EQ(Block(tile).GetColor(BeastShaders::FlashColorID()), Engine::Color::clear());
    EXPECT_EQ(Block(tile).GetFloat(BeastShaders::FlashAmountID()), 0.0f);
}

TEST_F(TileTest, GlowAndFlashWithoutShadersWarnAndDoNothing) {
    Ref<Tile> tile = SquareTile("Plain", Vector2(0, 0));
    Testing::LogCapture log;
    tile->Flash(Engine::Color::red(), 0.2f);
    tile->Glow(Engine::Color::red(), 0.2f, 0.0f, 1.0f);
    // One warning for each call. The missing property block then shows that neither call wrote to
    // the renderer.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2);
    EXPECT_FALSE(tile->innerTile->meshRenderer()->HasPropertyBlock());
}

TEST_F(TileTest, TileWithoutColliderLogsAnError) {
    Testing::LogCapture log;
    Ref<GameObject> go = GameObject::New("Loose");
    go->AddComponent<DM::TileShape_Polygon>();
    // The tile is added by hand instead of through BuildTile, so it has neither a collider nor a
    // face mesh. The capture already runs by then, because the error is logged while the component
    // is being added.
    Ref<Tile> tile = go->AddComponent<Tile>();
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_FALSE(tile->collider());
    EXPECT_THROW(tile->orderInLayer(), Engine::NullReferenceException) << "no face mesh: a set-up fault";
}

// --- materials ---

TEST_F(TileTest, ResetRestoresTheMaterialFromBeforeTheFirstOverride) {
    // The materials need no shader, since the test only compares which object the renderer holds.
    auto original = Engine::Material::New(Ref<Engine::Shader>());
    auto a = Engine::Material::New(Ref<Engine::Shader>());
    auto b = Engine::Material::New(Ref<Engine::Shader>());
    Ref<Tile> tile = SquareTile("Tile", Vector2(0, 0));
    tile->innerTile->meshRenderer()->sharedMaterial(Ref<Engine::Material>(original));

    tile->ResetMaterial();  // before any override: nothing
    EXPECT_EQ(tile->innerTile->meshRenderer()->sharedMaterial(), Ref<Engine::Material>(original));

    tile->OverrideMaterial(Ref<Engine::Material>(a));
    // The second override must not save again. At this point the renderer holds the first
    // replacement, and saving that would make the reset return to it instead of the original.
    tile->OverrideMaterial(Ref<Engine::Material>(b));
    EXPECT_EQ(tile->innerTile->meshRenderer()->sharedMaterial(), Ref<Engine::Material>(b));
    tile->ResetMaterial();
    EXPECT_EQ(tile->innerTile->meshRenderer()->sharedMaterial(), Ref<Engine::Material>(original));
    EXPECT_EQ(tile->savedMaterial, Ref<Engine::Material>(original)) << "the saved material stays saved";
}

// --- centre ---

TEST_F(TileTest, CentreIsComputedOnceAndTransformedOnEveryCall) {
    Ref<GameObject> go = GameObject::New("Tile");
    go->transform()->position(Vector3(200.0f, 100.0f, 0.0f));
    auto shape = go->AddComponent<DM::TileShape_Path>();
    // The outline is a 300 x 100 box with a corner at the object's origin, so its local centre is
    // (150, 50). With the object at (200, 100) the world centre is (350, 150).
    shape->points = {Vector3(0, 0, 0), Vector3(0, 100, 0), Vector3(300, 100, 0), Vector3(300, 0, 0)};
    Ref<Tile> tile = Testing::BuildTile(go);

    Vector2 center = tile->GetCenter();
    EXPECT_NEAR(center.x, 350.0f, 1e-2f);
    EXPECT_NEAR(center.y, 150.0f, 1e-2f);
    ASSERT_TRUE(tile->cachedCenter.has_value());
    EXPECT_NEAR(tile->cachedCenter->x, 150.0f, 1e-2f) << "kept in the inner mesh's local space";

    // A changed outline is not read again; a moved or turned tile is.
    tile->innerTile->outline = std::make_shared<std::vector<Vector2>>(
        std::vector<Vector2>{Vector2(0, 0), Vector2(0, 10), Vector2(10, 10)});
    go->transform()->position(Vector3(0.0f, 0.0f, 0.0f));
    go->transform()->localEulerAngles(Vector3(0.0f, 0.0f, 90.0f));
    center = tile->GetCenter();
    // A quarter turn maps (x, y) to (-y, x), so the cached (150, 50) becomes (-50, 150) with the
    // object at the origin.
    EXPECT_NEAR(center.x, -50.0f, 1e-2f);
    EXPECT_NEAR(center.y, 150.0f, 1e-2f);
}

// --- overlaps ---

TEST_F(TileTest, OverlapsSkipTheExcludedTeam) {
    Ref<Tile> tile = SquareTile("Tile", Vector2(0, 0));
    EntityAt("Avatar", Vector2(40, 0), EntityTeam::Player);
    // These neighbours are centred 90 away while a square is 100 wide before its mortar, so each
    // reaches slightly into the tile under test.
    SquareTile("Left", Vector2(-90, 0));
    SquareTile("Right", Vector2(0, 90));
    EntityAt("Far", Vector2(500, 0), EntityTeam::Player);
    // Positions were set through transforms. Without the sync the query could still see the
    // colliders where they were before.
    Engine::Physics2D::SyncTransforms();

    // A mask of -1 has all its bits set and lets each layer through, so only the team decides
    // here.
    EXPECT_EQ(EntityNames(tile->GetEntityOverlaps(Engine::LayerMask(-1), EntityTeam::Beast)), "Avatar");
    // The tile's own entity is missing from the result although its team is not the excluded one:
    // a tile does not overlap itself.
    EXPECT_EQ(EntityNames(tile->GetEntityOverlaps(Engine::LayerMask(-1), EntityTeam::Player)), "Left Right");
}

TEST_F(TileTest, OverlapsFilterByMaskAndLeaveTriggersOut) {
    Ref<Tile> tile = SquareTile("Tile", Vector2(0, 0));
    EntityAt("OnLayer9", Vector2(40, 0), EntityTeam::Player, 9);
    EntityAt("OnLayer12", Vector2(-40, 0), EntityTeam::Player, 12);
    Ref<Entity> trigger = EntityAt("Trigger", Vector2(0, 40), EntityTeam::Player, 9);
    // The trigger shares layer 9 and the team with the entity that is found, so only its trigger
    // flag can keep it out.
    trigger->GetComponent<Engine::Collider2D>()->isTrigger(true);
    Engine::Physics2D::SyncTransforms();

    // Shifting 1 by the layer number gives the mask bit for that layer; two layers are joined with
    // a bitwise or.
    EXPECT_EQ(EntityNames(tile->GetEntityOverlaps(Engine::LayerMask(1 << 9), EntityTeam::Beast)), "OnLayer9");
    EXPECT_EQ(EntityNames(tile->GetEntityOverlaps(Engine::LayerMask((1 << 9) | (1 << 12)), EntityTeam::Beast)),
              "OnLayer9 OnLayer12");
}

TEST_F(TileTest, ARedirectAndItsTargetCountOnce) {
    Ref<Tile> tile = SquareTile("Tile", Vector2(0, 0));
    Ref<Entity> target = EntityAt("Target", Vector2(40, 0), EntityTeam::Player);
    Ref<GameObject> mirror = GameObject::New("Mirror");
    // The mirror stays at the origin, right on the tile, so the query meets both its collider and
    // the target's.
    mirror->AddComponent<Engine::BoxCollider2D>()->size(Vector2(40.0f, 40.0f));
    auto redirect = mirror->AddComponent<Testing::RedirectEntityDouble>();
    redirect->team = EntityTeam::Player;
    // The redirect stands for its target, so both colliders lead to one entity, and the list must
    // hold it once.
    redirect->targetEntity = target;
    Engine::Physics2D::SyncTransforms();
    // Overlaps come in creation order: the target first.
    EXPECT_EQ(EntityNames(tile->GetEntityOverlaps(Engine::LayerMask(-1), EntityTeam::Beast)), "Target");
}

TEST_F(TileTest, AtMostThirtyTwoCollidersAreConsidered) {
    Ref<Tile> tile = SquareTile("Tile", Vector2(0, 0));
    // All 40 boxes lie on the tile's centre, so each of them qualifies and only the limit can
    // shorten the list.
    for (int i = 0; i < 40; ++i) EntityAt("E" + std::to_string(i), Vector2(0, 0), EntityTeam::Player);
    Engine::Physics2D::SyncTransforms();
    Engine::List<Ref<Entity>> found = tile->GetEntityOverlaps(Engine::LayerMask(-1), EntityTeam::Beast);
    // A full 32 also shows that the tile's own collider uses up none of the places; otherwise 31
    // entities would be left.
    EXPECT_EQ(found.Count(), 32);
    EXPECT_EQ(found[0]->name(), "E0");
}

TEST_F(TileTest, OverlapsOfAnInactiveTileWarnAndGoOn) {
    Ref<Tile> tile = SquareTile("Tile", Vector2(0, 0));
    tile->gameObject()->SetActive(false);
    // The capture starts after the tile is switched off, so the single warning counted comes from
    // the query.
    Testing::LogCapture log;
    EXPECT_EQ(tile->GetEntityOverlaps(Engine::LayerMask(-1), EntityTeam::Beast).Count(), 0);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
}

// --- tile data, setup, texture component ---

TEST_F(TileTest, TileDataDefaultsAndLookups) {
    Ref<Tile> tile = SquareTile("Tile", Vector2(0, 0));
    Ref<DM::TileData> data = tile->data();
    ASSERT_TRUE(data);
    // The values are those of a freshly built tile, so a changed default shows up here before it
    // alters tiles that rely on it.
    EXPECT_EQ(data->type, DM::TileType::Scale);
    EXPECT_FALSE(data->isRedirect);
    EXPECT_EQ(data->baseHealth, 1);
    EXPECT_FALSE(data->isGrindable);
    EXPECT_FALSE(data->isVital);
    EXPECT_EQ(data->tile(), tile);
    EXPECT_EQ(data->entity(), tile->GetComponent<Entity>());
}

TEST_F(TileTest, RegrowableKindsAreTheTwoScales) {
    using DM::TileType;
    EXPECT_TRUE(DM::IsRegrowableTileType(TileType::Scale));
    EXPECT_TRUE(DM::IsRegrowableTileType(TileType::AltScale));
    // Solid, Core and Barrier stand for the kinds that must be refused; a new regrowable kind
    // needs its own line above.
    EXPECT_FALSE(DM::IsRegrowableTileType(TileType::Solid));
    EXPECT_FALSE(DM::IsRegrowableTileType(TileType::Core));
    EXPECT_FALSE(DM::IsRegrowableTileType(TileType::Barrier));
}

TEST_F(TileTest, TileDataShowsBaseHealthOnTheDisplayOutsidePlay) {
    Ref<Tile> tile = SquareTile("Tile", Vector2(0, 0));
    // The display is inactive, so the lookup behind OnValidate has to include inactive children.
    auto display = AddHealthDisplay(tile, 0, false);
    tile->data()->baseHealth = 7;
    tile->data()->OnValidate();
    EXPECT_NE(display->healthText->text(), "7") << "nothing in play";
    Engine::Application::isPlaying(false);
    tile->data()->OnValidate();
    Engine::Application::isPlaying(true);
    EXPECT_EQ(display->healthText->text(), "7");
}

TEST_F(TileTest, SetupAndTextureComponentFindTheirTile) {
    Ref<Tile> tile = SquareTile("Tile", Vector2(0, 0));
    auto setup = tile->gameObject()->AddComponent<DM::TileSetup>();
    // The object carries a polygon shape, yet both sides ask for the base type, so the setup must
    // work with whichever shape is present.
    EXPECT_EQ(setup->shape(), tile->GetComponent<DM::TileShape>());
    EXPECT_EQ(setup->data(), tile->data());
    auto uv = tile->gameObject()->AddComponent<DM::UVMaterialTile>();
    EXPECT_EQ(uv->tile(), tile);
}

TEST_F(TileTest, TextureComponentRequiresATile) {
    Ref<GameObject> go = GameObject::New("Shape only");
    // The object has a shape but no tile, so adding the texture component has to bring the tile
    // along before it looks it up.
    go->AddComponent<DM::TileShape_Circle>();
    auto uv = go->AddComponent<DM::UVMaterialTile>();
    EXPECT_TRUE(go->GetComponent<Tile>()) << "added for it";
    EXPECT_EQ(uv->tile(), go->GetComponent<Tile>());
}

} // namespace
} // namespace TileTests
