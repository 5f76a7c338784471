// The recycling menu: the two exchange buttons follow the picked spark
// type's count, the dust and the type's price and value; create and destroy
// change one spark and the dust and report the moment; the pick survives
// hiding; the spark list takes focus a frame after opening and hands it to
// the buttons on a pick; a button of an unknown type refuses to refresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "game/homebase/DustView.h"
#include "game/homebase/RecycleButtonView.h"
#include "game/homebase/RecyclingMenuController.h"
#include "game/homebase/SelectedSparkView.h"
#include "game/homebase/crafting/CraftingFixture.h"

namespace CraftingTesting {
namespace {

using namespace DM;
using Engine::Ref;
using Engine::String;
using ButtonType = RecycleButtonView::ButtonType;

// Builds a recycling menu by hand with one exchange button for creating and one for destroying.
// Show is expected to take effect at once here, so most tests check the buttons, the counts and
// the dust without stepping the engine.
class RecyclingTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        fire = Spark("Fire");
        // The price and the value differ, so a button that used the wrong rate would show up in
        // its text and in the dust.
        fire->createCost = 20;
        fire->destroyValue = 5;
        ice = Spark("Ice");

        auto root = Rect("Recycling");
        root->SetActive(false);
        menu = root->AddComponent<RecyclingMenuController>();
        sparksGroup = GroupOn("SparksGroup", root);
        buttonsGroup = GroupOn("ButtonsGroup", root);
        menu->sparksGroup = sparksGroup;
        menu->buttonsGroup = buttonsGroup;
        menu->inventoryView = SparkList(sparksGroup);
        menu->dustView = Rect("Dust", root)->AddComponent<DustView>();
        menu->dustView->text = Text("Text", menu->dustView->gameObject());
        auto selectedObject = Rect("Selected", root);
        menu->selectedSparkView = selectedObject->AddComponent<SelectedSparkView>();
        menu->selectedSparkView->icon = Picture("Icon", selectedObject);
        menu->selectedSparkView->countTextParent = Rect("CountParent", selectedObject);
        menu->selectedSparkView->countText = Text("Count", menu->selectedSparkView->countTextParent);
        menu->backButton = Rect<Engine::Image, Engine::Button>("Back", root)->GetComponent<Engine::Button>();
        menu->createButton = MakeButton("Create", ButtonType::Create);
        menu->destroyButton = MakeButton("Destroy", ButtonType::Destroy);
        menu->onNavigateBack += Engine::Action<>::Handler::Bind(&backs, [this] { ++backs; });
        // Switched on once after all parts are wired, so whatever the components do on their first
        // activation finds them in place. It is switched off again so that each test starts with a
        // hidden menu.
        root->SetActive(true);
        root->SetActive(false);
    }

    // Puts the view on the same object as its button. The view is returned without a refresh,
    // which lets a test build one with a type that the menu does not know.
    Ref<RecycleButtonView> MakeButton(const char* name, ButtonType type) {
        auto button = Button(name, buttonsGroup->gameObject(), buttonsGroup);
        auto view = button->gameObject()->AddComponent<RecycleButtonView>();
        view->type = type;
        view->button = button;
        view->valueText = Text("Value", button->gameObject());
        return view;
    }

    std::string DustShown() const { return menu->dustView->text->text().str(); }
    bool CreateEnabled() const { return menu->createButton->button->interactable(); }
    bool DestroyEnabled() const { return menu->destroyButton->button->interactable(); }

    Ref<SparkData> fire, ice;
    Ref<RecyclingMenuController> menu;
    Ref<Kelmo::ToggleButtonGroup> sparksGroup, buttonsGroup;
    int backs = 0;
};

TEST_F(RecyclingTest, BeforeAnyPickBothButtonsAreOffAndNothingIsShown) {
    // Two sparks and 100 dust would be enough for either exchange, so only the missing pick can
    // keep the buttons off.
    Hold(fire, 2);
    avatar->dust = 100;
    menu->Show();
    EXPECT_FALSE(CreateEnabled());
    EXPECT_FALSE(DestroyEnabled());
    EXPECT_FALSE(menu->selectedSparkView->icon->enabled());
    EXPECT_FALSE(menu->selectedSparkView->countTextParent->activeSelf());
    EXPECT_EQ(menu->createButton->valueText->text(), RecycleButtonView::NoSparkText);
    EXPECT_EQ(menu->destroyButton->valueText->text(), RecycleButtonView::NoSparkText);
    EXPECT_EQ(DustShown(), "100");
}

TEST_F(RecyclingTest, TheButtonsFollowTheCountTheDustAndTheTypesRates) {
    struct Case {
        int32_t sparks, dust;
        bool create, destroy;
    };
    // The dust limit is tested on both sides of the price of 20: 19 keeps create off and 20 turns
    // it on. Destroy depends on the count alone, so one spark is enough even without dust.
    const std::vector<Case> cases = {
        {0, 0, false, false}, {1, 0, false, true}, {0, 19, false, false},
        {0, 20, true, false}, {3, 21, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sparks " + std::to_string(c.sparks) + ", dust " + std::to_string(c.dust));
        Hold(fire, c.sparks);
        avatar->dust = c.dust;
        // The pick is set directly because the menu refuses a click on a type with a count of 0,
        // which several cases need.
        menu->selectedSpark = fire;
        menu->Show();
        EXPECT_EQ(CreateEnabled(), c.create);
        EXPECT_EQ(DestroyEnabled(), c.destroy);
        EXPECT_EQ(menu->createButton->valueText->text(), "20 dust");
        EXPECT_EQ(menu->destroyButton->valueText->text(), "5 dust");
        EXPECT_EQ(menu->selectedSparkView->countText->text(), std::to_string(c.sparks));
        menu->Hide();
    }
}

TEST_F(RecyclingTest, CreatingSpendsTheDustPriceForOneSpark) {
    Hold(fire, 1);
    // Exactly the price, so the exchange leaves 20 - 20 = 0 dust and the button has to switch
    // itself off afterwards.
    avatar->dust = 20;
    menu->Show();
    menu->OnInventorySparkClicked(fire);
    ASSERT_TRUE(CreateEnabled());
    menu->createButton->button->onClicked.Invoke();
    EXPECT_EQ(Count(fire), 2);
    EXPECT_EQ(avatar->dust, 0);
    EXPECT_EQ(DustShown(), "0");
    EXPECT_FALSE(CreateEnabled());
    EXPECT_EQ(HomeBaseTesting::Triggers(log), (std::vector<std::string>{"ItemRecreated"}));
}

TEST_F(RecyclingTest, DestroyingTheLastSparkKeepsTheTypePickedWithTheButtonOff) {
    Hold(fire, 1);
    avatar->dust = 3;
    menu->Show();
    menu->OnInventorySparkClicked(fire);
    menu->destroyButton->button->onClicked.Invoke();
    EXPECT_EQ(Count(fire), 0);
    // The value is added to the dust already held: 3 + 5 = 8.
    EXPECT_EQ(avatar->dust, 8);
    // The type stays picked at a count of 0, so the player could create it again once there is
    // enough dust.
    EXPECT_EQ(menu->selectedSpark, fire);
    EXPECT_EQ(menu->selectedSparkView->countText->text(), "0");
    EXPECT_FALSE(DestroyEnabled());
    EXPECT_EQ(HomeBaseTesting::Triggers(log), (std::vector<std::string>{"ItemRecycled"}));
}

TEST_F(RecyclingTest, PickingATypeHeldAtZeroChangesNothing) {
    Hold(fire, 1);
    Hold(ice, 0);
    menu->Show();
    Step();
    menu->OnInventorySparkClicked(fire);
    // Fire was picked first, so this shows that the refused click keeps the earlier pick and does
    // not clear it.
    menu->OnInventorySparkClicked(ice);
    EXPECT_EQ(menu->selectedSpark, fire);
}

TEST_F(RecyclingTest, ThePickSurvivesHidingAndTheHandlersGoWithTheMenu) {
    Hold(fire, 2);
    avatar->dust = 0;
    menu->Show();
    menu->OnInventorySparkClicked(fire);
    menu->Hide();
    // Hidden: the buttons no longer reach the menu.
    menu->destroyButton->onClicked.Invoke();
    EXPECT_EQ(Count(fire), 2);
    menu->Show();
    menu->Show();  // shown twice: still one exchange per click
    EXPECT_EQ(menu->selectedSpark, fire);
    EXPECT_EQ(menu->selectedSparkView->countText->text(), "2");
    menu->destroyButton->onClicked.Invoke();
    // One click, one exchange: the count goes from 2 to 1 and the dust from 0 to 5. If the second
    // Show had added its handlers again, the result would be 0 sparks and 10 dust.
    EXPECT_EQ(Count(fire), 1);
    EXPECT_EQ(avatar->dust, 5);
}

TEST_F(RecyclingTest, TheSparkListTakesFocusAFrameAfterOpeningAndAPickMovesItToTheButtons) {
    Hold(fire, 1);
    avatar->dust = 40;
    menu->Show();
    EXPECT_FALSE(sparksGroup->isFocused());
    Step();
    EXPECT_TRUE(sparksGroup->isFocused());
    menu->OnInventorySparkClicked(fire);
    // The list has to give up the focus in the same call that passes it to the buttons, with no
    // frame in between.
    EXPECT_FALSE(sparksGroup->isFocused());
    EXPECT_TRUE(buttonsGroup->isFocused());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(RecyclingTest, TheBackButtonLeadsBack) {
    menu->Show();
    menu->backButton->onClick().Invoke();
    EXPECT_EQ(backs, 1);
}

TEST_F(RecyclingTest, AButtonOfAnUnknownTypeThrowsOnItsFirstRefresh) {
    // The value 2 is neither Create nor Destroy. Building the view is accepted, and the refusal
    // comes with the refresh.
    auto view = MakeButton("Odd", static_cast<ButtonType>(2));
    EXPECT_THROW(view->Refresh(fire, 1, 100), Engine::NotImplementedException);
    // The type is refused without a spark as well, so the mistake shows before anything has been
    // picked.
    EXPECT_THROW(view->Refresh({}, 0, 0), Engine::NotImplementedException);
}

} // namespace
} // namespace CraftingTesting
