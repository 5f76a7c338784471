// Dropdown buttons: opening takes the focus with the current choice selected
// and in view, a confirmed choice closes the list and reports it, cancelling
// gives the focus back, re-opening builds fresh buttons from the pool.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "kelmo/layout/KeVerticalLayoutGroup.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/scrolling/ScrollToSelected.h"
#include "kelmo/ui/DropdownToggleButton.h"
#include "kelmo/ui/DropdownToggleButtonChoices.h"
#include "kelmo/ui/ui_fixture.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using Kelmo::DropdownToggleButton;
using Kelmo::DropdownToggleButtonChoices;
using Testing::Counter;

// A page group holding the dropdown and one other button, and the dropdown's
// choice panel: a vertical list of 40-high buttons from a pool, in a scroll
// view 100 high.
class Dropdown : public Testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        page = MakeGroup("page", Group::Axis::Vertical);
        // Lets the page stay without a switched-on button, as the tests expect the dropdown to be
        // off again once the list closes.
        page->allowSwitchOff(true);

        // The panel, built while inactive so its subscriptions find their parts.
        panelGo = GameObject::New("panel", {&TypeOf<RectTransform>()});
        panelGo->SetActive(false);
        auto choiceGroupGo = GameObject::New("choiceGroup");
        choiceGroupGo->transform()->SetParent(panelGo->transform(), false);
        choiceGroup = choiceGroupGo->AddComponent<Group>();
        choiceGroup->axis = Group::Axis::Vertical;
        // Otherwise the group would switch a choice on by itself, which reads as a click.
        choiceGroup->allowSwitchOff(true);

        auto viewGo = GameObject::New("view", {&TypeOf<RectTransform>()});
        viewGo->transform()->SetParent(panelGo->transform(), false);
        viewGo->GetComponent<RectTransform>()->sizeDelta({200, 100});
        scrollRect = viewGo->AddComponent<ScrollRect>();
        scrollRect->movementType(ScrollRect::MovementType::Clamped);
        scrollRect->inertia(false);

        auto contentGo = GameObject::New("content", {&TypeOf<RectTransform>()});
        auto content = contentGo->GetComponent<RectTransform>();
        content->SetParent(viewGo->transform(), false);
        // Anchored to the top edge over the full width with the pivot on top, so the content hangs
        // down from there. Its height of 320 is room for eight choices of 40.
        content->anchorMin({0, 1});
        content->anchorMax({1, 1});
        content->pivot({0.5f, 1});
        content->sizeDelta({0, 320});
        scrollRect->content(content);
        auto column = contentGo->AddComponent<Kelmo::KeVerticalLayoutGroup>();
        // With height control and expansion off, each button keeps the 40 from its template, which
        // the scroll position expected in the tests depends on.
        column->childControlHeight(false);
        column->childForceExpandHeight(false);
        pool = contentGo->AddComponent<Kelmo::PrefabPool>();

        auto templateGo = GameObject::New("choice", {&TypeOf<RectTransform>()});
        templateGo->transform()->SetParent(content.get(), false);
        auto templateRect = templateGo->GetComponent<RectTransform>();
        templateRect->pivot({0, 1});
        templateRect->sizeDelta({200, 40});
        auto choice = templateGo->AddComponent<Button>();
        // The panel's group is set on the template, and the spawned buttons are later expected as
        // that group's selected toggle.
        choice->group(Ref<ToggleGroup>(choiceGroup));
        choice->behavior = Button::Behavior::Button;
        auto textGo = GameObject::New("text", {&TypeOf<RectTransform>(), &TypeOf<TextMeshProUGUI>()});
        textGo->transform()->SetParent(templateGo->transform(), false);
        pool->prefab = choice;

        scroller = viewGo->AddComponent<Kelmo::ScrollToSelected>();
        auto cancelGo = GameObject::New("cancel", {&TypeOf<RectTransform>()});
        cancelGo->transform()->SetParent(panelGo->transform(), false);
        // The qualified name is needed: plain Button in this fixture is the toggle kind with a
        // group and a behavior, while the cancel button is the engine's own with onClick.
        cancel = cancelGo->AddComponent<Engine::Button>();

        panel = panelGo->AddComponent<DropdownToggleButtonChoices>();
        panel->group = choiceGroup;
        panel->pool = pool;
        panel->cancelButton = cancel;
        panel->scroller = scroller;

        // The dropdown button in the page.
        auto dropdownGo = GameObject::New("dropdown", {&TypeOf<RectTransform>()});
        // Kept inactive while its parts are wired. The activation further down comes once choices,
        // label and group are all set.
        dropdownGo->SetActive(false);
        auto labelGo = GameObject::New("label", {&TypeOf<RectTransform>(), &TypeOf<TextMeshProUGUI>()});
        labelGo->transform()->SetParent(dropdownGo->transform(), false);
        dropdown = dropdownGo->AddComponent<DropdownToggleButton>();
        dropdown->choices = panel;
        dropdown->label = labelGo->GetComponent<TMP_Text>();
        dropdown->group(Ref<ToggleGroup>(page));
        dropdownGo->transform()->position({0, 100, 0});
        dropdownGo->SetActive(true);
        other = AddButton(page, "other", 0, 0);

        // Appends each reported index, so the tests see order and repeats and not just the last
        // value.
        dropdown->onChoiceChanged += Delegate<void(int32_t)>::Bind(&changes, [this](int32_t i) { changes.push_back(i); });
        // The shared_ptr has an empty deleter because the counter is a member of the fixture and
        // must not be deleted when the delegate lets go of it.
        dropdown->onChoiceCanceled += Delegate<void()>(std::shared_ptr<Counter>(&cancels, [](Counter*) {}), &Counter::Hit);
        Step();
    }

    // Fills the dropdown with "a" to "h", so index and letter can be checked against each other: 2
    // is "c" and 7 is "h".
    void SetEightChoices(int32_t index) {
        List<String> list;
        for (const char* c : {"a", "b", "c", "d", "e", "f", "g", "h"}) list.Add(c);
        dropdown->SetChoices(list, index);
    }

    // The page holds the focus on the dropdown; enter opens the list.
    void Open() {
        // Focus is given and a frame stepped before the key goes down, so that the press reaches
        // the dropdown. With no choices set, the same press opens nothing.
        page->Focus(Ref<Toggle>(dropdown));
        Step();
        Tap(keyboard->enterKey());
    }

    const String& Label() const { return dropdown->label->text(); }
    bool PanelOpen() const { return panelGo->activeSelf(); }

    Ref<Group> page;
    Ref<Group> choiceGroup;
    Ref<GameObject> panelGo;
    Ref<ScrollRect> scrollRect;
    Ref<Kelmo::PrefabPool> pool;
    Ref<Kelmo::ScrollToSelected> scroller;
    Ref<Engine::Button> cancel;
    Ref<DropdownToggleButtonChoices> panel;
    Ref<DropdownToggleButton> dropdown;
    Ref<Button> other;
    // Indices reported through onChoiceChanged, oldest first.
    std::vector<int32_t> changes;
    Counter cancels;
};

TEST_F(Dropdown, WithoutChoicesItShowsThePlaceholderAndOpensNothing) {
    EXPECT_EQ(Label(), String(DropdownToggleButton::PlaceholderText));
    Testing::LogCapture log;
    Open();
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(log.CountContaining(LogType::Warning, "no choices"), 1);
}

TEST_F(Dropdown, SetChoicesShowsTheChoiceAtOnceWithoutReportingIt) {
    SetEightChoices(2);
    EXPECT_EQ(Label(), String("c"));
    EXPECT_EQ(dropdown->currentIndex(), 2);
    EXPECT_TRUE(changes.empty());
    // A new list replaces the old one; the caller's list is copied.
    List<String> list;
    list.Add("x");
    list.Add("y");
    dropdown->SetChoices(list, 1);
    list.Clear();
    EXPECT_EQ(Label(), String("y"));
    ASSERT_EQ(dropdown->choiceList()->size(), 2u);
    EXPECT_TRUE(changes.empty());
}

TEST_F(Dropdown, AnIndexOutsideTheListIsClampedWithAWarning) {
    Testing::LogCapture log;
    // Eight choices have the indices 0 to 7, so 12 becomes 7.
    SetEightChoices(12);
    EXPECT_EQ(dropdown->currentIndex(), 7);
    EXPECT_EQ(Label(), String("h"));
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    // Show is called directly, past the dropdown, so the panel has to clamp by itself: -4 becomes
    // 0.
    panel->Show(*dropdown->choiceList(), -4);
    EXPECT_EQ(choiceGroup->selectedToggle(), Ref<Toggle>(panel->spawnedButtons[0]));
}

TEST_F(Dropdown, OpeningSelectsTheCurrentChoiceInViewAndCancelGivesTheFocusBack) {
    Testing::LogCapture log;
    SetEightChoices(5);
    Open();
    ASSERT_TRUE(PanelOpen());
    ASSERT_EQ(panel->spawnedButtons.Count(), 8);
    // The panel remembers the group that had the focus so that closing can hand it back, which the
    // checks after the escape key look for.
    EXPECT_EQ(panel->previousGroup, page);
    EXPECT_TRUE(choiceGroup->isFocused());
    EXPECT_EQ(choiceGroup->selectedToggle(), Ref<Toggle>(panel->spawnedButtons[5]));
    EXPECT_EQ(panel->spawnedButtons[5]->GetComponentInChildren<TMP_Text>()->text(), String("f"));
    // Item 5 spans 200..240 from the top; a view of 100 shows it when its top is at 140.
    EXPECT_NEAR(scrollRect->verticalNormalizedPosition(), 1.0f - 140.0f / 220.0f, 1e-4f);

    Tap(keyboard->escapeKey());
    EXPECT_FALSE(PanelOpen());
    EXPECT_TRUE(page->isFocused());
    EXPECT_EQ(cancels.count, 1);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(dropdown->currentIndex(), 5);
    EXPECT_FALSE(dropdown->isOn());
    // On failure this prints the first captured message, and the test for an empty log guards the
    // call to front().
    EXPECT_EQ(log.ErrorCount(), 0) << (log.empty() ? "" : log.Conditions().front());
}

TEST_F(Dropdown, ConfirmingAChoiceClosesTheListAndReportsItOnce) {
    Testing::LogCapture log;
    SetEightChoices(5);
    Open();
    // One press moves the selection from 5 to 6. Moving alone must not report anything, which is
    // why exactly one change is expected after the enter key.
    Tap(keyboard->downArrowKey());
    ASSERT_EQ(choiceGroup->selectedToggle(), Ref<Toggle>(panel->spawnedButtons[6]));
    Tap(keyboard->enterKey());
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(changes, std::vector<int32_t>{6});
    EXPECT_EQ(cancels.count, 0) << "closing after a choice is no cancel";
    EXPECT_EQ(dropdown->currentIndex(), 6);
    EXPECT_EQ(Label(), String("g"));
    EXPECT_FALSE(dropdown->isOn());
    EXPECT_TRUE(page->isFocused());
    EXPECT_EQ(log.ErrorCount(), 0) << (log.empty() ? "" : log.Conditions().front());
}

TEST_F(Dropdown, APointerClickOnAChoiceConfirmsIt) {
    SetEightChoices(0);
    Open();
    panel->spawnedButtons[3]->isOn(true);  // what a click does
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(changes, std::vector<int32_t>{3});
    EXPECT_EQ(Label(), String("d"));
}

TEST_F(Dropdown, TheCancelButtonCancels) {
    SetEightChoices(1);
    Open();
    // This path goes round the keyboard, yet has to end like the escape key: one cancel and the
    // index unchanged.
    cancel->onClick().Invoke();
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(cancels.count, 1);
    EXPECT_EQ(dropdown->currentIndex(), 1);
}

TEST_F(Dropdown, ReopeningBuildsFreshButtonsFromThePool) {
    SetEightChoices(1);
    Open();
    // Copied before closing, since the buttons go back to the pool and the panel's own list is
    // filled anew by the next opening.
    std::vector<Ref<Kelmo::ToggleButton>> first(panel->spawnedButtons.items().begin(),
                                                panel->spawnedButtons.items().end());
    Tap(keyboard->escapeKey());
    for (const auto& button : first) {
        EXPECT_EQ(button->onClicked.Count(), 0) << "returned with no callbacks";
        EXPECT_FALSE(button->gameObject()->activeSelf());
    }
    Open();
    ASSERT_EQ(panel->spawnedButtons.Count(), 8);
    // Pooled buttons can be handed out again, so exactly one callback on each shows that none was
    // stacked on an old one.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(panel->spawnedButtons[i]->onClicked.Count(), 1);
    panel->spawnedButtons[7]->isOn(true);
    EXPECT_EQ(changes, std::vector<int32_t>{7}) << "the new buttons report their own index";
}

} // namespace
