#pragma once
// WeaponViewController: runs the player's turn and is the weapon part of the
// fight HUD. It owns the ability buttons, the end-turn button and the wiring
// of the consumable slots, and it hears the Battle map of its own input
// wrapper. Inside a turn it lets the player choose an ability (button,
// hotkey, gamepad or consumable slot), aims it every frame, fires it through
// the avatar and pays for it, until the turn ends. The five weapon
// controllers override the rules (cost, turn start, turn end).
//
// Every call of the virtual operations from inside the class goes through the
// virtual slot, so an override applies to the base algorithms. Input
// callbacks, button handlers and started resource changes run
// fire-and-forget: their faults reach the log.
//
// Several operations may be in flight at once (a hotkey while the loop waits
// or aims, the end-turn button at any time); the loop re-examines the
// selection at every choice and polls its cancellation every aimed frame, and
// the frame numbers of the last selection and deselection keep one press from
// both selecting and firing, or deselecting and reselecting, one ability.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/core/AsyncCallback.h"
#include "game/core/DunmarrowInput.h"
#include "game/data/Weapon.h"

namespace Engine {
class CanvasGroup;
}
namespace Kelmo {
class ToggleButton;
class ToggleButtonGroup;
} // namespace Kelmo

namespace DM {

class Avatar;
class Consumable;
class ConsumablesView;
class PlayerAbility;
class PlayerAbilityView;

class WeaponViewController : public Engine::MonoBehaviour, public IBattleActions {
    ENGINE_TYPE(WeaponViewController, MonoBehaviour)
public:
    using ChoiceEvent = AsyncCallback<>;

    // Names under which the input service finds the aiming actions. The first
    // of each pair turns the aim counter-clockwise.
    static constexpr const char* kAimAction = "Aim";
    static constexpr const char* kNudgeCounterClockwiseAction = "NudgeLeft";
    static constexpr const char* kNudgeClockwiseAction = "NudgeRight";
    static constexpr const char* kRotateCounterClockwiseAction = "RotateLeft";
    static constexpr const char* kRotateClockwiseAction = "RotateRight";
    // Degrees per nudge tick; degrees per second, and per second squared, of a held rotation.
    static constexpr float kNudgeDegrees = 0.25f;
    static constexpr float kRotateDegreesPerSecond = 15.0f;
    static constexpr float kRotateAcceleration = 180.0f;
    // Gamepad steering: the largest stick peak kept, the widest turn that is
    // interpolated (anything further is taken at once) and the rate.
    static constexpr float kMaxStickPeak = 0.95f;
    static constexpr float kMaxInterpolatedTurn = 120.0f;
    static constexpr float kStickTurnRate = 1.5f;
    // A button turned on this many frames after its own ability's deselection does not reselect it.
    static constexpr int32_t kReselectGuardFrames = 4;
    // Engine seconds after every turn.
    static constexpr float kTurnEndPause = 0.25f;

    WeaponViewController();

    // Invoked with the avatar as the last step of EquipTo, and by Unequip.
    Engine::Action<Engine::Ref<Avatar>> onEquipped;
    Engine::Action<Engine::Ref<Avatar>> onUnequipped;

    // The ability buttons in slot order; button k (from 1) answers hotkey k.
    std::vector<Engine::Ref<PlayerAbilityView>> abilityViews;
    Engine::Ref<Kelmo::ToggleButton> endTurnButton;
    // Interactable only while an ability is chosen or resolved.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    // Replaced by EquipTo with the group on this object or its nearest parent.
    Engine::Ref<Kelmo::ToggleButtonGroup> toggleButtonGroup;
    Engine::Ref<ConsumablesView> consumablesView;

    // Awaited before each choice that follows a fired ability (and the first).
    std::shared_ptr<ChoiceEvent> onBeginChoosingAction = std::make_shared<ChoiceEvent>();

    Engine::Ref<Avatar> avatar() const { return avatar_; }
    // The instantiated abilities of every equipped weapon, in equipment order.
    const Engine::List<Engine::Ref<PlayerAbility>>& playerAbilities() const { return playerAbilities_; }
    // When set, a turn with nothing affordable left still waits for the end-turn button or action.
    bool requireManualEndTurn() const { return requireManualEndTurn_; }
    void requireManualEndTurn(bool value) { requireManualEndTurn_ = value; }

    bool isInTurn = false;
    Engine::Ref<PlayerAbility> selectedAbility;
    // Exists while an ability is resolved; cancelled by DeselectAbility and EndTurn.
    std::shared_ptr<Engine::CancellationTokenSource> aimCancellation;
    int32_t selectedOnFrame = 0;
    int32_t deselectedOnFrame = 0;
    Engine::Ref<PlayerAbility> lastDeselectedAbility;
    // Degrees; 0 points along +x. Kept across abilities and turns.
    float aimAngle = 0.0f;
    // Built up by a held rotate action; 0 while none is held.
    float aimAngularSpeed = 0.0f;
    // The largest stick deflection since the stick was last centred.
    float stickPeak = 0.0f;
    // The weapons of this fight, in the order handed over.
    Engine::List<Engine::Ref<Weapon>> equipment;
    // The controller's own wrapper, made by EquipTo.
    std::shared_ptr<DunmarrowInput> input;

    bool isAbilitySelected() const { return static_cast<bool>(selectedAbility); }
    bool canAffordAtLeastOneAbility();

    // Appends the weapons to the equipment list.
    void SetEquipment(const std::vector<Engine::Ref<Weapon>>& weapons);
    // Enables or disables the four hotkeys and EndTurn of the own Battle map.
    void SetHotkeysEnabled(bool enabled);

    // -- The Battle map's callbacks (the performed phase only) ----------------
    void OnCancel(InputContext context) override;
    void OnAbilityHotkey1(InputContext context) override;
    void OnAbilityHotkey2(InputContext context) override;
    void OnAbilityHotkey3(InputContext context) override;
    void OnAbilityHotkey4(InputContext context) override;
    void OnEndTurn(InputContext context) override;
    // Polled or read while aiming instead.
    void OnUseAbility(InputContext context) override;
    void OnAim(InputContext context) override;
    void OnNudgeLeft(InputContext context) override;
    void OnNudgeRight(InputContext context) override;
    void OnRotateLeft(InputContext context) override;
    void OnRotateRight(InputContext context) override;

    // -- The turn -------------------------------------------------------------

    // Instantiates the weapons' abilities one after another, binds the
    // buttons, the consumables row and the Battle map; raises onEquipped last.
    virtual Engine::Task<> EquipTo(Engine::Ref<Avatar> avatar);
    virtual void Unequip();
    // One whole player turn.
    virtual Engine::Task<> ResolveTurn();
    // True when an ability was fired.
    virtual Engine::Task<bool> ChooseAndResolveAnAbility();
    // Base: the avatar's charge covers the ability's charge cost.
    virtual bool CanAffordAbility(Engine::Ref<PlayerAbility> ability);
    // Base: the charge cost is lost (started, not awaited).
    virtual void PayForAbility(Engine::Ref<PlayerAbility> ability);
    virtual void OnAbilityEnd(Engine::Ref<PlayerAbility> ability);
    // Base: cancels the aim, leaves the turn, locks the HUD. Does not deselect.
    virtual Engine::Task<> EndTurn();

    // -- Steps of the turn (also used by the weapon controllers) -------------

    Engine::Task<bool> WaitUntilAbilityIsSelected();
    Engine::Task<bool> ResolveSelectedAbility(std::shared_ptr<Engine::CancellationTokenSource> cancellation);
    Engine::Task<bool> AimSelectedAbility(std::shared_ptr<Engine::CancellationTokenSource> cancellation);
    // One frame of aiming; false when the aim was withdrawn.
    Engine::Task<bool> AimProjectilesOfSelectedAbility();
    Engine::Task<> FireSelectedAbility();
    Engine::Task<> TryChoosingAbility(Engine::Ref<PlayerAbility> ability);
    Engine::Task<> SelectAbility(Engine::Ref<PlayerAbility> ability);
    Engine::Task<> DeselectAbility();
    void EnableAffordableAbilities();
    void DisableAllAbilities();
    Engine::Ref<PlayerAbilityView> GetAbilityView(const Engine::Ref<PlayerAbility>& ability) const;

    // -- Handlers wired by EquipTo (fire-and-forget) --------------------------
    void OnToggleAbility(Engine::Ref<PlayerAbility> ability, bool isOn);
    void OnClickEndTurn();
    void OnConsumableClicked(Engine::Ref<Consumable> consumable);
    void OnConsumableRemoved(Engine::Ref<Consumable> consumable);

protected:
    void OnDestroy() override;

    // The avatar, or a clear error when the controller is not equipped.
    const Engine::Ref<Avatar>& RequireAvatar() const;

private:
    Engine::Task<> ToggleAbility(Engine::Ref<PlayerAbility> ability, bool isOn);
    Engine::Task<> ChooseHotkey(int32_t index);
    // The ability shown by button `index` (from 0), or none.
    Engine::Ref<PlayerAbility> AbilityOfButton(int32_t index) const;
    void Hotkey(const InputContext& context, int32_t index);
    bool IsTurnGoingOn();
    // Steers the aim from the aim action (mouse or gamepad); false when the
    // pointer left the screen and the ability was deselected.
    Engine::Task<bool> SteerFromAimAction(float dt);

    Engine::Ref<Avatar> avatar_;
    Engine::List<Engine::Ref<PlayerAbility>> playerAbilities_;
    bool requireManualEndTurn_ = false;
};

} // namespace DM
