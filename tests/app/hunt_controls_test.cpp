// The hunt's named controls as a person meets them: a button accepts a
// press only while shown, interactable, and not in the frame it was enabled
// (a toggle button ignores that frame's press); the shown one of two with
// the same name is found; a press on a missing or unpressable control is an
// error naming it; a menu counts as shown only once open.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/HuntControls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "kelmo/ui/ToggleButton.h"
#include "support/EngineTest.h"

namespace {

using Engine::GameObject;
using Engine::Ref;

class HuntControls : public Testing::EngineTest {
protected:
    Ref<Kelmo::ToggleButton> Button(const char* name, bool active = true) {
        auto go = GameObject::New<Engine::RectTransform>(name);
        go->SetActive(active);
        auto button = go->AddComponent<Kelmo::ToggleButton>();
        button->behavior = Kelmo::ToggleButton::Behavior::Button;
        clicks = 0;
        button->onClicked += Engine::Delegate<void()>::Bind(this, [this] { ++clicks; });
        return button;
    }
    int clicks = 0;
};

TEST_F(HuntControls, AButtonTakesAPressOnlyWhileShownInteractableAndPastItsEnablingFrame) {
    Ref<Kelmo::ToggleButton> depart = Button("DepartButton");
    EXPECT_FALSE(Runner::Hunt::IsInteractable("DepartButton")) << "enabled in this frame";
    Step();
    EXPECT_TRUE(Runner::Hunt::IsInteractable("DepartButton"));
    Runner::Hunt::Press("DepartButton");
    EXPECT_EQ(clicks, 1);

    depart->interactable(false);
    EXPECT_FALSE(Runner::Hunt::IsInteractable("DepartButton"));
    EXPECT_THROW(Runner::Hunt::Press("DepartButton"), std::runtime_error);
    depart->interactable(true);

    depart->gameObject()->SetActive(false);
    EXPECT_FALSE(Runner::Hunt::IsInteractable("DepartButton"));
    try {
        Runner::Hunt::Press("DepartButton");
        ADD_FAILURE() << "a hidden control took a press";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("DepartButton"), std::string::npos) << e.what();
    }
    depart->gameObject()->SetActive(true);
    EXPECT_FALSE(Runner::Hunt::IsInteractable("DepartButton")) << "enabled again in this frame";
    Step();
    Runner::Hunt::Press("DepartButton");
    EXPECT_EQ(clicks, 2);
}

TEST_F(HuntControls, OfTwoControlsWithOneNameTheOneThatTakesAPressIsFound) {
    Ref<Kelmo::ToggleButton> locked = Button("Option");
    locked->interactable(false);
    Ref<Kelmo::ToggleButton> hidden = Button("Option", false);
    Ref<Kelmo::ToggleButton> open = Button("Option");
    Step();
    EXPECT_EQ(Runner::Hunt::FindControl("Option"), Ref<Engine::Selectable>(open));
    open->gameObject()->SetActive(false);
    EXPECT_EQ(Runner::Hunt::FindControl("Option"), Ref<Engine::Selectable>(locked)) << "shown, if not pressable";
    EXPECT_FALSE(Runner::Hunt::FindControl("Nothing"));
}

TEST_F(HuntControls, NoMapNoResultsNoOfferOutsideTheirScenes) {
    EXPECT_FALSE(Runner::Hunt::MapReady());
    EXPECT_FALSE(Runner::Hunt::RegionChoiceOpen());
    EXPECT_FALSE(Runner::Hunt::BeastCell());
    EXPECT_FALSE(Runner::Hunt::RevealRunning());
    EXPECT_TRUE(Runner::Hunt::OfferedPanels().empty());
    EXPECT_EQ(Runner::Hunt::FirstFreeExpedition(), 0);
    EXPECT_THROW(Runner::Hunt::ChooseExpedition(1), std::runtime_error);
    EXPECT_THROW(Runner::Hunt::ChooseOption(1), std::runtime_error);
    EXPECT_THROW(Runner::Hunt::CellScreenPoint({0, 0, 0}), std::runtime_error);
    EXPECT_FALSE(Runner::Hunt::MenuShown("ExpeditionMenu"));
}

} // namespace
