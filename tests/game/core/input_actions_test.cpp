/*
 * Checks the DunmarrowInput wrapper against its action asset: the maps, actions and schemes it
 * exposes, the caching of scheme indices, the hooking of callback targets, and the effects of
 * enabling and disposing. In the callback tests a simulated key press reaches the Battle map when
 * a frame is stepped, and the map passes each phase to the target given to SetCallbacks, where a
 * BattleProbe notes it as text. Hooking and enabling are separate steps, so a test that expects
 * calls has to do both. Each test builds its own wrapper, while the fixture supplies the keyboard
 * and mouse.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "game/core/DunmarrowInput.h"
#include "support/EngineTest.h"

using DM::DunmarrowInput;
using DM::InputContext;
using Engine::InputTestHarness;

namespace {

// Records "<name> <phase>" for every Battle callback it receives.
class BattleProbe : public DM::IBattleActions {
public:
    // The name prefixes each record, which tells two probes apart when one replaces the other.
    explicit BattleProbe(std::string name) : name_(std::move(name)) {}
    std::vector<std::string> calls;

    void OnCancel(InputContext c) override { Note("Cancel", c); }
    void OnAbilityHotkey1(InputContext c) override { Note("AbilityHotkey1", c); }
    void OnAbilityHotkey2(InputContext c) override { Note("AbilityHotkey2", c); }
    void OnAbilityHotkey3(InputContext c) override { Note("AbilityHotkey3", c); }
    void OnAbilityHotkey4(InputContext c) override { Note("AbilityHotkey4", c); }
    void OnEndTurn(InputContext c) override { Note("EndTurn", c); }
    void OnUseAbility(InputContext c) override { Note("UseAbility", c); }
    void OnAim(InputContext c) override { Note("Aim", c); }
    void OnNudgeLeft(InputContext c) override { Note("NudgeLeft", c); }
    void OnNudgeRight(InputContext c) override { Note("NudgeRight", c); }
    void OnRotateLeft(InputContext c) override { Note("RotateLeft", c); }
    void OnRotateRight(InputContext c) override { Note("RotateRight", c); }

private:
    // Takes the first phase that holds and appends a line such as "A Cancel started". A context in
    // none of the three phases is noted as "?", so it shows up as a mismatch instead of vanishing.
    void Note(const char* action, const InputContext& c) {
        const char* phase = c.started() ? "started" : c.performed() ? "performed" : c.canceled() ? "canceled" : "?";
        calls.push_back(name_ + " " + action + " " + phase);
    }
    std::string name_;
};

class DunmarrowInputTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InputTestHarness::AddDevice<Engine::Keyboard>();
        InputTestHarness::AddDevice<Engine::Mouse>();
    }
    // Steps a frame after the press and another after the release, so the two are processed apart.
    // For a hooked button this yields started and performed, then canceled.
    void PressAndRelease(const char* path) {
        InputTestHarness::Press(path);
        Step();
        InputTestHarness::Release(path);
        Step();
    }
};

TEST_F(DunmarrowInputTest, MapsActionsAndSchemesAreThoseOfTheGame) {
    DunmarrowInput input;
    // These lists are compared element by element, so the order of actions within a map matters as
    // much as their names.
    const std::vector<std::string> battle = {"Cancel",    "AbilityHotkey1", "AbilityHotkey2", "AbilityHotkey3",
                                             "AbilityHotkey4", "EndTurn",  "UseAbility",     "Aim",
                                             "NudgeLeft", "NudgeRight",     "RotateLeft",     "RotateRight"};
    const std::vector<std::string> tracking = {"Cursor", "Interact"};
    const std::vector<std::string> ui = {"Menu",       "CategoryRight", "CategoryLeft", "TrackedDeviceOrientation",
                                         "TrackedDevicePosition", "RightClick", "MiddleClick", "ScrollWheel",
                                         "Drag",       "Click",         "Point",        "Cancel",
                                         "Submit",     "Navigate"};
    auto names = [](const std::shared_ptr<Engine::InputActionMap>& map) {
        std::vector<std::string> out;
        for (const auto& a : map->actions()) out.push_back(a->name().str());
        return out;
    };
    // Asserts rather than expects, because the next line indexes into the list.
    ASSERT_EQ(input.asset()->actionMaps().size(), 3u);
    EXPECT_EQ(input.asset()->actionMaps()[0]->name(), Engine::String("Battle"));
    EXPECT_EQ(names(input.Battle().Get()), battle);
    EXPECT_EQ(names(input.Tracking().Get()), tracking);
    EXPECT_EQ(names(input.UI().Get()), ui);

    // The views hand out the references kept from construction.
    EXPECT_EQ(input.Battle().EndTurn(), input.Battle().Get()->actions()[5]);
    EXPECT_EQ(input.UI().Navigate(), input.UI().Get()->actions()[13]);
    // Both maps have an action called Cancel, and each view must return its own.
    EXPECT_NE(input.Battle().Cancel(), input.UI().Cancel());
    EXPECT_TRUE(input.Contains(input.Tracking().Interact()));
    // Enumeration spans all three maps: 12 + 2 + 14 = 28 actions.
    EXPECT_EQ(input.GetEnumerator().size(), battle.size() + tracking.size() + ui.size());

    EXPECT_EQ(input.NintendoSwitchScheme().name(), Engine::String("NintendoSwitch"));
    EXPECT_EQ(input.StandardScheme().name(), Engine::String("Standard"));
    EXPECT_EQ(input.controlSchemes().size(), 2u);
}

TEST_F(DunmarrowInputTest, SchemeIndicesAreLookedUpOnce) {
    DunmarrowInput input;
    // -1 marks an index that has not been looked up yet. The first call to the scheme getter
    // replaces it.
    EXPECT_EQ(input.nintendoSwitchSchemeIndex, -1);
    EXPECT_EQ(input.standardSchemeIndex, -1);
    const auto& first = input.NintendoSwitchScheme();
    EXPECT_EQ(input.nintendoSwitchSchemeIndex, 0);
    // A cached index is used as it stands.
    input.nintendoSwitchSchemeIndex = 1;
    // Index 1 belongs to the Standard scheme, so getting that name back proves the getter trusts
    // the cached number and doesn't search by name again.
    EXPECT_EQ(input.NintendoSwitchScheme().name(), Engine::String("Standard"));
    EXPECT_EQ(first.name(), Engine::String("NintendoSwitch"));
    // Only two schemes exist, so 5 is out of range. The getter throws instead of falling back to a
    // new lookup.
    input.standardSchemeIndex = 5;
    EXPECT_THROW(input.StandardScheme(), Engine::IndexOutOfRangeException);
}

TEST_F(DunmarrowInputTest, SetCallbacksReplacesThePreviousTarget) {
    DunmarrowInput input;
    auto a = std::make_shared<BattleProbe>("A");
    auto b = std::make_shared<BattleProbe>("B");
    input.Battle().SetCallbacks(a);
    // The second call must unhook A before hooking B. Otherwise A would record the key press as
    // well.
    input.Battle().SetCallbacks(b);
    input.Battle().Enable();
    PressAndRelease("<Keyboard>/enter");
    EXPECT_TRUE(a->calls.empty());
    EXPECT_EQ(b->calls, (std::vector<std::string>{"B EndTurn started", "B EndTurn performed", "B EndTurn canceled"}));
    EXPECT_EQ(input.battleCallbacks, b);
}

TEST_F(DunmarrowInputTest, HookingTheSameTargetTwiceDeliversEachPhaseOnce) {
    DunmarrowInput input;
    auto a = std::make_shared<BattleProbe>("A");
    input.Battle().SetCallbacks(a);
    // If the second call added the handlers again, the list below would hold six entries instead
    // of three.
    input.Battle().SetCallbacks(a);
    input.Battle().Enable();
    PressAndRelease("<Keyboard>/escape");
    EXPECT_EQ(a->calls, (std::vector<std::string>{"A Cancel started", "A Cancel performed", "A Cancel canceled"}));
}

TEST_F(DunmarrowInputTest, HookingNoneUnhooksAndKeepsHandlersAddedDirectly) {
    DunmarrowInput input;
    auto a = std::make_shared<BattleProbe>("A");
    int direct = 0;
    // This handler bypasses SetCallbacks and listens to performed only, so one key press counts
    // once although it passes through three phases.
    input.Battle().EndTurn()->performed +=
        Engine::InputAction::Callback::Handler::Bind(&direct, [&direct](InputContext) { ++direct; });
    input.Battle().SetCallbacks(a);
    // Passing null removes the handlers of the current target and clears the stored reference, but
    // must leave the direct handler in place.
    input.Battle().SetCallbacks(nullptr);
    EXPECT_EQ(input.battleCallbacks, nullptr);
    input.Battle().Enable();
    PressAndRelease("<Keyboard>/enter");
    PressAndRelease("<Keyboard>/1");
    EXPECT_TRUE(a->calls.empty());
    EXPECT_EQ(direct, 1);
}

TEST_F(DunmarrowInputTest, SetCallbacksEnablesNothing) {
    DunmarrowInput input;
    auto a = std::make_shared<BattleProbe>("A");
    input.Battle().SetCallbacks(a);
    // Hooking leaves the map disabled, so the key press below reaches nobody.
    EXPECT_FALSE(input.Battle().enabled());
    PressAndRelease("<Keyboard>/enter");
    EXPECT_TRUE(a->calls.empty());
}

TEST_F(DunmarrowInputTest, MapsWithSharedActionNamesAreEnabledApart) {
    DunmarrowInput input;
    input.UI().Enable();
    EXPECT_TRUE(input.UI().Cancel()->enabled());
    EXPECT_FALSE(input.Battle().Cancel()->enabled());
    EXPECT_FALSE(input.Battle().enabled());
    // The wrapper's own Enable and Disable act on the whole asset, unlike the calls on a single
    // view above.
    input.Enable();
    EXPECT_TRUE(input.Tracking().enabled());
    input.Disable();
    EXPECT_FALSE(input.UI().enabled());
}

TEST_F(DunmarrowInputTest, TwoWrappersAreIndependent) {
    DunmarrowInput one;
    DunmarrowInput two;
    one.Battle().Enable();
    two.Battle().Enable();
    // Switches off one action in the first wrapper. Its counterpart in the second stays enabled,
    // so the two don't share action objects.
    one.Battle().AbilityHotkey1()->Disable();
    EXPECT_FALSE(one.Battle().AbilityHotkey1()->enabled());
    EXPECT_TRUE(two.Battle().AbilityHotkey1()->enabled());

    two.UI().Enable();
    InputTestHarness::Press("<Keyboard>/enter");
    Step();
    // Read while the key is down, in the frame that processed the press. Only the second wrapper
    // has its UI map enabled, so only its Submit triggers.
    EXPECT_TRUE(two.UI().Submit()->triggered());
    EXPECT_FALSE(one.UI().Submit()->triggered());
    InputTestHarness::Release("<Keyboard>/enter");
    Step();
}

TEST_F(DunmarrowInputTest, DisposeDestroysTheAssetAndKeepsTheReferences) {
    DunmarrowInput input;
    // Keeps its own reference to the action, for comparison after the asset is gone.
    auto cancel = input.Battle().Cancel();
    input.Battle().Enable();
    input.Dispose();
    // The checks on the destroyed asset come after a full frame, not straight after Dispose.
    Step();
    // Ref tests false for a destroyed engine object, even though the wrapper still holds a pointer
    // to it.
    EXPECT_FALSE(Engine::Ref<Engine::Object>(input.asset()));
    EXPECT_EQ(input.Battle().Cancel(), cancel);
    EXPECT_FALSE(cancel->enabled()) << "a destroyed asset disables its actions";
}

} // namespace
