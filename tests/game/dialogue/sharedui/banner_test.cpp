// The banner overlay: its prefab and asset group, the fade-in, hold and
// fade-out frame by frame, the transparent instances it leaves, and failures.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/AssetLoadException.h"
#include "game/core/AssetManager.h"
#include "game/dialogue/BannerOverlay.h"
#include "sharedui_fixture.h"
#include "support/LogCapture.h"

namespace SharedUITests {
namespace {

using DM::AssetGroup;
using DM::AssetManager;
using DM::BannerOverlay;
using Engine::AssetDatabase;
using Engine::CanvasGroup;
using Engine::GameObject;
using Engine::Ref;
using Engine::Task;

// Steps a banner overlay frame by frame and checks its alpha along the way. Two tests build the
// banner in code and call Show on it directly. The other three call the static ShowBanner, which
// has to load a prefab by address first, so no instance exists until a frame has passed. The asset
// database is shared static state, so the fixture empties it before and after a test and sets the
// content root only once the base fixture is up.
class BannerTest : public SharedUITest {
protected:
    void SetUp() override {
        AssetDatabase::Clear();
        SharedUITest::SetUp();
        AssetDatabase::SetContentRoot(ContentRoot());
    }
    // Reverse order of the set-up: the base fixture is torn down while the assets are still
    // registered, and only then is the database emptied.
    void TearDown() override {
        SharedUITest::TearDown();
        AssetDatabase::Clear();
    }

    // Every banner instance in the scene.
    static std::vector<Ref<BannerOverlay>> Banners() { return Engine::Object::FindObjectsOfType<BannerOverlay>(); }

    // A banner built in code, with fades of the default length.
    Ref<BannerOverlay> MakeBanner() {
        // The canvas group sits on the root and both labels are its children, so one alpha value
        // fades the whole banner.
        auto root = Rect<CanvasGroup, BannerOverlay>("Banner");
        auto banner = root->GetComponent<BannerOverlay>();
        banner->canvasGroup = root->GetComponent<CanvasGroup>();
        banner->mainText = Label("Main", root);
        banner->subText = Label("Sub", root);
        return banner;
    }
};

TEST_F(BannerTest, FadesInHoldsAndFadesOutOneAfterAnother) {
    auto banner = MakeBanner();
    Ref<CanvasGroup> group = banner->canvasGroup;
    // Starts at half alpha so that the zero checked below can only come from Show.
    group->alpha(0.5f);
    Task<> shown = banner->Show("Hunt begins", "Emberdrake", 2.0f);
    EXPECT_EQ(Shown(banner->mainText), "Hunt begins");
    EXPECT_EQ(Shown(banner->subText), "Emberdrake");
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f) << "the banner starts hidden";

    // Fade-in: 0.3 s at 60 frames a second.
    float previous = 0.0f;
    // 0.3 s * 60 = 18 frames, so frames 1 to 17 must rise strictly and stay below 1, and frame 18
    // lands on it.
    for (int frame = 1; frame <= 17; ++frame) {
        Step();
        EXPECT_GT(group->alpha(), previous) << "frame " << frame;
        EXPECT_LT(group->alpha(), 1.0f) << "frame " << frame;
        previous = group->alpha();
    }
    Step();  // frame 18
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

    // Hold: 2 s, fully shown.
    for (int frame = 19; frame <= 138; ++frame) {
        // 2 s * 60 = 120 frames, 19 to 138. ASSERT stops at the first wrong frame instead of
        // reporting up to 120 of them.
        Step();
        ASSERT_FLOAT_EQ(group->alpha(), 1.0f) << "frame " << frame;
    }
    // Fade-out: starts once the hold is over and takes 0.3 s.
    previous = 1.0f;
    // Again 18 frames: 17 that fall but stay above zero, then frame 156 = 18 + 120 + 18, which
    // reaches zero and completes the task.
    for (int frame = 139; frame <= 155; ++frame) {
        Step();
        EXPECT_LT(group->alpha(), previous) << "frame " << frame;
        EXPECT_GT(group->alpha(), 0.0f) << "frame " << frame;
        EXPECT_FALSE(shown.IsCompleted()) << "frame " << frame;
        previous = group->alpha();
    }
    Step();  // frame 156: 0.3 + 2 + 0.3 seconds
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_TRUE(banner) << "the banner stays";
}

TEST_F(BannerTest, FadeLengthsComeFromTheBanner) {
    auto banner = MakeBanner();
    banner->fadeInDuration = 0.1f;
    banner->fadeOutDuration = 0.5f;
    Task<> shown = banner->Show("a", "b", 0.0f);
    // StepUntil gives the number of frames it stepped: 0.1 s * 60 = 6 for the fade-in, and 0.5 s *
    // 60 = 30 for the fade-out below.
    EXPECT_EQ(StepUntil([&] { return banner->canvasGroup->alpha() == 1.0f; }), 6);
    // A hold of 0 ends at the next frame; then 30 frames of fading out.
    EXPECT_EQ(StepUntil([&] { return shown.IsCompleted(); }), 1 + 30);
    EXPECT_FLOAT_EQ(banner->canvasGroup->alpha(), 0.0f);
}

TEST_F(BannerTest, ShowBannerLoadsThePrefabIntoTheGlobalGroupAndLeavesItsInstance) {
    Testing::LogCapture log;
    Task<> first = BannerOverlay::ShowBanner("Round one", "Fight!", 2.0f);
    EXPECT_TRUE(Banners().empty()) << "nothing is made before the prefab loaded";
    Step();  // the load completes at the end of this frame
    ASSERT_EQ(Banners().size(), 1u);
    Ref<BannerOverlay> banner = Banners()[0];
    EXPECT_EQ(banner->gameObject()->name(), "BannerOverlay (Clone)");
    EXPECT_EQ(Shown(banner->mainText), "Round one");
    EXPECT_EQ(Shown(banner->subText), "Fight!");
    // The same 18 + 120 + 18 frames as a banner built in code, counted from the instance's
    // appearance; the loading frame above is not part of it.
    EXPECT_EQ(StepUntil([&] { return first.IsCompleted(); }), 156);
    EXPECT_TRUE(first.IsCompletedSuccessfully());

    auto globals = AssetManager::I()->groups.Get(AssetGroup::Global);
    ASSERT_TRUE(globals);
    EXPECT_EQ(*globals, std::vector<Engine::String>{BannerOverlay::PrefabAddress});

    // A second banner reuses the cached prefab and leaves a second instance.
    Task<> second = BannerOverlay::ShowBanner("Round two", "", 0.5f);
    ASSERT_EQ(Banners().size(), 2u) << "a cached prefab is instantiated at once";
    StepUntil([&] { return second.IsCompleted(); });
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    // A few frames beyond completion, so that an instance destroyed late would be missed by the
    // count below.
    Step(5);
    std::vector<Ref<BannerOverlay>> banners = Banners();
    ASSERT_EQ(banners.size(), 2u);
    for (const auto& b : banners) EXPECT_FLOAT_EQ(b->canvasGroup->alpha(), 0.0f);
    // Two banners but one load: the second came from the cache.
    EXPECT_EQ(AssetDatabase::LoadCount(BannerOverlay::PrefabAddress), 1);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(BannerTest, AFailedLoadFailsTheCallerAndMakesNothing) {
    AssetDatabase::InjectFailure(BannerOverlay::PrefabAddress, "disk on fire");
    Task<> shown = BannerOverlay::ShowBanner("a", "b", 1.0f);
    // The failure arrives at the end of the frame, just as a successful load would.
    Step();
    ASSERT_TRUE(shown.IsFaulted());
    EXPECT_THROW(shown.Result(), DM::AssetLoadException);
    EXPECT_TRUE(Banners().empty());
}

TEST_F(BannerTest, APrefabWithoutABannerIsAClearError) {
    // Drops what the fixture set up, so that the banner's address leads to the entry added below,
    // a plain object without the component.
    AssetDatabase::Clear();
    Engine::CatalogueEntry entry;
    entry.address = BannerOverlay::PrefabAddress;
    entry.type = "Engine.GameObject";
    entry.factory = [] { return std::shared_ptr<Engine::Object>(GameObject::NewAsset("Empty")); };
    AssetDatabase::AddAsset(entry);

    Task<> shown = BannerOverlay::ShowBanner("a", "b", 1.0f);
    Step();
    ASSERT_TRUE(shown.IsFaulted());
    try {
        shown.Result();
        // Without this the test would pass when Result throws nothing. FAIL returns from the test
        // by default, so the handler below does not catch it.
        FAIL() << "expected a failure";
    } catch (const Engine::NullReferenceException& e) {
        EXPECT_NE(std::string(e.what()).find("has no BannerOverlay"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace SharedUITests
