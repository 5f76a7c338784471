// Starting a fight from set-up data, the status fields on the field, the
// end of a fight and its hand-over to the results scene, and the spawn
// points' older member name.
#include <memory>

#include "FightFlowFixture.h"
#include "engine/assets/DocumentReader.h"
#include "engine/core/Time.h"
#include "game/battle/avatar/StatusField.h"
#include "game/battle/fight/AvatarSpawnPoints.h"
#include "game/battle/fight/GameManager.h"
#include "game/data/MoteDataLookup.h"
#include "game/data/SparkData.h"
#include "game/core/Resource.h"

namespace FightFlowTests {
namespace {

// Plays fights through the fixture's manager: a test builds set-up data with Data, passes it to
// Start, steps frames and then checks the running fight or the record that reaches the results
// scene. A start reports success or failure through its task, so the tests look at that task
// before they touch the beast or avatar. The status field test registers fields on the manager
// without starting a fight, and the last test reads prefabs from documents alone.
class FightStartTest : public FightFlowTest {};

TEST_F(FightStartTest, SpawnsAndWiresTheFight) {
    Step();
    // The 4 comes back below as both the amount and the maximum of the flee counter.
    auto data = Data(4);
    data->companionPrefabs->push_back(CompanionPrefab("Owl"));
    int starts = 0;
    Engine::Object* key = fight.get();
    fight->onFightStart->Add(DM::AsyncCallback<>::SyncHandler::Bind(key, [this, &starts] {
        ++starts;
        // Everything is in place before the fight-start handlers run.
        EXPECT_TRUE(fight->beast() && fight->avatar());
        EXPECT_EQ(fight->fullTurnCount(), 0);
    }));
    Task<> started = Start(data);
    ASSERT_TRUE(started.IsCompleted());
    EXPECT_EQ(starts, 1);

    Ref<DM::Battle::Beast> beast = fight->beast();
    ASSERT_TRUE(beast);
    EXPECT_NE(beast.get(), BeastPrefab().beast.get()) << "the beast is a copy of the prefab";
    EXPECT_EQ(beast->stats(), data->beastStats);
    EXPECT_EQ(beast->transform()->parent(), fight->arena->transform());
    EXPECT_EQ(beast->transform()->localPosition(), Engine::Vector3::zero());
    EXPECT_FLOAT_EQ(fight->arena->width(), 1000.0f);
    EXPECT_EQ(fight->flee()->amount(), 4);
    EXPECT_EQ(fight->flee()->max(), 4);
    // The counter starts full at 4 of 4, and this flag is what lets it still rise above 4.
    EXPECT_TRUE(fight->flee()->canGoPastMax());

    Ref<DM::Avatar> avatar = fight->avatar();
    EXPECT_EQ(Position(), Engine::Vector2(-300.0f, -100.0f));
    EXPECT_EQ(weapon->equippedTo, avatar);
    EXPECT_EQ(avatar->transform()->localScale().x, -1.0f) << "the avatar faces right";
    ASSERT_EQ(avatar->companions.Count(), 1);
    EXPECT_TRUE(fight->AreAnyCompanionsUsable());
    // With a single companion in the fight, marking it used leaves none usable. The answer follows
    // the flag at once, with no frame stepped in between.
    avatar->companions[0]->used = true;
    EXPECT_FALSE(fight->AreAnyCompanionsUsable());
    EXPECT_EQ(fight->endCondition(), EndCondition::None);
    EXPECT_FALSE(fight->isTutorial());
    RunToResults();
}

// What StartFight needs; a missing part faults the task and no fight starts.
TEST_F(FightStartTest, MissingRequiredPartsFaultTheStart) {
    Step();
    // Captureless lambdas convert to plain function pointers, so a case can carry the one edit
    // that spoils otherwise complete data.
    struct Case {
        const char* name;
        void (*clear)(DM::BattleSetupData&);
    };
    const Case cases[] = {
        {"no beast prefab", [](DM::BattleSetupData& d) { d.beastPrefab = {}; }},
        {"no avatar prefab", [](DM::BattleSetupData& d) { d.avatarPrefab = {}; }},
        {"no weapon controller", [](DM::BattleSetupData& d) { d.weaponViewController = {}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case. With shared data the second case would still lack the beast
        // prefab, and its fault would prove nothing about the avatar prefab.
        auto data = Data();
        c.clear(*data);
        Task<> started = Start(data);
        // The failure arrives inside a completed task and is not thrown out of Start. The same
        // manager serves all three cases, so a failed start must leave neither beast nor avatar
        // behind for the next.
        ASSERT_TRUE(started.IsCompleted());
        EXPECT_TRUE(started.IsFaulted());
        EXPECT_FALSE(fight->beast());
        EXPECT_FALSE(fight->avatar());
    }
    // Five frames give a loop that was started by mistake the chance to leave a trace.
    Step(5);
    EXPECT_EQ(trace().size(), 0u) << "no round ran";
}

// A tutorial prefab becomes the fight's tutorial, which starts the loop itself.
class StartTutorialDouble : public DM::TutorialController {
public:
    // Does nothing, so a round seen in the test can't come from the double. The test calls
    // RunFightLoop itself in the place of a first phase.
    void Init() override {}
};

TEST_F(FightStartTest, TutorialFightDoesNotStartTheLoop) {
    Step();
    std::shared_ptr<GameObject> prefab = GameObject::NewAsset<StartTutorialDouble>("Tutorial");
    // The flee counter starts at 0, which sets up the later check that an empty counter doesn't
    // end a tutorial fight.
    auto data = Data(0);
    data->tutorialPrefab = prefab->GetComponent<StartTutorialDouble>();
    Task<> started = Start(data);
    ASSERT_TRUE(started.IsCompleted());
    EXPECT_TRUE(fight->isTutorial());
    EXPECT_NE(fight->tutorial.get(), data->tutorialPrefab.get());
    // Two seconds at 60 frames a second, double the time that is enough for a first turn once the
    // loop runs.
    Step(120);
    EXPECT_EQ(Turns(), 0) << "no round ran";
    // The tutorial's first phase starts it.
    fight->RunFightLoop(static_cast<int32_t>(DM::IntroMode::None));
    Step(60);
    EXPECT_GE(Turns(), 1);
    // Neither the empty counter nor the avatar's death ends a tutorial fight.
    EXPECT_EQ(fight->endCondition(), EndCondition::None);
    // The core's death is started without waiting for its task; RunToResults steps whatever frames
    // it still needs. Unlike the conditions above, the beast's death does end a tutorial fight.
    Engine::FireAndForget(Core()->GetComponent<DM::Entity>()->Die({}, false, true, true, nullptr));
    RunToResults();
    EXPECT_EQ(final.end, EndCondition::BeastDefeated);
}

TEST_F(FightStartTest, StatusFieldsRegisterAndCountLiveOnes) {
    Step();
    int added = 0;
    int removed = 0;
    fight->onStatusFieldAdded += Engine::Action<Ref<DM::StatusField>>::Handler::Bind(&added, [&added](Ref<DM::StatusField>) { ++added; });
    fight->onStatusFieldRemoved +=
        Engine::Action<Ref<DM::StatusField>>::Handler::Bind(&removed, [&removed](Ref<DM::StatusField>) { ++removed; });
    Ref<DM::StatusField> live = GameObject::New<DM::StatusField>("Live")->GetComponent<DM::StatusField>();
    Ref<GameObject> previewObject = GameObject::New("Preview");
    // The object is inactive while the component is added, so the field doesn't wake before
    // isPreview is set. Switching the object on afterwards wakes it with the flag in place.
    previewObject->SetActive(false);
    Ref<DM::StatusField> preview = previewObject->AddComponent<DM::StatusField>();
    preview->isPreview = true;
    previewObject->SetActive(true);
    EXPECT_EQ(fight->statusFields.Count(), 2);
    // Both fields are in the list and both raised the added event, but the count leaves out
    // previews: 2 registered, 1 counted.
    EXPECT_EQ(fight->statusFieldCount(), 1);
    EXPECT_EQ(added, 2);
    Engine::Object::Destroy(Ref<Engine::Object>(live->gameObject()));
    // Destroy takes effect at the end of the frame, so the field unregisters during this step. The
    // preview stays: 1 in the list, 0 counted.
    Step();
    EXPECT_EQ(fight->statusFields.Count(), 1);
    EXPECT_EQ(fight->statusFieldCount(), 0);
    EXPECT_EQ(removed, 1);
}

// The end: handlers unsubscribed, the fight-end event, a 0.5 s pause that the
// game's pause multiplier does not stretch, then the results scene gets the
// battle's scene data followed by the end record.
TEST_F(FightStartTest, EndHandsOverStatsDropsAndCondition) {
    Ref<DM::GameManager> game = GameObject::New<DM::GameManager>("Game")->GetComponent<DM::GameManager>();
    game->pauseMultiplier = 3.0f;
    // These local owners must last as long as the test, because a Ref doesn't keep a
    // ScriptableObject alive.
    auto spark = Engine::ScriptableObject::CreateInstance<DM::SparkData>();
    auto lookup = Engine::ScriptableObject::CreateInstance<DM::MoteDataLookup>();
    DM::MoteAndData entry;
    entry.mote = DM::Mote(1);
    entry.data = Ref<DM::SparkData>(spark);
    lookup->motes.push_back(entry);
    fight->moteDataLookup = Ref<DM::MoteDataLookup>(lookup);
    Step();

    int endFrame = -1;
    Engine::Object* key = fight.get();
    fight->onFightEnd->Add(DM::AsyncCallback<EndCondition>::SyncHandler::Bind(key, [&endFrame](EndCondition) {
        endFrame = Engine::Time::frameCount();
    }));
    // The player collects two motes, then the beast dies in round 0's turn.
    weapon->turn = [this](int) -> Task<> {
        fight->collectedMotes()->Add(DM::Mote(1), 2);
        return Core()->GetComponent<DM::Entity>()->Die({}, false, true, true, nullptr);
    };
    auto data = Data(3);
    Task<> started = Start(data);
    // Fetched while the fight still runs, so the handler lists can be inspected after the
    // hand-over. The raw manager pointer serves only to build handlers for comparison.
    std::shared_ptr<DM::Resource> flee = fight->flee();
    auto coreDie = fight->beast()->onCoreDie;
    auto death = fight->beast()->onDeath;
    FightManager* manager = fight.get();
    ASSERT_LT(RunToResults(), 3000);
    const int handOverFrame = Engine::Time::frameCount();

    // 0.5 s at 60 frames a second, not 1.5 s.
    EXPECT_GE(handOverFrame - endFrame, 30);
    // Four frames of slack for the steps around the pause. A stretched pause would take 90 frames
    // and miss the range clearly.
    EXPECT_LE(handOverFrame - endFrame, 34);
    std::shared_ptr<DM::BattleEndData> end = EndData();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->endCondition, static_cast<int32_t>(EndCondition::BeastDefeated));
    // Motes are collected by number and handed over by spark: the lookup turns two of Mote(1) into
    // a count of 2 under its SparkData.
    EXPECT_EQ(end->drops.GetValueOrDefault(Ref<DM::SparkData>(spark), 0), 2);
    ASSERT_EQ(end->stats.size(), 4u);
    EXPECT_EQ(end->stats[0]->value, 0) << "round 0 never reached its end";
    EXPECT_EQ(end->stats[1]->value, 1) << "the core that killed the beast counts";
    EXPECT_EQ(ResultsProbe::received()->GetData<DM::SceneID>(), DM::SceneID::Battle) << "the battle's own data comes first";

    // The manager's handlers are gone.
    for (const auto& slot : flee->onPushZero->callbacks) EXPECT_TRUE(slot.isRemoved());
    // Handlers compare by target and method, so one built here equals the one the manager
    // subscribed. Other objects may keep handlers on these two callbacks, so the loops look for
    // the manager's alone, while the flee counter's list must be wholly removed.
    const auto coreHandler = DM::AsyncCallback<Ref<DM::BeastCore>>::AsyncHandler(manager, &FightManager::OnBeastCoreDie);
    for (const auto& slot : coreDie->callbacks) EXPECT_FALSE(slot.asyncCallback() == coreHandler);
    const auto deathHandler = DM::AsyncCallback<std::shared_ptr<DM::Battle::BeastDeathRecord>>::AsyncHandler(
        manager, &FightManager::OnBeastDie);
    for (const auto& slot : death->callbacks) EXPECT_FALSE(slot.asyncCallback() == deathHandler);
}

// The first document writes the ambush point under the key "point", the second under
// "ambushPoint", and both must fill the same member. The values differ, (3, 4) against (5, 6), so
// a mix-up would show.
TEST_F(FightStartTest, AmbushPointReadsItsOlderName) {
    const char* older = R"({"roots": [{"$id": 1, "name": "Beast", "components": [
        {"$type": "DM.AvatarSpawnPoints", "startPoint": {"x": 1, "y": 2}, "point": {"x": 3, "y": 4}}]}]})";
    const char* current = R"({"roots": [{"$id": 1, "name": "Beast", "components": [
        {"$type": "DM.AvatarSpawnPoints", "startPoint": {"x": 1, "y": 2}, "ambushPoint": {"x": 5, "y": 6}}]}]})";
    std::shared_ptr<GameObject> a = Engine::DocumentReader::BuildPrefab(older, "older.prefab", {});
    std::shared_ptr<GameObject> b = Engine::DocumentReader::BuildPrefab(current, "current.prefab", {});
    EXPECT_EQ(a->GetComponent<DM::AvatarSpawnPoints>()->startPoint, Engine::Vector2(1.0f, 2.0f));
    EXPECT_EQ(a->GetComponent<DM::AvatarSpawnPoints>()->ambushPoint, Engine::Vector2(3.0f, 4.0f));
    EXPECT_EQ(b->GetComponent<DM::AvatarSpawnPoints>()->ambushPoint, Engine::Vector2(5.0f, 6.0f));
}

} // namespace
} // namespace FightFlowTests
