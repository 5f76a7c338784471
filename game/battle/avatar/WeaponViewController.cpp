/*
 * Runs the player's side of a turn: it loads the abilities of the equipped weapons into HUD
 * buttons, then loops through choosing, aiming and firing until the turn ends. Input callbacks,
 * button toggles and consumable clicks change shared state, chiefly selectedAbility, isInTurn and
 * aimCancellation, and the coroutines under ResolveTurn wait on that state and react to it.
 * EquipTo has to finish before a turn starts, because it provides the avatar, the abilities and
 * the input wrapper. Deselecting or ending the turn cancels the current aim, which hands control
 * back to the loop.
 */
#include "game/battle/avatar/WeaponViewController.h"

// Sections: registration and set-up; input callbacks and handlers; the turn
// loop; choosing and aiming; selection; the HUD buttons; tear-down.

#include <cmath>
#include <exception>

#include "engine/assets/Addressables.h"
#include "engine/async/Waits.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputControl.h"
#include "engine/input/Mouse.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/Consumable.h"
#include "game/battle/avatar/ConsumablesView.h"
#include "game/battle/avatar/PlayerAbilityView.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/TileAfterImage.h"
#include "game/battle/fight/FightManager.h"
#include "game/core/WorldCamera.h"
#include "game/data/AbilityData.h"
#include "game/data/AvatarData.h"
#include "game/state/GlobalGameData.h"
#include "kelmo/helpers/ZeRere2D.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/platform/PlatformState.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

using Engine::Ref;
using Engine::Task;
using Engine::Vector2;

ENGINE_DEFINE_TYPE(WeaponViewController, "DM") {
    type.Field("abilityViews", &WeaponViewController::abilityViews);
    type.Field("endTurnButton", &WeaponViewController::endTurnButton);
    type.Field("canvasGroup", &WeaponViewController::canvasGroup);
    type.Field("toggleButtonGroup", &WeaponViewController::toggleButtonGroup);
    type.Field("consumablesView", &WeaponViewController::consumablesView);
}

namespace {

// Throws instead of returning null, so the aiming code can use the result unchecked. OnDestroy
// reads the service directly, since a missing one is no error there.
Ref<Kelmo::KelmoInput> RequireInputService() {
    Ref<Kelmo::KelmoInput> service = Kelmo::KelmoInput::I;
    if (!service) throw Engine::NullReferenceException("The weapon controller needs the input service, and there is none.");
    return service;
}

bool IsPointerOverUI() {
    Engine::EventSystem* events = Engine::EventSystem::current();
    return events && events->IsPointerOverGameObject();
}

} // namespace

WeaponViewController::WeaponViewController() = default;

const Ref<Avatar>& WeaponViewController::RequireAvatar() const {
    if (!avatar_) throw Engine::NullReferenceException("Weapon controller " + name() + " is not equipped to an avatar.");
    return avatar_;
}

void WeaponViewController::SetEquipment(const std::vector<Ref<Weapon>>& weapons) {
    for (const Ref<Weapon>& weapon : weapons) equipment.Add(weapon);
}

void WeaponViewController::SetHotkeysEnabled(bool enabled) {
    if (!input) throw Engine::InvalidOperationException("The weapon controller has no input before it is equipped.");
    // Covers the four ability hotkeys and the end-turn key; the remaining battle actions keep the
    // state they had.
    DunmarrowInput::BattleActions battle = input->Battle();
    for (const DunmarrowInput::ActionRef& action :
         {battle.AbilityHotkey1(), battle.AbilityHotkey2(), battle.AbilityHotkey3(), battle.AbilityHotkey4(),
          battle.EndTurn()}) {
        if (enabled)
            action->Enable();
        else
            action->Disable();
    }
}

// Goes through playerAbilities_, which EquipTo fills from the weapons. An empty list gives false,
// which stops the action loop in ResolveTurn.
bool WeaponViewController::canAffordAtLeastOneAbility() {
    for (const Ref<PlayerAbility>& ability : playerAbilities_)
        if (CanAffordAbility(ability)) return true;
    return false;
}

// ---------------------------------------------------------------------------
// Equipping

Task<> WeaponViewController::EquipTo(Ref<Avatar> avatar) {
    if (!avatar) throw Engine::ArgumentNullException("The weapon controller needs an avatar to equip.");
    toggleButtonGroup = GetComponentInParent<Kelmo::ToggleButtonGroup>();
    endTurnButton->onClicked += {this, &WeaponViewController::OnClickEndTurn};
    if (toggleButtonGroup) Kelmo::ToggleButtonGroup::RegisterPendingFocus(toggleButtonGroup, 0);

    avatar_ = avatar;
    // Both directions of the link are set before the first await, so code that runs while the
    // abilities load already finds them.
    avatar->weapon(Ref<WeaponViewController>(this));
    playerAbilities_.Clear();

    std::shared_ptr<AvatarData> avatarData = GlobalGameData::I()->avatarData();
    std::shared_ptr<AvatarEquipmentData> records = avatarData ? avatarData->equipmentData : nullptr;
    // A copy: the list may change while the abilities load.
    const Engine::List<Ref<Weapon>> weapons = equipment;
    for (const Ref<Weapon>& weapon : weapons) {
        if (!weapon) {
            Engine::Debug::LogWarning("Weapon controller " + name() + " skips an empty weapon entry.", this);
            continue;
        }
        for (const Ref<AbilityData>& data : weapon->GetAllAbilities()) {
            if (!data) continue;
            // Without avatar data or equipment records, each ability counts as not upgraded and
            // uses its plain prefab.
            const bool upgraded = records && records->IsAbilityUpgraded(weapon, data);
            Engine::AssetReferenceGameObject prefab = upgraded ? data->upgradedAbilityPrefab : data->abilityPrefab;
            Engine::AsyncOperationHandle<Engine::GameObject> operation = prefab.InstantiateAsync(transform(), false);
            Task<Ref<Engine::GameObject>> loading = operation.Task();
            // Prefabs load one after another, so playerAbilities_ keeps the order of the weapons
            // and of the abilities within them. That order decides which button and hotkey an
            // ability gets.
            Ref<Engine::GameObject> instance = co_await loading;
            Ref<PlayerAbility> ability = instance->GetComponent<PlayerAbility>();
            if (!ability)
                throw Engine::InvalidOperationException("The ability prefab of " + data->name() +
                                                        " has no PlayerAbility on its root.");
            ability->Initialize(avatar, upgraded);
            playerAbilities_.Add(ability);
        }
    }

    // Ability i goes to button i. With 3 abilities and 4 buttons, the fourth button is hidden;
    // with 5 abilities, the fifth stays in playerAbilities_ but has no button, so no hotkey
    // reaches it.
    for (size_t i = 0; i < abilityViews.size(); ++i) {
        const Ref<PlayerAbilityView>& view = abilityViews[i];
        if (static_cast<int32_t>(i) < playerAbilities_.Count()) {
            view->gameObject()->SetActive(true);
            view->SetAbility(playerAbilities_[static_cast<int32_t>(i)]);
            view->onToggled += {this, &WeaponViewController::OnToggleAbility};
        } else {
            view->gameObject()->SetActive(false);
        }
    }

    // The HUD stays locked until ChooseAndResolveAnAbility opens it for a choice.
    canvasGroup->interactable(false);
    avatar->onConsumableRemoved->Add(Avatar::ConsumableEvent::SyncHandler(this, &WeaponViewController::OnConsumableRemoved));
    consumablesView->SetAvatar(avatar);
    consumablesView->SetToggleGroup(toggleButtonGroup);
    consumablesView->onConsumableClicked += {this, &WeaponViewController::OnConsumableClicked};

    input = std::make_shared<DunmarrowInput>();
    // Callbacks are in place before the actions are enabled, so the first press already finds its
    // handler.
    input->Battle().SetCallbacks(std::shared_ptr<IBattleActions>(SharedFrom(this)));
    input->Battle().Enable();

    Ref<Kelmo::KelmoInput> service = RequireInputService();
    // AimProjectilesOfSelectedAbility asks the service whether these two actions are repeating, so
    // their processing has to be running before any aim.
    service->StartProcessingAction(service->GetAction(kNudgeCounterClockwiseAction), -1.0f, -1.0f);
    service->StartProcessingAction(service->GetAction(kNudgeClockwiseAction), -1.0f, -1.0f);

    DisableAllAbilities();
    if (onEquipped) onEquipped(avatar);
}

void WeaponViewController::Unequip() {
    for (const Ref<PlayerAbilityView>& view : abilityViews) {
        view->onToggled -= {this, &WeaponViewController::OnToggleAbility};
        view->ClearAbility();
    }
    consumablesView->onConsumableClicked -= {this, &WeaponViewController::OnConsumableClicked};
    Ref<Avatar> avatar = avatar_;
    if (avatar)
        avatar->onConsumableRemoved->Remove(
            Avatar::ConsumableEvent::SyncHandler(this, &WeaponViewController::OnConsumableRemoved));
    // Listeners run while avatar_ is still set. Once it is cleared below, RequireAvatar throws
    // until the next EquipTo.
    if (onUnequipped) onUnequipped(avatar);
    avatar_ = nullptr;
}

// ---------------------------------------------------------------------------
// Input callbacks and handlers

void WeaponViewController::OnCancel(InputContext context) {
    // The callback also arrives for other phases of a press; acting on the performed one alone
    // gives one reaction per press.
    if (!context.performed()) return;
    Engine::FireAndForget(DeselectAbility());
}

void WeaponViewController::Hotkey(const InputContext& context, int32_t index) {
    if (!context.performed()) return;
    Engine::FireAndForget(ChooseHotkey(index));
}

void WeaponViewController::OnAbilityHotkey1(InputContext context) { Hotkey(context, 0); }
void WeaponViewController::OnAbilityHotkey2(InputContext context) { Hotkey(context, 1); }
void WeaponViewController::OnAbilityHotkey3(InputContext context) { Hotkey(context, 2); }
void WeaponViewController::OnAbilityHotkey4(InputContext context) { Hotkey(context, 3); }

void WeaponViewController::OnEndTurn(InputContext context) {
    if (!context.performed()) return;
    Engine::FireAndForget(EndTurn());
}

// UseAbility is polled once per frame in AimSelectedAbility, and steering is read from the input
// service, so these callbacks have nothing to do.
void WeaponViewController::OnUseAbility(InputContext /*context*/) {}
void WeaponViewController::OnAim(InputContext /*context*/) {}
void WeaponViewController::OnNudgeLeft(InputContext /*context*/) {}
void WeaponViewController::OnNudgeRight(InputContext /*context*/) {}
void WeaponViewController::OnRotateLeft(InputContext /*context*/) {}
void WeaponViewController::OnRotateRight(InputContext /*context*/) {}

Ref<PlayerAbility> WeaponViewController::AbilityOfButton(int32_t index) const {
    // An index outside the buttons gives an empty ability, which ChooseHotkey takes as nothing to
    // choose.
    if (index < 0 || index >= static_cast<int32_t>(abilityViews.size())) return {};
    const Ref<PlayerAbilityView>& view = abilityViews[static_cast<size_t>(index)];
    return view ? view->ability() : Ref<PlayerAbility>();
}

Task<> WeaponViewController::ChooseHotkey(int32_t index) {
    Ref<PlayerAbility> ability = AbilityOfButton(index);
    // A button without an ability changes nothing (the selected one stays).
    if (!ability) co_return;
    // Pressing the key of the ability that is already selected deselects it.
    Task<> choosing = TryChoosingAbility(ability);
    co_await choosing;
}

void WeaponViewController::OnToggleAbility(Ref<PlayerAbility> ability, bool isOn) {
    Engine::FireAndForget(ToggleAbility(ability, isOn));
}

Task<> WeaponViewController::ToggleAbility(Ref<PlayerAbility> ability, bool isOn) {
    if (isOn) {
        // The ability may have been selected by another route already, such as its hotkey; going
        // on would deselect it.
        if (ability == selectedAbility) co_return;
        Task<> deselecting = DeselectAbility();
        co_await deselecting;
        // Refuses to select an ability again right after it was deselected, and puts its button
        // back to off. Deselected on frame 100, it is refused up to and including frame 100 +
        // kReselectGuardFrames and accepted on the frame after.
        if (ability == lastDeselectedAbility && Engine::Time::frameCount() <= deselectedOnFrame + kReselectGuardFrames) {
            Ref<PlayerAbilityView> view = GetAbilityView(ability);
            if (view) view->SetSelected(false);
            co_return;
        }
        Task<> selecting = SelectAbility(ability);
        co_await selecting;
    } else if (ability && ability == selectedAbility) {
        Task<> deselecting = DeselectAbility();
        co_await deselecting;
    }
}

void WeaponViewController::OnClickEndTurn() { Engine::FireAndForget(EndTurn()); }

void WeaponViewController::OnConsumableClicked(Ref<Consumable> consumable) {
    if (!consumable) throw Engine::ArgumentNullException("A consumable slot reported a click without a consumable.");
    // The ability of a consumable takes the same path as a weapon's, but may have no view in
    // abilityViews. That is why SelectAbility and DeselectAbility check the view before using it.
    Engine::FireAndForget(TryChoosingAbility(consumable->ability));
}

void WeaponViewController::OnConsumableRemoved(Ref<Consumable> consumable) {
    // Only the removal of the consumable whose ability is selected matters; any other selection
    // stays.
    if (!consumable || !selectedAbility || consumable->ability != selectedAbility) return;
    Engine::FireAndForget(DeselectAbility());
}

// ---------------------------------------------------------------------------
// The turn

bool WeaponViewController::IsTurnGoingOn() {
    // Tested first, so that a turn already ended never needs the fight manager or the avatar.
    if (!isInTurn) return false;
    if (!canAffordAtLeastOneAbility()) return false;
    Ref<FightManager> fight = FightManager::I();
    if (!fight) throw Engine::NullReferenceException("A player turn needs the fight's manager, and there is none.");
    if (!fight->beast()->isAlive()) return false;
    return RequireAvatar()->isAlive();
}

Task<> WeaponViewController::ResolveTurn() {
    isInTurn = true;
    Engine::Debug::Log("Player turn: choose an ability.");
    // Starts as true so that the first choice is announced. Afterwards onBeginChoosingAction is
    // raised again only when an ability was fired; a cancelled aim returns to choosing without a
    // second announcement.
    bool resolvedLast = true;
    while (IsTurnGoingOn()) {
        if (resolvedLast) {
            std::shared_ptr<ChoiceEvent> choice = onBeginChoosingAction;
            Task<> announced = choice->Invoke();
            co_await announced;
            // The announcement was awaited, and its handlers may have changed the avatar's health
            // or charge, so both are checked again before the player is asked to choose.
            if (!avatar_->isAlive() || !canAffordAtLeastOneAbility()) break;
        }
        Task<bool> choosing = ChooseAndResolveAnAbility();
        resolvedLast = co_await choosing;
        TileAfterImage::FadeAllAfterImages();
    }

    // The loop can stop with isInTurn still true, for instance when no ability is affordable. In
    // manual mode the turn then stays open until EndTurn clears the flag.
    if (isInTurn && requireManualEndTurn_) {
        Engine::WaitUntil turnLeft([self = Ref<WeaponViewController>(this)] { return !self || !self->isInTurn; });
        co_await turnLeft;
    }

    // The button or hotkey may have run EndTurn already; a second run sets the same state again.
    // The pause that follows applies to both ways of ending.
    Task<> ending = EndTurn();
    co_await ending;
    Engine::WaitForSeconds pause(kTurnEndPause);
    co_await pause;
}

// Gives true only when an ability was fired. An ended turn or a cancelled aim gives false, and
// ResolveTurn uses the result to decide whether to announce the next choice.
Task<bool> WeaponViewController::ChooseAndResolveAnAbility() {
    if (selectedAbility) {
        // Kept in a local because DeselectAbility clears selectedAbility. Selecting it anew
        // readies it on the avatar again, provided it can still be paid for. An ability with
        // movement type None is not carried over: it fires without waiting for a press and would
        // go off at once.
        Ref<PlayerAbility> carried = selectedAbility;
        Task<> deselecting = DeselectAbility();
        co_await deselecting;
        if (CanAffordAbility(carried) && carried->movementType != AbilityMovementType::None) {
            Task<> selecting = SelectAbility(carried);
            co_await selecting;
        }
    }

    canvasGroup->interactable(true);
    EnableAffordableAbilities();

    Task<bool> waiting = WaitUntilAbilityIsSelected();
    const bool chosen = co_await waiting;
    if (!chosen) co_return false;

    // DeselectAbility and EndTurn cancel through this member, so a source has to exist before
    // aiming starts.
    if (!aimCancellation) aimCancellation = std::make_shared<Engine::CancellationTokenSource>();
    std::shared_ptr<Engine::CancellationTokenSource> cancellation = aimCancellation;
    Task<bool> resolving = ResolveSelectedAbility(cancellation);
    const bool result = co_await resolving;
    cancellation->Dispose();
    // The local copy keeps this aim's source alive to the end, and the comparison leaves the
    // member alone if it holds a different source by now.
    if (aimCancellation == cancellation) aimCancellation = nullptr;

    if (selectedAbility) {
        Task<> deselecting = DeselectAbility();
        co_await deselecting;
    }
    co_return result;
}

Task<bool> WeaponViewController::WaitUntilAbilityIsSelected() {
    Engine::WaitUntil chosen([self = Ref<WeaponViewController>(this)] {
        return !self || self->selectedAbility || !self->isInTurn;
    });
    co_await chosen;
    // The wait ends on a selection or on the end of the turn, and the flag tells them apart. If
    // the turn has ended, the result is false even when an ability is selected.
    co_return isInTurn;
}

Task<bool> WeaponViewController::ResolveSelectedAbility(std::shared_ptr<Engine::CancellationTokenSource> cancellation) {
    canvasGroup->interactable(true);
    Ref<PlayerAbility> ability = selectedAbility;
    if (!ability) throw Engine::InvalidOperationException("No ability is selected to resolve.");
    Ref<Kelmo::KelmoInput> service = RequireInputService();
    service->AddDisableRequest();

    bool confirmed = false;
    // The disable request above must be matched by exactly one removal, so an exception is held
    // here and thrown again after the removal.
    std::exception_ptr failure;
    try {
        if (ability->movementType != AbilityMovementType::None) {
            Task<bool> aiming = AimSelectedAbility(cancellation);
            confirmed = co_await aiming;
        } else {
            // Without movement there is nothing to steer: one aim with a zero vector counts as
            // confirmed, so selecting such an ability is enough to fire it.
            Task<> aimed = RequireAvatar()->AimProjectiles(Vector2::zero());
            co_await aimed;
            confirmed = true;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The navigation intents come back even when aiming failed.
    if (service) service->RemoveDisableRequest();
    if (failure) std::rethrow_exception(failure);

    if (!confirmed) co_return false;
    // Locks the buttons while the shot runs. Hotkeys do not pass through the buttons and can still
    // change the selection.
    DisableAllAbilities();
    Task<> firing = FireSelectedAbility();
    co_await firing;
    co_return true;
}

Task<bool> WeaponViewController::AimSelectedAbility(std::shared_ptr<Engine::CancellationTokenSource> cancellation) {
    while (true) {
        // Checked at the start of each pass, so a cancellation that came during the frame wait
        // stops the aim before it is steered again.
        if (cancellation->IsCancellationRequested()) {
            Task<> stopping = RequireAvatar()->StopAiming();
            co_await stopping;
            co_return false;
        }
        Task<bool> aiming = AimProjectilesOfSelectedAbility();
        const bool aimed = co_await aiming;
        // Read after the aim step, so a confirming press fires in the direction set in this same
        // frame.
        const bool used = input->Battle().UseAbility()->triggered();
        if (aimed) {
            // The press that selected the ability never fires it in the same frame.
            if (used && Engine::Time::frameCount() > selectedOnFrame) co_return true;
        } else if (used && !IsPointerOverUI()) {
            // A press over the HUD belongs to the HUD and does not deselect. Elsewhere
            // DeselectAbility cancels the token, and the next pass leaves through the check at the
            // top.
            Task<> deselecting = DeselectAbility();
            co_await deselecting;
        }
        Engine::NextFrame frame;
        co_await frame;
    }
}

// Performs one frame of aiming: nudges, held rotation and the aim action change aimAngle in turn,
// and the avatar is then aimed along it. False means that no direction was set in this frame.
Task<bool> WeaponViewController::AimProjectilesOfSelectedAbility() {
    const float dt = Engine::Time::deltaTime();
    Ref<Avatar> avatar = RequireAvatar();
    // With a gamepad the pointer's position says nothing about the player's intent, so the HUD
    // test is left out.
    if (!Kelmo::PlatformState::isUsingGamepad() && IsPointerOverUI()) {
        Task<> stopping = avatar->StopAiming();
        co_await stopping;
        co_return false;
    }

    Ref<Kelmo::KelmoInput> service = RequireInputService();
    // A nudge is a fixed step for each frame in which the action repeats, not scaled by frame
    // time. If both repeat at once, counter-clockwise wins.
    if (service->IsActionRepeating(kNudgeCounterClockwiseAction))
        aimAngle += kNudgeDegrees;
    else if (service->IsActionRepeating(kNudgeClockwiseAction))
        aimAngle -= kNudgeDegrees;

    bool rotating = false;
    float r = service->GetActionFloat(kRotateCounterClockwiseAction);
    if (r > 0.0f) {
        // Holding turns by the base rate and also builds up aimAngularSpeed, so a longer hold
        // turns faster. With r = 0.5 and dt = 0.1, the angle gains 0.05 * kRotateDegreesPerSecond
        // and the speed gains 0.05 * kRotateAcceleration.
        aimAngle += r * kRotateDegreesPerSecond * dt;
        aimAngularSpeed += r * kRotateAcceleration * dt;
        rotating = true;
    }
    r = service->GetActionFloat(kRotateClockwiseAction);
    if (r > 0.0f) {
        // Mirrors the counter-clockwise branch, so two equal inputs held together cancel each
        // other in both angle and speed.
        aimAngle += r * -kRotateDegreesPerSecond * dt;
        aimAngularSpeed += r * -kRotateAcceleration * dt;
        rotating = true;
    }

    // Runs after the nudges and the held rotation, so with the mouse the pointer's direction
    // replaces the angle worked out so far.
    Task<bool> steering = SteerFromAimAction(dt);
    const bool stillSelected = co_await steering;
    if (!stillSelected) co_return false;

    // Releasing both rotation inputs drops the built-up speed at once, and the next hold starts
    // again from the base rate.
    if (rotating)
        aimAngle += aimAngularSpeed * dt;
    else
        aimAngularSpeed = 0.0f;

    Task<> aiming = avatar->AimProjectiles(Kelmo::ZeRere2D::GetVector(aimAngle, 1.0f));
    co_await aiming;
    co_return true;
}

Task<bool> WeaponViewController::SteerFromAimAction(float dt) {
    std::shared_ptr<Engine::InputAction> aim = RequireInputService()->GetAction(kAimAction);
    const Vector2 value = aim->ReadValue<Vector2>();
    Engine::InputControl* control = aim->activeControl();
    Engine::InputDevice* device = control ? control->device() : nullptr;

    // The device behind the action's active control picks the steering: the mouse sets the angle
    // outright, the stick turns it. With no active control both casts give null and the angle
    // stays.
    if (dynamic_cast<Engine::Mouse*>(device)) {
        std::shared_ptr<Engine::Mouse> mouse = Engine::Mouse::current();
        const Vector2 screen = mouse ? mouse->position().ReadValue() : value;
        // The edges count as inside: on a screen 1920 wide, x = 1920 still aims and x = 1921
        // deselects. The false result tells the caller not to aim this frame.
        if (screen.x < 0.0f || screen.x > static_cast<float>(Engine::Screen::width()) || screen.y < 0.0f ||
            screen.y > static_cast<float>(Engine::Screen::height())) {
            Task<> deselecting = DeselectAbility();
            co_await deselecting;
            co_return false;
        }
        Ref<WorldCamera> camera = WorldCamera::I();
        if (!camera) throw Engine::NullReferenceException("Aiming with the mouse needs the world camera, and there is none.");
        // The pointer is taken into world space first, so that it can be compared with the
        // avatar's position there.
        const Engine::Vector3 world = camera->GetWorldPos(screen);
        const Engine::Vector3 from = RequireAvatar()->transform()->position();
        aimAngle = Kelmo::ZeRere2D::GetAngle(Vector2(world.x - from.x, world.y - from.y));
    } else if (dynamic_cast<Engine::Gamepad*>(device)) {
        if (value.x != 0.0f || value.y != 0.0f) {
            const float m = value.magnitude();
            const float target = Kelmo::ZeRere2D::GetAngle(value.normalized());
            // With a cap above 0.6, a push of 0.6 raises the peak to 0.6; easing back to 0.5 then
            // leaves both peak and angle alone, so letting go does not swing the aim. The cap lets
            // any push of at least kMaxStickPeak go on steering. Centring the stick resets the
            // peak to 0.
            if (m >= stickPeak) stickPeak = std::min(m, kMaxStickPeak);
            // Below the stored peak the stick is easing back: it does not steer.
            if (m >= stickPeak) {
                // Small turns are eased over several frames, larger ones are taken at once.
                // DeltaAngle measures the short way round: from 350 to 10 degrees is 20, not 340.
                if (std::fabs(Engine::Mathf::DeltaAngle(aimAngle, target)) <= kMaxInterpolatedTurn)
                    aimAngle = Engine::Mathf::LerpAngle(aimAngle, target, dt * kStickTurnRate);
                else
                    aimAngle = target;
            }
        } else {
            stickPeak = 0.0f;
        }
    }
    co_return true;
}

Task<> WeaponViewController::FireSelectedAbility() {
    Ref<Avatar> avatar = RequireAvatar();
    // The fired ability is paid and closed even if a hotkey changes the
    // selection while it flies.
    Ref<PlayerAbility> ability = selectedAbility;
    Task<> starting = avatar->StartAbility();
    co_await starting;
    // The cost is taken after the start step has finished and before the shot. PayForAbility does
    // not wait for the loss to complete.
    PayForAbility(ability);
    Task<> shooting = avatar->ResolveShoot(1.0f);
    co_await shooting;
    Task<> ending = avatar->EndAbility();
    co_await ending;
    OnAbilityEnd(ability);
}

// ---------------------------------------------------------------------------
// Selection

Task<> WeaponViewController::TryChoosingAbility(Ref<PlayerAbility> ability) {
    // Choosing the selected ability again works as a switch and deselects it. A null ability
    // changes nothing on either path.
    if (ability == selectedAbility) {
        Task<> deselecting = DeselectAbility();
        co_await deselecting;
    } else {
        Task<> selecting = SelectAbility(ability);
        co_await selecting;
    }
}

Task<> WeaponViewController::SelectAbility(Ref<PlayerAbility> ability) {
    // All refusals come before the current selection is touched, so picking an ability that is too
    // expensive leaves the selected one in place.
    if (!ability || ability == selectedAbility || !CanAffordAbility(ability)) co_return;
    Ref<PlayerAbilityView> view = GetAbilityView(ability);
    if (selectedAbility) {
        Task<> deselecting = DeselectAbility();
        co_await deselecting;
    }
    selectedAbility = ability;
    if (view) view->SetSelected(true);
    // AimSelectedAbility compares against this frame: with a selection on frame 50, a use press
    // counts from frame 51.
    selectedOnFrame = Engine::Time::frameCount();
    Task<> readying = RequireAvatar()->ReadyAbility(ability);
    co_await readying;
}

Task<> WeaponViewController::DeselectAbility() {
    if (!selectedAbility) co_return;
    Ref<PlayerAbility> ability = selectedAbility;
    Ref<PlayerAbilityView> view = GetAbilityView(ability);
    // Cancelling and clearing both happen before the await below, so whatever runs while the
    // avatar puts the ability away already sees no selection.
    if (aimCancellation) aimCancellation->Cancel();
    selectedAbility = nullptr;
    if (view) view->SetSelected(false);
    deselectedOnFrame = Engine::Time::frameCount();
    // ToggleAbility reads this together with the frame number to refuse an immediate reselection.
    lastDeselectedAbility = ability;
    Task<> unreadying = RequireAvatar()->UnreadyAbility(ability);
    co_await unreadying;
}

// ---------------------------------------------------------------------------
// Rules of the base

bool WeaponViewController::CanAffordAbility(Ref<PlayerAbility> ability) {
    if (!ability) throw Engine::ArgumentNullException("CanAffordAbility needs an ability.");
    // Equal charge is enough: with 2 charge, a cost of 2 is accepted and a cost of 3 refused.
    return RequireAvatar()->charge()->amount() >= ability->chargeCost()->amount();
}

void WeaponViewController::PayForAbility(Ref<PlayerAbility> ability) {
    if (!ability) throw Engine::ArgumentNullException("PayForAbility needs an ability.");
    const int32_t cost = ability->chargeCost()->amount();
    // A free ability leaves the charge untouched and does not call Lose at all.
    if (cost > 0) Engine::FireAndForget(RequireAvatar()->charge()->Lose(cost));
}

void WeaponViewController::OnAbilityEnd(Ref<PlayerAbility> /*ability*/) {}

Task<> WeaponViewController::EndTurn() {
    if (aimCancellation) aimCancellation->Cancel();
    // Clearing the flag releases the waits in WaitUntilAbilityIsSelected and ResolveTurn, while
    // the cancellation above stops an aim in progress.
    isInTurn = false;
    canvasGroup->interactable(false);
    DisableAllAbilities();
    co_return;
}

// ---------------------------------------------------------------------------
// The HUD buttons

void WeaponViewController::EnableAffordableAbilities() {
    for (const Ref<PlayerAbilityView>& view : abilityViews) {
        Ref<PlayerAbility> ability = view->ability();
        // Views without an ability are skipped, since there is no cost to compare.
        if (ability) view->toggle->interactable(CanAffordAbility(ability));
    }
}

void WeaponViewController::DisableAllAbilities() {
    for (const Ref<PlayerAbilityView>& view : abilityViews) view->toggle->interactable(false);
}

Ref<PlayerAbilityView> WeaponViewController::GetAbilityView(const Ref<PlayerAbility>& ability) const {
    // Without this check, a null ability would match the first button that has none.
    if (!ability) return {};
    for (const Ref<PlayerAbilityView>& view : abilityViews)
        if (view && view->ability() == ability) return view;
    return {};
}

// ---------------------------------------------------------------------------
// Tear-down

void WeaponViewController::OnDestroy() {
    // The wrapper holds its callbacks strongly: let go of them with the wrapper.
    if (input) {
        input->Battle().SetCallbacks(nullptr);
        input->Dispose();
    }
    Ref<Kelmo::KelmoInput> service = Kelmo::KelmoInput::I;
    if (!service) return;
    if (service->playerInput()) {
        service->StopProcessingAction(service->GetAction(kNudgeCounterClockwiseAction));
        service->StopProcessingAction(service->GetAction(kNudgeClockwiseAction));
    }
    // Takes back the registration made in EquipTo if it is still pending.
    if (toggleButtonGroup && Kelmo::ToggleButtonGroup::IsRegisteredPendingFocus(toggleButtonGroup))
        Kelmo::ToggleButtonGroup::UnregisterPendingFocus(toggleButtonGroup);
    if (endTurnButton) endTurnButton->onClicked -= {this, &WeaponViewController::OnClickEndTurn};
}

} // namespace DM
