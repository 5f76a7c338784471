// The settings tree: defaults at start, keys and dotted keys, the single
// controller, and the order of a reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "kelmo/settings/BaseSettings.h"
#include "kelmo/settings/SettingsController.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace Kelmo::SettingsFixtures {

// Children that note when they were reset.
inline std::vector<std::string>* resets = nullptr;

// Notes its name before the base reset runs, so the list shows the order in which the root reaches
// its children. The pointer behind the list is null by default, so a test must point it at a
// vector before anything resets this object.
class NotedGraphics : public BaseGraphicsSettings {
    ENGINE_TYPE(NotedGraphics, BaseGraphicsSettings)
public:
    void ResetToDefaults() override {
        resets->push_back("graphics");
        BaseGraphicsSettings::ResetToDefaults();
    }
};
class NotedAudio : public BaseAudioSettings {
    ENGINE_TYPE(NotedAudio, BaseAudioSettings)
public:
    void ResetToDefaults() override {
        resets->push_back("audio");
        BaseAudioSettings::ResetToDefaults();
    }
};
ENGINE_DEFINE_TYPE(NotedGraphics, "Kelmo.SettingsFixtures") {}
ENGINE_DEFINE_TYPE(NotedAudio, "Kelmo.SettingsFixtures") {}

} // namespace Kelmo::SettingsFixtures

namespace {

using namespace Engine;
using namespace Kelmo;

class Settings : public ::Testing::EngineTest {
protected:
    void TearDown() override {
        // The screen's mode list is static. Without the reset, the three sizes set by the first
        // test would carry over into whichever test runs next.
        EngineTest::TearDown();
        Screen::Reset();
    }

    // A settings manager as the services root makes it: controller, then the initializer.
    static Ref<SettingsController> MakeManager(const char* name = "Settings") {
        // The initializer needs a controller to work on. Created alone, as in the last test here,
        // it logs an error instead.
        auto go = GameObject::New(name, {&TypeOf<SettingsController>(), &TypeOf<InitializeSettings>()});
        return go->GetComponent<SettingsController>();
    }
};

TEST_F(Settings, StartFromTheDefaultsWithNoChildDirty) {
    // The last entry is neither the first nor the largest. Picking the first would give 800 and
    // picking the largest 2560, so a width of 1024 can only come from the end of the list.
    Screen::SetResolutions({Resolution(800, 600), Resolution(2560, 1440), Resolution(1024, 768)});
    Ref<SettingsController> controller = MakeManager();
    ASSERT_EQ(SettingsController::I, controller);
    auto root = std::dynamic_pointer_cast<BaseSettings>(controller->state());
    ASSERT_TRUE(root);
    EXPECT_FLOAT_EQ(root->GetFloat("graphics.uiScale"), 1.0f);
    EXPECT_EQ(root->GetInt("graphics.displayMode"), 3);
    EXPECT_EQ(root->GetInt("graphics.resolutionWidth"), 1024) << "the last supported entry, not the largest";
    EXPECT_EQ(root->GetInt("graphics.resolutionHeight"), 768);
    for (const char* key : {"audio.busVolume0", "audio.busVolume1", "audio.busVolume2"})
        EXPECT_FLOAT_EQ(root->GetFloat(key), 1.0f) << key;
    // Writing defaults must not count as an edit, so the root and both children are checked
    // separately.
    EXPECT_FALSE(root->isDirty());
    EXPECT_FALSE(root->graphics->isDirty());
    EXPECT_FALSE(root->audio->isDirty());
}

// Construction creates the children but gives them no defaults: the scale is 0, not the 1 that a
// reset writes. Code that makes a root by hand must reset it before using the values.
TEST_F(Settings, ANewRootHoldsChildrenWithZeroValuesUntilReset) {
    auto root = std::make_shared<BaseSettings>();
    ASSERT_TRUE(root->graphics);
    ASSERT_TRUE(root->audio);
    EXPECT_FLOAT_EQ(root->graphics->uiScale, 0.0f);
    EXPECT_FLOAT_EQ(root->audio->busVolume2, 0.0f);
}

TEST_F(Settings, ResettingTheRootResetsGraphicsThenAudioAndLeavesTheDirtyFlags) {
    std::vector<std::string> order;
    SettingsFixtures::resets = &order;
    auto root = std::make_shared<BaseSettings>();
    // The root resets whatever objects its child fields hold through the virtual call, so swapping
    // in the noting versions is enough to observe the order.
    root->graphics = std::make_shared<SettingsFixtures::NotedGraphics>();
    root->audio = std::make_shared<SettingsFixtures::NotedAudio>();
    // Set before the reset, so that a reset which cleared the flag would show up below.
    root->audio->isDirty(true);
    int cleanCalls = 0;
    root->audio->onMarkedClean += Engine::Delegate<void()>::Bind(&cleanCalls, [&cleanCalls] { ++cleanCalls; });
    root->ResetToDefaults();
    EXPECT_EQ(order, (std::vector<std::string>{"graphics", "audio"}));
    EXPECT_TRUE(root->audio->isDirty()) << "a reset is not an apply";
    // A flag cleared and then set again would pass the check above. The counter catches that case,
    // because it records each clean notification.
    EXPECT_EQ(cleanCalls, 0);
    // The vector is local to this test, so the shared pointer must not outlive it.
    SettingsFixtures::resets = nullptr;
}

TEST_F(Settings, AChildFetchedByKeyIsTheObjectTheRootHolds) {
    MakeManager();
    std::shared_ptr<SettingsState> root = SettingsController::I->state();
    std::shared_ptr<SerializableState> graphics = root->GetState("graphics");
    ASSERT_TRUE(graphics);
    // Written through the fetched child and read back through the root's dotted key. If the lookup
    // returned a copy, the root would still report the default of 1.
    graphics->SetFloat("uiScale", 1.5f);
    EXPECT_FLOAT_EQ(root->GetFloat("graphics.uiScale"), 1.5f);
    std::shared_ptr<SerializableState> audio = root->GetState("audio");
    audio->SetFloat("busVolume1", 0.25f);
    EXPECT_FLOAT_EQ(root->GetFloat("audio.busVolume1"), 0.25f);
}

TEST_F(Settings, AnUnknownKeyIsLoggedWithTheKeyAndTheStateType) {
    MakeManager();
    // Capture starts after the manager is built, so the count of one covers the failed lookup
    // alone.
    Testing::LogCapture log;
    EXPECT_ANY_THROW(SettingsController::I->state()->GetFloat("graphics.brightness"));
    ASSERT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("brightness"));
    // The first part of the key resolves to the graphics child and the second part fails there, so
    // the message names the child's type rather than the root's.
    EXPECT_TRUE(log.Contains("BaseGraphicsSettings"));
}

TEST_F(Settings, ALaterControllerDestroysItsOwnObjectAndKeepsTheFirstState) {
    Ref<SettingsController> first = MakeManager("First");
    std::shared_ptr<SettingsState> state = first->state();
    auto go = GameObject::New("Second", {&TypeOf<SettingsController>()});
    Ref<SettingsController> second = go->GetComponent<SettingsController>();
    Step();
    // The reference is still held here but tests false once its object has been destroyed, which
    // is why a frame is stepped first.
    EXPECT_FALSE(second);
    EXPECT_EQ(SettingsController::I, first);
    // Compares pointers, so a fresh state with equal values would fail.
    EXPECT_EQ(first->state(), state);
}

TEST_F(Settings, TheInitializerWithoutAControllerLogsAnError) {
    Testing::LogCapture log;
    GameObject::New("Lonely", {&TypeOf<InitializeSettings>()});
    EXPECT_EQ(log.CountContaining(LogType::Error, "settings controller"), 1);
}

} // namespace
