// Toggles and toggle groups: when the value changes, who is told, and in
// which order (the focus groups and buttons of the game are built on this).
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "support/LogCapture.h"
#include "ui_fixture.h"

namespace {

using namespace Engine;
using ::testing::ElementsAre;

class ToggleTest : public Testing::UITest {
protected:
    // The fixture holds the group's object so that a test can switch it off or parent toggles to
    // it. A second call replaces the held reference.
    Ref<ToggleGroup> MakeGroup(bool allowSwitchOff) {
        groupObject = GameObject::New<RectTransform, ToggleGroup>("Group");
        auto group = groupObject->GetComponent<ToggleGroup>();
        group->allowSwitchOff(allowSwitchOff);
        return group;
    }

    // A toggle that writes "<name>=<value>" to the journal on every event.
    Ref<Toggle> MakeToggle(const char* name, const Ref<ToggleGroup>& group, bool on = false) {
        auto go = GameObject::New<RectTransform, Toggle>(name);
        auto toggle = go->GetComponent<Toggle>();
        // The start value is set silently and the listener is added last, so a new toggle's own
        // setup writes nothing. Joining a group while on can still turn off earlier toggles that
        // already listen, which is why tests clear the journal after building.
        toggle->SetIsOnWithoutNotify(on);
        if (group) toggle->group(group);
        // The handler captures its own copy of the text, so it does not depend on the caller's
        // pointer staying valid.
        std::string label = name;
        toggle->onValueChanged.AddListener(UIEvent<bool>::Listener::Bind(toggle.get(), [label](bool v) {
            Journal().push_back(label + "=" + (v ? "on" : "off"));
        }));
        return toggle;
    }

    Ref<GameObject> groupObject;
};

// The second write of true changes nothing, and the silent reset makes the third one a change
// again. Five writes therefore give three entries.
TEST_F(ToggleTest, TheSetterNotifiesOnlyOnChangeAndWithoutNotifyStaysSilent) {
    auto t = MakeToggle("T", {});
    t->isOn(true);
    t->isOn(true);
    t->SetIsOnWithoutNotify(false);
    t->isOn(true);
    t->isOn(false);
    EXPECT_THAT(Journal(), ElementsAre("T=on", "T=on", "T=off"));
    EXPECT_FALSE(t->isOn());
}

// B was off already and is not told anything. By the time C's listeners run, the group is already
// down to one toggle that is on.
TEST_F(ToggleTest, ATurnedOnToggleTurnsTheOthersOffBeforeItsOwnEvent) {
    auto group = MakeGroup(false);
    auto a = MakeToggle("A", group, true);
    auto b = MakeToggle("B", group);
    auto c = MakeToggle("C", group);
    Journal().clear();
    c->isOn(true);
    EXPECT_THAT(Journal(), ElementsAre("A=off", "C=on"));
    EXPECT_FALSE(a->isOn());
    EXPECT_FALSE(b->isOn());
    ASSERT_EQ(group->ActiveToggles().size(), 1u);
    EXPECT_TRUE(group->ActiveToggles()[0] == c);

    Journal().clear();
    b->SetIsOnWithoutNotify(true);  // the group still keeps one on, silently
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(c->isOn());
}

// The group puts the value back to on, and the toggle still raises one event, so a listener hears
// "on" although the value ended as it began.
TEST_F(ToggleTest, TheLastOnToggleOfANoSwitchOffGroupStaysOnAndReportsOn) {
    auto group = MakeGroup(false);
    auto a = MakeToggle("A", group, true);
    auto b = MakeToggle("B", group);
    Journal().clear();
    a->isOn(false);
    EXPECT_TRUE(a->isOn());
    EXPECT_THAT(Journal(), ElementsAre("A=on"));

    group->allowSwitchOff(true);
    Journal().clear();
    a->isOn(false);
    EXPECT_FALSE(a->isOn());
    EXPECT_THAT(Journal(), ElementsAre("A=off"));
}

// Unlike a single toggle's setter, this call may leave a group that forbids switching off with
// nothing on. The flag reads the same afterwards, and passing false turns the toggles off without
// events.
TEST_F(ToggleTest, SetAllTogglesOffWorksInAnyGroupAndKeepsTheSwitchOffSetting) {
    auto group = MakeGroup(false);
    auto a = MakeToggle("A", group);
    auto b = MakeToggle("B", group, true);
    Journal().clear();
    group->SetAllTogglesOff();
    EXPECT_THAT(Journal(), ElementsAre("B=off"));
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_FALSE(group->allowSwitchOff());

    b->SetIsOnWithoutNotify(true);
    Journal().clear();
    group->SetAllTogglesOff(false);
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(b->isOn());
}

TEST_F(ToggleTest, HandlersMaySetTheValueAgainInsideTheEvent) {
    // A momentary button: switched on, it switches itself off from its handler.
    auto t = MakeToggle("T", {});
    // This listener is added after the journal's own, so "T=on" is written before the nested write
    // raises "T=off". The check of on stops the nested event from writing again. The handler
    // refers to the local t, which must outlive the events.
    t->onValueChanged.AddListener(UIEvent<bool>::Listener::Bind(&t, [&t](bool on) {
        if (on) t->isOn(false);
    }));
    t->isOn(true);
    EXPECT_FALSE(t->isOn());
    EXPECT_THAT(Journal(), ElementsAre("T=on", "T=off"));
}

TEST_F(ToggleTest, TogglesJoinTheGroupWhileEnabledInEnablingOrder) {
    auto group = MakeGroup(true);
    auto a = MakeToggle("A", group);
    auto b = MakeToggle("B", group);
    b->gameObject()->SetActive(false);
    b->isOn(true);  // outside the group while inactive: the group is not involved
    // C joins while on, yet B keeps its value, since an inactive toggle is no member for the group
    // to turn off.
    auto c = MakeToggle("C", group, true);
    EXPECT_TRUE(b->isOn());
    b->gameObject()->SetActive(true);  // rejoins last, and being on turns C off
    EXPECT_FALSE(c->isOn());
    auto active = group->ActiveToggles();
    ASSERT_EQ(active.size(), 1u);
    EXPECT_TRUE(active[0] == b);

    Testing::LogCapture log;
    auto stranger = MakeToggle("S", {});
    // Only members may report to the group; a toggle that was not given this group is refused with
    // an exception.
    EXPECT_THROW(group->NotifyToggleOn(stranger.get()), ArgumentException);
}

TEST_F(ToggleTest, AGroupWithoutSwitchOffTurnsItsFirstToggleOnWhenEnabled) {
    auto group = MakeGroup(false);
    auto a = MakeToggle("A", group);
    auto b = MakeToggle("B", group);
    // As children of the group's object, the toggles go inactive and active together with it,
    // which puts the order of enabling under test.
    a->transform()->SetParent(groupObject->transform(), false);
    b->transform()->SetParent(groupObject->transform(), false);
    groupObject->SetActive(false);
    Journal().clear();
    groupObject->SetActive(true);
    // The group is enabled before its child toggles rejoin; its Start sees them.
    EXPECT_TRUE(Journal().empty());
    // The group's Start runs in this step. It finds nothing on while switching off is forbidden,
    // so it turns on the first toggle, with an event.
    Step();
    EXPECT_TRUE(a->isOn());
    EXPECT_THAT(Journal(), ElementsAre("A=on"));
}

// The handlers are called directly with hand-made event data, so no canvas or pointer is needed.
// The first click and the first submit flip the value; the right button, and the submit after
// interactable is cleared, do not.
TEST_F(ToggleTest, ClicksAndSubmitsFlipOnlyInteractableToggles) {
    auto t = MakeToggle("T", {});
    PointerEventData click(EventSystem::current());
    BaseEventData submit(EventSystem::current());
    t->OnPointerClick(click);
    EXPECT_TRUE(t->isOn());
    click.button(PointerEventData::InputButton::Right);
    t->OnPointerClick(click);
    EXPECT_TRUE(t->isOn());
    t->OnSubmit(submit);
    EXPECT_FALSE(t->isOn());
    t->interactable(false);
    t->OnSubmit(submit);
    EXPECT_FALSE(t->isOn());
    EXPECT_THAT(Journal(), ElementsAre("T=on", "T=off"));
}

} // namespace
