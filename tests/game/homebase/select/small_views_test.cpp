// The ability line's detail panel, the locked element and the cancel input
// of the three menus.
#include <gtest/gtest.h>

#include <memory>

#include "SelectFixture.h"
#include "engine/core/Time.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PlayerInput.h"
#include "game/homebase/LockedRectTransform.h"
#include "kelmo/input/KelmoInput.h"

namespace SelectTesting {
namespace {

class SmallViewsTest : public SelectTest {};

// Follows one line through its whole cycle: selected without an ability, selected with one, held,
// let go and selected again. The line makes its panel from the prefab on demand, and the popup's
// hold count decides how long that panel lives.
TEST_F(SmallViewsTest, AnAbilityLineMakesItsPanelOnFirstUseAndAnotherOnceThePopupLetGo) {
    auto root = Rect("Root");
    auto templateObject = Rect("PanelTemplate", root);
    // The template is inactive, so a plain copy of it would be invisible; the line has to activate
    // the copy itself.
    templateObject->SetActive(false);
    auto prefab = FillDetailPanel(templateObject);
    auto line = AbilityLine("Line", root, prefab);
    auto ability = Ability("Ember Shot", {}, {{DM::AbilityTrigger::OnFire, "burns"}});

    line->OnSelected();
    EXPECT_FALSE(line->tooltipView()) << "no ability: nothing to explain";
    // The second argument marks the ability as upgraded, which adds the plus sign to the label.
    line->SetAbilityData(ability, true);
    EXPECT_EQ(Shown(line->nameLabel), "Ember Shot+");
    line->OnSelected();
    auto first = line->tooltipView();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->gameObject()->activeInHierarchy()) << "the inactive template's copy is shown";
    EXPECT_EQ(first->transform()->parent(), line->tooltipAttachPoint.get());
    EXPECT_EQ(first->hoverPopup()->attachPoint(), Ref<Engine::Transform>(line->tooltipAttachPoint));
    EXPECT_EQ(first->hoverPopup()->holdCount, 1);
    EXPECT_EQ(first->ability(), ability);
    Step(2);
    EXPECT_TRUE(line->tooltipView()) << "held: the panel stays";

    line->OnDeselected();
    // The ability is cleared at once on deselection, while the panel object itself goes during the
    // following frames. Code that still holds the panel must expect it without an ability.
    EXPECT_EQ(first->ability(), nullptr);
    Step(2);
    EXPECT_FALSE(line->tooltipView()) << "let go: the popup removed its panel";
    line->OnSelected();
    ASSERT_TRUE(line->tooltipView());
    // The old reference turns false because its object was destroyed, so the panel now shown
    // cannot be the first one used again.
    EXPECT_FALSE(first) << "the first panel is gone; this one is new";
    line->OnDeselected();

    // No prefab: the line explains nothing.
    auto bare = AbilityLine("Bare", root);
    bare->SetAbilityData(ability, false);
    bare->OnSelected();
    EXPECT_FALSE(bare->tooltipView());
    // No ability hides the line.
    bare->SetAbilityData({}, false);
    EXPECT_FALSE(bare->gameObject()->activeSelf());
    EXPECT_EQ(log.ErrorCount(), 0);
}

// Moving the parent by (290, -60) drags the child along at first, and the next step puts it back
// at its starting world position. Between the move and that step the child is in the wrong place,
// which the inequality check confirms.
TEST_F(SmallViewsTest, ALockedElementKeepsTheWorldPositionItWokeAt) {
    auto parent = Rect("Layout");
    parent->transform()->position(Engine::Vector3(10.0f, 20.0f, 0.0f));
    auto child = Rect<DM::LockedRectTransform>("Locked", parent);
    const Engine::Vector3 start = child->transform()->position();
    parent->transform()->position(Engine::Vector3(300.0f, -40.0f, 0.0f));
    EXPECT_NE(child->transform()->position(), start);
    Step();
    EXPECT_EQ(child->transform()->position(), start);
}

// The map and action names must match those given to PlayerInput and to the navigation scheme in
// SetUp, and the escape binding must match the key that TapCancel presses.
const char* const kActions = R"({
  "actionMaps": [
    { "name": "UI", "actions": [
        { "name": "Confirm", "type": "Button", "bindings": [ { "path": "<Keyboard>/enter" } ] },
        { "name": "Cancel", "type": "Button", "bindings": [ { "path": "<Keyboard>/escape" } ] } ] }
  ]
})";

// Adds a real input path to the fixture: a test keyboard feeds the action asset, PlayerInput owns
// the action map, and KelmoInput turns the Cancel action into navigation for the default context.
class MenuCancelTest : public SelectTest {
protected:
    using Harness = Engine::InputTestHarness;

    void SetUp() override {
        SelectTest::SetUp();
        Engine::Time::frameTime(1.0 / 64.0);
        keyboard = Harness::AddDevice<Engine::Keyboard>();
        asset = Engine::InputActionAsset::FromJson(kActions);
        auto go = Engine::GameObject::New("Input");
        auto player = go->AddComponent<Engine::PlayerInput>();
        player->defaultActionMap("UI");
        player->actions(Ref<Engine::InputActionAsset>(asset));
        auto input = go->AddComponent<Kelmo::KelmoInput>();
        Kelmo::NavigationScheme scheme;
        // The scheme carries the name of the groups' default context, which ties the confirm and
        // cancel actions to the menus' groups.
        scheme.name = Group::DefaultContext;
        scheme.confirmAction = "Confirm";
        scheme.cancelAction = "Cancel";
        input->navigationSchemes = {scheme};
        Step();
    }
    // Press and release fall in separate frames so that the input system sees both changes, and
    // the extra frame lets the release settle before the next tap.
    void TapCancel() {
        Harness::Press(keyboard->escapeKey());
        Step();
        Harness::Release(keyboard->escapeKey());
        Step(2);
    }

    std::shared_ptr<Engine::Keyboard> keyboard;
    std::shared_ptr<Engine::InputActionAsset> asset;
};

// The counters are never reset, so they also catch hidden menus that react. After the second round
// they must read 1, 1, 0: the first menu stays at 1 although cancel was pressed again.
TEST_F(MenuCancelTest, EachShownMenuLeadsBackOnCancelWhateverIsFocusedAndAHiddenOneDoesNot) {
    equipment().unlockedWeaponTypes.Add(DM::WeaponType::Sword);
    auto weapons = MakeWeaponMenu({DM::WeaponType::Sword});
    auto armour = MakeArmorMenu();
    auto details = MakeDetailsMenu();
    game->selectedExpedition(Free(Biome("Forest", 0), 0));
    game->selectedExpedition()->beast(std::make_shared<DM::BeastData>(Identity("Drake"), 1));
    int backs[3] = {0, 0, 0};
    weapons.menu->onNavigateBack += Engine::Action<>::Handler::Bind(&backs[0], [&] { ++backs[0]; });
    armour.menu->onNavigateBack += Engine::Action<>::Handler::Bind(&backs[1], [&] { ++backs[1]; });
    details.menu->onNavigateBack += Engine::Action<>::Handler::Bind(&backs[2], [&] { ++backs[2]; });
    const Ref<DM::MenuView> menus[3] = {weapons.menu, armour.menu, details.menu};
    for (int shown = 0; shown < 3; ++shown) {
        SCOPED_TRACE(shown);
        for (const auto& menu : menus) menu->Hide();
        menus[shown]->Show();
        TapCancel();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(backs[i], i <= shown ? 1 : 0) << i;
    }
}

} // namespace
} // namespace SelectTesting
