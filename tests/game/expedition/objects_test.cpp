// The map objects of the region: materials, clues, corruption pools, towers
// and their rays, the placement test and the fog sprites, and the scene
// controller's services they use.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "ExpeditionFixture.h"
#include "ProbeObject.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/audio/EventInstance.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/KeStampManager.h"
#include "game/core/SoundController.h"
#include "game/data/BiomeData.h"
#include "game/data/ExpeditionData.h"
#include "game/data/QuestData.h"
#include "game/expedition/Clue.h"
#include "game/expedition/CorruptionPool.h"
#include "game/expedition/Material.h"
#include "game/expedition/Obstacle.h"
#include "game/expedition/RegionCompleteException.h"
#include "game/expedition/Settlement.h"
#include "game/expedition/Tower.h"
#include "support/LogCapture.h"

namespace ExpeditionTests {
namespace {

using DM::BeastBuff;
using DM::BeastBuffType;
using DM::RegionObjectType;
using DM::SoundController;
using DM::Expedition::Clue;
using DM::Expedition::CorruptionPool;
using DM::Expedition::Material;
using DM::Expedition::Obstacle;
using DM::Expedition::Settlement;
using DM::Expedition::Tower;

// The one-shot sounds played since `from` entries of the sound log.
std::vector<std::string> SoundsSince(size_t from) {
    // Callers note the size of the log before the action and pass it here, which leaves out sounds
    // from setup. If nothing was played since, the result is empty.
    std::vector<std::string> out;
    const auto& log = SoundController::I().log;
    for (size_t i = from; i < log.size(); ++i) out.push_back(log[i].text.str());
    return out;
}

// The manager's list can hold empty entries and stamps that are not in use. Both are skipped, so
// the result is just what the player would see.
std::vector<Ref<DM::KeStamp>> ShownStamps() {
    std::vector<Ref<DM::KeStamp>> shown;
    for (const auto& stamp : DM::KeStampManager::I()->stamps)
        if (stamp && stamp->inUse) shown.push_back(stamp);
    return shown;
}

// Adds sprites and two-sprite prefabs to the region scene. The fixture holds a shared pointer to
// each sprite it makes, so the references that tests hand to prefabs, quests and the controller
// stay valid for the whole test.
class ExpeditionObjects : public RegionScene {
protected:
    std::shared_ptr<Engine::Sprite> NewSprite(const char* name) {
        auto sprite = std::make_shared<Engine::Sprite>();
        sprite->name(name);
        sprites_.push_back(sprite);
        return sprite;
    }
    // A prefab whose two sprites are child renderers.
    template <class T>
    Ref<T> MakeDrawnPrefab(RegionObjectType type) {
        Ref<T> prefab = MakePrefab<T>(type);
        // The order of the names matters, because the renderers are fetched below by child index:
        // 0 is the visible sprite and 1 the fog sprite.
        for (const char* name : {"Visible", "Fog"}) {
            auto child = Engine::GameObject::NewAsset(name, {&Engine::TypeOf<Engine::SpriteRenderer>()});
            child->transform()->SetParent(prefab->transform(), false);
            Keep(child);
        }
        prefab->visibleSprite = prefab->transform()->GetChild(0)->gameObject()->template GetComponent<Engine::SpriteRenderer>();
        prefab->fogSprite = prefab->transform()->GetChild(1)->gameObject()->template GetComponent<Engine::SpriteRenderer>();
        return prefab;
    }

private:
    std::vector<std::shared_ptr<Engine::Sprite>> sprites_;
};

TEST_F(ExpeditionObjects, EnteringAMaterialCollectsItOnceAndItLeavesTheBoard) {
    MakeRegion(1);
    auto prefab = MakePrefab<Material>(RegionObjectType::Material);
    prefab->materialValue = 5;
    prefab->collectSound.Path = "event:/Map/Collect";
    controller->materialStampColor = Engine::Color::green();
    auto material = Place(prefab, C(1, 0));
    // Guards the premise of the test: the placed copy is inactive, so the enter hook has to work
    // without an active object.
    ASSERT_FALSE(material->gameObject()->activeSelf()) << "hooks run on inactive objects";
    // Noted before entering, so that only the collecting sound is compared below.
    const size_t sounds = SoundController::I().log.size();

    // The hook is called directly, without moving an avatar. Its promise is already resolved on
    // return, so collecting does not hold up the tree.
    auto entered = material->OnAvatarEnter(region);
    EXPECT_EQ(entered->CurState(), Engine::PromiseState::Resolved);
    Step();
    // The prefab's value of 5 shows up twice, in the region's statistics and as the "+5" of the
    // stamp, whose colour comes from the controller.
    EXPECT_EQ(region->stats()->materials()->amount(), 5);
    EXPECT_EQ(Cell(1, 0)->regionObject(), nullptr);
    EXPECT_FALSE(material->isOccupied()) << "its exit hook ran as it left";
    EXPECT_EQ(SoundsSince(sounds), (std::vector<std::string>{"event:/Map/Collect"}));
    auto stamps = ShownStamps();
    ASSERT_EQ(stamps.size(), 1u);
    EXPECT_EQ(stamps[0]->text()->text(), "+5");
    EXPECT_EQ(stamps[0]->text()->color(), Engine::Color::green());
}

TEST_F(ExpeditionObjects, AClueTakesItsQuestsTextAndIconAndCountsOnceWhenCollected) {
    MakeRegion(1);
    auto quest = Engine::ScriptableObject::CreateInstance<DM::QuestData>();
    quest->clues->clueCount = 2;
    quest->clues->description = "Look for the broken antler";
    auto first = NewSprite("first clue");
    auto second = NewSprite("second clue");
    quest->clues->icons = {Ref<Engine::Sprite>(first), Ref<Engine::Sprite>(second)};
    auto expedition = std::make_shared<DM::ExpeditionData>();
    expedition->quest = Ref<DM::QuestData>(quest);
    // The number of clues found serves as the index of the next icon. One found picks icons[1],
    // the second sprite, for both the visible and the fog renderer.
    expedition->cluesFound = 1;

    auto clue = Place(MakeDrawnPrefab<Clue>(RegionObjectType::Clue), C(0, 1));
    clue->SetData(expedition);
    EXPECT_EQ(clue->displayName, "Look for the broken antler");
    EXPECT_EQ(clue->visibleSprite->sprite(), Ref<Engine::Sprite>(second)) << "the icon of the next clue";
    EXPECT_EQ(clue->fogSprite->sprite(), Ref<Engine::Sprite>(second));

    int collected = 0;
    bool goneWhenRaised = false;
    // Records the state of the board at the moment the event is raised. Listeners must find the
    // cell already empty, so the clue has to leave the board before it reports being collected.
    clue->onCollected += Engine::Delegate<void(std::shared_ptr<DM::ExpeditionData>)>::Bind(
        &collected, [&](std::shared_ptr<DM::ExpeditionData> which) {
            ++collected;
            goneWhenRaised = Cell(0, 1)->regionObject() == nullptr;
            EXPECT_EQ(which, expedition);
        });
    clue->OnAvatarEnter(region);
    EXPECT_EQ(collected, 1);
    EXPECT_TRUE(goneWhenRaised);
    // Collecting raises the count on the shared expedition from 1 to 2, not on a copy held by the
    // clue.
    EXPECT_EQ(expedition->cluesFound, 2);
    EXPECT_FALSE(clue->isOccupied());

    // Expedition data without a quest has no clue text or icons to take, so setting it fails
    // instead of leaving a blank clue.
    auto bare = std::make_shared<DM::ExpeditionData>();
    EXPECT_THROW(clue->SetData(bare), Engine::NullReferenceException);
}

TEST_F(ExpeditionObjects, APoolRevealsItsBuffOnceWhetherSeenOrEnteredAndIsNeverOccupied) {
    MakeRegion(2);
    auto strengthIcon = NewSprite("strength");
    controller->beastBuffStrength = Ref<Engine::Sprite>(strengthIcon);
    auto prefab = MakePrefab<CorruptionPool>(RegionObjectType::CorruptionPool);
    auto icon = Engine::GameObject::NewAsset("Icon", {&Engine::TypeOf<Engine::SpriteRenderer>()});
    icon->transform()->SetParent(prefab->transform(), false);
    Keep(icon);
    prefab->buffIcon = icon->GetComponent<Engine::SpriteRenderer>();

    auto pool = Place(prefab, C(2, -1));
    auto buff = std::make_shared<BeastBuff>();
    buff->type = BeastBuffType::Strength;
    // The buffs must be in the statistics before Init, which picks one by index. Index 1 is the
    // strength buff, while the first entry is only a filler that shows the index is honoured.
    region->stats()->beastBuffs({std::make_shared<BeastBuff>(), buff});
    pool->Init(1);
    EXPECT_EQ(pool->crystalIndex(), 1);
    EXPECT_EQ(pool->buffIcon->sprite(), Ref<Engine::Sprite>(strengthIcon));
    // With two buffs the valid indices are 0 and 1, so 2 is the first one past the end.
    EXPECT_THROW(pool->Init(2), Engine::ArgumentOutOfRangeException);

    // Counts change events. The total must stay at one through both ways of discovering the pool.
    int changes = 0;
    region->stats()->onBeastBuffChanged += Engine::Delegate<void(std::shared_ptr<BeastBuff>)>::Bind(
        &changes, [&](std::shared_ptr<BeastBuff> changed) {
            ++changes;
            EXPECT_EQ(changed, buff);
        });
    // Seeing the cell is enough to reveal the buff; the avatar has not entered yet. The tree is
    // resolved next so that any reaction to the sight has run before the count is read.
    Cell(2, -1)->SetVisible(true);
    Resolve();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(buff->isDiscovered);
    // Discovery and absorption are separate states, and revealing the pool sets only the first.
    EXPECT_FALSE(buff->isAbsorbed);

    // Entering takes the other route to the same reveal. As the buff is already discovered, no
    // second event may follow, and unlike a tower the pool does not become occupied.
    pool->OnAvatarEnter(region);
    EXPECT_EQ(changes, 1) << "stepping on a known pool reveals nothing new";
    EXPECT_FALSE(pool->isOccupied());
    EXPECT_TRUE(failures.empty());
}

TEST_F(ExpeditionObjects, BuffIconsFollowTheirTypesAndAnUnknownTypeIsRefused) {
    // Five different sprites, so that a mix-up between two types cannot go unnoticed.
    auto speed = NewSprite("speed"), level = NewSprite("level"), aggro = NewSprite("aggro"),
         strength = NewSprite("strength"), defense = NewSprite("defense");
    controller->beastBuffSpeed = Ref<Engine::Sprite>(speed);
    controller->beastBuffLevel = Ref<Engine::Sprite>(level);
    controller->beastBuffAggro = Ref<Engine::Sprite>(aggro);
    controller->beastBuffStrength = Ref<Engine::Sprite>(strength);
    controller->beastBuffDefense = Ref<Engine::Sprite>(defense);
    EXPECT_EQ(controller->GetBeastBuffSprite(BeastBuffType::Strength), Ref<Engine::Sprite>(strength));
    EXPECT_EQ(controller->GetBeastBuffSprite(BeastBuffType::Defense), Ref<Engine::Sprite>(defense));
    EXPECT_EQ(controller->GetBeastBuffSprite(BeastBuffType::Aggro), Ref<Engine::Sprite>(aggro));
    EXPECT_EQ(controller->GetBeastBuffSprite(BeastBuffType::Speed), Ref<Engine::Sprite>(speed));
    EXPECT_EQ(controller->GetBeastBuffSprite(BeastBuffType::Level), Ref<Engine::Sprite>(level));
    // A value without a matching sprite raises an error instead of returning an empty icon.
    EXPECT_THROW(controller->GetBeastBuffSprite(static_cast<BeastBuffType>(9)), Engine::NotImplementedException);
}

// ---------------------------------------------------------------- towers

class ExpeditionTowers : public ExpeditionObjects {
protected:
    // The base setup runs first because the controller and the prefab helper come from it. The
    // biome is kept in a member, since the expedition is handed only a reference to it.
    void SetUp() override {
        ExpeditionObjects::SetUp();
        biome = Engine::ScriptableObject::CreateInstance<DM::BiomeData>();
        auto expedition = std::make_shared<DM::ExpeditionData>();
        expedition->biome(Ref<DM::BiomeData>(biome));
        controller->expeditionData(expedition);
        rock = MakePrefab<Obstacle>(RegionObjectType::Obstacle, true);
    }
    void TearDown() override {
        // The sound controller is shared by all tests, so an ambience track left playing would
        // carry over into the next one. It is stopped before the base fixture is taken down.
        SoundController::I().StopAmbience(DM::AmbienceTrack::Wilds);
        ExpeditionObjects::TearDown();
    }
    // Lists cells in the board's own order, which differs from the ray order of GetVisibleCells.
    // Longer lists therefore have to be sorted before the two are compared.
    static std::vector<Vector3Int> Visible(const std::shared_ptr<DM::Region>& board) {
        std::vector<Vector3Int> out;
        for (const auto& cell : board->allCells())
            if (cell->canSee()) out.push_back(cell->coords());
        return out;
    }
    std::shared_ptr<DM::BiomeData> biome;
    Ref<Obstacle> rock;
};

TEST_F(ExpeditionTowers, AtTheCentreOfAnOpenBoardEachRayShowsDistanceTwoToFive) {
    MakeRegion(5);
    auto rays = Tower::GetVisibleCells(region, C(0, 0), false);
    // Six directions with four cells each, at distances 2, 3, 4 and 5. The adjacent ring is left
    // out.
    ASSERT_EQ(rays.Count(), 24);
    for (int ray = 0; ray < 6; ++ray) {
        for (int step = 0; step < 4; ++step) {
            // Cells come grouped by ray and run outwards, so the index is ray * 4 + step. Ray 2 at
            // step 3 is index 11, the direction (1,0) times 5, which is (5,0).
            EXPECT_EQ(rays[ray * 4 + step]->coords(), DM::Region::directions[static_cast<size_t>(ray)] * (step + 2))
                << "ray " << ray << ", step " << step;
        }
    }
    // Including the adjacent ring adds one cell to each ray: 6 times 5 is 30.
    EXPECT_EQ(Tower::GetVisibleCells(region, C(0, 0), true).Count(), 30);
}

TEST_F(ExpeditionTowers, RaysStopAtTheEdgeAndAtABlockingObjectWhichIsItselfSeen) {
    MakeRegion(2);
    Place(rock, C(1, -1));   // next to the tower in direction 1
    Place(rock, C(-2, 2));   // two away in direction 4
    struct Case {
        const char* name;
        bool includeAdjacent;
        std::vector<Vector3Int> expected;
    };
    // A blocking cell is seen but ends its ray. In direction 4 the rock at (-2,2) is therefore
    // listed. In direction 1 the rock is adjacent, so without the ring that ray shows nothing, and
    // with the ring it shows (1,-1) but never (2,-2). The lists also fix the order, ray by ray and
    // outwards.
    const Case cases[] = {
        {"without the adjacent ring", false, {C(0, -2), C(2, 0), C(0, 2), C(-2, 2), C(-2, 0)}},
        {"with it", true,
         {C(0, -1), C(0, -2), C(1, -1), C(1, 0), C(2, 0), C(0, 1), C(0, 2), C(-1, 1), C(-2, 2), C(-1, 0), C(-2, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Coords(Tower::GetVisibleCells(region, C(0, 0), c.includeAdjacent)), c.expected);
    }
    // From a corner, three rays leave the board at once.
    EXPECT_EQ(Coords(Tower::GetVisibleCells(region, C(2, -2), false)), (std::vector<Vector3Int>{C(2, 0), C(0, -2)}));
}

TEST_F(ExpeditionTowers, ClimbingShowsTheRaysAndLeavingHidesExactlyThem) {
    MakeRegion(5);
    auto prefab = MakePrefab<Tower>(RegionObjectType::Tower);
    prefab->climbSound.Path = "event:/Map/Climb";
    auto tower = Place(prefab, C(0, 0));
    Place(rock, C(0, -1));  // closes direction 0 at once
    // The track must be playing before the climb, because the helper below reads the parameter
    // from its running instance and at() throws if there is none.
    SoundController::I().PlayAmbience(biome->ambienceTrack);
    auto parameter = [&] {
        // Starts at a value that neither state uses, so a failed read cannot pass for climbed (1)
        // or left (0).
        float value = -1.0f;
        SoundController::I().ambienceInstances.at(biome->ambienceTrack).getParameterByName("Tower", value);
        return value;
    };
    // A cell already in sight stays out of the rays' business.
    Cell(1, 0)->SetVisible(true);

    // Entering has three effects: the tower counts as occupied, the ambience is switched to its
    // tower sound by the parameter, and the cells on the rays become visible.
    tower->OnAvatarEnter(region);
    EXPECT_TRUE(tower->isOccupied());
    EXPECT_EQ(parameter(), 1.0f);
    std::vector<Vector3Int> rays = Coords(Tower::GetVisibleCells(region, C(0, 0), false));
    // Five open rays of four cells. The sixth is closed by the adjacent rock and adds nothing,
    // since that rock belongs to the omitted ring.
    EXPECT_EQ(rays.size(), 20u);
    std::vector<Vector3Int> expectedVisible = rays;
    // This cell was visible before the climb and is adjacent to the tower, so it belongs to the
    // expected view although no ray contains it.
    expectedVisible.push_back(C(1, 0));
    std::vector<Vector3Int> visible = Visible(region);
    // Both lists are sorted by x and then y, because the board and the rays list the same cells in
    // different orders.
    std::sort(visible.begin(), visible.end(), [](auto a, auto b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); });
    std::sort(expectedVisible.begin(), expectedVisible.end(),
              [](auto a, auto b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); });
    EXPECT_EQ(visible, expectedVisible);

    tower->OnAvatarExit(region);
    EXPECT_FALSE(tower->isOccupied());
    EXPECT_EQ(parameter(), 0.0f);
    // Leaving must undo only what the climb showed. If it hid every visible cell, the one seen
    // beforehand would be lost as well.
    EXPECT_EQ(Visible(region), (std::vector<Vector3Int>{C(1, 0)}));
    // The cells are hidden again but remember having been seen.
    for (const Vector3Int& p : rays) EXPECT_TRUE(region->GetCell(p)->wasVisible());
}

// ---------------------------------------------------------------- base

TEST_F(ExpeditionObjects, APrefabKeepsItsDistanceFromTheKindsItNames) {
    MakeRegion(4);
    auto town = MakePrefab<Settlement>(RegionObjectType::Settlement);
    auto wary = MakePrefab<ProbeObject>(RegionObjectType::Tower);
    // Each pair is a minimum distance and the kind it applies to. A minimum of 1 still allows a
    // neighbouring cell: (-3,3) lies next to the other tower and 3 from the settlement, so it is
    // valid. The third rule names a kind that is not on this board and so excludes nothing.
    wary->relationships = {{3, RegionObjectType::Settlement}, {1, RegionObjectType::Tower}, {0, RegionObjectType::Lure}};
    Place(town, C(0, 0));
    Place(MakePrefab<ProbeObject>(RegionObjectType::Tower, false, "Other", false), C(-4, 4));
    for (const auto& cell : region->allCells()) {
        const int32_t distance = DM::Region::GetDistance(cell->coords(), C(0, 0));
        // An occupied cell is refused whatever its distance. This covers the other tower's cell at
        // (-4,4), which lies 4 from the settlement.
        const bool expected = distance >= 3 && !cell->regionObject();
        EXPECT_EQ(wary->IsValidCell(cell, region), expected) << cell->coords().x << "," << cell->coords().y;
    }
}

TEST_F(ExpeditionObjects, FogShowsOneSpriteAtATime) {
    MakeRegion(1);
    auto obj = Place(MakeDrawnPrefab<ProbeObject>(RegionObjectType::Tower), C(0, 0));
    // Both sprites are checked after each call, and the call is made in both directions, so a
    // switch that only turns sprites on would be caught.
    obj->SetIsInFog(true);
    EXPECT_FALSE(obj->visibleSprite->gameObject()->activeSelf());
    EXPECT_TRUE(obj->fogSprite->gameObject()->activeSelf());
    obj->SetIsInFog(false);
    EXPECT_TRUE(obj->visibleSprite->gameObject()->activeSelf());
    EXPECT_FALSE(obj->fogSprite->gameObject()->activeSelf());
}

TEST_F(ExpeditionObjects, TheControllerKnowsWhenTheAvatarStandsOnASettlementAndNamesMissingPrefabs) {
    MakeRegion(1);
    Place(MakePrefab<Settlement>(RegionObjectType::Settlement), C(1, 0));
    // The answer follows from the stored coordinates and the object on that cell. No enter hook is
    // called here.
    controller->avatarCoords(C(0, 0));
    EXPECT_FALSE(controller->isOnSettlement());
    controller->avatarCoords(C(1, 0));
    EXPECT_TRUE(controller->isOnSettlement());
    try {
        // The error has to name the missing kind, so that a gap in the prefab list can be found
        // from the message alone. FAIL covers the case where nothing is thrown.
        controller->GetObjectPrefab(RegionObjectType::Clue);
        FAIL() << "a missing prefab is an error";
    } catch (const Engine::KeyNotFoundException& e) {
        EXPECT_NE(std::string(e.what()).find("Clue"), std::string::npos);
    }
    DM::RegionCompleteException end(DM::RegionEndCondition::Ambushed);
    EXPECT_EQ(end.endCondition, DM::RegionEndCondition::Ambushed);
    controller->view->cellSpacing = 50.0f;
    Engine::Vector3 world = controller->view->CoordsToWorld(C(0, 1));
    // The coordinates are compared exactly, so the factors are written out as the floats the
    // conversion uses. With 0.5 instead of 0.49999997 the product would be 25 and the test would
    // fail. One step in y goes half a spacing to the side and about 0.866 up, here roughly 25 and
    // 43.3.
    EXPECT_EQ(world.x, 0.49999997f * 50.0f);
    EXPECT_EQ(world.y, 0.866025448f * 50.0f);
    EXPECT_EQ(world.z, 0.0f);
}

} // namespace
} // namespace ExpeditionTests
