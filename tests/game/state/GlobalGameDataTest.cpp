// The global game state: one persistent instance made on first use, a new
// one after it is destroyed, new games and resets, and instances placed by
// hand that are never adopted.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/state/GlobalGameData.h"
#include "StateTestSupport.h"
#include "support/LogCapture.h"

namespace StateTests {
namespace {

using namespace DM;
using Engine::Ref;

// The log is a member, so it captures for the whole test body, including errors from loads that a
// test starts and never waits for.
class GlobalGameDataTest : public StateTest {
protected:
    // The dialogue manager and the quests find no content here; their loads fail in the background.
    Testing::LogCapture log;
};

TEST_F(GlobalGameDataTest, TheInstanceIsMadeOnceEmptyAndSurvivesSceneLoads) {
    Ref<GlobalGameData> g = GlobalGameData::I();
    ASSERT_TRUE(g);
    EXPECT_EQ(GlobalGameData::I(), g);
    EXPECT_EQ(g->gameObject()->name(), GlobalGameData::ObjectName);
    EXPECT_EQ(g->gameObject()->scene().name(), "DontDestroyOnLoad");
    // Making the instance creates no managers and no avatar; NewGame or Reset has to be called
    // before they can be used.
    EXPECT_FALSE(g->avatarData() || g->dialogueManager() || g->questManager() || g->selectedExpedition());
}

TEST_F(GlobalGameDataTest, ADestroyedInstanceIsReplacedByAnEmptyOne) {
    Ref<GlobalGameData> first = GlobalGameData::I();
    // The first instance is filled so that the empty second one proves that nothing is carried
    // over.
    first->NewGame();
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(first->gameObject()));
    Ref<GlobalGameData> second = GlobalGameData::I();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->avatarData() || second->dialogueManager() || second->questManager() ||
                 second->selectedExpedition());
}

TEST_F(GlobalGameDataTest, AnInstancePlacedByHandIsNeverAdoptedAndItsEndChangesNothing) {
    Ref<GlobalGameData> g = GlobalGameData::I();
    // Added after I() has registered g, so a second component exists beside the registered
    // instance.
    Ref<GlobalGameData> placed = Engine::GameObject::New("Placed")->AddComponent<GlobalGameData>();
    EXPECT_EQ(GlobalGameData::I(), g);
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(placed->gameObject()));
    EXPECT_EQ(GlobalGameData::I(), g) << "only the registered instance's end clears it";
}

TEST_F(GlobalGameDataTest, ANewGameStartsAtRenownSixWithManagersStillLoading) {
    Ref<GlobalGameData> g = GlobalGameData::I();
    auto expedition = std::make_shared<ExpeditionData>();
    // Selected before the new game starts, to show that NewGame leaves the choice alone.
    g->selectedExpedition(expedition);
    g->NewGame();
    // This has to be an ASSERT, because the checks below dereference all three.
    ASSERT_TRUE(g->avatarData() && g->dialogueManager() && g->questManager());
    EXPECT_EQ(g->avatarData()->renownLevel, 6);
    EXPECT_EQ(g->avatarData()->companionSlots, 1) << "otherwise a new avatar's defaults";
    EXPECT_EQ(g->selectedExpedition(), expedition);
    EXPECT_FALSE(g->dialogueManager()->isInitialized());
    EXPECT_TRUE(g->dialogueManager()->initializeTask());
    // No frame has been stepped since NewGame, so both loads have to be pending still. Code that
    // runs right after NewGame cannot rely on loaded dialogue or quests.
    EXPECT_FALSE(g->dialogueManager()->initializeTask().IsCompleted());
    EXPECT_EQ(g->questManager()->allQuests, nullptr);
    EXPECT_FALSE(g->questManager()->initTask().IsCompleted());
}

TEST_F(GlobalGameDataTest, AResetReplacesEverythingButTheSelectedExpedition) {
    Ref<GlobalGameData> g = GlobalGameData::I();
    g->NewGame();
    auto expedition = std::make_shared<ExpeditionData>();
    g->selectedExpedition(expedition);
    // The old objects are held here so that they stay alive through the reset. Otherwise a new one
    // could be given the same address and the comparisons below would prove nothing.
    auto avatar = g->avatarData();
    auto dialogue = g->dialogueManager();
    auto quests = g->questManager();
    g->Reset();
    EXPECT_NE(g->avatarData(), avatar);
    EXPECT_NE(g->dialogueManager(), dialogue);
    EXPECT_NE(g->questManager(), quests);
    // A reset leaves the level at 0, unlike NewGame, which sets it to 6.
    EXPECT_EQ(g->avatarData()->renownLevel, 0);
    EXPECT_EQ(g->selectedExpedition(), expedition);
    // The replacement managers have begun their loading too, so a caller of Reset does not have to
    // start it.
    EXPECT_TRUE(g->dialogueManager()->initializeTask());
    EXPECT_TRUE(g->questManager()->initTask());
}

} // namespace
} // namespace StateTests
