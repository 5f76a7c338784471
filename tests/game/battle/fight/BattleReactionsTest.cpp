// What listens to a fight: the statistics, the dialogue triggers and the music.
#include <memory>

#include "FightFlowFixture.h"
#include "game/battle/avatar/Pickup.h"
#include "game/battle/ability/AttackRecord.h"
#include "game/battle/beast/BeastCondition.h"
#include "game/battle/fight/BattleDialogueTriggers.h"
#include "game/battle/fight/BattleMusicController.h"
#include "game/core/SoundController.h"
#include "game/data/BiomeData.h"
#include "game/data/ExpeditionData.h"
#include "game/dialogue/DialogueManager.h"
#include "game/state/GlobalGameData.h"

namespace FightFlowTests {
namespace {

using DM::BattleStatId;
using DM::MusicTrack;

// Runs real fights and watches the listeners from outside. The sound controller and the global
// game data are singletons that outlive a test, so music and the selected expedition are cleared
// both before and after.
class BattleReactionsTest : public FightFlowTest {
protected:
    void SetUp() override {
        FightFlowTest::SetUp();
        StopAllMusic();
        DM::GlobalGameData::I()->selectedExpedition(nullptr);
        // A completion source can be completed only once, and the music test runs SetUp again on
        // the same fixture, so each set-up needs a fresh one.
        holdTurn = Engine::TaskCompletionSource<>();
        // A manager without its databases: a trigger only writes its log line.
        DM::GlobalGameData::I()->dialogueManager(std::make_shared<DM::DialogueManager>());
    }
    void TearDown() override {
        StopAllMusic();
        DM::GlobalGameData::I()->selectedExpedition(nullptr);
        FightFlowTest::TearDown();
    }
    static void StopAllMusic() {
        DM::SoundController& sound = DM::SoundController::I();
        sound.StopMusic(MusicTrack::HomeBase);
        sound.StopMusic(MusicTrack::Wilds);
    }

    // Gives -1 for a statistic that is not registered, so a failed lookup cannot pass for a count
    // of zero.
    int32_t Stat(BattleStatId id) const {
        std::shared_ptr<DM::StatData> stat = fight->statTracker->tracker->GetStat(id);
        return stat ? stat->value : -1;
    }

    // Starts a fight whose player turns never end, so only the test's events happen.
    void StartAndHold() {
        // Each turn returns the same pending task, so the first one blocks the fight loop until
        // holdTurn is completed. Start must nevertheless be complete straight away, which shows
        // that starting a fight does not wait for its turns.
        weapon->turn = [this](int) -> Task<> { return holdTurn.task(); };
        started = Start(Data(3));
        ASSERT_TRUE(started.IsCompleted());
        ASSERT_FALSE(started.IsFaulted());
    }

    // A test that wants to reach the results scene must complete this first, or the loop stays in
    // the player's turn.
    Engine::TaskCompletionSource<> holdTurn;
    Task<> started;
};

TEST_F(BattleReactionsTest, StatisticsRegisterAtFightStartAndCount) {
    // Goes onto the prefab before the fight starts, so the spawned beast has two cores and can
    // survive losing one. The variable keeps the prefab's core, not the one on the spawned beast.
    Ref<DM::BeastCore> eye = BeastPrefab().AddTile<DM::BeastCore>(BeastPrefab().Bone("Head"), "Eye");
    Step();
    EXPECT_EQ(fight->statTracker->allStats().Count(), 0) << "nothing before the fight starts";
    StartAndHold();
    std::vector<std::shared_ptr<DM::StatData>> all = fight->statTracker->allStats().ToVector();
    ASSERT_EQ(all.size(), 4u);
    // All four statistics are registered together at zero, in id order, before any event has
    // happened.
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(all[static_cast<std::size_t>(i)]->id, i);
        EXPECT_EQ(all[static_cast<std::size_t>(i)]->value, 0);
    }

    Ref<DM::Battle::Beast> beast = fight->beast();
    Ref<DM::BeastCore> heart;
    Ref<DM::BeastCore> other;
    // Sorts the spawned cores by name. With two cores, the one not called "Heart" must be the
    // added one.
    for (const Ref<DM::BeastCore>& core : beast->allCores())
        (core->gameObject()->name() == "Heart" ? heart : other) = core;
    ASSERT_TRUE(heart && other);

    // A core that leaves the beast alive counts; its event raised again does not.
    Engine::FireAndForget(beast->onCoreDie->Invoke(other));
    // The repeat is the point: the tracker counts cores, not events, so the total stays at 1.
    Engine::FireAndForget(beast->onCoreDie->Invoke(other));
    EXPECT_EQ(Stat(BattleStatId::CoresDestroyed), 1);
    // The core whose death kills the beast counts; none after it does.
    Engine::FireAndForget(heart->GetComponent<DM::Entity>()->Die({}, false, true, true, nullptr));
    // Dying takes several frames, so the wait covers both the beast's death and the count.
    // Checking after only one of them could read the value too early.
    StepUntil([&] { return !beast->isAlive() && Stat(BattleStatId::CoresDestroyed) >= 2; }, 600);
    EXPECT_EQ(Stat(BattleStatId::CoresDestroyed), 2);
    // Uses a core that has not been reported before, so the unchanged total comes from the beast
    // being dead and not from the check for repeats.
    Engine::FireAndForget(beast->onCoreDie->Invoke(eye));
    EXPECT_EQ(Stat(BattleStatId::CoresDestroyed), 2);

    // The same condition gained twice counts twice; pickups count one each.
    Engine::FireAndForget(beast->onGainCondition->Invoke(Ref<DM::BeastCondition>()));
    // An empty condition is enough, since the count depends on the event and not on what was
    // gained.
    Engine::FireAndForget(beast->onGainCondition->Invoke(Ref<DM::BeastCondition>()));
    EXPECT_EQ(Stat(BattleStatId::ConditionsTriggered), 2);
    fight->avatar()->pickupCollector()->onPickupCollected.Invoke(Ref<DM::Pickup>());
    EXPECT_EQ(Stat(BattleStatId::PickupsCollected), 1);
    // The first turn is still held open, and a turn counts only once it has been played.
    EXPECT_EQ(Stat(BattleStatId::TurnsPlayed), 0);
    holdTurn.SetResult();
    RunToResults();
}

TEST_F(BattleReactionsTest, DialogueTriggersFollowTheFight) {
    Ref<DM::BattleDialogueTriggers> triggers =
        GameObject::New<DM::BattleDialogueTriggers>("Dialogue")->GetComponent<DM::BattleDialogueTriggers>();
    Step();
    // Opened after the triggers have had a frame, so the counts below cover the fight alone.
    Testing::LogCapture log;
    StartAndHold();
    Ref<DM::Battle::Beast> beast = fight->beast();
    Ref<DM::Entity> avatar = fight->avatar()->entity();

    Engine::FireAndForget(beast->onGainCondition->Invoke(Ref<DM::BeastCondition>()));
    EXPECT_EQ(log.CountContaining("Dialogue trigger: BattleConditionGained"), 1) << Dump(log);

    // Only an attack made by a part of the beast is a beast attack.
    Ref<DM::Entity> scale = Scale()->GetComponent<DM::Entity>();
    Ref<DM::Entity> stranger = GameObject::New<DM::Entity>("Status field")->GetComponent<DM::Entity>();
    // Three attacks hit the avatar: from an entity outside the beast, from no entity at all, and
    // from one of the beast's scales. One log line in total means that the first two were ignored
    // and that the empty attacker caused no failure.
    for (const Ref<DM::Entity>& attacker : {stranger, Ref<DM::Entity>(), scale}) {
        auto record = std::make_shared<DM::AttackRecord>(attacker, avatar, std::make_shared<DM::Resource>(1, -1, false),
                                                         nullptr);
        Engine::FireAndForget(avatar->onAttacked->Invoke(record));
    }
    EXPECT_EQ(log.CountContaining("Dialogue trigger: BattleAvatarAttacked"), 1);

    Engine::FireAndForget(beast->onCoreDie->Invoke(Core()));
    EXPECT_EQ(log.CountContaining("Dialogue trigger: BattleCoreDestroyed"), 1);

    // Gone after the fight manager: nothing is touched, nothing fails.
    Engine::Object::Destroy(Ref<Engine::Object>(fight->gameObject()));
    Step();
    // The triggers outlive the fight they listened to, so their own removal has to cope with the
    // fight manager already being gone.
    Engine::Object::Destroy(Ref<Engine::Object>(triggers->gameObject()));
    Step();
    EXPECT_EQ(log.ErrorCount(), 0);
}

// One row of the music table. The biome always has a track, so the expedition flag alone decides
// whether the fight can find it.
struct MusicCase {
    const char* name;
    bool expedition;
    DM::BeastElementType element;
    const char* parameter;  // the element parameter set to 1, or null
};

TEST_F(BattleReactionsTest, MusicFollowsTheBiomeAndElement) {
    const MusicCase cases[] = {
        {"no expedition: no music", false, DM::BeastElementType(2), nullptr},
        {"element 0: no parameter", true, DM::BeastElementType::None, nullptr},
        {"element 2 colours the music", true, DM::BeastElementType(2), "Element2"},
        {"element 4 colours the music", true, DM::BeastElementType(4), "Element4"},
    };
    for (const MusicCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the whole scene for each row, because a finished fight cannot be started again.
        // The framework's own SetUp and TearDown still wrap the loop, so the calls stay balanced.
        TearDown();
        SetUp();
        auto biome = Engine::ScriptableObject::CreateInstance<DM::BiomeData>();
        biome->musicTrack = MusicTrack::Wilds;
        if (c.expedition) {
            auto expedition = std::make_shared<DM::ExpeditionData>();
            expedition->biome(Ref<DM::BiomeData>(biome));
            DM::GlobalGameData::I()->selectedExpedition(expedition);
        }
        // Has to be set before the fight starts, since the element colours the music at that
        // point.
        element->elementType = c.element;
        GameObject::New<DM::BattleMusicController>("Music");
        Step();
        DM::SoundController& sound = DM::SoundController::I();
        Testing::LogCapture log;
        StartAndHold();
        ASSERT_EQ(sound.musicInstances.count(MusicTrack::Wilds), c.expedition ? 1u : 0u) << Dump(log);
        EXPECT_EQ(sound.musicInstances.count(MusicTrack::HomeBase), 0u);
        if (c.expedition) {
            // Reads all four parameters and not just the expected one, so a row also fails if a
            // second element is switched on.
            for (const char* name : {"Element1", "Element2", "Element3", "Element4"}) {
                float value = 0.0f;
                sound.musicInstances[MusicTrack::Wilds].getParameterByName(name, value);
                EXPECT_EQ(value, c.parameter && std::string(name) == c.parameter ? 1.0f : 0.0f) << name;
            }
        }
        // The fight's end stops it, before the results scene.
        fight->EndFight(4);
        // The end was requested while the turn was still pending. Completing the turn lets the
        // loop move on to the results, by which time the track must be gone.
        holdTurn.SetResult();
        RunToResults();
        EXPECT_EQ(sound.musicInstances.count(MusicTrack::Wilds), 0u);
    }
}

} // namespace
} // namespace FightFlowTests
