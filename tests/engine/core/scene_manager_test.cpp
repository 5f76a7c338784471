// Scenes: the registry, single and additive loads at step 11 of a later frame,
// persistent objects, unloading and the active scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "object_probes.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using Testing::Journal;
using Testing::LifecycleJournal;
using Testing::ProbeA;
using Testing::ProbeB;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Both scenes are registered afresh for each test, and their builders run only when a load gets as
// far as building. What the builders leave in the fields below lets a test tell when, and into
// which scene, the building was done.
class SceneTest : public Testing::ProbeTest {
protected:
    void SetUp() override {
        ProbeTest::SetUp();
        // Counting the runs lets a test see that a held or queued load has built nothing yet,
        // which the active scene alone would not prove.
        SceneManager::Register({"Menu", 1, "scenes/menu", [this](Scene) {
                                    GameObject::New("MenuRoot", {&TypeOf<ProbeA>()});
                                    ++menuBuilds;
                                }});
        // Makes two roots, one of them with a child, in the order BattleRoot, Arena, Second. The
        // journal expectations in the tests follow this order of creation.
        SceneManager::Register({"Battle", 2, "scenes/battle", [this](Scene scene) {
                                    builtInto = scene;
                                    auto root = GameObject::New("BattleRoot", {&TypeOf<ProbeA>()});
                                    auto child = GameObject::New("Arena", {&TypeOf<ProbeB>()});
                                    child->transform()->SetParent(root->transform());
                                    GameObject::New("Second", {&TypeOf<ProbeB>()});
                                    // Runs as the builder's last step, when BattleRoot and Arena
                                    // already exist. A journal entry under either name would mean
                                    // that objects wake as they are made and not after the builder
                                    // returns.
                                    wokeWhileBuilding = std::any_of(Journal().begin(), Journal().end(), [](const std::string& e) {
                                        return e.starts_with("BattleRoot") || e.starts_with("Arena");
                                    });
                                }});
    }
    void TearDown() override {
        // The hooks and event handlers hold references to locals of the test body, which are gone
        // by now. They must be removed before anything runs the loop or raises the events again.
        for (int id : hooks) PlayerLoop::RemoveHook(id);
        SceneManager::sceneLoaded.Clear();
        SceneManager::sceneUnloaded.Clear();
        ProbeTest::TearDown();
    }
    // Records the active scene's name at the end of `step`.
    void WatchActiveScene(PlayerLoopStep step, std::vector<std::string>& into) {
        // The step is captured by value but the list by reference, so the list has to live as long
        // as the hook is run. With step 11 and Battle active the entry reads "11:Battle".
        hooks.push_back(PlayerLoop::AddHook(step, [&into, step] {
            into.push_back(std::to_string(static_cast<int>(step)) + ":" + SceneManager::GetActiveScene().name().str());
        }));
    }

    int menuBuilds = 0;
    Scene builtInto;
    // Starts as true so that the check for false also fails when the Battle builder never ran.
    bool wokeWhileBuilding = true;
    std::vector<int> hooks;
};

TEST_F(SceneTest, ASingleLoadCompletesAtStep11OfTheNextFrameKeepingPersistentObjects) {
    GameObject::New("Old", {&TypeOf<ProbeA>()});
    auto keep = GameObject::New("Keep", {&TypeOf<ProbeB>()});
    Object::DontDestroyOnLoad(keep);
    // Lets Old and Keep have their Start before the journal is cleared. Otherwise those messages
    // would fall into the loading frame and mix with the ones under test.
    Step();
    Journal().clear();
    std::vector<std::string> seen;
    WatchActiveScene(PlayerLoopStep::Destroy, seen);
    WatchActiveScene(PlayerLoopStep::Assets, seen);
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded += Action<Scene, LoadSceneMode>::Handler::Bind(
        this, [&](Scene s, LoadSceneMode mode) { loaded.push_back(s.name().str() + (mode == LoadSceneMode::Single ? " single" : " additive")); });

    SceneManager::LoadScene("Battle");
    // LoadScene only queues the request; the old scene is still active when the call returns.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
    Step();
    // The hooks run at the end of their steps, so the old name after step 10 and the new one after
    // step 11 place the switch inside step 11.
    EXPECT_THAT(seen, ElementsAre("10:Untitled", "11:Battle"));
    EXPECT_FALSE(wokeWhileBuilding);  // nothing woke while the builder ran
    // The old scene is torn down completely before anything in the new one wakes. New objects then
    // wake in creation order, each getting Awake and OnEnable before the next. Keep.B is absent,
    // since a persistent object is neither disabled nor destroyed by a single load.
    EXPECT_THAT(LifecycleJournal(),
                ElementsAre("Old.A:OnDisable", "Old.A:OnDestroy", "BattleRoot.A:Awake", "BattleRoot.A:OnEnable",
                            "Arena.B:Awake", "Arena.B:OnEnable", "Second.B:Awake", "Second.B:OnEnable"));
    EXPECT_THAT(loaded, ElementsAre("Battle single"));

    Scene active = SceneManager::GetActiveScene();
    EXPECT_TRUE(active == builtInto);
    EXPECT_EQ(active.buildIndex(), 2);
    EXPECT_EQ(active.path(), "scenes/battle");
    // Untitled is gone, and the scene that holds Keep is not counted although Keep reports it as
    // its own.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    auto roots = active.GetRootGameObjects();
    // Three objects were built, but Arena hangs under BattleRoot and so is no root.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name(), "BattleRoot");
    EXPECT_EQ(roots[1]->name(), "Second");
    ASSERT_TRUE(keep);
    EXPECT_EQ(keep->scene().name(), "DontDestroyOnLoad");
    EXPECT_FALSE(GameObject::Find("Old"));

    Journal().clear();
    Step();  // the new scene's objects start in the next frame
    EXPECT_THAT(LifecycleJournal(), ElementsAre("BattleRoot.A:Start", "Arena.B:Start", "Second.B:Start"));
}

TEST_F(SceneTest, ALoadRequestedDuringAFrameCompletesInTheNextOne) {
    int requested = 0;
    hooks.push_back(PlayerLoop::AddHook(PlayerLoopStep::Update, [&] {
        // The counter makes the request in the first frame only; without it, every frame would
        // queue another load. The number is a build index, and 1 is Menu.
        if (requested++ == 0) SceneManager::LoadScene(1);
    }));
    Step();
    // The frame in which the request was made ends without the builder having run.
    EXPECT_EQ(menuBuilds, 0);
    Step();
    EXPECT_EQ(menuBuilds, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
}

TEST_F(SceneTest, AnAsyncLoadReportsCompletionAndCanBeHeldBeforeActivation) {
    auto op = SceneManager::LoadSceneAsync("Menu");
    ASSERT_TRUE(op);
    std::vector<std::string> events;
    op->completed += AsyncOperation::Handler::Bind(this, [&](std::shared_ptr<AsyncOperation> done) {
        events.push_back(done == op ? "completed" : "completed by another");
    });
    // Has to come before the next Step, which would otherwise finish the load.
    op->allowSceneActivation(false);
    auto second = SceneManager::LoadSceneAsync("Battle", LoadSceneMode::Additive);
    // Three frames, where one is enough for a free load, show that the hold does not run out by
    // itself.
    Step(3);
    EXPECT_FALSE(op->isDone());
    // A held load stays at 0.9, so code that waits for a progress of 1 before allowing activation
    // would wait forever.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(second->isDone());  // queued behind the held load
    EXPECT_EQ(menuBuilds, 0);
    op->allowSceneActivation(true);
    // One frame finishes both: the released load first, then the additive one that waited behind
    // it.
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(second->isDone());
    EXPECT_THAT(events, ElementsAre("completed"));
    EXPECT_EQ(op->scene().name(), "Menu");
    // A handler added after completion runs at once.
    op->completed += AsyncOperation::Handler::Bind(&events, [&](std::shared_ptr<AsyncOperation>) { events.push_back("late"); });
    EXPECT_THAT(events, ElementsAre("completed", "late"));
    // Additive: both loaded, the single load's scene stays active.
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // The single load replaced Untitled, so Menu takes index 0 and Battle, loaded after it, index
    // 1.
    EXPECT_EQ(SceneManager::GetSceneAt(0).name(), "Menu");
    EXPECT_EQ(SceneManager::GetSceneAt(1).name(), "Battle");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
}

TEST_F(SceneTest, UnloadingDestroysTheScenesObjectsAtStep11) {
    SceneManager::LoadScene("Battle", LoadSceneMode::Additive);
    // The first frame completes the load and the second gives the new objects their Start, so
    // neither shows up in the journal after it is cleared.
    Step(2);
    Journal().clear();
    std::vector<std::string> unloaded;
    SceneManager::sceneUnloaded += Action<Scene>::Handler::Bind(this, [&](Scene s) {
        // By the time the handler runs the scene no longer counts as loaded, yet its name can
        // still be read from the handle.
        unloaded.push_back(s.name().str() + (s.isLoaded() ? " loaded" : " unloaded"));
    });
    Scene battle = SceneManager::GetSceneByName("Battle");
    auto op = SceneManager::UnloadSceneAsync(battle);
    ASSERT_TRUE(op);
    // The request is only queued, so the scene remains usable until the next frame reaches step
    // 11.
    EXPECT_TRUE(battle.isLoaded());
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(battle.IsValid());
    EXPECT_THAT(unloaded, ElementsAre("Battle unloaded"));
    // Untitled remains, because Battle was loaded beside it and not in its place.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    // Roots are destroyed one after the other. Within a root, the whole hierarchy is disabled from
    // the top down before any of it gets OnDestroy, so Arena is already disabled when BattleRoot
    // is destroyed.
    EXPECT_THAT(LifecycleJournal(),
                ElementsAre("BattleRoot.A:OnDisable", "Arena.B:OnDisable", "BattleRoot.A:OnDestroy",
                            "Arena.B:OnDestroy", "Second.B:OnDisable", "Second.B:OnDestroy"));
}

TEST_F(SceneTest, UnknownScenesAndTheLastSceneAreRefusedWithErrors) {
    Testing::LogCapture log;
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    SceneManager::LoadScene(42);
    EXPECT_EQ(SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene()), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Nowhere"), nullptr);
    // One error for each refused call: an unknown name, an unknown build index, the only scene
    // left, and an unknown name to unload.
    EXPECT_EQ(log.Count(LogType::Error), 4);
    // Running frames afterwards shows that the refused calls left nothing in the queue.
    Step(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
}

TEST_F(SceneTest, TheRegistryRefusesClashesAndReplacesByName) {
    // Build index 1 already belongs to Menu, as does the path in the next call; the third entry
    // has no name.
    EXPECT_THROW(SceneManager::Register({"Other", 1, "", nullptr}), ArgumentException);
    EXPECT_THROW(SceneManager::Register({"Other", -1, "scenes/menu", nullptr}), ArgumentException);
    EXPECT_THROW(SceneManager::Register({"", 5, "", nullptr}), ArgumentException);
    // A name that is already registered replaces the whole entry instead of clashing. Index 1 is
    // freed, index 7 finds Menu, and the count stays at two. An entry without a builder is
    // accepted.
    SceneManager::Register({"Menu", 7, "scenes/menu2", nullptr});
    EXPECT_EQ(SceneManager::FindEntry(1), nullptr);
    EXPECT_EQ(SceneManager::FindEntry(7)->name, "Menu");
    EXPECT_EQ(SceneManager::FindEntryByKey("scenes/battle")->name, "Battle");
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
}

TEST_F(SceneTest, PlayCanBeginInARegisteredSceneBuiltBeforeTheFirstFrame) {
    PlayerLoop::StopPlay();
    Journal().clear();
    PlayerLoop::BeginPlay("Menu");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    // BeginPlay builds and wakes the scene within the call, without waiting for a step 11.
    EXPECT_THAT(Journal(), ElementsAre("MenuRoot.A:Awake", "MenuRoot.A:OnEnable"));
    Step();
    // The journal was not cleared in between, so the frame itself added only the Start.
    EXPECT_THAT(LifecycleJournal(), ElementsAre("MenuRoot.A:Awake", "MenuRoot.A:OnEnable", "MenuRoot.A:Start"));
}

TEST_F(SceneTest, ObjectsGoToTheActiveSceneAndCanMoveBetweenScenes) {
    Scene extra = SceneManager::CreateScene("Extra");
    EXPECT_THROW(SceneManager::CreateScene("Extra"), ArgumentException);
    auto go = GameObject::New("G");
    // Creating a scene does not make it active, so new objects still go to Untitled.
    EXPECT_EQ(go->scene().name(), "Untitled");
    SceneManager::MoveGameObjectToScene(go, extra);
    EXPECT_TRUE(go->scene() == extra);
    EXPECT_EQ(extra.rootCount(), 1);
    EXPECT_TRUE(SceneManager::SetActiveScene(extra));
    EXPECT_EQ(GameObject::New("H")->scene().name(), "Extra");
    auto child = GameObject::New("Child");
    child->transform()->SetParent(go->transform());
    // Only a root can be moved. A child in another scene than its parent would split the
    // hierarchy, so the call throws.
    EXPECT_THROW(SceneManager::MoveGameObjectToScene(child, SceneManager::GetSceneAt(0)), ArgumentException);
}

TEST_F(SceneTest, DontDestroyOnLoadNeedsARootObject) {
    Testing::LogCapture log;
    auto root = GameObject::New("Root");
    auto child = GameObject::New("Child");
    child->transform()->SetParent(root->transform());
    // Refused with a warning and not an exception; the child stays where it was.
    Object::DontDestroyOnLoad(child);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_EQ(child->scene().name(), "Untitled");
    Object::DontDestroyOnLoad(root->transform());  // a component stands for its object
    // Only the root was named, but its children move with it.
    EXPECT_EQ(child->scene().name(), "DontDestroyOnLoad");
    EXPECT_TRUE(root->isPersistent());
}

} // namespace
