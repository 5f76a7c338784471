// The map beast stepping through the reaction tree: its goals and route,
// tracks, pools and their buffs, lures, settlements, speed and its pause, the
// fight prompt and ambushes, and a step without a route.
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ExpeditionFixture.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/core/KeShake.h"
#include "game/core/ShakeDefinition.h"
#include "game/core/SoundController.h"
#include "game/expedition/Beast.h"
#include "game/expedition/CorruptionPool.h"
#include "game/expedition/Lure.h"
#include "game/expedition/NoRouteException.h"
#include "game/expedition/Obstacle.h"
#include "game/expedition/RegionCompleteException.h"
#include "game/expedition/Settlement.h"
#include "game/expedition/Tracks.h"
#include "support/LogCapture.h"

namespace ExpeditionTests {
namespace {

using DM::AttackType;
using DM::BeastBuff;
using DM::BeastBuffType;
using DM::Region;
using DM::RegionEndCondition;
using DM::RegionObjectType;
using DM::SoundController;
using DM::Expedition::Beast;
using DM::Expedition::CorruptionPool;
using DM::Expedition::Lure;
using DM::Expedition::Obstacle;
using DM::Expedition::Settlement;
using DM::Expedition::Tracks;

// Puts the beast in the middle of a small board with the avatar at the edge, and runs its step
// through the reaction tree. Exceptions from the walk are collected in the fixture's list, where
// EndCondition and IsNoRoute identify them.
class ExpeditionBeast : public RegionScene {
protected:
    void SetUp() override {
        RegionScene::SetUp();
        // The board is handed to the controller that the base SetUp creates, and Place spawns into
        // it, so this call has to stand between the two.
        MakeRegion(3);
        // The texts and sound paths are set on the prefab before the beast is spawned from it at
        // the end of SetUp. Tests that build a new board spawn another beast from the same prefab.
        beastPrefab = MakePrefab<Beast>(RegionObjectType::Beast);
        beastPrefab->fightButtonString = "Fight";
        beastPrefab->leaveButtonString = "Leave";
        beastPrefab->ambushString = "Ambush!";
        beastPrefab->enterString = "You found the beast";
        beastPrefab->approachString = "The beast approaches";
        beastPrefab->consumePool1.Path = "event:/Beast/Consume1";
        beastPrefab->consumePool2.Path = "event:/Beast/Consume2";
        beastPrefab->consumePool3.Path = "event:/Beast/Consume3";
        poolPrefab = MakePrefab<CorruptionPool>(RegionObjectType::CorruptionPool);
        lurePrefab = MakePrefab<Lure>(RegionObjectType::Lure);
        townPrefab = MakePrefab<Settlement>(RegionObjectType::Settlement);
        // Only the obstacle blocks paths. A settlement does not, so the beast goes round one by
        // its own choice of route.
        rockPrefab = MakePrefab<Obstacle>(RegionObjectType::Obstacle, true);
        // The beast leaves its tracks by itself, so the prefab only has to be registered and no
        // reference to it is kept.
        MakePrefab<Tracks>(RegionObjectType::Tracks);
        // In order: level 3, strength 10, defense 10 and aggro 2.
        controller->beastStats(std::make_shared<DM::BeastStats>(3, 10, 10, 2));
        controller->avatarCoords(C(-3, 3));  // out of the way unless a test moves it
        beast = Place(beastPrefab, C(0, 0));
    }

    // Pools with one buff each (of `type`), and crystals counted up to their number.
    std::vector<Ref<CorruptionPool>> PlacePools(std::vector<Vector3Int> at, BeastBuffType type = BeastBuffType::Level) {
        std::vector<Ref<CorruptionPool>> pools;
        std::vector<std::shared_ptr<BeastBuff>> buffs;
        for (const Vector3Int& p : at) {
            pools.push_back(Place(poolPrefab, p));
            buffs.push_back(std::make_shared<BeastBuff>());
            buffs.back()->type = type;
        }
        // Each pool is given its index into this list, so the buffs must stand in the same order
        // as the pools.
        region->stats()->beastBuffs(buffs);
        for (size_t i = 0; i < pools.size(); ++i) pools[i]->Init(static_cast<int32_t>(i));
        // The amount starts at 0 and the maximum is the number of pools, so the amount tells how
        // many have been consumed.
        region->stats()->crystals(std::make_shared<DM::Resource>(0, static_cast<int32_t>(pools.size()), false));
        return pools;
    }

    // The avatar's step as the map queues it: the beast moves last.
    void AvatarStep(int frames = 600) {
        // The reaction runs later, from the tree, so it holds its own copies of the beast and the
        // board instead of reading the members at that time.
        Ref<Beast> b = beast;
        std::shared_ptr<DM::Region> r = region;
        tree()->Add([b, r]() { return b->PostAvatarMove(r); }, "Beast", nullptr);
        Resolve(frames);
    }
    bool TracksAt(Vector3Int p) const {
        auto obj = region->GetCell(p)->regionObject();
        return obj && obj->type == RegionObjectType::Tracks;
    }
    // The sound log keeps growing over a test. Callers note its size first and read only what was
    // added after that.
    std::vector<std::string> SoundsSince(size_t from) const {
        std::vector<std::string> out;
        const auto& log = SoundController::I().log;
        for (size_t i = from; i < log.size(); ++i) out.push_back(log[i].text.str());
        return out;
    }
    // The end condition of the failure at `index`, or none when it is no
    // RegionCompleteException.
    std::optional<RegionEndCondition> EndCondition(size_t index = 0) const {
        // An exception pointer can only be examined by rethrowing it. The lookup stands inside the
        // try as well, so an index with no failure also ends in the last handler and gives no
        // condition.
        try {
            std::rethrow_exception(failures.at(index));
        } catch (const DM::RegionCompleteException& e) {
            return e.endCondition;
        } catch (...) {
            return std::nullopt;
        }
    }
    bool IsNoRoute(size_t index = 0) const {
        try {
            // As in EndCondition, an index without a failure lands in the last handler and counts
            // as no.
            std::rethrow_exception(failures.at(index));
        } catch (const DM::NoRouteException&) {
            return true;
        } catch (...) {
            return false;
        }
    }
    // A camera with a shake component whose shakes count one offset each.
    Ref<DM::KeShake> AddCameraShake() {
        // Call this after the beast has been placed: it fills the shake slots of the spawned beast
        // and leaves the prefab alone.
        auto camera = Engine::GameObject::New("MapCamera");
        controller->regionCamera = camera->AddComponent<Engine::Camera>();
        auto shake = camera->AddComponent<DM::KeShake>();
        for (auto* slot : {&beast->consumeShake, &beast->moveShake}) {
            auto definition = Engine::ScriptableObject::CreateInstance<DM::ShakeDefinition>();
            definition->duration = 0.0f;
            // The fixture owns the definitions for the length of the test, while the beast's slots
            // get only a Ref.
            definitions_.push_back(definition);
            *slot = Ref<DM::ShakeDefinition>(definition);
        }
        return shake;
    }

    Ref<Beast> beast;
    Ref<Beast> beastPrefab;
    Ref<CorruptionPool> poolPrefab;
    Ref<Lure> lurePrefab;
    Ref<Settlement> townPrefab;
    Ref<Obstacle> rockPrefab;

private:
    std::vector<std::shared_ptr<DM::ShakeDefinition>> definitions_;
};

// The settlement is one cell away and the pool two, so walking towards the pool shows that pools
// come before settlements. The first step enters an empty cell and the second consumes the pool.
TEST_F(ExpeditionBeast, WalksToAPoolLeavingTracksThenConsumesItsBuff) {
    auto pools = PlacePools({C(2, 0)}, BeastBuffType::Strength);
    Place(townPrefab, C(-1, 0));
    auto shake = AddCameraShake();
    // Only this cell is in sight. The first step therefore shakes for being seen and the second
    // only for the consuming, which makes one offset and then two.
    Cell(1, 0)->SetVisible(true);
    const size_t sounds = SoundController::I().log.size();
    int buffReports = 0;
    region->stats()->onBeastBuffChanged += Engine::Delegate<void(std::shared_ptr<BeastBuff>)>::Bind(
        &buffReports, [&buffReports](std::shared_ptr<BeastBuff>) { ++buffReports; });

    AvatarStep();
    EXPECT_EQ(beast->coords(), C(1, 0));
    EXPECT_EQ(Cell(1, 0)->regionObject(), beast);
    EXPECT_TRUE(TracksAt(C(0, 0)));
    EXPECT_EQ(shake->offsets.size(), 1u) << "the beast stepped into sight";
    EXPECT_EQ(region->stats()->crystals()->amount(), 0);

    AvatarStep();
    EXPECT_EQ(beast->coords(), C(2, 0));
    EXPECT_TRUE(TracksAt(C(1, 0)));
    EXPECT_TRUE(TracksAt(C(0, 0)));
    EXPECT_EQ(region->GetObjectCount(RegionObjectType::CorruptionPool), 0);
    EXPECT_EQ(region->stats()->crystals()->amount(), 1);
    // The strength buff adds 2 to the starting 10.
    EXPECT_EQ(controller->beastStats()->strength()->amount(), 12);
    EXPECT_TRUE(region->stats()->beastBuffs()[0]->isAbsorbed);
    EXPECT_EQ(buffReports, 1);
    EXPECT_EQ(shake->offsets.size(), 2u) << "consuming shakes; the pool's cell was out of sight";
    EXPECT_EQ(SoundsSince(sounds), (std::vector<std::string>{"event:/Beast/Consume3"}));
    EXPECT_TRUE(failures.empty());
}

// The sound depends on how many pools are left after the consuming: two left play the first, one
// the second and none the third. With four pools the first leaves three, for which nothing is
// played.
TEST_F(ExpeditionBeast, ConsumingPoolsPlaysTheRemainingCountsSounds) {
    struct Case {
        const char* name;
        int pools;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"three pools", 3, {"event:/Beast/Consume1", "event:/Beast/Consume2", "event:/Beast/Consume3"}},
        {"four pools: the first is silent", 4,
         {"event:/Beast/Consume1", "event:/Beast/Consume2", "event:/Beast/Consume3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRegion(3);
        // The new board starts empty, so each case needs a beast of its own on it.
        beast = Place(beastPrefab, C(-3, 0));
        std::vector<Vector3Int> line;
        // The pools lie side by side, beginning next to the beast, so each step reaches exactly
        // one. Four of them cover (-2, 0) to (1, 0).
        for (int i = 0; i < c.pools; ++i) line.push_back(C(-2 + i, 0));
        PlacePools(line);
        const size_t sounds = SoundController::I().log.size();
        for (int i = 0; i < c.pools; ++i) AvatarStep();
        EXPECT_EQ(SoundsSince(sounds), c.expected);
        EXPECT_EQ(region->stats()->crystals()->amount(), c.pools);
        EXPECT_TRUE(failures.empty());
    }
}

TEST_F(ExpeditionBeast, AtSpeedTwoTheSecondCellFollowsTwiceThePauseLater) {
    beast->speed(2);
    // The lure is three cells away, so the two cells of this move are empty and nothing on the way
    // can change its timing.
    Place(lurePrefab, C(3, 0));
    float firstMove = -1.0f, secondMove = -1.0f;
    // The first change of an empty cell is the beast's arrival. The test for a negative time keeps
    // later changes, such as the tracks it leaves, from overwriting it.
    Cell(1, 0)->onChangeObject += Engine::Delegate<void()>::Bind(&firstMove, [&] {
        if (firstMove < 0.0f) firstMove = static_cast<float>(Engine::Time::time());
    });
    Cell(2, 0)->onChangeObject += Engine::Delegate<void()>::Bind(&secondMove, [&] {
        if (secondMove < 0.0f) secondMove = static_cast<float>(Engine::Time::time());
    });
    Step();
    AvatarStep();
    EXPECT_EQ(beast->coords(), C(2, 0));
    ASSERT_GE(firstMove, 0.0f);
    ASSERT_GE(secondMove, 0.0f);
    EXPECT_GE(secondMove - firstMove, 0.4f - 1e-4f);
    // Moves happen on frames, so the second one may come up to a sixtieth of a second after the
    // 0.4 seconds are over. The last term allows for rounding.
    EXPECT_LE(secondMove - firstMove, 0.4f + 1.0f / 60.0f + 1e-4f);
    EXPECT_EQ(beast->movesLeft, 0);
}

// The speed allows a second cell and the pool at (3, 0) would be a reason to use it. Stopping at
// (1, 0) shows that consuming a pool ends the move.
TEST_F(ExpeditionBeast, APoolConsumedOnTheFirstCellEndsTheMove) {
    beast->speed(2);
    PlacePools({C(1, 0), C(3, 0)});
    AvatarStep();
    EXPECT_EQ(beast->coords(), C(1, 0));
    EXPECT_EQ(region->stats()->crystals()->amount(), 1);
    EXPECT_TRUE(failures.empty());
}

// The lure is one cell away and the pool three, so the beast takes the lure first. Unlike a pool,
// it does not use up the rest of the move.
TEST_F(ExpeditionBeast, ALureIsTrampledWithoutCrystalOrBuffAndTheMoveGoesOn) {
    beast->speed(2);
    PlacePools({C(-3, 2)});
    Place(lurePrefab, C(1, 0));
    AvatarStep();
    EXPECT_EQ(region->GetObjectCount(RegionObjectType::Lure), 0);
    EXPECT_EQ(region->stats()->crystals()->amount(), 0);
    EXPECT_FALSE(region->stats()->beastBuffs()[0]->isAbsorbed);
    // Several shortest routes lead from the lure to the pool, so the check accepts any
    // neighbouring cell.
    EXPECT_EQ(Region::GetDistance(beast->coords(), C(1, 0)), 1) << "one more cell towards the pool";
}

TEST_F(ExpeditionBeast, SettlementsAreAvoidedOnTheWayToAPool) {
    // The straight way to the pool runs through a settlement.
    PlacePools({C(2, 0)});
    // Going round takes three steps instead of two. The way over (0, 1) and (1, 1) is just as long
    // as the expected one, so the check below also depends on how the route search settles a tie.
    Place(townPrefab, C(1, 0));
    AvatarStep();
    EXPECT_EQ(beast->coords(), C(1, -1)) << "round it: (1, -1), (2, -1), then the pool";
    EXPECT_EQ(region->GetObjectCount(RegionObjectType::Settlement), 1);
}

TEST_F(ExpeditionBeast, WithNothingElseItDestroysTheNearestSettlementAndTheRegionFails) {
    auto shake = AddCameraShake();
    // This settlement is three cells away and the next one only one. The farther is placed first,
    // so the order of placing cannot explain the choice.
    Place(townPrefab, C(3, -3));
    Place(townPrefab, C(1, 0));
    AvatarStep();
    // The end of the region travels as an exception through the walk, which is why it is found
    // among the failures.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(EndCondition(), RegionEndCondition::Failed);
    EXPECT_EQ(beast->coords(), C(0, 0)) << "the beast stays where it was";
    EXPECT_EQ(Cell(0, 0)->regionObject(), beast);
    EXPECT_EQ(Cell(1, 0)->regionObject(), nullptr) << "the settlement is removed";
    EXPECT_EQ(region->GetObjectCount(RegionObjectType::Settlement), 1);
    EXPECT_EQ(beast->movesLeft, 0);
    // The beast has not moved, so this shake belongs to the destroyed settlement.
    EXPECT_EQ(shake->offsets.size(), 1u);
}

TEST_F(ExpeditionBeast, ApproachingTheAvatarAsksFirstAndALeaveLetsTheStepGoOn) {
    // The lure lies straight behind the avatar, which makes the beast's route lead through the
    // avatar's cell.
    Place(lurePrefab, C(2, 0));
    controller->avatarCoords(C(1, 0));
    // The walk cannot finish while the prompt is open, so a few frames are enough; the default
    // would step through all 600.
    AvatarStep(30);
    ASSERT_TRUE(tree()->isResolving()) << "the walk waits for the answer";
    EXPECT_EQ(Header(), "The beast approaches");
    ASSERT_EQ(Options().size(), 2u);
    EXPECT_EQ(Label(0), "Fight");
    EXPECT_EQ(Label(1), "Leave");
    EXPECT_EQ(region->stats()->attackType(), AttackType::BeastAttacked);
    EXPECT_EQ(beast->coords(), C(0, 0)) << "the prompt comes before the step";

    Click(1);
    // The click only answers the prompt. The step that was waiting for it needs further frames to
    // finish.
    StepUntil([this] { return !tree()->isResolving(); }, 60);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(beast->coords(), C(1, 0)) << "the beast steps onto the avatar's cell";
    EXPECT_FALSE(prompt->gameObject()->activeSelf());
}

TEST_F(ExpeditionBeast, ChoosingToFightEndsTheRegionBeforeTheStep) {
    Place(lurePrefab, C(2, 0));
    controller->avatarCoords(C(1, 0));
    AvatarStep(30);
    // The click itself throws nothing. Choosing to fight ends the region inside the walk, and the
    // exception is collected there.
    Click(0);
    StepUntil([this] { return !tree()->isResolving(); }, 60);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(EndCondition(), RegionEndCondition::Fight);
    EXPECT_EQ(beast->coords(), C(0, 0));
}

// The prompt's draw is the next Random.value: its raw value decides whether
// the crystals' share lies strictly above it.
TEST_F(ExpeditionBeast, AnAmbushNeedsTheCrystalsShareStrictlyAboveTheDraw) {
    Place(lurePrefab, C(2, 0));
    controller->avatarCoords(C(1, 0));
    // Drawing one number and restoring the state reveals the draw that the prompt will make. Each
    // case restores it again, because the prompt uses the draw up.
    const Engine::Random::State state = Engine::Random::state();
    // The low 23 bits are the draw's numerator over 8388607. With that same number as the
    // crystals' maximum below, the two shares can be compared as whole numbers.
    const int32_t raw = static_cast<int32_t>(Engine::Random::NextUInt() & 0x7FFFFFu);
    Engine::Random::state(state);
    struct Case {
        const char* name;
        int32_t crystals;
        bool ambush;
    };
    // One crystal is the smallest possible difference, so the two rows stand on either side of the
    // limit.
    const Case cases[] = {{"equal to the draw", raw, false}, {"just above it", raw + 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Random::state(state);
        region->stats()->crystals(std::make_shared<DM::Resource>(c.crystals, 8388607, true));
        auto answer = beast->PromptFight(region, false);
        EXPECT_EQ(region->stats()->attackType(), c.ambush ? AttackType::Ambush : AttackType::BeastAttacked);
        EXPECT_EQ(Header(), c.ambush ? "Ambush!" : "The beast approaches");
        EXPECT_EQ(Options().size(), c.ambush ? 1u : 2u);
        // Index 0 exists in both cases, since an ambush offers one button and no way to leave.
        Click(0);
        EXPECT_EQ(answer->CurState(), Engine::PromiseState::Resolved);
        // The answer is resolved by the click, but the end of the region appears only once the
        // tree has been run.
        Resolve();
        ASSERT_FALSE(failures.empty());
        // Failures add up over the cases, so the last one belongs to this case.
        EXPECT_EQ(EndCondition(failures.size() - 1),
                  c.ambush ? RegionEndCondition::Ambushed : RegionEndCondition::Fight);
    }
}

TEST_F(ExpeditionBeast, WalkingOntoTheBeastNeverAmbushes) {
    // A full share of 1 of 1 is the strongest case for an ambush, yet the avatar still gets both
    // options when it is the one walking in.
    region->stats()->crystals(std::make_shared<DM::Resource>(1, 1, false));
    auto answer = beast->OnAvatarEnter(region);
    EXPECT_TRUE(beast->isOccupied());
    EXPECT_EQ(region->stats()->attackType(), AttackType::AvatarAttacked);
    EXPECT_EQ(Header(), "You found the beast");
    EXPECT_EQ(Options().size(), 2u);
    // The promise stays open until an option is chosen, and here none is.
    EXPECT_EQ(answer->CurState(), Engine::PromiseState::Pending);
}

TEST_F(ExpeditionBeast, EachBuffChangesItsStatisticAndIsReported) {
    struct Case {
        const char* name;
        // Kept as an int so that the table can also hold 7, a value with no effect on any
        // statistic that is still absorbed and reported.
        int type;
        int level, strength, defense, aggro, speed;
    };
    // Each known buff changes one figure from the start values of level 3, strength 10, defense
    // 10, aggro 2 and speed 1. Strength gains 2, defense 3, speed and level 1 each, while aggro
    // drops by 1.
    const Case cases[] = {
        {"strength", 1, 3, 12, 10, 2, 1}, {"defense", 2, 3, 10, 13, 2, 1}, {"aggro", 3, 3, 10, 10, 1, 1},
        {"speed", 4, 3, 10, 10, 2, 2},    {"level", 5, 4, 10, 10, 2, 1},   {"unknown", 7, 3, 10, 10, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->beastStats(std::make_shared<DM::BeastStats>(3, 10, 10, 2));
        // Speed belongs to the beast and not to the statistics replaced above, so it has to be
        // reset on its own.
        beast->speed(1);
        auto buff = std::make_shared<BeastBuff>();
        buff->type = static_cast<BeastBuffType>(c.type);
        region->stats()->beastBuffs({buff});
        int reports = 0;
        // The handler of the row before refers to that row's counter, which no longer exists, so
        // it has to go before the next buff is reported.
        region->stats()->onBeastBuffChanged.Clear();
        region->stats()->onBeastBuffChanged += Engine::Delegate<void(std::shared_ptr<BeastBuff>)>::Bind(
            &reports, [&reports](std::shared_ptr<BeastBuff>) { ++reports; });
        beast->GetBuffed(region, 0);
        const auto& stats = *controller->beastStats();
        EXPECT_EQ(stats.level()->amount(), c.level);
        EXPECT_EQ(stats.strength()->amount(), c.strength);
        EXPECT_EQ(stats.defense()->amount(), c.defense);
        EXPECT_EQ(stats.aggro()->amount(), c.aggro);
        EXPECT_EQ(beast->speed(), c.speed);
        EXPECT_TRUE(buff->isAbsorbed);
        EXPECT_EQ(reports, 1);
    }
    // The list still holds the last row's single buff, so index 1 is the first one past its end.
    EXPECT_THROW(beast->GetBuffed(region, 1), Engine::ArgumentOutOfRangeException);
}

// An aggro buff takes 1 away, and 0 is the floor. The buff is spent all the same, and the case is
// logged as a warning, not an error.
TEST_F(ExpeditionBeast, AnAggroBuffAtZeroWarnsAndChangesNothingButIsStillAbsorbed) {
    controller->beastStats(std::make_shared<DM::BeastStats>(3, 10, 10, 0));
    auto buff = std::make_shared<BeastBuff>();
    buff->type = BeastBuffType::Aggro;
    region->stats()->beastBuffs({buff});
    Testing::LogCapture log;
    beast->GetBuffed(region, 0);
    EXPECT_EQ(controller->beastStats()->aggro()->amount(), 0);
    EXPECT_TRUE(buff->isAbsorbed);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(ExpeditionBeast, WithoutARouteTheStepFailsByNameAndTheBeastTriesAgainAfterTheNextStep) {
    PlacePools({C(3, -3)});
    // The corner's three neighbours are walled off.
    std::vector<Vector3Int> wall{C(3, -2), C(2, -2), C(2, -3)};
    // Obstacles block paths, so the pool remains a goal that no route can reach.
    for (const Vector3Int& p : wall) Place(rockPrefab, p);
    AvatarStep();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(IsNoRoute());
    EXPECT_EQ(beast->coords(), C(0, 0));
    EXPECT_EQ(tree()->currentReaction, nullptr) << "the failed walk leaves the tree at its root";
    // The root has to be empty again, or reactions left from the failed walk would still be there
    // at the next step.
    EXPECT_TRUE(tree()->root->reactions().empty());

    for (const Vector3Int& p : wall) region->GetCell(p)->SetObject(nullptr);
    AvatarStep();
    // Still the one failure from the first step, so the second added none.
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(Region::GetDistance(beast->coords(), C(0, 0)), 1) << "the beast moves again";
}

// The board holds no pool, lure or settlement. Having no goal raises the same exception as a goal
// that cannot be reached.
TEST_F(ExpeditionBeast, WithNoGoalAtAllTheStepFailsByName) {
    AvatarStep();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(IsNoRoute());
}

TEST_F(ExpeditionBeast, FirstSightRaisesItsEvent) {
    int seen = 0;
    beast->onBecameVisible += Engine::Delegate<void()>::Bind(&seen, [&seen] { ++seen; });
    Cell(0, 0)->SetVisible(true);
    // The event is expected only after the tree has been resolved, because becoming visible is
    // handled as a reaction.
    Resolve();
    EXPECT_EQ(seen, 1);
    // Hiding the cell and showing it again must not raise the event a second time; only the first
    // sight counts.
    Cell(0, 0)->SetVisible(false);
    Cell(0, 0)->SetVisible(true);
    Resolve();
    EXPECT_EQ(seen, 1);
}

} // namespace
} // namespace ExpeditionTests
