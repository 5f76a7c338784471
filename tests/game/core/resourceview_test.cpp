/*
 * Checks how the bar, label and text views and the animator driver follow a Resource's amount and
 * maximum. Each fixture builds its view on fresh engine objects, hands it a resource, changes that
 * resource and reads the result from the fill, text, colour or animator parameter. Changes reach a
 * view through its subscription, so many tests turn the view off and on, replace the resource or
 * clear it, and then check that the old link is gone and the new one is single. Animations advance
 * only as Step runs frames, while text updates are expected as soon as the changing call returns.
 */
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
#include "engine/textmesh/TextMeshProUGUI.h"
#include "kelmo/localization/LocalizedText.h"
#include "game/core/Resource.h"
#include "game/core/ResourceBarView.h"
#include "game/core/ResourceLabelView.h"
#include "game/core/ResourceTextView.h"
#include "game/core/ResourceViewAnimator.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

using DM::Resource;
using DM::ResourceBarView;
using Engine::Color;
using Engine::Ref;

namespace {

// With keys at 0 and 1, a finished animation lands exactly on the second colour, so tests can
// compare end colours with plain equality.
Engine::Gradient TwoColours(Color from, Color to) {
    Engine::Gradient g;
    g.colorKeys({Engine::GradientColorKey(from, 0.0f), Engine::GradientColorKey(to, 1.0f)});
    return g;
}

class ResourceBarViewTest : public Testing::EngineTest {
protected:
    // The base SetUp must run first, since the rest creates engine objects. The bar sits on one
    // object and resizes the RectTransform of another, so switching the holder off does not touch
    // the fill object itself.
    void SetUp() override {
        EngineTest::SetUp();
        holder = Engine::GameObject::New<Engine::RectTransform>("Bar");
        fill = Engine::GameObject::New<Engine::RectTransform>("Fill");
        tint = fill->AddComponent<Engine::Image>();
        bar = holder->AddComponent<ResourceBarView>();
        bar->percentBar = fill->GetComponent<Engine::RectTransform>();
        bar->tintedGraphics = {tint};
        // The three animations share timing and differ in gradient, so the final tint tells which
        // one ran: green for a gain, red for a loss, blue for a flash.
        for (auto* animation : {&bar->gainAnimation, &bar->loseAnimation, &bar->flashAnimation}) {
            animation->duration = 0.5f;  // 30 frames
            // A straight line makes progress equal to elapsed time, which lets the tests work out
            // the fill expected at a given frame.
            animation->curve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        }
        bar->gainAnimation.gradient = TwoColours(Color::white(), Color::green());
        bar->loseAnimation.gradient = TwoColours(Color::white(), Color::red());
        bar->flashAnimation.gradient = TwoColours(Color::yellow(), Color::blue());
        // Amount 2 of maximum 10, so the fill starts at 0.2.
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

// Gaining 6 takes the amount from 2 to 8 and the fill from 0.2 to 0.8. After 14 of 30 frames it
// should be near 0.2 + 0.6 * 14/30 = 0.48, and the bounds of 0.4 and 0.6 leave room for a frame
// either way. The further 20 frames carry it past the end.
TEST_F(ResourceBarViewTest, AGainAnimatesAlongTheCurveAndEndsOnTheNewValue) {
    bar->SetResource(health);
    EXPECT_FLOAT_EQ(Fill(), 0.2f);
    Engine::Task<bool> gained = health->Gain(6);
    // The task is complete before any frame has run, so Gain does not wait for the bar's
    // animation.
    EXPECT_TRUE(gained.IsCompletedSuccessfully());
    Step(14);
    EXPECT_GT(Fill(), 0.4f);
    EXPECT_LT(Fill(), 0.6f);
    Step(20);
    EXPECT_FLOAT_EQ(Fill(), 0.8f);
    EXPECT_EQ(tint->color(), Color::green()) << "the graphics keep the gradient's end colour";
}

TEST_F(ResourceBarViewTest, ANewerChangeSupersedesTheRunningAnimationFromWhereTheBarStood) {
    // At 60 frames a second this is 6 frames, while the interrupted gain would have had about 15
    // left. A gain still running would therefore show up as a rise after the loss had finished.
    bar->loseAnimation.duration = 0.1f;  // ends well before the gain would have
    bar->SetResource(health);
    Engine::Task<bool> gained = health->Gain(6);
    // Half of the gain's 30 frames, so the bar stands near 0.5.
    Step(15);
    const float reached = Fill();
    ASSERT_GT(reached, 0.2f);
    ASSERT_LT(reached, 0.8f);
    Engine::Task<bool> lost = health->Lose(7);  // to 0.1
    // The loss starts where the bar stood, not at 0.8 and not at 0.2.
    EXPECT_NEAR(Fill(), reached, 0.15f);
    // No frame has run since Lose, so the new animation must make its first move inside that call.
    // One sixth of the way from about 0.5 to 0.1 is roughly 0.07, well inside the 0.15 allowed
    // above.
    EXPECT_LT(Fill(), reached);
    float last = Fill();
    // Forty frames outlast both the 6 of the loss and what remained of the gain. The fill is
    // checked on each frame because a brief push upwards would not be visible in the end value;
    // the small tolerance absorbs rounding.
    for (int i = 0; i < 40; ++i) {
        Step();
        EXPECT_LE(Fill(), last + 1e-6f) << "the superseded gain no longer pushes the bar up (frame " << i << ")";
        last = Fill();
    }
    EXPECT_FLOAT_EQ(Fill(), 0.1f);
    EXPECT_EQ(tint->color(), Color::red());
    // Both animations are over by now, so this counts the ones started, including the one that was
    // cut short.
    EXPECT_EQ(bar->animationCount, 2);
}

// With the holder inactive there is no animation to wait for: 2 + 3 = 5 of 10 shows as 0.5 without
// a Step, and no animation is counted.
TEST_F(ResourceBarViewTest, AChangeWhileInactiveSetsTheFillAtOnce) {
    holder->SetActive(false);
    bar->SetResource(health);  // listens even while inactive
    Engine::Task<bool> gained = health->Gain(3);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_EQ(bar->animationCount, 0);
}

// A flash uses the same tinted graphics as a gain or loss but leaves the amount alone. At 15 of 30
// frames the tint is between yellow and blue, so it equals neither; after 35 it rests on blue.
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

// With no duration the gain is not shown at all: the resource holds 8 of 10, yet the fill stays at
// 0.2. This differs from the inactive case, where the fill jumps to the new value.
TEST_F(ResourceBarViewTest, AZeroDurationChangesNothing) {
    bar->gainAnimation.duration = 0.0f;
    bar->SetResource(health);
    Engine::Task<bool> gained = health->Gain(6);
    Step(3);
    EXPECT_FLOAT_EQ(Fill(), 0.2f);
}

// A null resource throws and leaves the view with none. A maximum of -1 is accepted: the view logs
// one error, keeps the resource and shows an empty bar, since there is no maximum to take a share
// of.
TEST_F(ResourceBarViewTest, SetResourceRequiresOneAndWarnsOfAMissingMaximum) {
    EXPECT_THROW(bar->SetResource(nullptr), Engine::NullReferenceException);
    EXPECT_EQ(bar->resource(), nullptr);

    // Capturing starts after the null call, so the count covers only the resource without a
    // maximum.
    Testing::LogCapture log;
    auto unbounded = std::make_shared<Resource>(4, -1, false);
    bar->SetResource(unbounded);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_EQ(bar->resource(), unbounded);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
}

// Setting or clearing on the first bar must do the same on its linked view. The event fires once
// for each of the two calls, so the counter goes from 1 to 2.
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
    // Longer than the 30 frames of a gain, so a bar that still listened would have reached 0.8 by
    // now. Clearing leaves the fill at its last value and does not empty it.
    Step(40);
    EXPECT_FLOAT_EQ(Fill(), 0.2f) << "no longer listening";
    EXPECT_EQ(bar->animationCount, 0);
}

// Disabling a bar that already has a resource drops the subscription, so the gain to 5 goes unseen
// until enabling reads the amount again. That catch-up jumps straight to 0.5 and is not counted as
// an animation.
TEST_F(ResourceBarViewTest, ReEnablingShowsTheCurrentAmountAndListensOnce) {
    bar->SetResource(health);
    bar->enabled(false);
    Engine::Task<bool> gained = health->Gain(3);
    EXPECT_FLOAT_EQ(Fill(), 0.2f);
    bar->enabled(true);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    // A second off and on would leave two subscriptions if enabling added one without disabling
    // removing it. The next gain would then start two animations.
    bar->enabled(false);
    bar->enabled(true);
    Engine::Task<bool> more = health->Gain(1);
    EXPECT_EQ(bar->animationCount, 1) << "one subscription, one animation";
}

// On a bar the unknown state gives a warning; the label view further down shows a placeholder text
// instead.
TEST_F(ResourceBarViewTest, DisplayUnknownWarns) {
    Testing::LogCapture log;
    bar->DisplayUnknown();
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
}

// Puts an animator, a bar view and the driver on one object, with a small state machine that makes
// a fired trigger visible as a change of state.
class ResourceViewAnimatorTest : public Testing::EngineTest {
protected:
    // An animator that moves from Idle to Pulse when the gain trigger is set.
    Ref<Engine::Animator> MakeAnimated(Ref<Engine::GameObject>& holder, Ref<ResourceBarView>& view) {
        controller = Engine::AnimatorController::New("Counter");
        controller->AddParameter(DM::ResourceViewAnimator::amountParameter, Engine::AnimatorControllerParameterType::Int);
        controller->AddParameter(DM::ResourceViewAnimator::gainTrigger, Engine::AnimatorControllerParameterType::Trigger);
        // Must be a reference, so that the states are added to the controller's own layer and not
        // to a copy.
        auto& layer = controller->AddLayer("Base Layer");
        // An If condition on a trigger has no number to compare with, so the 0.0f threshold plays
        // no part.
        layer.AddState("Idle").AddTransition("Pulse").AddCondition(Engine::AnimatorConditionMode::If, 0.0f,
                                                                   DM::ResourceViewAnimator::gainTrigger);
        layer.AddState("Pulse");
        fill = Engine::GameObject::New<Engine::RectTransform>("Fill");
        holder = Engine::GameObject::New<Engine::RectTransform>("Counter");
        auto animator = holder->AddComponent<Engine::Animator>();
        animator->runtimeAnimatorController(Ref<Engine::RuntimeAnimatorController>(controller));
        // The view is added before the driver, which is handed the animator but not the view and
        // has to find that on its own object.
        view = holder->AddComponent<ResourceBarView>();
        view->percentBar = fill->GetComponent<Engine::RectTransform>();
        auto driver = holder->AddComponent<DM::ResourceViewAnimator>();
        driver->animator = animator;
        return animator;
    }
    // Held by the fixture so the controller outlives MakeAnimated; another call replaces it.
    std::shared_ptr<Engine::AnimatorController> controller;
    Ref<Engine::GameObject> fill;
};

// The integer parameter follows each value, but the trigger fires only when the amount goes up.
// The falling and unchanged cases also prove that the first assignment of a resource does not
// count as a rise, since that would leave the trigger set and end in Pulse.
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
        // A trigger only moves the state machine when the animator is evaluated. Zero time does
        // that without playing anything forward.
        animator->Update(0.0f);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).IsName("Pulse"), c.pulses) << c.start << " -> " << c.to;
        // Removes this round's view and driver at once, so they do not live on into the next case.
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(holder));
    }
}

// Replacing the resource moves the driver to the new one, so setting the first to 2 leaves the
// parameter at 7. Disabling the driver drops its resource too, and the later 9 never arrives.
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

// A label on one object with its text and the localized text that fills it in.
class ResourceLabelViewTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        holder = Engine::GameObject::New<Engine::RectTransform>("Label");
        text = holder->AddComponent<Engine::TextMeshProUGUI>();
        label = holder->AddComponent<DM::ResourceLabelView>();
        label->textComponent = text;
        // Reset supplies the localizedText that the next line dereferences, so it has to come
        // first. No LocalizedText was added by hand, which means Reset adds one here.
        label->Reset();
        label->localizedText->text = text;
        ammo = std::make_shared<Resource>(5, 10, false);
    }
    void TearDown() override {
        ammo.reset();
        EngineTest::TearDown();
    }
    // Reads the text component itself, so a check covers the whole path from amount through format
    // and localized text to what is displayed.
    std::string Shown() const { return text->text().str(); }

    Ref<Engine::GameObject> holder;
    Ref<Engine::TextMeshProUGUI> text;
    Ref<DM::ResourceLabelView> label;
    std::shared_ptr<Resource> ammo;
};

// Running Reset again must reuse the component from SetUp. A second LocalizedText on the object
// would leave two writing to the same text.
TEST_F(ResourceLabelViewTest, ResetFindsOrAddsTheLocalizedText) {
    ASSERT_TRUE(label->localizedText);
    Ref<Kelmo::LocalizedText> found = label->localizedText;
    label->Reset();
    EXPECT_EQ(label->localizedText, found);
    EXPECT_EQ(holder->GetComponents<Kelmo::LocalizedText>().size(), 1u);
}

TEST_F(ResourceLabelViewTest, AnEmptyFormatBecomesTheDefaultAndFollowsAmountAndMax) {
    // Covers a string built from an empty literal and a default-constructed one; both must be
    // replaced in the format field when the resource is set.
    for (const Engine::String& empty : {Engine::String(""), Engine::String()}) {
        label->format = empty;
        label->SetResource(ammo);
        EXPECT_EQ(label->format, Engine::String(DM::ResourceLabelView::defaultFormat));
        EXPECT_EQ(Shown(), "5/10");
        // Lets go of the resource so that the second round starts from a label without one.
        label->ClearResource();
    }
    label->SetResource(ammo);
    Engine::Task<bool> gained = ammo->Gain(2);
    EXPECT_EQ(Shown(), "7/10");
    // A new maximum alone refreshes the text, although the amount stays at 7.
    Engine::Task<> raised = ammo->SetMax(12, DM::ResourceMaxBehaviour::Clamp);
    EXPECT_EQ(Shown(), "7/12");

    // The next change uses the new format: 7 - 1 = 6 gives "6 left". A format may leave out {1},
    // the maximum.
    label->format = "{0} left";
    Engine::Task<bool> lost = ammo->Lose(1);
    EXPECT_EQ(Shown(), "6 left") << "a format set by the designer is kept";
}

// The gain to 7 is missed while disabled, so the label still reads 5/10. After enabling, one more
// makes 8, which shows that the label reads the resource's real amount and does not add to what it
// last showed.
TEST_F(ResourceLabelViewTest, ADisabledLabelStopsFollowingUntilEnabledAgain) {
    label->SetResource(ammo);
    label->enabled(false);
    Engine::Task<bool> gained = ammo->Gain(2);
    EXPECT_EQ(Shown(), "5/10");
    label->enabled(true);
    // The counter is attached after enabling, so a refresh made by enabling itself is not
    // included.
    int updates = 0;
    label->localizedText->onStringChanged += Engine::Delegate<void(Engine::String)>::Bind(
        &updates, [&updates](Engine::String) { ++updates; });
    Engine::Task<bool> more = ammo->Gain(1);
    EXPECT_EQ(Shown(), "8/10");
    EXPECT_EQ(updates, 1) << "one subscription, one refresh";
}

// The label switches off its own object at zero. It must keep listening while hidden, unlike after
// enabled(false), or the gain from 0 to 2 could never bring it back.
TEST_F(ResourceLabelViewTest, AutoActivateHidesAtZeroAndShowsAgainWithoutLosingItsSubscription) {
    label->autoActivate = true;
    auto charges = std::make_shared<Resource>(1, 3, false);
    label->SetResource(charges);
    EXPECT_TRUE(holder->activeSelf());
    Engine::Task<bool> spent = charges->Lose(1);
    EXPECT_FALSE(holder->activeSelf());
    Engine::Task<bool> regained = charges->Gain(2);
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_EQ(Shown(), "2/3");

    label->ClearResource();
    // This takes the charges to zero, which would hide the object if the label still followed
    // them.
    Engine::Task<bool> emptied = charges->LoseAll();
    EXPECT_TRUE(holder->activeSelf()) << "a cleared label no longer follows the resource";
}

// The reference is the resource's start amount of 5, not its previous amount: 6 is above, 4 is
// below, and returning to 5 restores the default colour even though that step is a rise.
TEST_F(ResourceLabelViewTest, ChangeColorComparesTheAmountWithTheStartAmount) {
    label->changeColor = true;
    label->defaultColor = Color::white();
    label->aboveStartAmntColor = Color::green();
    label->belowStartAmntColor = Color::red();
    label->SetResource(ammo);  // start amount 5
    struct Case {
        int32_t amount;
        Color colour;
    };
    for (const Case c : {Case{6, Color::green()}, Case{4, Color::red()}, Case{5, Color::white()}}) {
        Engine::Task<> set = ammo->SetAmount(c.amount);
        EXPECT_EQ(text->color(), c.colour) << "amount " << c.amount;
    }

    label->changeColor = false;
    text->color(Color::blue());
    // 9 is above the start amount and would turn the text green if changeColor were still on.
    Engine::Task<> set = ammo->SetAmount(9);
    EXPECT_EQ(text->color(), Color::blue()) << "colours are left alone unless asked for";
}

// The type is set after SetResource, so the first display gives no warning and the two later
// changes give one each. The text still updates at once, without counting: 5 + 1 - 3 = 3.
TEST_F(ResourceLabelViewTest, ANonZeroAnimationTypeWarnsAtEveryUpdateAndChangesNothingElse) {
    Testing::LogCapture log;
    label->SetResource(ammo);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);
    label->animationType = DM::AnimationType::CountUp;
    Engine::Task<bool> gained = ammo->Gain(1);
    Engine::Task<bool> lost = ammo->Lose(3);
    EXPECT_EQ(log.CountContaining(Engine::LogType::Warning, "animation type 1"), 2);
    EXPECT_EQ(Shown(), "3/10");
}

// Showing the unknown text also clears the resource and raises the change event once. The
// subscription has to go as well, or the next gain would overwrite the placeholder.
TEST_F(ResourceLabelViewTest, DisplayUnknownLetsGoAndShowsThePlaceholder) {
    label->SetResource(ammo);
    int changes = 0;
    label->onResourceChanged += Engine::Delegate<void()>::Bind(&changes, [&changes] { ++changes; });
    label->DisplayUnknown();
    EXPECT_EQ(Shown(), DM::ResourceLabelView::unknownText);
    EXPECT_EQ(label->resource(), nullptr);
    EXPECT_EQ(changes, 1);
    Engine::Task<bool> gained = ammo->Gain(1);
    EXPECT_EQ(Shown(), DM::ResourceLabelView::unknownText);
}

// By the time the exception arrives, the old resource has been dropped, null stored and the change
// event raised. A caller that catches it therefore holds a label without a resource that still
// shows its last text.
TEST_F(ResourceLabelViewTest, SetResourceWithNoneStoresItThenFails) {
    label->SetResource(ammo);
    int changes = 0;
    label->onResourceChanged += Engine::Delegate<void()>::Bind(&changes, [&changes] { ++changes; });
    EXPECT_THROW(label->SetResource(nullptr), Engine::NullReferenceException);
    EXPECT_EQ(label->resource(), nullptr);
    EXPECT_EQ(changes, 1);
    Engine::Task<bool> gained = ammo->Gain(1);
    EXPECT_EQ(Shown(), "5/10") << "the old resource is let go";
}

// Tests the view that chooses between three formats. The formats are worded differently, so the
// displayed text reveals which one was picked.
class ResourceTextViewTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        holder = Engine::GameObject::New<Engine::RectTransform>("Text");
        text = holder->AddComponent<Engine::TextMeshProUGUI>();
        auto localized = holder->AddComponent<Kelmo::LocalizedText>();
        localized->text = text;
        view = holder->AddComponent<DM::ResourceTextView>();
        view->label = localized;
        view->zeroFormat = "No arrows";
        view->singularFormat = "{0} arrow";
        view->pluralFormat = "{0} arrows of {1}";
        arrows = std::make_shared<Resource>(3, 10, false);
        // Permits amounts below zero, which the -1 case relies on.
        arrows->canGoNegative(true);
    }
    void TearDown() override {
        arrows.reset();
        EngineTest::TearDown();
    }
    std::string Shown() const { return text->text().str(); }

    Ref<Engine::GameObject> holder;
    Ref<Engine::TextMeshProUGUI> text;
    Ref<DM::ResourceTextView> view;
    std::shared_ptr<Resource> arrows;
};

// Only exactly 0 and exactly 1 have their own format; everything else tried, including -1, takes
// the plural one. A new maximum refreshes the text even when the amount has not changed.
TEST_F(ResourceTextViewTest, PicksZeroSingularOrPluralByTheAmount) {
    view->SetResource(arrows);
    EXPECT_EQ(Shown(), "3 arrows of 10");
    struct Case {
        int32_t amount;
        const char* shown;
    };
    for (const Case c : {Case{0, "No arrows"}, Case{1, "1 arrow"}, Case{2, "2 arrows of 10"}, Case{-1, "-1 arrows of 10"}}) {
        Engine::Task<> set = arrows->SetAmount(c.amount);
        EXPECT_EQ(Shown(), c.shown) << "amount " << c.amount;
    }
    Engine::Task<> raised = arrows->SetMax(12, DM::ResourceMaxBehaviour::Clamp);
    EXPECT_EQ(Shown(), "-1 arrows of 12");
}

// Unlike the bar and the label, this view accepts null without throwing. It stops following and
// keeps its last text, as ClearResource does, and setting the resource again shows the current
// amount at once.
TEST_F(ResourceTextViewTest, NoneLeavesTheTextAndClearingStopsFollowing) {
    view->SetResource(arrows);
    view->SetResource(nullptr);
    EXPECT_EQ(Shown(), "3 arrows of 10");
    Engine::Task<> set = arrows->SetAmount(1);
    EXPECT_EQ(Shown(), "3 arrows of 10");

    view->SetResource(arrows);
    EXPECT_EQ(Shown(), "1 arrow");
    view->ClearResource();
    Engine::Task<> again = arrows->SetAmount(0);
    EXPECT_EQ(Shown(), "1 arrow");
}

// Enabling catches up with the 0 set while disabled. The counter is attached afterwards, so it
// sees only the change to 1, and a duplicate subscription would make it 2.
TEST_F(ResourceTextViewTest, EnablingShowsTheCurrentAmountAndListensOnce) {
    view->SetResource(arrows);
    view->enabled(false);
    Engine::Task<> set = arrows->SetAmount(0);
    EXPECT_EQ(Shown(), "3 arrows of 10");
    view->enabled(true);
    EXPECT_EQ(Shown(), "No arrows");
    int updates = 0;
    view->label->onStringChanged += Engine::Delegate<void(Engine::String)>::Bind(
        &updates, [&updates](Engine::String) { ++updates; });
    Engine::Task<> one = arrows->SetAmount(1);
    EXPECT_EQ(updates, 1);
}

} // namespace
