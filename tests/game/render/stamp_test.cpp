// Floating text stamps: the pool, the rise and fade, the clamp area and the
// camera translation.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/textmesh/TextMeshPro.h"
#include "game/core/KeStamp.h"
#include "game/core/KeStampManager.h"
#include "game/core/StampInfo.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;
using DM::KeStamp;
using DM::KeStampManager;
using DM::StampInfo;

class StampTest : public Testing::EngineTest {
protected:
    std::shared_ptr<StampInfo> info = std::make_shared<StampInfo>();
};

TEST_F(StampTest, TheManagerIsOneSurvivingObject) {
    Ref<KeStampManager> a = KeStampManager::I();
    ASSERT_TRUE(a);
    EXPECT_EQ(KeStampManager::I(), a);
    EXPECT_TRUE(a->gameObject()->name().view().find("KeStampManager") != std::string_view::npos);
    EXPECT_EQ(a->gameObject()->scene().name(), String("DontDestroyOnLoad"));
}

TEST_F(StampTest, StampsInOneFrameTakeDistinctObjectsAndFinishedOnesAreReused) {
    Ref<KeStampManager> m = KeStampManager::I();
    m->Stamp("1", info, Color(1, 0, 0, 1), {0, 0, 0});
    m->Stamp("2", info, Color(1, 0, 0, 1), {0, 0, 0});
    ASSERT_EQ(m->stamps.size(), 2u);
    EXPECT_EQ(m->stamps[0]->text()->text(), String("1"));
    EXPECT_EQ(m->stamps[1]->text()->text(), String("2"));
    EXPECT_EQ(m->stamps[0]->transform()->parent(), m->transform());
    EXPECT_TRUE(m->stamps[0]->inUse && m->stamps[1]->inUse);

    StepUntil([&] { return !m->stamps[0]->inUse; }, 200);
    EXPECT_FALSE(m->stamps[0]->gameObject()->activeSelf());
    m->Stamp("3", info, Color(1, 1, 1, 1), {0, 0, 0});
    EXPECT_EQ(m->stamps.size(), 2u);  // reused, nothing new
    EXPECT_EQ(m->stamps[0]->text()->text(), String("3"));
}

TEST_F(StampTest, TheDefaultStampRisesGrowsThenFades) {
    Ref<KeStampManager> m = KeStampManager::I();
    m->Stamp("12", info, Color(1, 1, 1, 1), {5, 5, 0});
    Ref<KeStamp> s = m->stamps[0];
    Ref<TextMeshPro> text = s->text();
    EXPECT_EQ(text->sortingOrder(), 1000);
    EXPECT_FLOAT_EQ(text->fontSize(), 36.0f);
    EXPECT_EQ(text->alignment(), TextAlignmentOptions::Center);
    EXPECT_FALSE(text->enableWordWrapping());

    Step();  // the spawn's own frame was the waiting one: this is the first rise step
    float y1 = s->transform()->position().y;
    float scale1 = s->transform()->localScale().x;
    EXPECT_GT(y1, 5.0f);
    EXPECT_GT(scale1, 0.0f);
    EXPECT_LT(scale1, 1.0f);
    Step(14);  // 15 rise steps of 1/60 s make 0.25 s
    EXPECT_NEAR(s->transform()->position().y, 105.0f, 1e-3f);
    EXPECT_FLOAT_EQ(s->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(text->color().a, 1.0f);
    Step(30);
    EXPECT_NEAR(text->color().a, 0.5f, 1e-3f);
    EXPECT_NEAR(s->transform()->position().y, 105.0f, 1e-3f);  // holds while fading
    int rest = StepUntil([&] { return !s->inUse; }, 200);
    EXPECT_NEAR(rest, 31, 1);  // the rest of the fade and the frame that frees it
}

TEST_F(StampTest, NoFadeTimeEndsRightAfterTheRiseAtFullOpacity) {
    info->fadeTime = 0;
    Ref<KeStampManager> m = KeStampManager::I();
    m->Stamp("x", info, Color(1, 1, 1, 0.8f), {0, 0, 0});
    Ref<KeStamp> s = m->stamps[0];
    int frames = StepUntil([&] { return !s->inUse; }, 200);
    EXPECT_EQ(frames, 16);  // one waiting frame and 15 rise steps
    EXPECT_FLOAT_EQ(s->text()->color().a, 0.8f);
}

TEST_F(StampTest, TheClampAreaKeepsTheWholeStampInsideWithYDown) {
    info->fontSize = 2;
    Ref<KeStampManager> m = KeStampManager::I();
    // Arena style: min (-8, 5) is the upper-left corner, max (8, -5) the lower-right.
    const Rect areas[] = {Rect(-8, 5, 16, -10), Rect(-8, -5, 16, 10)};  // and the same area with y up
    for (const Rect& area : areas) {
        SCOPED_TRACE(area.height());
        m->Stamp("xx", info, Color(1, 1, 1, 1), {10, 7, 0}, {}, {}, area);
        Ref<KeStamp> s = m->stamps.back();
        Bounds full = s->text()->rendererBounds();  // a new stamp starts at full size
        float hx = full.size().x / 2, hy = full.size().y / 2;
        ASSERT_GT(hx, 0.0f);
        Step();  // placed whole inside, then the first rise step is clamped there too
        EXPECT_FLOAT_EQ(s->transform()->position().x, 8 - hx);
        EXPECT_FLOAT_EQ(s->transform()->position().y, 5 - hy);
        for (float scale = s->transform()->localScale().y; scale < 1.0f; scale = s->transform()->localScale().y) {
            // Each rise step clamps with the size the stamp had at the step before.
            Step();
            EXPECT_LE(s->transform()->position().x, 8 - hx * scale + 1e-4f);
            EXPECT_LE(s->transform()->position().y, 5 - hy * scale + 1e-4f);
        }
    }
}

TEST_F(StampTest, ClampPosMatchesTheArenaExample) {
    Ref<KeStamp> s = KeStampManager::I()->GetNextStamp();
    s->text()->fontSize(1.0f / 1.2f);
    s->text()->text("xxxx");
    Bounds b = s->text()->rendererBounds();
    ASSERT_GT(b.size().x, 0.0f);
    Vector3 p = s->ClampPos({10, 7, 0}, Rect(-8, 5, 16, -10));
    EXPECT_FLOAT_EQ(p.x, 8 - b.size().x / 2);
    EXPECT_FLOAT_EQ(p.y, 5 - b.size().y / 2);
    EXPECT_EQ(s->ClampPos({10, 7, 3}, std::nullopt), Vector3(10, 7, 3));
}

TEST_F(StampTest, WithoutATargetCameraThePositionStands) {
    Ref<KeStamp> s = KeStampManager::I()->GetNextStamp();
    Ref<GameObject> cam = GameObject::New<Camera>("Cam");
    s->sourceCamera = cam->GetComponent<Camera>();
    EXPECT_EQ(s->TranslatePos({1, 2, 3}), Vector3(1, 2, 3));
}

TEST_F(StampTest, CopyCarriesEveryField) {
    info->sortingLayer = "Effects";
    info->fontSize = 12;
    info->riseTime = 0.5f;
    info->fadeTime = 2;
    info->riseDistance = 7;
    info->sortingOrder = 3;
    std::shared_ptr<StampInfo> copy = info->Copy();
    ASSERT_NE(copy, info);
    EXPECT_EQ(copy->sortingLayer, String("Effects"));
    EXPECT_FLOAT_EQ(copy->fontSize, 12);
    EXPECT_FLOAT_EQ(copy->riseTime, 0.5f);
    EXPECT_FLOAT_EQ(copy->fadeTime, 2);
    EXPECT_FLOAT_EQ(copy->riseDistance, 7);
    EXPECT_EQ(copy->sortingOrder, 3);
}

TEST_F(StampTest, AStampWithoutStyleIsRefused) {
    EXPECT_THROW(KeStampManager::I()->Stamp("x", nullptr, Color(), {}), ArgumentNullException);
}

} // namespace
