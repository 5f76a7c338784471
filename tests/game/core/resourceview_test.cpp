#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/Gradient.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Resource.h"
#include "game/core/ResourceBarView.h"
#include "game/core/ResourceViewAnimator.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

using DM::Resource;
using DM::ResourceBarView;
using Engine::Color;
using Engine::Ref;

namespace {

Engine::Gradient TwoColours(Color from, Color to) {
    Engine::Gradient g;
    g.colorKeys({Engine::GradientColorKey(from, 0.0f), Engine::GradientColorKey(to, 1.0f)});
    return g;
}

class ResourceBarViewTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        holder = Engine::GameObject::New<Engine::RectTransform>("Bar");
        fill = Engine::GameObject::New<Engine::RectTransform>("Fill");
        tint = fill->AddComponent<Engine::Image>();
        bar = holder->AddComponent<ResourceBarView>();
        bar->percentBar = fill->GetComponent<Engine::RectTransform>();
        bar->tintedGraphics = {tint};
        for (auto* animation : {&bar->gainAnimation, &bar->loseAnimation, &bar->flashAnimation}) {
            animation->duration = 0.5f;  // 30 frames
            animation->curve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        }
        bar->gainAnimation.gradient = TwoColours(Color::white(), Color::green());
        bar->loseAnimation.gradient = TwoColours(Color::white(), Color::red());
        bar->flashAnimation.gradient = TwoColours(Color::yellow(), Color::blue());
        health = std::make_shared<Resource>(2, 10, false);
    }
    void TearDown() override {
        health.reset();
        EngineTest::TearDown();
    }

    float Fill() const { return bar->percent(); }

    Ref<Engine::GameObject> holder, fill;
    Ref<Engine::Image> tint;
    Ref<ResourceBarView> bar;
    std::shared_ptr<Resource> health;
};

TEST_F(ResourceBarViewTest, AGainAnimatesAlongTheCurveAndEndsOnTheNewValue) {
    bar->SetResource(health);
    EXPECT_FLOAT_EQ(Fill(), 0.2f);
    Engine::Task<bool> gained = health->Gain(6);
    EXPECT_TRUE(gained.IsCompletedSuccessfully());
    Step(14);
    EXPECT_GT(Fill(), 0.4f);
    EXPECT_LT(Fill(), 0.6f);
    Step(20);
    EXPECT_FLOAT_EQ(Fill(), 0.8f);
    EXPECT_EQ(tint->color(), Color::green()) << "the graphics keep the gradient's end colour";
}

TEST_F(ResourceBarViewTest, ANewerChangeSupersedesTheRunningAnimationFromWhereTheBarStood) {
    bar->loseAnimation.duration = 0.1f;  // ends well before the gain would have
    bar->SetResource(health);
    Engine::Task<bool> gained = health->Gain(6);
    Step(15);
    const float reached = Fill();
    ASSERT_GT(reached, 0.2f);
    ASSERT_LT(reached, 0.8f);
    Engine::Task<bool> lost = health->Lose(7);  // to 0.1
    // The loss starts where the bar stood, not at 0.8 and not at 0.2.
    EXPECT_NEAR(Fill(), reached, 0.15f);
    EXPECT_LT(Fill(), reached);
    float last = Fill();
    for (int i = 0; i < 40; ++i) {
        Step();
        EXPECT_LE(Fill(), last + 1e-6f) << "the superseded gain no longer pushes the bar up (frame " << i << ")";
        last = Fill();
    }
    EXPECT_FLOAT_EQ(Fill(), 0.1f);
    EXPECT_EQ(tint->color(), Color::red());
    EXPECT_EQ(bar->animationCount, 2);
}

TEST_F(ResourceBarViewTest, AChangeWhileInactiveSetsTheFillAtOnce) {
    holder->SetActive(false);
    bar->SetResource(health);  // listens even while inactive
    Engine::Task<bool> gained = health->Gain(3);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_EQ(bar->animationCount, 0);
}

TEST_F(ResourceBarViewTest, FlashTintsWithoutMovingTheFill) {
    bar->SetResource(health);
    bar->Flash();
    Step(15);
    EXPECT_FLOAT_EQ(Fill(), 0.2f);
    EXPECT_NE(tint->color(), Color::yellow());
    EXPECT_NE(tint->color(), Color::blue());
    Step(20);
    EXPECT_FLOAT_EQ(Fill(), 0.2f);
    EXPECT_EQ(tint->color(), Color::blue());
}

TEST_F(ResourceBarViewTest, AZeroDurationChangesNothing) {
    bar->gainAnimation.duration = 0.0f;
    bar->SetResource(health);
    Engine::Task<bool> gained = health->Gain(6);
    Step(3);
    EXPECT_FLOAT_EQ(Fill(), 0.2f);
}

TEST_F(ResourceBarViewTest, SetResourceRequiresOneAndWarnsOfAMissingMaximum) {
    EXPECT_THROW(bar->SetResource(nullptr), Engine::NullReferenceException);
    EXPECT_EQ(bar->resource(), nullptr);

    Testing::LogCapture log;
    auto unbounded = std::make_shared<Resource>(4, -1, false);
    bar->SetResource(unbounded);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_EQ(bar->resource(), unbounded);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
}

TEST_F(ResourceBarViewTest, SetAndClearReachTheLinkedViewAndRaiseTheChange) {
    auto otherFill = Engine::GameObject::New<Engine::RectTransform>("Other fill");
    auto other = Engine::GameObject::New<Engine::RectTransform>("Other")->AddComponent<ResourceBarView>();
    other->percentBar = otherFill->GetComponent<Engine::RectTransform>();
    bar->linkedView = other;
    int changes = 0;
    bar->onResourceChanged += Engine::Delegate<void()>::Bind(&changes, [&changes] { ++changes; });

    bar->SetResource(health);
    EXPECT_EQ(other->resource(), health);
    EXPECT_FLOAT_EQ(other->percent(), 0.2f);
    EXPECT_EQ(changes, 1);

    bar->ClearResource();
    EXPECT_EQ(bar->resource(), nullptr);
    EXPECT_EQ(other->resource(), nullptr);
    EXPECT_EQ(changes, 2);
    Engine::Task<bool> gained = health->Gain(6);
    Step(40);
    EXPECT_FLOAT_EQ(Fill(), 0.2f) << "no longer listening";
    EXPECT_EQ(bar->animationCount, 0);
}

TEST_F(ResourceBarViewTest, ReEnablingShowsTheCurrentAmountAndListensOnce) {
    bar->SetResource(health);
    bar->enabled(false);
    Engine::Task<bool> gained = health->Gain(3);
    EXPECT_FLOAT_EQ(Fill(), 0.2f);
    bar->enabled(true);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    bar->enabled(false);
    bar->enabled(true);
    Engine::Task<bool> more = health->Gain(1);
    EXPECT_EQ(bar->animationCount, 1) << "one subscription, one animation";
}

TEST_F(ResourceBarViewTest, DisplayUnknownWarns) {
    Testing::LogCapture log;
    bar->DisplayUnknown();
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
}

class ResourceViewAnimatorTest : public Testing::EngineTest {
protected:
    // An animator that moves from Idle to Pulse when the gain trigger is set.
    Ref<Engine::Animator> MakeAnimated(Ref<Engine::GameObject>& holder, Ref<ResourceBarView>& view) {
        controller = Engine::AnimatorController::New("Counter");
        controller->AddParameter(DM::ResourceViewAnimator::amountParameter, Engine::AnimatorControllerParameterType::Int);
        controller->AddParameter(DM::ResourceViewAnimator::gainTrigger, Engine::AnimatorControllerParameterType::Trigger);
        auto& layer = controller->AddLayer("Base Layer");
        layer.AddState("Idle").AddTransition("Pulse").AddCondition(Engine::AnimatorConditionMode::If, 0.0f,
                                                                   DM::ResourceViewAnimator::gainTrigger);
        layer.AddState("Pulse");
        fill = Engine::GameObject::New<Engine::RectTransform>("Fill");
        holder = Engine::GameObject::New<Engine::RectTransform>("Counter");
        auto animator = holder->AddComponent<Engine::Animator>();
        animator->runtimeAnimatorController(Ref<Engine::RuntimeAnimatorController>(controller));
        view = holder->AddComponent<ResourceBarView>();
        view->percentBar = fill->GetComponent<Engine::RectTransform>();
        auto driver = holder->AddComponent<DM::ResourceViewAnimator>();
        driver->animator = animator;
        return animator;
    }
    std::shared_ptr<Engine::AnimatorController> controller;
    Ref<Engine::GameObject> fill;
};

TEST_F(ResourceViewAnimatorTest, FollowsTheViewsResourceAndTriggersOnRisesOnly) {
    struct Case {
        int32_t start;
        int32_t to;
        bool pulses;
    };
    for (const Case c : {Case{3, 4, true}, Case{4, 3, false}, Case{4, 4, false}}) {
        Ref<Engine::GameObject> holder;
        Ref<ResourceBarView> view;
        auto animator = MakeAnimated(holder, view);
        auto counter = std::make_shared<Resource>(c.start, 10, false);
        view->SetResource(counter);
        EXPECT_EQ(animator->GetInteger(DM::ResourceViewAnimator::amountParameter), c.start);
        Engine::Task<> set = counter->SetAmount(c.to);
        EXPECT_EQ(animator->GetInteger(DM::ResourceViewAnimator::amountParameter), c.to);
        animator->Update(0.0f);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).IsName("Pulse"), c.pulses) << c.start << " -> " << c.to;
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(holder));
    }
}

TEST_F(ResourceViewAnimatorTest, SwitchesToANewResourceAndStopsWhenDisabled) {
    Ref<Engine::GameObject> holder;
    Ref<ResourceBarView> view;
    auto animator = MakeAnimated(holder, view);
    auto driver = holder->GetComponent<DM::ResourceViewAnimator>();
    auto first = std::make_shared<Resource>(1, 10, false);
    auto second = std::make_shared<Resource>(7, 10, false);
    view->SetResource(first);
    view->SetResource(second);
    EXPECT_EQ(driver->resource, second);
    EXPECT_EQ(animator->GetInteger(DM::ResourceViewAnimator::amountParameter), 7);
    Engine::Task<> old = first->SetAmount(2);
    EXPECT_EQ(animator->GetInteger(DM::ResourceViewAnimator::amountParameter), 7) << "the old resource is let go";

    driver->enabled(false);
    EXPECT_EQ(driver->resource, nullptr);
    Engine::Task<> ignored = second->SetAmount(9);
    EXPECT_EQ(animator->GetInteger(DM::ResourceViewAnimator::amountParameter), 7);
}

} // namespace
