// The round loop over a tiny beast and the real avatar: each of the three
// exits, the round guard, a companion's interrupt, anger, and how the
// rampage counter runs down.
#include <functional>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/beast/BeastCore.h"
#include "game/core/Resource.h"
#include "game/data/BeastConditionType.h"
#include <algorithm>
#include <filesystem>

#include "FightFlowFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Object.h"
#include "game/dialogue/BannerOverlay.h"
#include "kelmo/localization/LocalizedText.h"

namespace FightFlowTests {
namespace {

// Kills an entity outright, as a lethal hit would.
Task<> Kill(const Ref<DM::Entity>& entity) { return entity->Die({}, false, true, true, nullptr); }

class FightLoopTest : public FightFlowTest {
protected:
    Task<> KillBeast() { return Kill(Core()->GetComponent<DM::Entity>()); }
    Task<> KillAvatar() { return Kill(fight->avatar()->entity()); }
};

enum class Hook { None, KillBeastInTurn, KillAvatarInTurn, KillAvatarInResolve, EndAtTurnStart, EndAfterRound };

struct LoopCase {
    const char* name;
    int aggro;
    int companions;
    bool angry;
    Hook hook;
    int hookRound;       // the round (from 0) the hook acts in
    int failingPasses;   // round-start handlers that throw before any round runs
    EndCondition end;
    int fullTurns;       // fullTurnCount when the fight ends
    int roundsEnded;     // onRoundEnd raised
    int rampages;
    int interrupts;
    int resolves;        // beast resolve clips played
    int turns;           // player turns run (each to its end)
};

const LoopCase kCases[] = {
    // Exit after the player's turn: no resolve, rampage or round end follows.
    {"beast killed in the player's turn", 3, 0, false, Hook::KillBeastInTurn, 1, 0, EndCondition::BeastDefeated, 1, 1, 0, 0, 1, 2},
    {"avatar killed in the player's turn", 3, 0, false, Hook::KillAvatarInTurn, 0, 0, EndCondition::PlayerDied, 0, 0, 0, 0, 0, 1},
    // A handler ending the fight at the turn's start does not cut the turn short.
    {"fight ended as the player's turn starts", 3, 0, false, Hook::EndAtTurnStart, 0, 0, EndCondition::BeastDefeated, 0, 0, 0, 0, 0, 1},
    // Exit after the rampage: the rampage plays over the fallen avatar once.
    // With the counter empty its countdown also flees, and the last write wins.
    {"avatar killed in the beast's resolve", 3, 0, false, Hook::KillAvatarInResolve, 1, 0, EndCondition::PlayerDied, 1, 1, 1, 0, 2, 2},
    {"avatar killed in the resolve with the counter empty", 1, 0, false, Hook::KillAvatarInResolve, 1, 0, EndCondition::BeastFled, 1, 1, 1, 0, 2, 2},
    {"aggro 0 flees in round 0", 0, 0, false, Hook::None, 0, 0, EndCondition::BeastFled, 0, 0, 1, 0, 1, 1},
    {"aggro 2 flees at the end of round 2", 2, 0, false, Hook::None, 0, 0, EndCondition::BeastFled, 2, 2, 1, 0, 3, 3},
    // A companion refills the counter once; the next empty counter flees.
    {"a companion interrupts once", 1, 1, false, Hook::None, 0, 0, EndCondition::BeastFled, 3, 3, 2, 1, 4, 4},
    {"two companions interrupt in turn", 0, 2, false, Hook::None, 0, 0, EndCondition::BeastFled, 2, 2, 3, 2, 3, 3},
    // Anger holds the counter, even empty; the fight leaves at the loop head.
    {"an angry beast never flees", 0, 0, true, Hook::EndAfterRound, 2, 0, EndCondition::BeastDefeated, 3, 3, 3, 0, 3, 3},
    // The guard: failed rounds are not counted and round 0 runs again.
    {"failing round starts are retried", 0, 0, false, Hook::None, 0, 2, EndCondition::BeastFled, 0, 0, 1, 0, 1, 1},
};

TEST_F(FightLoopTest, LoopCases) {
    for (const LoopCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Watch();
        Testing::LogCapture log;
        Step();  // the scene's components start

        auto data = Data(c.aggro);
        for (int i = 0; i < c.companions; ++i)
            data->companionPrefabs->push_back(CompanionPrefab(("Owl " + std::to_string(i)).c_str()));

        int failing = c.failingPasses;
        std::vector<int> passFrames;
        Engine::Object* key = fight.get();
        fight->onRoundStart->Add(DM::AsyncCallback<>::SyncHandler::Bind(key, [&failing, &passFrames] {
            passFrames.push_back(Engine::Time::frameCount());
            if (failing > 0) {
                --failing;
                throw Engine::InvalidOperationException("round start failed");
            }
        }));
        fight->onFightStart->Add(DM::AsyncCallback<>::SyncHandler::Bind(key, [this, &c] {
            if (!c.angry) return;
            std::shared_ptr<DM::Resource> anger = fight->beast()->GetConditionBuildup(DM::BeastConditionType::Anger);
            ASSERT_TRUE(anger);
            anger->amount(anger->max());
        }));
        int round = 0;
        fight->onRoundEnd->Add(DM::AsyncCallback<>::SyncHandler::Bind(key, [this, &c, &round] {
            if (c.hook == Hook::EndAfterRound && round == c.hookRound) fight->EndFight(4);
            ++round;
        }));
        fight->onPlayerTurnStart->Add(DM::AsyncCallback<>::SyncHandler::Bind(key, [this, &c] {
            if (c.hook == Hook::EndAtTurnStart && fight->fullTurnCount() == c.hookRound) fight->EndFight(4);
        }));
        weapon->turn = [this, &c](int turn) -> Task<> {
            if (turn == c.hookRound && c.hook == Hook::KillBeastInTurn) return KillBeast();
            if (turn == c.hookRound && c.hook == Hook::KillAvatarInTurn) return KillAvatar();
            return Engine::CompletedTask();
        };
        bool killed = false;
        fight->onFightStart->Add(DM::AsyncCallback<>::SyncHandler::Bind(&killed, [this, &c, &killed] {
            if (c.hook != Hook::KillAvatarInResolve) return;
            fight->beast()->onPreResolve->Add(DM::AsyncCallback<>::AsyncHandler::Bind(&killed, [this, &c, &killed] {
                if (killed || fight->fullTurnCount() != c.hookRound) return Engine::CompletedTask();
                killed = true;
                return KillAvatar();
            }));
        }));

        Task<> started = Start(data);
        ASSERT_LT(RunToResults(), 3000) << "the fight never reached the results scene" << Dump(log);
        EXPECT_TRUE(started.IsCompleted());

        EXPECT_EQ(final.end, c.end);
        EXPECT_EQ(final.fullTurns, c.fullTurns);
        EXPECT_EQ(Count("round end"), c.roundsEnded);
        EXPECT_EQ(Count("rampage"), c.rampages);
        EXPECT_EQ(static_cast<int>(std::count_if(trace().begin(), trace().end(),
                                                 [](const std::string& s) { return s.rfind("interrupt by", 0) == 0; })),
                  c.interrupts);
        EXPECT_EQ(Count("resolve clip"), c.resolves);
        EXPECT_EQ(Turns(), c.turns);
        EXPECT_EQ(Count("player turn end"), c.turns) << "a player turn was cut short";
        // The fight-end event is raised once, with the condition.
        EXPECT_EQ(Count("fight end " + std::to_string(static_cast<int>(c.end))), 1);
        ASSERT_TRUE(EndData());
        EXPECT_EQ(EndData()->endCondition, static_cast<int32_t>(c.end));

        // Failed passes are logged, and each retry waits at least a frame.
        EXPECT_EQ(log.CountContaining(Engine::LogType::Exception, "round start failed"), c.failingPasses);
        // (The first pass runs inside StartFight, between frames.)
        for (std::size_t i = 2; i < passFrames.size() && i <= static_cast<std::size_t>(c.failingPasses); ++i)
            EXPECT_GT(passFrames[i], passFrames[i - 1]) << "retry " << i << " ran in the same frame";
        EXPECT_EQ(log.ErrorCount(), c.failingPasses) << "no other error may be logged";
    }
}

// The rampage counter starts at the aggro value and loses one per calm round.
TEST_F(FightLoopTest, CounterCountsDownAndCoreDeathRefills) {
    Step();
    std::vector<int> amounts;
    Engine::Object* key = fight.get();
    fight->onRoundEnd->Add(DM::AsyncCallback<>::SyncHandler::Bind(key, [this, &amounts] {
        amounts.push_back(fight->flee()->amount());
    }));
    // In round 1 a core breaks: the counter is refilled at once.
    int refillSeen = -1;
    weapon->turn = [this, &refillSeen](int turn) -> Task<> {
        if (turn == 1) {
            Engine::FireAndForget(fight->OnBeastCoreDie(Core()));
            refillSeen = fight->flee()->amount();
        }
        return Engine::CompletedTask();
    };
    Task<> started = Start(Data(3));
    ASSERT_EQ(fight->flee()->amount(), 3);
    ASSERT_EQ(fight->flee()->max(), 3);
    ASSERT_LT(RunToResults(), 3000);
    EXPECT_EQ(refillSeen, 3);
    // 3 -> 2, refilled to 3 -> 2, 1, 0, then the empty counter flees in round 5.
    EXPECT_EQ(amounts, (std::vector<int>{2, 2, 1, 0}));
    EXPECT_EQ(final.end, EndCondition::BeastFled);
    EXPECT_EQ(final.fullTurns, 4);
}

// OnFlee keeps the fight going in a tutorial and in the beast's first stunned turn;
// the tutorial's own handler, added later, runs first.
TEST_F(FightLoopTest, FleeIsIgnoredInTutorialsAndHandlersRunNewestFirst) {
    Step();
    Task<> started = Start(Data(0));
    Ref<DM::Battle::Beast> beast = fight->beast();
    std::vector<std::string> order;
    Engine::Object* key = fight.get();
    fight->flee()->onPushZero->Add(DM::Resource::ChangeEvent::SyncHandler::Bind(
        key, [this, &order](std::shared_ptr<DM::ResourceChangeRecord>) {
            order.push_back(std::string("tutorial sees ") + (fight->isFightOver() ? "over" : "running"));
        }));
    fight->tutorial = fight->arena;  // any live component stands for the tutorial
    Engine::FireAndForget(fight->flee()->Lose(1));
    EXPECT_EQ(order, (std::vector<std::string>{"tutorial sees running"}));
    EXPECT_EQ(fight->endCondition(), EndCondition::None);

    // The beast's first stunned turn keeps it from fleeing too.
    fight->tutorial = {};
    std::shared_ptr<DM::Resource> stun = beast->GetConditionBuildup(DM::BeastConditionType::Stun);
    ASSERT_TRUE(stun);
    stun->amount(stun->max());
    ASSERT_TRUE(beast->isFirstStunTurn());
    Engine::FireAndForget(fight->flee()->Lose(1));
    EXPECT_EQ(fight->endCondition(), EndCondition::None);
    stun->amount(0);

    Engine::FireAndForget(fight->flee()->Lose(1));
    EXPECT_EQ(order, (std::vector<std::string>{"tutorial sees running", "tutorial sees running", "tutorial sees running"}));
    EXPECT_EQ(fight->endCondition(), EndCondition::BeastFled);
    RunToResults();
    EXPECT_EQ(final.end, EndCondition::BeastFled);
}

// Round 0's opening: the plan override, the avatar's start and the banner.
struct OpeningCase {
    const char* name;
    DM::IntroMode opening;
    const char* roundZeroPlan;
    Engine::Vector2 start;
    Engine::Vector2 afterRoundZero;
    const char* subtitle;  // null: no banner
};

TEST_F(FightLoopTest, OpeningOfRoundZero) {
    const OpeningCase cases[] = {
        {"none", DM::IntroMode::None, "Charge", {-300.0f, -100.0f}, {-300.0f, -100.0f}, nullptr},
        {"standard", DM::IntroMode::Standard, FightManager::kStandardOpeningPlan, {-300.0f, -100.0f}, {-300.0f, -100.0f},
         "The Frost Tusker"},
        // Half an arena (1000) left of the ambush point, then the intro walks to it.
        {"advantage", DM::IntroMode::Advantage, FightManager::kAdvantageOpeningPlan, {-700.0f, 50.0f}, {-200.0f, 50.0f},
         "Frost Tusker"},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        useContent = true;
        SetUp();
        Step();
        std::vector<std::string> plans;
        std::vector<Engine::Vector2> positions;
        Engine::Object* key = fight.get();
        fight->onFightStart->Add(DM::AsyncCallback<>::SyncHandler::Bind(key, [this, &plans, &positions] {
            positions.push_back(Position());
            Ref<DM::Battle::Beast> beast = fight->beast();
            // The brain's own plan of every round.
            beast->onPlanTurn->Add(DM::AsyncCallback<>::SyncHandler::Bind(fight.get(), [this] {
                fight->beast()->brain()->plan("Charge");
            }));
            beast->onPreSetup->Add(DM::AsyncCallback<>::SyncHandler::Bind(fight.get(), [this, &plans] {
                plans.push_back(fight->beast()->brain()->plan().str());
            }));
        }));
        std::vector<std::string> subtitles;
        fight->onPlayerTurnStart->Add(DM::AsyncCallback<>::SyncHandler::Bind(key, [this, &positions, &subtitles] {
            if (fight->fullTurnCount() != 0) return;
            positions.push_back(Position());
            for (const Ref<DM::BannerOverlay>& banner : Engine::Object::FindObjectsOfType<DM::BannerOverlay>())
                subtitles.push_back(banner->subText->text->text().str());
        }));
        Testing::LogCapture log;
        Task<> started = Start(Data(1, c.opening));
        ASSERT_LT(RunToResults(), 3000) << Dump(log);
        EXPECT_EQ(plans, (std::vector<std::string>{c.roundZeroPlan, "Charge"}));
        ASSERT_EQ(positions.size(), 2u);
        EXPECT_EQ(positions[0], c.start);
        EXPECT_EQ(positions[1], c.afterRoundZero);
        if (c.subtitle) EXPECT_EQ(subtitles, std::vector<std::string>{c.subtitle});
        else EXPECT_TRUE(subtitles.empty());
        EXPECT_TRUE(final.sceneSetUp) << "round 0 marked the scene as set up";
    }
}

} // namespace
} // namespace FightFlowTests
