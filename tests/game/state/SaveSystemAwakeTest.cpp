// The save system placed in a scene: with its switch set it sends the game to
// the loading scene at once, handing over the scene it woke in; in the
// loading scene, or with the switch off, it stays; a later duplicate goes.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/scenes/TransitionFixture.h"
#include "game/state/SaveSystem.h"

namespace StateTests {
namespace {

using namespace DM;
using Engine::Ref;
using SceneTesting::Journal;

class SaveSystemAwakeTest : public SceneTesting::TransitionTest {
protected:
    // A save system that wakes with the switch as given.
    static Ref<SaveSystem> Place(bool transition) {
        auto go = Engine::GameObject::New("Saves");
        go->SetActive(false);
        Ref<SaveSystem> system = go->AddComponent<SaveSystem>();
        system->transitionToLoadingSceneOnAwake = transition;
        go->SetActive(true);
        return system;
    }
};

TEST_F(SaveSystemAwakeTest, WithItsSwitchSetItGoesStraightToTheLoadingSceneHandingOverItsOwn) {
    Enter(SceneID::HomeBase);
    const size_t entries = Journal().size();
    Ref<SaveSystem> system = Place(true);
    EXPECT_EQ(SaveSystem::I(), system);
    StepUntilEntered(entries + 1);
    ASSERT_EQ(Journal().size(), entries + 1);
    const auto& received = Journal().back();
    EXPECT_EQ(received.activeScene, "Loading");
    EXPECT_FALSE(received.overlayOpen) << "a fast transition opens no overlay";
    EXPECT_EQ(received.data->GetData<SceneID>(), SceneID::HomeBase);
    EXPECT_TRUE(system) << "it survives the scene change";
}

TEST_F(SaveSystemAwakeTest, InTheLoadingSceneOrWithTheSwitchOffItStays) {
    Enter(SceneID::Loading);
    Place(true);
    Step(5);
    EXPECT_EQ(built[SceneID::Loading], 1);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Loading");
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(SaveSystem::I()->gameObject()));

    Enter(SceneID::RegionMap);
    Place(false);
    Step(5);
    EXPECT_EQ(built[SceneID::Loading], 1);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "RegionMap");
}

TEST_F(SaveSystemAwakeTest, ALaterDuplicateDestroysItselfAtOnce) {
    Enter(SceneID::HomeBase);
    Ref<SaveSystem> first = Place(false);
    Ref<SaveSystem> duplicate = Place(true);
    EXPECT_FALSE(duplicate) << "destroyed within its own Awake";
    EXPECT_EQ(SaveSystem::I(), first);
    Step(5);
    EXPECT_EQ(built[SceneID::Loading], 0) << "the duplicate started nothing";
}

} // namespace
} // namespace StateTests
