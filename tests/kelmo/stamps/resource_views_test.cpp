// The bar and label views of the studio counter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kelmo/ui/ResourceBarView.h"
#include "kelmo/ui/ResourceLabelView.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using Kelmo::Resource;
using Kelmo::ResourceBarView;
using Kelmo::ResourceLabelView;

class BarView : public Testing::EngineTest {
protected:
    // Builds a bar whose fill is a child object, then hands over the references by code. Both
    // animations run 0.25 s on straight curves, so a value read midway lies between the start and
    // the target.
    void SetUp() override {
        EngineTest::SetUp();
        auto go = GameObject::New<RectTransform>("Bar");
        auto fill = GameObject::New<RectTransform, Image>("Fill");
        fill->transform()->SetParent(go->transform(), false);
        bar = go->AddComponent<ResourceBarView>();
        // The fill was created with a RectTransform, which is what lets this cast succeed;
        // otherwise it would give null and the bar would have nothing to size.
        bar->percentBar = Ref<RectTransform>(dynamic_cast<RectTransform*>(fill->transform()));
        bar->tintedGraphics.push_back(fill->GetComponent<Image>());
        bar->gainAnimation.duration = 0.25f;
        bar->loseAnimation.duration = 0.25f;
        bar->gainAnimation.curve = AnimationCurve::Linear(0, 0, 1, 1);
        bar->loseAnimation.curve = AnimationCurve::Linear(0, 0, 1, 1);
        resource = std::make_shared<Resource>(5, 10, false, false);
    }
    Ref<ResourceBarView> bar;
    std::shared_ptr<Resource> resource;
};

TEST_F(BarView, BindingShowsTheFractionAtOnceKeepingTheAnchorY) {
    // Gives y a value of its own, so the test notices if writing the fraction also overwrites the
    // vertical anchor.
    bar->percentBar->anchorMax(Vector2(1.0f, 0.75f));
    // Binding jumps straight to 5/10 = 0.5. No Step is needed because the first display is not
    // animated.
    bar->SetResource(resource);
    EXPECT_FLOAT_EQ(bar->percent(), 0.5f);
    EXPECT_FLOAT_EQ(bar->percentBar->anchorMax().y, 0.75f);
    bar->percent(1.5f);
    EXPECT_FLOAT_EQ(bar->percent(), 1.0f) << "clamped";
}

TEST_F(BarView, AGainAnimatesToTheNewFraction) {
    Step();  // a frame has passed, so the first step moves
    bar->SetResource(resource);
    // The target becomes 10/10 = 1. The value is read right after this call, before another frame,
    // so the movement seen comes from the change callback itself.
    resource->Gain(5);
    const float first = bar->percent();
    EXPECT_GT(first, 0.5f) << "the first step runs inside the change";
    EXPECT_LT(first, 1.0f);
    StepUntil([&] { return bar->percent() >= 1.0f; }, 30);
    EXPECT_FLOAT_EQ(bar->percent(), 1.0f);
}

TEST_F(BarView, ASecondChangeInOneFrameSupersedesTheFirst) {
    bar->SetResource(resource);
    resource->Gain(5);
    // 10 - 8 = 2, so the target is 2/10. If the first animation kept writing, it would pull the
    // bar back towards 1. The counter ends at 2 for two changes, so the binding did not add to it.
    resource->Lose(8);  // target 0.2, from where the first animation stood
    Step(30);
    EXPECT_FLOAT_EQ(bar->percent(), 0.2f);
    EXPECT_EQ(bar->animationCounter, 2);
}

TEST_F(BarView, ADisabledBarStopsListeningAndCatchesUpWhenEnabled) {
    bar->SetResource(resource);
    bar->enabled(false);
    // The amount reaches 8 while the bar is off, so the bar stays at 0.5. Enabling reads the
    // resource again and shows 8/10 without a Step.
    resource->Gain(3);
    EXPECT_FLOAT_EQ(bar->percent(), 0.5f);
    bar->enabled(true);
    EXPECT_FLOAT_EQ(bar->percent(), 0.8f);
    bar->ClearResource();
    // This takes the amount to 0, so a bar that still listened would fall from 0.8 within the 20
    // frames.
    resource->Lose(8);
    Step(20);
    EXPECT_FLOAT_EQ(bar->percent(), 0.8f) << "unbound";
}

TEST_F(BarView, AResourceWithoutAMaximumIsAnErrorAndShowsEmpty) {
    Testing::LogCapture logs;
    // A fraction needs a maximum to divide by. With -1 the bar logs one error and shows 0 instead
    // of computing from 5 and -1.
    bar->SetResource(std::make_shared<Resource>(5, -1, false, false));
    EXPECT_EQ(logs.Count(LogType::Error), 1);
    EXPECT_FLOAT_EQ(bar->percent(), 0.0f);
}

TEST_F(BarView, ALinkedViewFollowsTheBinding) {
    auto labelObject = GameObject::New<RectTransform, TextMeshProUGUI>("Label");
    auto label = labelObject->AddComponent<ResourceLabelView>();
    label->label = labelObject->GetComponent<TextMeshProUGUI>();
    label->format = "{value}";
    // The bar passes both binding and clearing on to the linked view, so the label is never given
    // the resource directly. Whoever links a view must leave its binding to the bar.
    bar->linkedView = label;
    bar->SetResource(resource);
    EXPECT_EQ(label->label->text(), "5");
    bar->ClearResource();
    EXPECT_EQ(label->resource(), nullptr);
}

class LabelView : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto go = GameObject::New<RectTransform, TextMeshProUGUI>("Label");
        view = go->AddComponent<ResourceLabelView>();
        // The tests below use view->label without assigning it, so they depend on Reset to connect
        // the view with the text on its own object.
        view->Reset();
    }
    Ref<ResourceLabelView> view;
};

TEST_F(LabelView, FillsThePlaceholdersWithGroupSeparators) {
    view->format = "{value} of {max}, {remaining} left";
    // Separators apply to {value} alone: 1234 becomes "1,234", while the maximum 5000 and the
    // remainder 5000 - 1234 = 3766 stay plain.
    view->addCommas = true;
    view->SetResource(std::make_shared<Resource>(1234, 5000, false, false));
    EXPECT_EQ(view->label->text(), "1,234 of 5000, 3766 left");
}

TEST_F(LabelView, FollowsChangesAndTheMaximum) {
    view->format = "{value}/{max} ({remaining})";
    auto r = std::make_shared<Resource>(3, -1, false, false);
    view->SetResource(r);
    // Without a maximum, {max} prints the raw -1, while {remaining} becomes a dash because there
    // is nothing to subtract from.
    EXPECT_EQ(view->label->text(), "3/-1 (-)");
    // The amount stays at 3, so the label has to refresh on a change of the maximum alone: 10 - 3
    // = 7 remain.
    r->SetMax(10, Kelmo::ResourceMaxBehaviour::Clamp);
    EXPECT_EQ(view->label->text(), "3/10 (7)");
    r->Gain(2);
    EXPECT_EQ(view->label->text(), "5/10 (5)");
}

TEST_F(LabelView, ColoursByTheStartAmount) {
    view->changeColor = true;
    auto r = std::make_shared<Resource>(5, 10, false, false);
    // The start amount 5 is the reference for the colour, not the previous amount: 6 is above it,
    // and losing 2 gives 4, which is below.
    view->SetResource(r);
    EXPECT_TRUE(view->label->color() == view->defaultColor);
    r->Gain(1);
    EXPECT_TRUE(view->label->color() == view->aboveStartAmntColor);
    r->Lose(2);
    EXPECT_TRUE(view->label->color() == view->belowStartAmntColor);
}

TEST_F(LabelView, AnAutoActivatingLabelShowsItselfAgainWhenTheAmountRises) {
    view->autoActivate = true;
    view->format = "{value}";
    auto r = std::make_shared<Resource>(2, 10, false, false);
    view->SetResource(r);
    EXPECT_TRUE(view->gameObject()->activeSelf());
    // Reaching zero deactivates the label's own object. Unlike a disabled bar, the label must keep
    // its subscription then, or the later gain could not bring it back.
    r->LoseAll();
    EXPECT_FALSE(view->gameObject()->activeSelf());
    r->Gain(4);
    EXPECT_TRUE(view->gameObject()->activeSelf()) << "it kept listening while inactive";
    EXPECT_EQ(view->label->text(), "4");
}

TEST_F(LabelView, DisplayUnknownUnbindsAndAnUnsupportedAnimationWarns) {
    Testing::LogCapture logs;
    auto r = std::make_shared<Resource>(2, 10, false, false);
    view->animationType = Kelmo::AnimationType::CountUp;
    // The animation type has no support here, so binding logs one warning.
    view->SetResource(r);
    EXPECT_EQ(logs.Count(LogType::Warning), 1);
    // Unbinds as well as showing the unknown text. Without that, the following gain would replace
    // the text with 3.
    view->DisplayUnknown();
    EXPECT_EQ(view->label->text(), ResourceLabelView::kUnknown);
    r->Gain(1);
    EXPECT_EQ(view->label->text(), ResourceLabelView::kUnknown);
}

} // namespace
