// Steps of the avatar through the reaction tree, recon, the controls, the
// exception handler and the two ends of a region: the fight hand-over and the
// failure panel; the expedition statistics that travel with the fight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegionSceneFixture.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/expedition/NoRouteException.h"
#include "game/expedition/RegionCompleteException.h"
#include "game/expedition/Scout.h"

namespace RegionSceneTests {
namespace {

using DM::RegionEndCondition;
using DM::RegionObjectType;
using DM::RevealDetail;

// Whole avatar steps, recon, clicks and region ends are run through the controller, and the tests
// check what they leave behind. GotoCoords queues reactions on the controller's tree and Settle
// lets them run out, so positions, turns, fog and statistics are read after it. SetUp attaches its
// handlers once the visit has started, so they record nothing of the entry itself. A region can
// end in two ways here: a fight leaves the scene and its data is read from the recorded arrival,
// while a failure stays in the scene with the map disabled.
class RegionSteps : public RegionSceneTest {
protected:
    void SetUp() override {
        RegionSceneTest::SetUp();
        BuildScene();
        Enter();
        ASSERT_TRUE(controller->isStarted);
        beast = controller->beast();
        controller->onAvatarLeaveCell += Engine::Action<>::Handler::Bind(this, [this] { journal.push_back("leave"); });
        controller->onAvatarEnterCell += Engine::Action<>::Handler::Bind(this, [this] { journal.push_back("arrive"); });
        controller->onBeastTraitRevealed +=
            Engine::Action<RevealDetail>::Handler::Bind(this, [this](RevealDetail d) { reveals.push_back(d); });
    }

    // A test spot on a free cell away from the beast (and its neighbours) and the avatar.
    Ref<TestSpot> PlaceSpot() {
        for (const auto& cell : region()->allCells()) {
            if (cell->regionObject() || cell->coords() == controller->avatarCoords()) continue;
            // A step that ends next to the beast also performs recon, so spots keep at least two
            // cells away and their tests see a plain step.
            if (DM::Region::GetDistance(cell->coords(), beast->coords()) <= 1) continue;
            // The cast below relies on the fixture's Tower prefab being a TestSpot.
            auto spot = region()->SpawnObject(controller->GetObjectPrefab(RegionObjectType::Tower), cell->coords());
            return spot.As<TestSpot>();
        }
        // The missing cell is recorded as a failure here, and the caller gets an empty reference.
        ADD_FAILURE() << "no free cell for a spot";
        return {};
    }
    // A free cell next to the beast that is not the avatar's.
    std::shared_ptr<DM::RegionCell> NextToBeast() {
        for (const auto& cell : region()->GetCellsInRange(beast->coords(), 1))
            if (!cell->regionObject() && cell->coords() != controller->avatarCoords()) return cell;
        // No failure is recorded here, unlike in PlaceSpot, so callers assert on the result before
        // using it.
        return nullptr;
    }

    Ref<DM::Expedition::Beast> beast;
    std::vector<RevealDetail> reveals;
};

TEST_F(RegionSteps, AStepLeavesOnceFogsMovesThenEntersAfterTheRevealAndTheBeastMovesLast) {
    auto spot = PlaceSpot();
    ASSERT_TRUE(spot);
    // Both positions are taken before the step, because the later checks compare against where the
    // avatar and the beast stood.
    const Vector3Int from = controller->avatarCoords();
    const Vector3Int beastBefore = beast->coords();
    // Entries from before this step are dropped, so the comparison below can be exact.
    journal.clear();
    controller->GotoCoords(spot->coords(), false);
    // The enter reaction waits 0.2 s after itself before the beast's turn.
    EXPECT_TRUE(controller->reactionTree()->isResolving());
    Settle();
    EXPECT_EQ(journal, (std::vector<std::string>{"leave", "arrive", "enter"}));
    EXPECT_EQ(controller->avatarCoords(), spot->coords());
    EXPECT_EQ(static_cast<int32_t>(*stats()->turns()), 2);
    for (const auto& cell : region()->GetCellsInRange(spot->coords(), 1)) EXPECT_TRUE(cell->canSee());
    // A cell one or two steps away might still be in sight of the new position, so the fog is
    // checked only when the step went farther than that.
    if (DM::Region::GetDistance(from, spot->coords()) > 2) {
        EXPECT_FALSE(region()->GetCell(from)->canSee()) << "the cell left falls back into fog";
    }
    EXPECT_NE(beast->coords(), beastBefore) << "the beast moved after the step";
}

TEST_F(RegionSteps, ReconNextToTheBeastRevealsOneTraitPerStepThenCountsNoMore) {
    std::vector<int32_t> reconAmounts;
    // There are three traits to find, so the fourth step is the one that meets an empty deck.
    for (int step = 0; step < 4; ++step) {
        auto next = NextToBeast();
        ASSERT_TRUE(next) << step;
        // Keep the beast where it is for this test: its move is not what is tested here.
        const Vector3Int stay = beast->coords();
        controller->GotoCoords(next->coords(), false);
        Settle();
        // The beast moves at the end of a step, after the recon. Putting it back keeps the same
        // ring of neighbours, and because NextToBeast skips the avatar's cell, the next step goes
        // to another cell of that ring.
        if (beast && beast->coords() != stay) region()->MoveObject(Ref<DM::RegionObject>(beast), stay);
        reconAmounts.push_back(static_cast<int32_t>(*stats()->recon()));
    }
    // The amounts are read after each step: three steps raise recon by one each, and the fourth
    // leaves it at 3.
    EXPECT_EQ(reconAmounts, (std::vector<int32_t>{1, 2, 3, 3}));
    ASSERT_EQ(reveals.size(), 3u) << "no trait was left for the fourth step";
    // The set drops the order, so the traits may be revealed in any order as long as all three
    // appear. The size check above rules out a repeated one.
    std::set<RevealDetail> distinct(reveals.begin(), reveals.end());
    EXPECT_EQ(distinct, (std::set<RevealDetail>{RevealDetail::Element, RevealDetail::Strength, RevealDetail::Weakness}));
    EXPECT_FALSE(controller->statsHidden);
    EXPECT_EQ(controller->reconDeck->count(), 0);

    // A recon with nothing left reports None and changes nothing else.
    reveals.clear();
    controller->PerformRecon();
    EXPECT_EQ(reveals, (std::vector<RevealDetail>{RevealDetail::None}));
    // The statistics counted three traits, not the empty recon.
    EXPECT_EQ(tracker->tracker.GetStat(DM::TrackingStatId::BeastTraitsDiscovered)->value, 3);
}

TEST_F(RegionSteps, BuffsTheBeastAbsorbedBecomeKnownNextToTheBeastEachOnce) {
    // A buff no pool owns, so only recon can raise it.
    auto buff = std::make_shared<DM::BeastBuff>();
    buff->isAbsorbed = true;
    stats()->beastBuffs().push_back(buff);
    int changed = 0;
    // The comparison adds 1 for this buff and 0 for any other, so changes to other buffs do not
    // disturb the count.
    stats()->onBeastBuffChanged += Engine::Action<std::shared_ptr<DM::BeastBuff>>::Handler::Bind(
        &changed, [&changed, buff](std::shared_ptr<DM::BeastBuff> b) { changed += b == buff; });
    // The second step does recon beside the beast again, with the buff already known, and must
    // raise no further change: the total stays at 1.
    for (int step = 0; step < 2; ++step) {
        auto next = NextToBeast();
        ASSERT_TRUE(next);
        const Vector3Int stay = beast->coords();
        controller->GotoCoords(next->coords(), false);
        Settle();
        if (beast->coords() != stay) region()->MoveObject(Ref<DM::RegionObject>(beast), stay);
    }
    EXPECT_TRUE(buff->isDiscovered);
    EXPECT_EQ(changed, 1);
}

TEST_F(RegionSteps, SelectingAnObstacleQueuesNothingAndAListeningCompanionTakesTheClick) {
    auto free = FreeCell({controller->avatarCoords()});
    ASSERT_TRUE(free);
    auto obstacle = region()->SpawnObject(controller->GetObjectPrefab(RegionObjectType::Obstacle), free->coords());
    // The turn count is copied as a plain number, so it still holds the old value when it is
    // compared after each of the two clicks.
    const int32_t turns = *stats()->turns();
    controller->SelectCell(free);
    // Checked without letting frames pass, because even a short reaction queued by the click would
    // show here.
    EXPECT_FALSE(controller->reactionTree()->isResolving());
    EXPECT_EQ(static_cast<int32_t>(*stats()->turns()), turns);
    EXPECT_NE(controller->avatarCoords(), free->coords());

    // While something listens, a click moves nothing and the tree is resolved instead.
    std::vector<Vector3Int> clicks;
    controller->onClickCoords += Engine::Action<std::shared_ptr<DM::Region>, Vector3Int>::Handler::Bind(
        &clicks, [&clicks](std::shared_ptr<DM::Region>, Vector3Int c) { clicks.push_back(c); });
    auto other = FreeCell({controller->avatarCoords(), free->coords()});
    ASSERT_TRUE(other);
    controller->SelectCell(other);
    EXPECT_EQ(clicks, std::vector<Vector3Int>{other->coords()});
    EXPECT_EQ(static_cast<int32_t>(*stats()->turns()), turns);
    EXPECT_NE(controller->avatarCoords(), other->coords());
    (void)obstacle;
}

TEST_F(RegionSteps, NoInputIsReadWhileTheTreeResolvesAndTheHoverShowsWhatWasLastSeen) {
    // The gamepad cursor points at a cell.
    auto cursorObject = Child(root, "Cursor");
    auto cursor = cursorObject->AddComponent<DM::GamepadCursor>();
    cursor->isEnabled(true);
    controller->gamepadCursor = cursor;
    auto settlement = CellOf(RegionObjectType::Settlement);
    // The cursor is placed at the world position of the settlement's cell, so the map has to turn
    // that position back into the same cell.
    cursorObject->transform()->position(controller->view->CoordsToWorld(settlement->coords()));

    // Held up by an unanswered reaction, the map ignores the pointer.
    auto held = std::make_shared<Engine::IPromise<>>();
    // The reaction returns a promise that stays pending until the test resolves it, which keeps
    // the tree busy for as long as the test needs.
    controller->reactionTree()->Add([held] { return held; }, "held", {});
    controller->ResolveReactionTree();
    Step();
    // The cursor already points at the settlement, so a null hover can only mean that the pointer
    // was not read.
    EXPECT_EQ(controller->hoveredCell, nullptr);
    held->Resolve();
    Settle();
    // One more frame with the tree idle gives the map a chance to read the pointer.
    Step();
    EXPECT_EQ(controller->hoveredCell, settlement);
    EXPECT_TRUE(controller->cellHighlight->activeSelf());

    // A focused panel hides the hover.
    auto group = Child(root, "Panel")->AddComponent<Kelmo::ToggleButtonGroup>();
    Kelmo::ToggleButtonGroup::SetFocusedGroup(group);
    Step();
    EXPECT_EQ(controller->hoveredCell, nullptr);
    EXPECT_FALSE(controller->cellHighlight->activeSelf());
    EXPECT_FALSE(cursorObject->activeSelf()) << "the cursor hides while a panel has focus";
}

TEST_F(RegionSteps, TheBeastWithoutARouteIsAWarningThatTheTreesHandlerNeverSees) {
    int handled = 0;
    controller->reactionTree()->onException +=
        Engine::Action<std::exception_ptr>::Handler::Bind(&handled, [&handled](std::exception_ptr) { ++handled; });
    // The return type is spelled out because a lambda that only throws would be deduced as
    // returning void and would not be a reaction with a promise.
    controller->reactionTree()->Add([]() -> std::shared_ptr<Engine::IPromise<>> { throw DM::NoRouteException(); },
                                    "no route", {});
    controller->ResolveReactionTree();
    Settle();
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_TRUE(log.Contains("The map beast stays where it is"));

    // Anything else goes to the tree's own handling, and the region goes on.
    controller->reactionTree()->Add(
        []() -> std::shared_ptr<Engine::IPromise<>> { throw Engine::InvalidOperationException("broken"); }, "broken", {});
    controller->ResolveReactionTree();
    Settle();
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(controller->enabled());
    // Whatever the broken reaction logged was provoked on purpose and is dropped.
    log.Clear();
}

// ---------------------------------------------------------------- the end

TEST_F(RegionSteps, WalkingOntoTheBeastAndChoosingToFightHandsTheRegionToTheBattle) {
    // Something gathered on the way and an item carried.
    DM::Region& map = *region();
    auto material = FreeCell({controller->avatarCoords()});
    ASSERT_TRUE(material);
    map.SpawnObject(controller->GetObjectPrefab(RegionObjectType::Material), material->coords());
    controller->GotoCoords(material->coords(), false);
    Settle();
    // The material is worth 2, and the same 2 must turn up as the resources collected in the data
    // handed to the battle.
    ASSERT_EQ(static_cast<int32_t>(*stats()->materials()), 2);
    auto consumable = Make<DM::ConsumableData>("Salve");
    // The middle slot is filled and the others stay as they are, so the check after the hand-over
    // shows that all three slots travel and that the item keeps its position.
    stats()->consumables()[1] = consumable;

    controller->GotoCoords(beast->coords(), false);
    // Walking onto the beast asks a question first, and the hand-over comes only after this
    // answer.
    Answer("Fight");
    ASSERT_TRUE(StepUntilArrival());
    // The scene's objects are gone from here on, so the remaining checks use the arrival's data
    // and objects that the test or its fixture holds.
    EXPECT_FALSE(controller) << "the region scene was left";

    const Arrival& arrival = Arrivals().back();
    EXPECT_EQ(arrival.scene, DM::SceneID::Battle);
    ASSERT_EQ(arrival.data->Count(), 2);
    // The data is read by position, the expedition first and the tracking second. The casts need
    // the exact stored type, as std::any_cast throws for any other, even for a pointer to a base
    // class.
    EXPECT_EQ(std::any_cast<std::shared_ptr<DM::ExpeditionData>>(arrival.data->entries()[0].value), expedition);
    auto tracking = std::any_cast<std::shared_ptr<DM::TrackingData>>(arrival.data->entries()[1].value);
    ASSERT_TRUE(tracking);
    EXPECT_EQ(tracking->beast, identity);
    EXPECT_TRUE(tracking->beastStats);
    EXPECT_TRUE(tracking->didPlayerStartFight);
    ASSERT_EQ(tracking->consumables.size(), 3u);
    EXPECT_EQ(tracking->consumables[1], consumable);
    ASSERT_EQ(tracking->stats.size(), 3u);
    EXPECT_EQ(tracking->stats[0]->id, static_cast<int32_t>(DM::TrackingStatId::CompanionsUsed));
    EXPECT_EQ(tracking->stats[1]->id, static_cast<int32_t>(DM::TrackingStatId::BeastTraitsDiscovered));
    EXPECT_EQ(tracking->stats[2]->id, static_cast<int32_t>(DM::TrackingStatId::ResourcesCollected));
    EXPECT_EQ(tracking->stats[2]->value, 2);
    EXPECT_EQ(tracking->stats[0]->value, 0);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(RegionSteps, AnAmbushHandsOverThatThePlayerDidNotStartTheFight) {
    // A region end raised from inside a reaction clears what is still queued.
    bool laterRan = false;
    // The end travels as a rejected promise that carries its condition. The reaction queued behind
    // it exists only to show whether the tree went on afterwards.
    controller->reactionTree()->Add(
        [] { return Engine::IPromise<>::Rejected(DM::RegionCompleteException(RegionEndCondition::Ambushed)); }, "ambush",
        {});
    controller->reactionTree()->Add([&laterRan] { laterRan = true; }, "later", {});
    controller->ResolveReactionTree();
    ASSERT_TRUE(StepUntilArrival());
    EXPECT_FALSE(laterRan);
    // This time the tracking data is looked up by its type, so its position among the entries does
    // not matter.
    auto tracking = Arrivals().back().data->GetData<std::shared_ptr<DM::TrackingData>>();
    ASSERT_TRUE(tracking);
    EXPECT_FALSE(tracking->didPlayerStartFight);
}

TEST_F(RegionSteps, AFailureShowsTheGameOverPanelAndStopsTheMap) {
    int failed = 0;
    controller->onFailed += Engine::Action<>::Handler::Bind(&failed, [&failed] { ++failed; });
    auto spot = PlaceSpot();
    // The hook is static and so applies to every TestSpot; it has to be set before the avatar
    // enters one.
    TestSpot::onEnter = [] { return Engine::IPromise<>::Rejected(DM::RegionCompleteException(RegionEndCondition::Failed)); };
    controller->GotoCoords(spot->coords(), false);
    Settle();
    Step(3);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(controller->enabled());
    EXPECT_FALSE(controller->reactionTree()->isResolving());
    EXPECT_FLOAT_EQ(gameOver->canvasGroup->alpha(), 1.0f);
    EXPECT_FALSE(DM::SoundController::I().ambienceInstances.count(biome->ambienceTrack)) << "the ambience stopped";
    // A failure stays in this scene and shows its panel there, unlike a fight, which loads the
    // next scene.
    EXPECT_TRUE(Arrivals().empty());
    EXPECT_EQ(journal.back(), "enter") << "the beast did not move after the end";
}

TEST_F(RegionSteps, AnEndConditionWithoutMeaningIsAnErrorAfterTheMapStopped) {
    // The value 7 stands for no known condition. The map is disabled all the same, and the error
    // names the number.
    controller->CompleteRegion(static_cast<RegionEndCondition>(7));
    EXPECT_FALSE(controller->enabled());
    EXPECT_EQ(log.CountContaining(Engine::LogType::Error, "cannot end with the condition 7"), 1);
    log.Clear();
}

// ---------------------------------------------------------------- statistics

TEST_F(RegionSteps, StatisticsCountGainsOnlyAndCompanionUsesInRegistrationOrder) {
    std::vector<int32_t> ids;
    for (const auto& stat : tracker->allStats()) ids.push_back(stat->id);
    // The list is not sorted by id: the statistic with id 2 was registered first and stays first.
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 0, 1}));
    // Only gains are added up, so 3 + 0 gives 3; losing 2 in between takes nothing off the
    // statistic.
    Engine::Discard(stats()->materials()->Gain(3));
    Engine::Discard(stats()->materials()->Lose(2));
    Engine::Discard(stats()->materials()->Gain(0));
    EXPECT_EQ(tracker->tracker.GetStat(DM::TrackingStatId::ResourcesCollected)->value, 3);
    // None is the report of a recon that found nothing, so it must not count. Comparing with the
    // recon amount and not with 0 allows for traits revealed before this point.
    controller->onBeastTraitRevealed.Invoke(RevealDetail::None);
    EXPECT_EQ(tracker->tracker.GetStat(DM::TrackingStatId::BeastTraitsDiscovered)->value,
              static_cast<int32_t>(*stats()->recon()));
}

} // namespace
} // namespace RegionSceneTests
