// The tile shaders: the refresh of scale and barrier values, the fight start
// that wakes them, the poison flash and the rules of the glow runs.
#include <cmath>
#include <memory>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Vector4.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/BeastTileAppearance.h"
#include "game/battle/fight/FightManager.h"
#include "game/data/BeastAppearanceData.h"
#include "support/LogCapture.h"
#include "EffectsFixture.h"

namespace EffectsTests {
namespace {

using DM::BeastShaders;
using Engine::Color;
using Engine::Task;
using Engine::Vector4;

// The tests set fields on the component, let it refresh, and then check the property block of the
// inner tile's renderer, which is where the values for drawing end up.
class ShadersTest : public EffectsTest {
protected:
    Ref<BeastShaders> Shaders(const Ref<DM::Tile>& tile) { return tile->GetComponent<BeastShaders>(); }
    static const BeastShaders::PropertyIDs& Id() { return BeastShaders::IDs(); }
};

TEST_F(ShadersTest, PropertyNamesBecomeIdentifiersOnce) {
    const BeastShaders::PropertyIDs& ids = Id();
    // Equal addresses show that both calls return the same table, not two equal ones.
    EXPECT_EQ(&ids, &BeastShaders::IDs());
    EXPECT_EQ(Engine::Shader::IdToName(ids.FlashColor), Engine::String("_FlashColor"));
    EXPECT_EQ(Engine::Shader::PropertyToID("_BarrierTiling"), ids.BarrierTiling);
}

// One row of the barrier table: the settings before the refresh, then the tiling, scale and flips
// expected after it.
struct BarrierCase {
    bool uniformScale;
    float scale;
    bool flipX;
    bool flipY;
    Vector2 tiling;
    // After the refresh.
    Vector2 wantTiling;
    float wantScale;
    bool wantFlipX;
    bool wantFlipY;
};

class BarrierTest : public ShadersTest, public ::testing::WithParamInterface<BarrierCase> {};

// With uniformScale on, the scale and flips decide the tiling; with it off, the tiling decides the
// scale and flips. Either way both sets agree after the refresh.
TEST_P(BarrierTest, TheUniformAndTheFreeSettingsAreBroughtInLine) {
    const BarrierCase& row = GetParam();
    auto tile = MakeTile("Barrier");
    // The type has to be set before the refresh, which picks barrier or scale values by it.
    tile->data()->type = DM::TileType::Barrier;
    auto shaders = Shaders(tile);
    shaders->uniformScale = row.uniformScale;
    shaders->scale = row.scale;
    shaders->flipX = row.flipX;
    shaders->flipY = row.flipY;
    shaders->tiling = row.tiling;
    // The offset and rotation are the same for each row and must reach the block unchanged,
    // whichever way the scale is worked out.
    shaders->offsetX = 0.25f;
    shaders->offsetY = -0.5f;
    shaders->rotation = 45.0f;
    shaders->ApplyShaders();
    EXPECT_EQ(Block(tile).GetVector(Id().BarrierTiling), Vector4(row.wantTiling.x, row.wantTiling.y, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(shaders->scale, row.wantScale);
    EXPECT_EQ(shaders->flipX, row.wantFlipX);
    EXPECT_EQ(shaders->flipY, row.wantFlipY);
    EXPECT_EQ(Block(tile).GetVector(Id().BarrierOffset), Vector4(0.25f, -0.5f, 0.0f, 0.0f));
    EXPECT_EQ(Block(tile).GetFloat(Id().BarrierRotation), 45.0f);
    EXPECT_FALSE(Block(tile).HasProperty(Id().GlassAngle)) << "no scale values on a barrier";
    EXPECT_FALSE(Block(tile).HasProperty(Id().BarrierColor)) << "no appearance yet";
}

// Row one: the size is 1 - 0.25 = 0.75, and flipX makes x negative. Row two keeps its tiling; x =
// -0.5 gives a scale of 0.5 and sets flipX, while the positive y clears flipY. Row three: a scale
// of 1 gives a tiling of zero, whose sign can't show in a comparison, so the flips are checked as
// fields.
INSTANTIATE_TEST_SUITE_P(Table, BarrierTest,
                         ::testing::Values(BarrierCase{true, 0.25f, true, false, {1, 1}, {-0.75f, 0.75f}, 0.25f, true, false},
                                           BarrierCase{false, 0.9f, false, true, {-0.5f, 2.0f}, {-0.5f, 2.0f}, 0.5f, true, false},
                                           BarrierCase{true, 1.0f, false, true, {3, 3}, {0.0f, -0.0f}, 1.0f, false, true}));

TEST_F(ShadersTest, ABarrierTakesItsTintFromTheAppearance) {
    auto tile = MakeTile("Barrier");
    tile->data()->type = DM::TileType::Barrier;
    // The appearance sits on the same object as the shaders. Without one, as in the barrier table,
    // no tint is written at all.
    auto appearance = tile->gameObject()->AddComponent<DM::BeastTileAppearance>();
    auto data = Engine::ScriptableObject::CreateInstance<DM::BeastAppearanceData>();
    data->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    appearance->appearanceData = Ref<DM::BeastAppearanceData>(data);
    Shaders(tile)->ApplyShaders();
    EXPECT_EQ(Block(tile).GetColor(Id().BarrierColor), data->color);
}

TEST_F(ShadersTest, AScaleWritesItsValuesAndEveryTileItsRotation) {
    auto tile = MakeTile("Scale");
    // The rotation is read back in the range from 0 to 360 degrees, so -90 arrives as 270; the
    // tolerance allows for the way through a quaternion.
    tile->transform()->rotation(Engine::Quaternion::Euler(0.0f, 0.0f, -90.0f));
    auto shaders = Shaders(tile);
    shaders->glassAngle = 1.0f;
    shaders->glassParam = 2.0f;
    shaders->thornAngle = 3.0f;
    shaders->rustSize = 4.0f;
    shaders->rustVector = Vector2(5.0f, 6.0f);
    shaders->ApplyShaders();
    const Engine::MaterialPropertyBlock block = Block(tile);
    EXPECT_EQ(block.GetFloat(Id().GlassAngle), 1.0f);
    EXPECT_EQ(block.GetFloat(Id().GlassParam), 2.0f);
    EXPECT_EQ(block.GetFloat(Id().ThornAngle), 3.0f);
    // ThornParam and the two RustParam values are not set by this test, so the expected numbers
    // are the ones the component brings along.
    EXPECT_EQ(block.GetFloat(Id().ThornParam), 1.0f);
    EXPECT_EQ(block.GetFloat(Id().RustSize), 4.0f);
    EXPECT_EQ(block.GetFloat(Id().RustParamA), 7.39f);
    EXPECT_EQ(block.GetFloat(Id().RustParamB), -0.44f);
    EXPECT_EQ(block.GetVector(Id().RustVector), Vector4(5.0f, 6.0f, 0.0f, 0.0f));
    EXPECT_NEAR(block.GetFloat(Id().TileRotation), 270.0f, 1e-3f);
    EXPECT_FALSE(block.HasProperty(Id().BarrierTiling));
}

TEST_F(ShadersTest, TheEffectCentreIsPassedInTheInnerMeshsSpaceAndThenKept) {
    auto tile = MakeTile("Scale", Vector3(100.0f, 0.0f, 0.0f), Vector3(2.0f, 2.0f, 1.0f));
    Ref<GameObject> centre = GameObject::New("Centre");
    centre->transform()->position(Vector3(140.0f, 20.0f, 0.0f));
    auto shaders = Shaders(tile);
    shaders->effectCenter = centre->transform();
    shaders->ApplyShaders();
    // The point goes through the full inverse transform, position and scale. For an inner mesh
    // that sits unshifted and unscaled on its tile this is ((140 - 100) / 2, 20 / 2, 0) = (20, 10,
    // 0).
    const Vector3 local = tile->innerTile->transform()->InverseTransformPoint(Vector3(140.0f, 20.0f, 0.0f));
    EXPECT_EQ(Block(tile).GetVector(Id().EffectCenterLocal), Vector4(local.x, local.y, local.z, 0.0f));
    EXPECT_FALSE(Block(tile).HasProperty(Id().EffectCenterScreen)) << "no world camera";
    // With no centre set, the refresh leaves the last value in the block. The old centre is moved
    // as well, so a value still following it would show.
    shaders->effectCenter = {};
    centre->transform()->position(Vector3(0.0f, 0.0f, 0.0f));
    shaders->ApplyShaders();
    EXPECT_EQ(Block(tile).GetVector(Id().EffectCenterLocal), Vector4(local.x, local.y, local.z, 0.0f));
}

TEST_F(ShadersTest, ATileWithoutDataIsNeverRefreshed) {
    auto tile = MakeTile("Plain");
    // The data must be gone before the next line, so it is destroyed at once and not at the end of
    // a frame.
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(tile->data()));
    Shaders(tile)->ApplyShaders();
    // Not even an empty block is set: the refresh gives up before it touches the renderer.
    EXPECT_FALSE(tile->innerTile->meshRenderer()->HasPropertyBlock());
}

// The fight wakes the shaders of a beast instantiated in its set-up.
class FightStartTest : public ShadersTest {
protected:
    // The fight gets its beast here, before a test makes any shaders, so that they can take it
    // from the fight when they wake.
    void SetUp() override {
        ShadersTest::SetUp();
        fight = GameObject::New("Fight")->AddComponent<DM::FightManager>();
        beast = GameObject::New("Beast")->AddComponent<DM::Battle::Beast>();
        fight->beast(beast);
    }
    Ref<DM::FightManager> fight;
    Ref<DM::Battle::Beast> beast;
};

TEST_F(FightStartTest, ShadersOfABeastMadeInTheSetupWakeWhenTheFightStarts) {
    // The shared pointer keeps the prefab alive for the whole test; the Ref beside it is only the
    // form the calls take.
    std::shared_ptr<GameObject> prefab = GameObject::NewAsset("Prefab");
    Ref<GameObject> prefabRoot(prefab);
    for (int i = 0; i < 2; ++i) {
        Ref<GameObject> go = Testing::NewChild(prefabRoot, "Tile " + std::to_string(i));
        auto shape = go->AddComponent<DM::TileShape_Polygon>();
        shape->sides = 4;
        shape->radius = 50.0f;
        go->AddComponent<BeastShaders>();
        Testing::BuildTile(go);
    }
    Ref<GameObject> copy = Engine::Object::Instantiate(prefabRoot);
    auto shaders = copy->GetComponentsInChildren<BeastShaders>();
    // The loops below would pass without checking anything if the copy had no shaders, so the
    // count is asserted first.
    ASSERT_EQ(shaders.size(), 2u);
    Step();  // the frame the content leaves between the set-up and the start
    for (const auto& s : shaders) EXPECT_FALSE(s->enabled()) << "asleep until the fight starts";

    // Invoke returns one task for the listeners. It is complete on return, so the waking needs no
    // further frame.
    Task<> started = fight->onFightStart->Invoke();
    EXPECT_TRUE(started.IsCompletedSuccessfully());
    for (const auto& s : shaders) {
        EXPECT_TRUE(s->enabled());
        // Nothing in the test sets this field; the shaders pick up the fight's beast as they wake.
        EXPECT_EQ(s->beast.identity(), beast.identity());
        EXPECT_TRUE(s->innerRenderer()->HasPropertyBlock()) << "refreshed on waking";
    }
}

// An awake component refreshes itself each frame, so the new angle needs no ApplyShaders call. In
// the Ready state that refresh is skipped, and the changed field reaches the block only after the
// state moves on.
TEST_F(FightStartTest, TheRefreshPausesWhileTheBeastWaitsReady) {
    auto tile = MakeTile("Scale");
    auto shaders = Shaders(tile);
    // This frame puts the shaders to sleep, so that the fight start has something to wake.
    Step();
    Task<> started = fight->onFightStart->Invoke();
    beast->state(DM::Battle::BeastTurnState::Ready);
    shaders->glassAngle = 9.0f;
    Step();
    EXPECT_NE(Block(tile).GetFloat(Id().GlassAngle), 9.0f);
    beast->state(DM::Battle::BeastTurnState::Resolving);
    Step();
    EXPECT_EQ(Block(tile).GetFloat(Id().GlassAngle), 9.0f);
}

TEST_F(FightStartTest, ADestroyedTileLeavesTheFightStart) {
    auto tile = MakeTile("Scale");
    Step();
    Engine::Object::Destroy(Ref<Engine::Object>(tile->gameObject()));
    // Destroy takes effect with the frame, so the step is needed before the fight start is
    // invoked.
    Step();
    Testing::LogCapture log;
    Task<> started = fight->onFightStart->Invoke();
    EXPECT_TRUE(started.IsCompletedSuccessfully());
    // A listener left behind by the destroyed tile would show up as a failed task or a log entry.
    EXPECT_TRUE(log.empty());
}

// This fixture makes no FightManager, so the handler is called directly. The failure stays in the
// returned task and is not logged: a caller who ignores the task learns nothing of it.
TEST_F(ShadersTest, AFightStartWithoutAFightFaultsOnlyItsTask) {
    auto tile = MakeTile("Scale");
    Testing::LogCapture log;
    Task<> started = Shaders(tile)->OnFightStart();
    EXPECT_TRUE(started.IsFaulted());
    EXPECT_TRUE(log.empty());
}

TEST_F(ShadersTest, PoisonShowsAtSevenTenthsAndFlashesOutOnEngineTime) {
    auto tile = MakeTile("Scale");
    auto shaders = Shaders(tile);
    shaders->SetPoisonVisible(true);
    EXPECT_EQ(Block(tile).GetFloat(Id().PoisonAmount), 0.7f);
    shaders->SetAcidVisible(true);
    EXPECT_EQ(Block(tile).GetFloat(Id().AcidVisible), 1.0f);

    // The tile is hidden first to show that the flash turns the inner tile on for its run and off
    // again at the end.
    tile->Hide();
    Task<> flash = shaders->FlashPoison(0.5f);
    EXPECT_TRUE(tile->innerTile->gameObject()->activeSelf());
    EXPECT_EQ(Block(tile).GetFloat(Id().FlashAmount), 0.0f);
    EXPECT_EQ(Block(tile).GetFloat(Id().PoisonAmount), 1.0f);
    // 15 frames are 0.25 s, half of the run, and 0.5 cubed is 0.125. On the game clock, at 1.5
    // times the speed, t would be 0.75 and the amount about 0.58.
    Step(15);
    EXPECT_NEAR(Block(tile).GetFloat(Id().PoisonAmount), 1.0f - 0.125f, 1e-3f) << "cubic ease-in at half time";
    // This brings the count to 31 frames, one more than the 30 the flash takes.
    Step(16);
    EXPECT_TRUE(flash.IsCompletedSuccessfully());
    EXPECT_EQ(Block(tile).GetFloat(Id().PoisonAmount), 0.0f);
    EXPECT_EQ(Block(tile).GetFloat(Id().FlashAmount), 1.0f);
    EXPECT_FALSE(tile->innerTile->gameObject()->activeSelf());
}

TEST_F(ShadersTest, APoisonFlashWithoutAFaceFaultsOnlyItsTask) {
    // The object has the shaders but no tile, so the flash has no inner face to show.
    Ref<GameObject> go = GameObject::New("Faceless");
    auto shaders = go->AddComponent<BeastShaders>();
    Testing::LogCapture log;
    Task<> flash = shaders->FlashPoison(0.5f);
    EXPECT_TRUE(flash.IsFaulted());
    EXPECT_TRUE(log.empty());
}

TEST_F(ShadersTest, GlowRunsStopWithTheObjectNotWithTheComponent) {
    auto tile = MakeTile("Scale");
    auto shaders = Shaders(tile);
    Step();  // asleep: the component is disabled, its runs go on
    // The run below is started on a disabled component, so its progress shows that it does not
    // depend on enabled.
    ASSERT_FALSE(shaders->enabled());
    shaders->Glow(Color::red(), 1.0f, 0.0f, 1.0f);
    Step(30);
    const float half = Block(tile).GetFloat(Id().FlashAmount);
    // The run also counts the frame in which Glow is called: 30 steps later it stands at 31 / 60 =
    // 0.517.
    EXPECT_NEAR(half, 0.5f + 1.0f / 60.0f, 1e-3f);
    tile->gameObject()->SetActive(false);
    // Activating the object again does not resume the run; the amount stays where the deactivation
    // left it.
    tile->gameObject()->SetActive(true);
    Step(10);
    EXPECT_EQ(Block(tile).GetFloat(Id().FlashAmount), half) << "deactivation ended the run";
}

TEST_F(ShadersTest, AGlowOfNoTimeWritesItsEndOnceAndANegativeOneNothing) {
    auto tile = MakeTile("Scale");
    auto shaders = Shaders(tile);
    shaders->Glow(Color::red(), -1.0f, 0.0f, 1.0f);
    EXPECT_FALSE(Block(tile).HasProperty(Id().FlashAmount));
    // The end value is written inside the call, before any frame. The colour is scaled with the
    // amount, from clear to red at 0.75, which gives (0.75, 0, 0, 0.75).
    shaders->Glow(Color::red(), 0.0f, 0.0f, 0.75f);
    EXPECT_EQ(Block(tile).GetFloat(Id().FlashAmount), 0.75f);
    EXPECT_EQ(Block(tile).GetColor(Id().FlashColor), Color::Lerp(Color::clear(), Color::red(), 0.75f));
    // Another write to the same block must leave the flash values in it, and the frames after it
    // must not bring a late write from the glow.
    shaders->SetAcidVisible(false);
    Step(3);
    EXPECT_EQ(Block(tile).GetFloat(Id().FlashAmount), 0.75f);
}

} // namespace
} // namespace EffectsTests
