// Floating text stamps: the pool, styling, placement through two cameras,
// the rise, scale and fade curves, and scaled or unscaled time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SortingLayer.h"
#include "kelmo/ui/TextStampManager.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;
using Kelmo::TextStamp;
using Kelmo::TextStampInfo;
using Kelmo::TextStampManager;

class TextStamps : public Testing::EngineTest {
protected:
    // 1/64 s is exact in binary, so summed frame times do not drift and the tests can count
    // frames: 1.25 s is 80 of them. A fresh style per test keeps edits from leaking into the next.
    void SetUp() override {
        EngineTest::SetUp();
        Time::frameTime(1.0 / 64.0);
        info = std::make_shared<TextStampInfo>();
    }
    // The time scale is shared engine state and one test sets it to 0. Restoring it here works
    // even if that test stops early.
    void TearDown() override {
        Time::timeScale(1.0f);
        EngineTest::TearDown();
    }
    // Requests without cameras, so the position is used as a world position directly. The text
    // serves as the key for finding the stamp again.
    Ref<TextStamp> Show(const char* text, Vector3 at = Vector3(0, 0, 0)) {
        TextStampManager::I()->Stamp(text, info, {}, {}, Color::white(), at);
        return Latest(text);
    }
    // Goes through the pool in creation order and returns the first match, or an empty reference.
    // Hidden stamps keep their text and match too, so a test needs a different text for each
    // stamp.
    static Ref<TextStamp> Latest(const char* text) {
        for (const auto& s : TextStampManager::I()->stamps)
            if (s->text()->text() == text) return s;
        return {};
    }
    std::shared_ptr<TextStampInfo> info;
};

TEST_F(TextStamps, TheManagerIsMadeOnceAndSurvivesSceneChanges) {
    // The first call to I() creates the manager. Its object lives in the persistent scene, so
    // loading another scene does not take the pool away.
    auto manager = TextStampManager::I();
    EXPECT_TRUE(manager == TextStampManager::I());
    EXPECT_EQ(manager->gameObject()->scene().name(), "DontDestroyOnLoad");
}

TEST_F(TextStamps, AManagerPlacedInASceneIsTheServiceAndALaterOneGivesWay) {
    // Placed before anything asks for the service, so I() adopts this component instead of making
    // another.
    auto placed = GameObject::New("Placed")->AddComponent<TextStampManager>();
    EXPECT_TRUE(TextStampManager::I() == placed);
    auto later = GameObject::New("Later")->AddComponent<TextStampManager>();
    // The later manager is destroyed with a delay, so a frame has to pass before its reference
    // turns false.
    Step();
    EXPECT_FALSE(later);
    EXPECT_TRUE(TextStampManager::I() == placed);
}

TEST_F(TextStamps, RequestsInOneFrameTakeDifferentStampsAndLaterOnesReuseTheFirstFree) {
    auto a = Show("a");
    // The first stamp is already in use when this request arrives in the same frame, so the pool
    // grows to two instead of overwriting "a".
    auto b = Show("b");
    EXPECT_FALSE(a == b);
    EXPECT_EQ(TextStampManager::I()->stamps.size(), 2u);
    EXPECT_TRUE(a->inUse);
    EXPECT_EQ(a->transform()->parent(), TextStampManager::I()->transform());
    EXPECT_EQ(a->text()->alignment(), TextAlignmentOptions::Center);
    // Both stamps last 80 frames, well inside the limit of 200. Once both are free, the next
    // request must pick "a" and leave the pool at two.
    StepUntil([&] { return !a->inUse && !b->inUse; }, 200);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    auto c = Show("c");
    EXPECT_TRUE(c == a) << "the first free stamp in creation order";
    EXPECT_EQ(TextStampManager::I()->stamps.size(), 2u);
}

TEST_F(TextStamps, AZeroLifetimeHidesTheStampInsideTheRequest) {
    // With no time to live, the stamp is hidden before Stamp returns, so no frame is needed to
    // free it.
    info->lifetime = 0.0f;
    auto s = Show("gone");
    EXPECT_FALSE(s->inUse);
    EXPECT_FALSE(s->gameObject()->activeSelf());
}

TEST_F(TextStamps, DefaultCurvesGrowAndRiseInTheFirstQuarterThenFade) {
    Step();  // a frame has passed, so the first step advances by its time
    auto s = Show("pop", Vector3(5, 10, 0));
    // The first step already advanced one frame: nearly scale 0, full alpha.
    EXPECT_GT(s->transform()->localScale().x, 0.0f);
    // One frame is 1/20 of the growth phase, which at constant speed would give 0.05. The scale
    // must be below that, so the growth starts slowly.
    EXPECT_LT(s->transform()->localScale().x, 0.05f);
    EXPECT_FLOAT_EQ(s->text()->color().a, 1.0f);
    EXPECT_FLOAT_EQ(s->transform()->position().x, 5.0f);
    // 1.25 s lifetime: a quarter is 0.3125 s, 20 frames; the first ran in the request.
    Step(19);
    EXPECT_FLOAT_EQ(s->transform()->localScale().x, 1.0f);
    // The start height 10 plus the default rise of 100, complete after the first quarter like the
    // scale.
    EXPECT_FLOAT_EQ(s->transform()->position().y, 110.0f);
    EXPECT_FLOAT_EQ(s->text()->color().a, 1.0f);
    // The last drawn step has t = 1: transparent; the next hides it.
    Step(60);
    // 1 + 19 + 60 = 80 frames make exactly 1.25 s. Reaching the lifetime still draws the stamp;
    // going past it, one frame later, frees it.
    EXPECT_TRUE(s->inUse);
    EXPECT_NEAR(s->text()->color().a, 0.0f, 1e-6f);
    Step(1);
    EXPECT_FALSE(s->inUse);
}

TEST_F(TextStamps, AReusedStampTakesTheNewStyleAndKeepsItsMaterialUnlessOneIsNamed) {
    // The layer name must be registered before the style can resolve it. The list is shared engine
    // state, hence the Reset at the end of the test.
    SortingLayer::SetLayers({"Default", "Overlay"});
    // This local owner keeps the material alive until the last comparison; the style and the text
    // work with the reference.
    std::shared_ptr<Material> owned = Material::New(Ref<Shader>());
    Ref<Material> material(owned);
    info->fontMaterial = material;
    // Frees the stamp at once, so the second request gets the same stamp back and its restyling
    // can be observed.
    info->lifetime = 0.0f;
    auto s = Show("one");
    EXPECT_TRUE(s->text()->fontSharedMaterial() == material);
    auto restyled = std::make_shared<TextStampInfo>();
    restyled->fontSize = 12.0f;
    restyled->sortingOrder = 3;
    restyled->sortingLayer = "Overlay";
    TextStampManager::I()->Stamp("two", restyled, {}, {}, Color::red(), Vector3());
    EXPECT_TRUE(Latest("two") == s);
    EXPECT_FLOAT_EQ(s->text()->fontSize(), 12.0f);
    EXPECT_EQ(s->text()->sortingOrder(), 3);
    EXPECT_EQ(s->text()->sortingLayerID(), SortingLayer::NameToID("Overlay"));
    EXPECT_TRUE(s->text()->fontSharedMaterial() == material) << "no material named: the last one stays";
    SortingLayer::Reset();
}

TEST_F(TextStamps, ScaledTimeFreezesWhileUnscaledTimeKeepsMoving) {
    auto frozen = Show("scaled");
    // Replaces the fixture's style instead of editing it. The first stamp still holds the old
    // object, so setting the flag there would have switched both stamps to unscaled time.
    info = std::make_shared<TextStampInfo>();
    info->useUnscaledTime = true;
    auto moving = Show("unscaled");
    Time::timeScale(0.0f);
    // Both heights are read after the scale is set to 0 and before a frame passes, so the
    // comparison covers just those 5 frames.
    const float frozenY = frozen->transform()->position().y;
    const float movingY = moving->transform()->position().y;
    Step(5);
    EXPECT_FLOAT_EQ(frozen->transform()->position().y, frozenY);
    EXPECT_GT(moving->transform()->position().y, movingY);
}

TEST_F(TextStamps, AStampCameraDrawsOverTheWorldPointsScreenSpot) {
    auto worldGo = GameObject::New<Camera>("World");
    auto world = worldGo->GetComponent<Camera>();
    world->orthographic(true);
    world->orthographicSize(5.0f);
    worldGo->transform()->position(Vector3(100, 0, -10));
    auto stampGo = GameObject::New<Camera>("Stamps");
    auto stampCam = stampGo->GetComponent<Camera>();
    stampCam->orthographic(true);
    stampCam->orthographicSize(5.0f);
    stampGo->transform()->position(Vector3(0, 0, -10));
    // Without this the stamp would climb, and its y could not be compared with the projected
    // point.
    info->rise = 0.0f;
    // Both cameras show the same size, so the offset from the world camera carries over: (101 -
    // 100, 2 - 0) gives (1, 2) around the stamp camera at the origin.
    TextStampManager::I()->Stamp("far", info, world, stampCam, Color::white(), Vector3(101, 2, 0));
    auto s = Latest("far");
    const Vector3 p = s->transform()->position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, 1.0f, 1e-4f) << "one unit further from the stamp camera";
    // The camera is now right of the point: 101 - 102 = -1. The position is therefore projected
    // again on later steps, not once at the request.
    worldGo->transform()->position(Vector3(102, 0, -10));
    Step();
    EXPECT_NEAR(s->transform()->position().x, -1.0f, 1e-4f) << "it follows the spot when a camera moves";
}

TEST_F(TextStamps, BadRequestsAreRefused) {
    EXPECT_THROW(TextStampManager::I()->Stamp("x", nullptr, {}, {}, Color::white(), Vector3()), ArgumentNullException);
    auto cam = GameObject::New<Camera>("Cam")->GetComponent<Camera>();
    // A stamp camera without a world camera is refused, since there is no screen spot to carry
    // over. Both refusals come before a stamp is made, so the pool stays empty.
    EXPECT_THROW(TextStampManager::I()->Stamp("x", info, {}, cam, Color::white(), Vector3()), ArgumentException);
    EXPECT_TRUE(TextStampManager::I()->stamps.empty());
}

} // namespace
