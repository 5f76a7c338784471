// Clips and controllers as content: read from JSON through the asset layer,
// with their checks, and played by an animator of a prefab document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "animation_fixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentException.h"
#include "support/TempFolder.h"
#include "engine/assets/Resources.h"

namespace AnimTests {
namespace {

// Runs each test against an empty asset database and its own temporary content folder. A test
// first writes its files with Write, then calls Catalogue to publish them, and after that loads by
// resource name.
class AnimationContentTest : public AnimatorTest {
protected:
    void SetUp() override {
        AssetDatabase::Clear();
        AnimatorTest::SetUp();
    }
    void TearDown() override {
        // The base tears down first, while the database still holds its assets, and the database
        // is cleared last: the reverse of SetUp.
        AnimatorTest::TearDown();
        AssetDatabase::Clear();
    }
    void Write(const std::string& relative, const std::string& text) { folder_.Write(relative, text); }
    // One catalogue serves both tests, so some entries name files that the running test has not
    // written. "resource" is the name given to Resources::Load; the clip anim/open has none,
    // because the controller reaches it by its address.
    void Catalogue() {
        Write("catalogue.json", R"({ "assets": [
            { "address": "anim/open", "type": "Engine.AnimationClip", "file": "anim/open.json" },
            { "address": "anim/view", "type": "Engine.AnimatorController", "file": "anim/view.json", "resource": "View" },
            { "address": "anim/broken", "type": "Engine.AnimatorController", "file": "anim/broken.json", "resource": "Broken" },
            { "address": "anim/bad-clip", "type": "Engine.AnimationClip", "file": "anim/bad-clip.json", "resource": "BadClip" },
            { "address": "prefabs/view", "type": "Engine.GameObject", "file": "prefabs/view.json", "resource": "ViewPrefab" } ] })");
        AssetDatabase::SetContentRoot(String(root_));
    }

    Testing::TempFolder folder_{"dm_anim_test"};
    // Refers into folder_, so it must stay declared after it: members are initialised in the order
    // of declaration.
    const std::string& root_ = folder_.root();
};

constexpr const char* kClip = R"({
    "length": 0.5, "loop": false,
    "curves": [ { "path": "Panel", "type": "Engine.Transform", "propertyName": "m_LocalScale.y",
                  "curve": { "keys": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 1 } ] } } ],
    "events": [ { "time": 0.25, "functionName": "OnHit", "stringParameter": "half" } ] })";

// Closed waits for "open", Opening plays the clip and leaves at normalised time 1, and Open has no
// way out, so the machine rests there. The signal behaviour gives no message and so keeps its
// default, Signal_Done.
constexpr const char* kController = R"({
    "parameters": [ { "name": "open", "type": 4 } ],
    "layers": [ {
        "name": "Base Layer", "defaultState": "Closed",
        "states": [
            { "name": "Closed", "transitions": [
                { "destinationState": "Opening", "conditions": [ { "mode": 1, "parameter": "open" } ] } ] },
            { "name": "Opening", "motion": "anim/open",
              "behaviours": [ { "$type": "AnimTests.SignalWhenDone" },
                              { "$type": "AnimTests.StateProbe", "label": "opening" } ],
              "transitions": [ { "destinationState": "Open", "hasExitTime": true, "exitTime": 1 } ] },
            { "name": "Open" } ] } ] })";

TEST_F(AnimationContentTest, AControllerAndItsClipLoadAndPlay) {
    Write("anim/open.json", kClip);
    Write("anim/view.json", kController);
    // The event log sits on the animator's own object because events and messages are delivered
    // there. The child must be called Panel to match the path of the clip's curve.
    Write("prefabs/view.json", R"({ "roots": [ { "name": "View", "components": [
        { "$type": "Engine.Animator", "controller": "anim/view" },
        { "$type": "AnimTests.EventLog" } ],
        "children": [ { "name": "Panel" } ] } ] })");
    Catalogue();

    Ref<AnimatorController> controller = Resources::Load<AnimatorController>("View");
    ASSERT_TRUE(controller);
    // The JSON holds no name. The asset is called "view" as in its address and file, not "View" as
    // in its resource entry.
    EXPECT_EQ(controller->name(), "view");
    ASSERT_EQ(controller->animationClips().size(), 1u);
    EXPECT_FLOAT_EQ(controller->animationClips()[0]->length(), 0.5f);
    EXPECT_EQ(controller->layers[0]->states[1]->behaviours.size(), 2u);

    Ref<GameObject> prefab = Resources::Load<GameObject>("ViewPrefab");
    ASSERT_TRUE(prefab);
    Ref<GameObject> view = Object::Instantiate(prefab);
    Ref<Animator> a = view->GetComponent<Animator>();
    ASSERT_TRUE(a->hasController());
    Transform* panel = view->transform()->Find("Panel");
    a->SetBool("open", true);
    // The transition is taken before time moves, so Opening gets the whole 0.25 s of its 0.5 s
    // clip: the scale is halfway from 0 to 1, and the event at exactly 0.25 s fires.
    a->Update(0.25f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Opening"));
    EXPECT_NEAR(panel->localScale().y, 0.5f, 1e-5f);
    EXPECT_EQ(view->GetComponent<EventLog>()->calls, std::vector<std::string>{"OnHit:half"});
    // Opening would reach 0.55 s, past its end, so the exit transition is taken and the behaviour
    // sends its signal as the state is left.
    a->Update(0.3f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Open"));
    EXPECT_EQ(view->GetComponent<EventLog>()->calls, (std::vector<std::string>{"OnHit:half", "Signal_Done"}));
    EXPECT_EQ(a->GetBehaviour<StateProbe>()->label, "opening");
}

TEST_F(AnimationContentTest, ABrokenControllerOrClipIsAContentErrorNamingTheFile) {
    Write("anim/open.json", kClip);
    // The one thing wrong here is the condition, which tests a parameter that the empty list does
    // not declare.
    Write("anim/broken.json", R"({ "parameters": [], "layers": [ { "name": "Base Layer", "defaultState": "Idle",
        "states": [ { "name": "Idle", "transitions": [ { "destinationState": "Idle",
            "conditions": [ { "mode": 1, "parameter": "missing" } ] } ] } ] } ] })");
    Write("anim/bad-clip.json", R"({ "curves": [ { "path": "", "type": "Nowhere.Thing", "propertyName": "x" } ] })");
    Catalogue();
    try {
        Resources::Load<AnimatorController>("Broken");
        FAIL() << "expected a ContentException";
    } catch (const ContentException& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("broken.json"), std::string::npos) << m;
        EXPECT_NE(m.find("'missing'"), std::string::npos) << m;
    }
    try {
        Resources::Load<AnimationClip>("BadClip");
        FAIL() << "expected a ContentException";
    } catch (const ContentException& e) {
        EXPECT_NE(std::string(e.what()).find("Nowhere.Thing"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace AnimTests
