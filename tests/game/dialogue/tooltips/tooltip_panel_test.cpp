// The shared tooltip panel and the controls that drive it through focus and
// the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/dialogue/ShowTooltipWhenSelected.h"
#include "kelmo/ui/ToggleButton.h"
#include "support/LogCapture.h"
#include "TooltipFixture.h"

namespace TooltipTests {
namespace {

using DM::ShowTooltipWhenSelected;

// All rows use one panel, and a row that keeps an old text finds the one an earlier row left
// there. The order of the rows is therefore part of the test.
TEST_F(TooltipTest, ShowReplacesOnlyTheTextsItIsGivenAndShowsNonEmptyOnes) {
    auto panel = Panel();
    struct Case {
        const char* name;
        String title, description;
        // What the label holds even while it is hidden, which is why the text and its visibility
        // are checked apart.
        const char* shownTitle;
        bool titleShown;
        const char* shownDescription;
        bool descriptionShown;
    };
    // The two texts treat an empty string differently. An empty title is handled like a null one
    // and leaves the old text in place, while an empty description is written. So the fourth row
    // still finds "Other" and the fifth finds "".
    const Case cases[] = {
        {"both texts", "Burn", "Deals damage", "Burn", true, "Deals damage", true},
        {"an empty title keeps the old one, hidden", "", "Other", "Burn", false, "Other", true},
        {"a null title as well", String(), "Other", "Burn", false, "Other", true},
        {"a null description keeps the old one, hidden", "Stun", String(), "Stun", true, "Other", false},
        {"an empty description is set, and hidden", "Stun", "", "Stun", true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hiding first makes the canvas check count for every row; otherwise the panel would still
        // be open from the row before.
        panel->Hide();
        panel->Show(c.title, c.description);
        EXPECT_TRUE(panel->canvas->enabled());
        EXPECT_EQ(Shown(panel->titleText), c.shownTitle);
        EXPECT_EQ(TitleShown(panel), c.titleShown);
        EXPECT_EQ(Shown(panel->descriptionText).str(), c.shownDescription);
        EXPECT_EQ(DescriptionShown(panel), c.descriptionShown);
    }
    panel->Hide();
    EXPECT_FALSE(panel->canvas->enabled());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(Shown(panel->titleText), "Stun") << "hiding keeps the texts";
}

// A control whose texts come from live data.
class CountingTooltip : public ShowTooltipWhenSelected {
public:
    // Read again at each show, so a test can change it between two shows and see the new number.
    int count = 0;
    String GetTooltipTitleString() override { return "Arrows"; }
    String GetTooltipDescriptionString() override { return String("You have ") + std::to_string(count).c_str() + " left"; }
};

class ControlsTest : public TooltipTest {
protected:
    // The default strings can be left out for a subclass that overrides the text getters, as
    // CountingTooltip does.
    template <class T = ShowTooltipWhenSelected>
    Ref<T> Control(const char* name, const Ref<DM::GenericTooltipView>& panel, const char* title = "",
                   const char* description = "") {
        auto go = Rect<Kelmo::ToggleButton>(name);
        // The fields are filled while the object is inactive because waking already uses the
        // panel: it hides it, and a control without one logs an error. Activation has to come
        // last.
        go->SetActive(false);
        auto control = go->AddComponent<T>();
        control->tooltipView = panel;
        control->defaultTitleString = title;
        control->defaultDescriptionString = description;
        go->SetActive(true);
        return control;
    }
};

// Focus and pointer are two separate ways to the same show and hide. Each is run through once, so
// the callbacks must read show, hide, show, hide.
TEST_F(ControlsTest, FocusAndPointerShowTheControlsTextsAndRaiseTheirCallbacks) {
    auto panel = Panel();
    // Opens the panel first, since a panel that was never shown would pass the next visibility
    // check without being hidden by the control.
    panel->Show("left over", "from before");
    auto bow = Control("Bow", panel, "Bow", "Shoots far");
    EXPECT_FALSE(panel->isVisible()) << "Awake hides the panel";
    EXPECT_EQ(bow->toggleButton.get(), bow->GetComponent<Kelmo::ToggleButton>().get());

    std::vector<std::string> calls;
    auto shown = Engine::Delegate<void()>::Bind(&calls, [&calls] { calls.push_back("show"); });
    auto hidden = Engine::Delegate<void()>::Bind(&shown, [&calls] { calls.push_back("hide"); });
    bow->onShow += shown;
    bow->onHide += hidden;

    Select(Ref<GameObject>(bow->gameObject()));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(Shown(panel->titleText), "Bow");
    EXPECT_EQ(Shown(panel->descriptionText), "Shoots far");
    Select({});
    EXPECT_FALSE(panel->isVisible());

    Enter(Ref<GameObject>(bow->gameObject()));
    EXPECT_TRUE(panel->isVisible());
    Exit(Ref<GameObject>(bow->gameObject()));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(calls, (std::vector<std::string>{"show", "hide", "show", "hide"}));

    // Subclasses build their texts when shown.
    auto quiver = Control<CountingTooltip>("Quiver", panel);
    quiver->count = 4;
    Enter(Ref<GameObject>(quiver->gameObject()));
    EXPECT_EQ(Shown(panel->titleText), "Arrows");
    EXPECT_EQ(Shown(panel->descriptionText), "You have 4 left");
    // The panel is still open with the old number. The new one appears because selecting the
    // control shows it again and builds the texts anew.
    quiver->count = 3;
    Select(Ref<GameObject>(quiver->gameObject()));
    EXPECT_EQ(Shown(panel->descriptionText), "You have 3 left");
}

// The panel follows the last call, whichever control made it. A hide from one control therefore
// also closes a tooltip that another has shown.
TEST_F(ControlsTest, OnASharedPanelTheLastShowOrHideWins) {
    auto panel = Panel();
    auto a = Control("A", panel, "A", "first");
    auto b = Control("B", panel, "B", "second");
    auto goA = Ref<GameObject>(a->gameObject());
    auto goB = Ref<GameObject>(b->gameObject());

    // The event system deselects A before it selects B: B's texts stay.
    Select(goA);
    // The hide from A arrives before the show from B. In the opposite order the panel would end up
    // hidden.
    Select(goB);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(Shown(panel->titleText), "B");

    // The mouse leaving A after B took the focus hides the panel B showed.
    Enter(goA);
    // B still has the focus here; the pointer's show replaced its texts without any change of
    // selection.
    EXPECT_EQ(Shown(panel->titleText), "A");
    Exit(goA);
    EXPECT_FALSE(panel->isVisible());

    // And the pointer entering A after B's deselect shows A again.
    Select({});
    Enter(goA);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(Shown(panel->titleText), "A");
}

// The button's event is invoked directly, without the event system, so that only the control's
// subscription is tested.
TEST_F(ControlsTest, ADisabledControlNoLongerFollowsItsButton) {
    auto panel = Panel();
    auto control = Control("Control", panel, "T", "D");
    control->enabled(false);
    control->toggleButton->onSelected.Invoke();
    EXPECT_FALSE(panel->isVisible());
    // Enabling has to subscribe again. If only the first wake did so, the second invoke would show
    // nothing.
    control->enabled(true);
    control->toggleButton->onSelected.Invoke();
    EXPECT_TRUE(panel->isVisible());
}

// With no button there is no selection event to follow, but the pointer handlers belong to the
// control itself and still work.
TEST_F(ControlsTest, AControlWithoutAButtonAnswersThePointerOnly) {
    auto panel = Panel();
    auto go = Rect("Plain");
    go->SetActive(false);
    auto control = go->AddComponent<ShowTooltipWhenSelected>();
    control->tooltipView = panel;
    control->defaultTitleString = "Plain";
    go->SetActive(true);
    EXPECT_EQ(control->toggleButton, nullptr);
    Enter(go);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(ControlsTest, AControlWithoutAPanelFailsClearlyWhenItWakes) {
    // The error is the expected result here, so the fixture must not count it as a failure.
    allowErrors = true;
    // The capture has to exist before the component is added: the object is already active, so the
    // control wakes and logs inside AddComponent.
    Testing::LogCapture log;
    auto go = Rect<Kelmo::ToggleButton>("Orphan");
    go->AddComponent<ShowTooltipWhenSelected>();
    ASSERT_TRUE(log.Contains("has no tooltip panel"));
}

} // namespace
} // namespace TooltipTests
