// The beast kits: every committed file of the bestiary (prefabs, generated
// controllers and clips) is what the generator makes now and is listed in the
// catalogue; the first beast's prefab, its animator controller and clips hold
// what a fight relies on.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <utility>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/beast/BeastBarrier.h"
#include "game/battle/beast/BeastBone.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastDeathEffect.h"
#include "game/battle/beast/BeastMotePool.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileAdjacencyMatrix.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TileShape.h"
#include "game/battle/beast/brains/BeastPlanNames.h"
#include "game/battle/beast/brains/StarterBrain.h"
#include "game/battle/fight/AvatarSpawnPoints.h"
#include "game/battle/fight/BeastAppearance.h"
#include "game/battle/fight/FightManager.h"
#include "support/EngineTest.h"
#include "support/battle/ShippedBattleScene.h"
#include "tools/battlekit/BattleKit.h"
#include "tools/battlekit/Bestiary.h"
#include "support/ContentDir.h"

namespace {

using DM::Tools::BattleKitLayout;
// Built once, on the first call, and shared from then on, so every test here measures the prefab
// against the same recipe and the returned reference stays valid.
const DM::Tools::BeastRecipe& TestRecipe() {
    static const DM::Tools::BeastRecipe recipe = DM::Tools::TestBeastRecipe();
    return recipe;
}
using Engine::GameObject;
using Engine::Ref;

// Binary mode keeps line endings as they are on disk, since the text is compared byte for byte
// with the generator's. A file that can't be opened gives an empty string rather than an error,
// and the caller has to check for that.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class KitTest : public Testing::ShippedContentTest {
protected:
    // The committed kit, loaded as the fight loads it (the handle keeps it).
    Ref<GameObject> Prefab() {
        // The load is only requested here; the following Step gives it a frame to finish, and the
        // status check fails if it has not. That check is an EXPECT because ASSERT can't be used
        // in a function that returns a value, so each test asserts the returned root before using
        // it.
        handle = Engine::Addressables::LoadAssetAsync<GameObject>(TestRecipe().address);
        Step();
        EXPECT_EQ(handle.Status(), Engine::AsyncOperationStatus::Succeeded)
            << (handle.OperationException() ? Engine::DescribeException(handle.OperationException()).str() : "");
        return handle.Result();
    }
    // A member rather than a local, so the loaded prefab outlasts Prefab() and stays usable
    // through the test body.
    Engine::AsyncOperationHandle<GameObject> handle;
};

// Rebuilds every recipe of the bestiary in memory and holds each file it makes against three
// things: the committed copy, the catalogue entry and, for battle configurations, the scene's test
// panel. The check runs one way: a committed or listed file that no recipe makes is not reported.
TEST_F(KitTest, CommittedFilesAreWhatTheGeneratorMakesAndTheCatalogueListsThem) {
    const Engine::JsonValue catalogue = Engine::JsonValue::parse(ReadFile(std::string(DM_CONTENT_DIR) + "/catalogue.json"));
    std::map<std::string, std::pair<std::string, std::string>> listed;  // file -> address, type
    // Entries without a file all land under the empty key, the later replacing the earlier; two
    // entries for one file likewise leave just the last.
    for (const auto& entry : catalogue["assets"])
        listed[entry.value("file", "")] = {entry.value("address", ""), entry.value("type", "")};
    // The battle scene's test panel offers every configuration the kit makes.
    std::set<std::string> offered;
    const Engine::JsonValue scene = Engine::JsonValue::parse(ReadFile(std::string(DM_CONTENT_DIR) + "/scenes/Battle.json"));
    // A std::function because the lambda calls itself, which a plain auto lambda can't do by name.
    // An object without children falls back to an empty array, and that ends the recursion.
    std::function<void(const Engine::JsonValue&)> findPanel = [&](const Engine::JsonValue& object) {
        for (const auto& component : object.value("components", Engine::JsonValue::array()))
            if (component.value("$type", "") == "DM.Battle.TestSetup")
                for (const auto& config : component["configs"]) offered.insert(config.get<std::string>());
        for (const auto& child : object.value("children", Engine::JsonValue::array())) findPanel(child);
    };
    for (const auto& root : scene["roots"]) findPanel(root);
    for (const DM::Tools::BeastRecipe& recipe : DM::Tools::Bestiary()) {
        DM::Tools::BattleKit kit(recipe);
        kit.Build();
        for (const DM::Tools::KitFile& made : kit.Files()) {
            // An EXPECT, so a configuration missing from the panel is reported and its file is
            // still compared below.
            if (made.type == "DM.BattleConfig") {
                EXPECT_TRUE(offered.count(made.address)) << made.address << " is not in the test panel";
            }
            SCOPED_TRACE(made.file);
            const std::string committed = ReadFile(std::string(DM_CONTENT_DIR) + "/" + made.file);
            // An absent file and an empty one look the same here. The assert ends the whole test
            // at the first of them, while stale files are merely noted, so one run can list
            // several.
            ASSERT_FALSE(committed.empty()) << "not committed: run scripts/gen-battle-kit";
            // Comparing inside EXPECT_TRUE keeps a failure to the short message; EXPECT_EQ would
            // print both whole files.
            EXPECT_TRUE(made.text == committed) << "the committed file is stale: run scripts/gen-battle-kit";
            // Must come before the lookups below: operator[] on a missing key would insert an
            // empty pair and report a wrong address instead of a missing entry.
            ASSERT_TRUE(listed.count(made.file)) << "not in the catalogue: gen_battle_kit prints its line";
            EXPECT_EQ(listed[made.file].first, made.address);
            EXPECT_EQ(listed[made.file].second, made.type);
        }
    }
}

TEST_F(KitTest, RootCarriesTheBeastAndItsCompanions) {
    Ref<GameObject> root = Prefab();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->GetComponent<DM::Battle::Beast>());
    EXPECT_TRUE(root->GetComponent<DM::AvatarSpawnPoints>());
    EXPECT_TRUE(root->GetComponent<DM::TileAdjacencyMatrix>());
    EXPECT_TRUE(root->GetComponent<DM::BeastMotePool>());
    EXPECT_TRUE(root->GetComponent<DM::BeastDeathEffect>());
    EXPECT_TRUE(root->GetComponent<DM::BeastAppearance>());
    EXPECT_TRUE(root->GetComponent<DM::StarterBrain>());
    Ref<Engine::Animator> animator = root->GetComponent<Engine::Animator>();
    ASSERT_TRUE(animator);
    EXPECT_TRUE(animator->runtimeAnimatorController());
}

// Every tile: a part on its layer, a tile whose meshes came from its shape,
// one vital core, tiles adjacent exactly when they share an edge, and
// exterior seams only on tiles at the silhouette.
TEST_F(KitTest, TilesPartsLayersAndAdjacency) {
    Ref<GameObject> root = Prefab();
    ASSERT_TRUE(root);
    auto beast = root->GetComponent<DM::Battle::Beast>();
    // Asserted, not expected, because vitals[0] is read next.
    ASSERT_EQ(beast->vitals.size(), 1u);
    Ref<GameObject> vital = beast->vitals[0]->gameObject();
    EXPECT_TRUE(vital->GetComponent<DM::BeastCore>());
    EXPECT_TRUE(vital->GetComponent<DM::TileData>()->isVital);

    auto tiles = root->GetComponentsInChildren<DM::Tile>(true);
    int cores = 0, barriers = 0, scales = 0;
    // A set drops duplicates, so its size equals the number of tiles only if no two share an
    // order.
    std::set<int32_t> orders;
    for (const auto& tile : tiles) {
        Ref<GameObject> go = tile->gameObject();
        auto part = go->GetComponent<DM::BeastPart>();
        ASSERT_TRUE(part) << go->name().str();
        EXPECT_EQ(go->layer(), part->layer()) << go->name().str();
        cores += static_cast<bool>(go->GetComponent<DM::BeastCore>());
        barriers += static_cast<bool>(go->GetComponent<DM::BeastBarrier>());
        scales += static_cast<bool>(go->GetComponent<DM::BeastScale>());
        ASSERT_TRUE(tile->innerTile) << go->name().str();
        EXPECT_GE(tile->innerTile->outline->size(), 6u);
        EXPECT_TRUE(go->GetComponent<Engine::Collider2D>()) << go->name().str();
        orders.insert(tile->_orderInLayer);
        const bool exterior = go->GetComponent<DM::TileShape>()->hasExteriorMortar();
        // Compared as equal flags, so it fails both for a silhouette tile without seams and for an
        // inner tile that has some.
        EXPECT_EQ(exterior, !tile->exteriorMortar.empty()) << go->name().str();
    }
    // The vital core and one other; the bone test finds one under the heart and one under the
    // tail.
    EXPECT_EQ(cores, 2);
    EXPECT_EQ(barriers, 1);
    EXPECT_GT(scales, 6);
    EXPECT_EQ(orders.size(), tiles.size()) << "each tile has its own order in layer";

    // Adjacency against geometry: centres one lattice step apart.
    auto adjacency = root->GetComponent<DM::TileAdjacencyMatrix>();
    // Neighbouring regular hexagons of corner radius size have centres size * sqrt(3) apart: a
    // size of 10 gives about 17.32, so distances between 16.32 and 18.32 count as touching below.
    // The first plate's size serves for all tiles, so a plate with another spacing would break
    // this check.
    const float step = TestRecipe().plates[0].pattern.size * std::sqrt(3.0f);
    int pairs = 0;
    // Visits each pair in both orders, so the matrix must also answer the same for (i, j) as for
    // (j, i).
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        for (std::size_t j = 0; j < tiles.size(); ++j) {
            if (i == j) continue;
            const Engine::Vector3 a = tiles[i]->transform()->position();
            const Engine::Vector3 b = tiles[j]->transform()->position();
            const bool touching = std::fabs((a - b).magnitude() - step) < 1.0f;
            EXPECT_EQ(adjacency->AreTilesAdjacent(tiles[i], tiles[j]), touching)
                << tiles[i]->name().str() << " / " << tiles[j]->name().str();
            pairs += touching;
        }
    }
    // The matrix counts a touching pair once and the loop twice: three tiles in a row have 2
    // adjacencies and give 4 pairs.
    EXPECT_EQ(adjacency->GetNumberOfAdjacencies() * 2, pairs);
}

TEST_F(KitTest, TailHangsOnALinkedBoneAndTheHeartOnItsOwn) {
    Ref<GameObject> root = Prefab();
    ASSERT_TRUE(root);
    auto bones = root->GetComponentsInChildren<DM::BeastBone>(true);
    // Found by name; a bone that is missing or renamed leaves its Ref empty, which the assert
    // after the loop catches before anything is read through it.
    Ref<DM::BeastBone> body, heart, tail;
    for (const auto& bone : bones) {
        if (bone->name() == Engine::String("Body")) body = bone;
        if (bone->name() == Engine::String("Heart")) heart = bone;
        if (bone->name() == Engine::String("Tail")) tail = bone;
    }
    ASSERT_TRUE(body && heart && tail);
    ASSERT_EQ(body->linkedBones.size(), 1u);
    EXPECT_EQ(body->linkedBones[0].get(), tail.get());
    // Each search covers everything below its bone, so one core apiece also shows that neither
    // bone hangs under the other.
    EXPECT_EQ(heart->GetComponentsInChildren<DM::BeastCore>(true).size(), 1u);
    EXPECT_EQ(tail->GetComponentsInChildren<DM::BeastCore>(true).size(), 1u);
    EXPECT_GT(tail->GetComponentsInChildren<DM::BeastScale>(true).size(), 0u);
}

TEST_F(KitTest, AttackIsCarriedByTheVitalCoreAndCoversTheStart) {
    Ref<GameObject> root = Prefab();
    ASSERT_TRUE(root);
    auto attacks = root->GetComponentsInChildren<DM::BeastAttack>(true);
    ASSERT_EQ(attacks.size(), 1u);
    auto attack = attacks[0];
    // The clips name this attack in their Signal_TriggerAttack event, which the controller test
    // checks against the same recipe entry, so the two names can't drift apart.
    EXPECT_EQ(attack->name(), Engine::String(TestRecipe().attacks[0].name));
    EXPECT_EQ(attack->attackType, DM::AttackType::Damage);
    // Carried by the vital core alone: the attack hides when it breaks.
    auto vitals = root->GetComponent<DM::Battle::Beast>()->vitals;
    ASSERT_EQ(vitals.size(), 1u);
    ASSERT_EQ(attack->attackingTiles.Count(), 1);
    EXPECT_TRUE(attack->attackingTiles[0]);
    EXPECT_EQ(attack->attackingTiles[0].get(), vitals[0].get());
    const Engine::Vector2 start = root->GetComponent<DM::AvatarSpawnPoints>()->startPoint;
    const Engine::Vector3 centre = attack->transform()->position();
    // Depth is dropped and the bound is strict: with a radius of 5, a start offset by (3, 3)
    // passes at about 4.24, while (3, 4) lies exactly on the edge and fails.
    EXPECT_LT((Engine::Vector2(centre.x, centre.y) - start).magnitude(), TestRecipe().attacks[0].radius);
}

// The animator controller: the parameters the beast and its brain write, and
// per trigger a clip whose events end each phase that waits in it.
struct ClipCase {
    // Also the name of the state looked up in the controller, so trigger and state must be spelled
    // alike.
    const char* trigger;
    std::vector<std::string> events;  // function names in time order
};

TEST_F(KitTest, ControllerHasEveryTriggerAndEachClipEndsItsPhases) {
    Ref<GameObject> root = Prefab();
    ASSERT_TRUE(root);
    auto controller = root->GetComponent<Engine::Animator>()->runtimeAnimatorController().As<Engine::AnimatorController>();
    ASSERT_TRUE(controller);
    std::set<std::string> parameters;
    for (const auto& p : controller->parameters) parameters.insert(p.name.str());
    // Only presence is checked; further parameters in the controller do no harm.
    for (const char* name : {DM::Battle::Beast::kSpeedParameter, DM::Battle::Beast::kStunnedTrigger,
                             DM::Battle::Beast::kRampageTrigger, DM::BeastPlanNames::FirstSideParameter,
                             DM::BeastPlanNames::SecondSideParameter, DM::BeastPlanNames::Basic,
                             DM::FightManager::kStandardOpeningPlan, DM::FightManager::kAdvantageOpeningPlan})
        EXPECT_TRUE(parameters.count(name)) << name;

    // Shared by the basic plan and both openings, so a change to one of these clips alone fails
    // its case.
    const std::vector<std::string> turn = {"Signal_PlaySound", "Signal_TurnSetUp", "Signal_TriggerAttack",
                                           "Signal_PlayShake", "Signal_TurnResolved"};
    const ClipCase cases[] = {
        {DM::BeastPlanNames::Basic, turn},
        {DM::FightManager::kStandardOpeningPlan, turn},
        {DM::FightManager::kAdvantageOpeningPlan, turn},
        {DM::Battle::Beast::kRampageTrigger, {"Signal_RampageInterrupt", "Signal_RampageFinished"}},
        {DM::Battle::Beast::kStunnedTrigger, {"Signal_StunnedSetup", "Signal_TurnResolved"}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.trigger);
        // Only the first layer is searched; a state placed on another layer counts as missing.
        const Engine::AnimatorState* state = controller->layers[0]->FindState(c.trigger);
        ASSERT_TRUE(state);
        auto clip = state->motion.As<Engine::AnimationClip>();
        ASSERT_TRUE(clip);
        std::vector<std::string> names;
        for (const auto& e : clip->events()) {
            names.push_back(e.functionName.str());
            if (e.functionName == Engine::String("Signal_TriggerAttack")) {
                EXPECT_EQ(e.stringParameter, Engine::String(TestRecipe().attacks[0].name));
            }
            // Strictly before the end: in a clip of 2 seconds an event at 1.9 passes and one at
            // 2.0 fails.
            EXPECT_LT(e.time, clip->length());
        }
        // Compares the whole sequence, so a missing, extra, repeated or reordered event fails.
        EXPECT_EQ(names, c.events);
    }
}

} // namespace
