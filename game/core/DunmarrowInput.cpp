/*
 * Builds an input action asset from JSON text and ties its actions to typed fields and callback
 * targets. For each map, one constant table pairs a wrapper field with the interface operation
 * that serves it, and a parallel table holds the action names. The constructor parses the text,
 * finds the maps and lets LookUp fill the fields from these tables; Hook later reads the same
 * fields to attach or detach a target, so it depends on the lookups having succeeded. Control
 * schemes are instead searched on first request, and their positions are kept in the wrapper.
 */
#include "game/core/DunmarrowInput.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"

namespace DM {

// Bindings carry the group of the scheme they serve: Standard is keyboard and
// mouse, NintendoSwitch the gamepad.
const char* const DunmarrowInput::json = R"json({
  "name": "DunmarrowInput",
  "actionMaps": [
    { "name": "Battle", "actions": [
      { "name": "Cancel", "type": "Button", "bindings": [
        { "path": "<Keyboard>/escape", "groups": "Standard" },
        { "path": "<Mouse>/rightButton", "groups": "Standard" },
        { "path": "<Gamepad>/buttonEast", "groups": "NintendoSwitch" } ] },
      { "name": "AbilityHotkey1", "type": "Button", "bindings": [
        { "path": "<Keyboard>/1", "groups": "Standard" },
        { "path": "<Gamepad>/dpad/up", "groups": "NintendoSwitch" } ] },
      { "name": "AbilityHotkey2", "type": "Button", "bindings": [
        { "path": "<Keyboard>/2", "groups": "Standard" },
        { "path": "<Gamepad>/dpad/right", "groups": "NintendoSwitch" } ] },
      { "name": "AbilityHotkey3", "type": "Button", "bindings": [
        { "path": "<Keyboard>/3", "groups": "Standard" },
        { "path": "<Gamepad>/dpad/down", "groups": "NintendoSwitch" } ] },
      { "name": "AbilityHotkey4", "type": "Button", "bindings": [
        { "path": "<Keyboard>/4", "groups": "Standard" },
        { "path": "<Gamepad>/dpad/left", "groups": "NintendoSwitch" } ] },
      { "name": "EndTurn", "type": "Button", "bindings": [
        { "path": "<Keyboard>/enter", "groups": "Standard" },
        { "path": "<Gamepad>/buttonNorth", "groups": "NintendoSwitch" } ] },
      { "name": "UseAbility", "type": "Button", "bindings": [
        { "path": "<Mouse>/leftButton", "groups": "Standard" },
        { "path": "<Gamepad>/buttonSouth", "groups": "NintendoSwitch" } ] },
      { "name": "Aim", "type": "Value", "expectedControlType": "Vector2", "bindings": [
        { "path": "<Pointer>/position", "groups": "Standard" },
        { "path": "<Gamepad>/leftStick", "groups": "NintendoSwitch" } ] },
      { "name": "NudgeLeft", "type": "Button", "bindings": [
        { "path": "<Keyboard>/a", "groups": "Standard" },
        { "path": "<Gamepad>/leftShoulder", "groups": "NintendoSwitch" } ] },
      { "name": "NudgeRight", "type": "Button", "bindings": [
        { "path": "<Keyboard>/d", "groups": "Standard" },
        { "path": "<Gamepad>/rightShoulder", "groups": "NintendoSwitch" } ] },
      { "name": "RotateLeft", "type": "Button", "bindings": [
        { "path": "<Keyboard>/q", "groups": "Standard" },
        { "path": "<Gamepad>/leftTrigger", "groups": "NintendoSwitch" } ] },
      { "name": "RotateRight", "type": "Button", "bindings": [
        { "path": "<Keyboard>/e", "groups": "Standard" },
        { "path": "<Gamepad>/rightTrigger", "groups": "NintendoSwitch" } ] } ] },
    { "name": "Tracking", "actions": [
      { "name": "Cursor", "type": "Value", "expectedControlType": "Vector2", "bindings": [
        { "path": "<Pointer>/position", "groups": "Standard" },
        { "path": "<Gamepad>/leftStick", "groups": "NintendoSwitch" } ] },
      { "name": "Interact", "type": "Button", "bindings": [
        { "path": "<Mouse>/leftButton", "groups": "Standard" },
        { "path": "<Gamepad>/buttonSouth", "groups": "NintendoSwitch" } ] } ] },
    { "name": "UI", "actions": [
      { "name": "Menu", "type": "Button", "bindings": [
        { "path": "<Keyboard>/escape", "groups": "Standard" },
        { "path": "<Gamepad>/start", "groups": "NintendoSwitch" } ] },
      { "name": "CategoryRight", "type": "Button", "bindings": [
        { "path": "<Keyboard>/e", "groups": "Standard" },
        { "path": "<Gamepad>/rightShoulder", "groups": "NintendoSwitch" } ] },
      { "name": "CategoryLeft", "type": "Button", "bindings": [
        { "path": "<Keyboard>/q", "groups": "Standard" },
        { "path": "<Gamepad>/leftShoulder", "groups": "NintendoSwitch" } ] },
      { "name": "TrackedDeviceOrientation", "type": "PassThrough", "bindings": [] },
      { "name": "TrackedDevicePosition", "type": "PassThrough", "bindings": [] },
      { "name": "RightClick", "type": "Button", "bindings": [
        { "path": "<Mouse>/rightButton", "groups": "Standard" } ] },
      { "name": "MiddleClick", "type": "Button", "bindings": [
        { "path": "<Mouse>/middleButton", "groups": "Standard" } ] },
      { "name": "ScrollWheel", "type": "PassThrough", "expectedControlType": "Vector2", "bindings": [
        { "path": "<Mouse>/scroll", "groups": "Standard" } ] },
      { "name": "Drag", "type": "PassThrough", "expectedControlType": "Vector2", "bindings": [
        { "path": "<Pointer>/delta", "groups": "Standard" } ] },
      { "name": "Click", "type": "Button", "bindings": [
        { "path": "<Mouse>/leftButton", "groups": "Standard" },
        { "path": "<Touchscreen>/press", "groups": "Standard" } ] },
      { "name": "Point", "type": "PassThrough", "expectedControlType": "Vector2", "bindings": [
        { "path": "<Pointer>/position", "groups": "Standard" } ] },
      { "name": "Cancel", "type": "Button", "bindings": [
        { "path": "<Keyboard>/escape", "groups": "Standard" },
        { "path": "<Gamepad>/buttonEast", "groups": "NintendoSwitch" } ] },
      { "name": "Submit", "type": "Button", "bindings": [
        { "path": "<Keyboard>/enter", "groups": "Standard" },
        { "path": "<Keyboard>/space", "groups": "Standard" },
        { "path": "<Gamepad>/buttonSouth", "groups": "NintendoSwitch" } ] },
      { "name": "Navigate", "type": "PassThrough", "expectedControlType": "Vector2", "bindings": [
        { "path": "<Gamepad>/leftStick", "groups": "NintendoSwitch" },
        { "path": "<Gamepad>/dpad", "groups": "NintendoSwitch" },
        { "path": "2DVector", "isComposite": true },
        { "name": "up", "path": "<Keyboard>/upArrow", "isPartOfComposite": true, "groups": "Standard" },
        { "name": "down", "path": "<Keyboard>/downArrow", "isPartOfComposite": true, "groups": "Standard" },
        { "name": "left", "path": "<Keyboard>/leftArrow", "isPartOfComposite": true, "groups": "Standard" },
        { "name": "right", "path": "<Keyboard>/rightArrow", "isPartOfComposite": true, "groups": "Standard" } ] } ] } ],
  "controlSchemes": [
    { "name": "NintendoSwitch", "bindingGroup": "NintendoSwitch",
      "deviceRequirements": [ { "controlPath": "<Gamepad>" } ] },
    { "name": "Standard", "bindingGroup": "Standard",
      "deviceRequirements": [ { "controlPath": "<Keyboard>" }, { "controlPath": "<Mouse>" } ] } ]
})json";

namespace {

// One row of a map's table: where the wrapper keeps an action, and which operation of the callback
// interface handles it. Both are pointers to members, bound to no object, so one constant table
// serves all wrappers and all targets of that interface.
template <class Target>
struct ActionSlot {
    // Combined with a wrapper as wrapper.*action, this gives the shared pointer itself, which
    // LookUp assigns and Hook dereferences.
    DunmarrowInput::ActionRef DunmarrowInput::*action;
    // Points at a virtual operation, so a call through it reaches the override of the hooked
    // target.
    void (Target::*operation)(InputContext);
};

// The order of the rows has to match kBattleNames, since LookUp joins the two tables by index.
// Adding an action means a JSON entry, a wrapper field, an interface operation, a row here and a
// name at the same position below.
constexpr ActionSlot<IBattleActions> kBattleSlots[] = {
    {&DunmarrowInput::battleCancel, &IBattleActions::OnCancel},
    {&DunmarrowInput::battleAbilityHotkey1, &IBattleActions::OnAbilityHotkey1},
    {&DunmarrowInput::battleAbilityHotkey2, &IBattleActions::OnAbilityHotkey2},
    {&DunmarrowInput::battleAbilityHotkey3, &IBattleActions::OnAbilityHotkey3},
    {&DunmarrowInput::battleAbilityHotkey4, &IBattleActions::OnAbilityHotkey4},
    {&DunmarrowInput::battleEndTurn, &IBattleActions::OnEndTurn},
    {&DunmarrowInput::battleUseAbility, &IBattleActions::OnUseAbility},
    {&DunmarrowInput::battleAim, &IBattleActions::OnAim},
    {&DunmarrowInput::battleNudgeLeft, &IBattleActions::OnNudgeLeft},
    {&DunmarrowInput::battleNudgeRight, &IBattleActions::OnNudgeRight},
    {&DunmarrowInput::battleRotateLeft, &IBattleActions::OnRotateLeft},
    {&DunmarrowInput::battleRotateRight, &IBattleActions::OnRotateRight},
};
// These strings are searched for in the Battle map and have to match the "name" entries of the
// JSON text. Two swapped names would still compile: with "Cancel" and "EndTurn" exchanged,
// battleCancel would hold the EndTurn action and OnCancel would answer the Enter key.
constexpr const char* kBattleNames[] = {"Cancel",     "AbilityHotkey1", "AbilityHotkey2", "AbilityHotkey3",
                                        "AbilityHotkey4", "EndTurn",    "UseAbility",     "Aim",
                                        "NudgeLeft",  "NudgeRight",     "RotateLeft",     "RotateRight"};

// Follows the same index rule as the Battle tables: row 0 is the pointer position or left stick,
// row 1 the interact button.
constexpr ActionSlot<ITrackingActions> kTrackingSlots[] = {
    {&DunmarrowInput::trackingCursor, &ITrackingActions::OnCursor},
    {&DunmarrowInput::trackingInteract, &ITrackingActions::OnInteract},
};
constexpr const char* kTrackingNames[] = {"Cursor", "Interact"};

// This map has a Cancel of its own. It shares its name with the one in Battle, but names are
// searched within one map, so uiCancel and battleCancel are separate actions with separate
// bindings.
constexpr ActionSlot<IUIActions> kUISlots[] = {
    {&DunmarrowInput::uiMenu, &IUIActions::OnMenu},
    {&DunmarrowInput::uiCategoryRight, &IUIActions::OnCategoryRight},
    {&DunmarrowInput::uiCategoryLeft, &IUIActions::OnCategoryLeft},
    {&DunmarrowInput::uiTrackedDeviceOrientation, &IUIActions::OnTrackedDeviceOrientation},
    {&DunmarrowInput::uiTrackedDevicePosition, &IUIActions::OnTrackedDevicePosition},
    {&DunmarrowInput::uiRightClick, &IUIActions::OnRightClick},
    {&DunmarrowInput::uiMiddleClick, &IUIActions::OnMiddleClick},
    {&DunmarrowInput::uiScrollWheel, &IUIActions::OnScrollWheel},
    {&DunmarrowInput::uiDrag, &IUIActions::OnDrag},
    {&DunmarrowInput::uiClick, &IUIActions::OnClick},
    {&DunmarrowInput::uiPoint, &IUIActions::OnPoint},
    {&DunmarrowInput::uiCancel, &IUIActions::OnCancel},
    {&DunmarrowInput::uiSubmit, &IUIActions::OnSubmit},
    {&DunmarrowInput::uiNavigate, &IUIActions::OnNavigate},
};
// The order follows kUISlots and not the JSON text, where the position of an action does not
// matter because it is found by name.
constexpr const char* kUINames[] = {"Menu",       "CategoryRight", "CategoryLeft", "TrackedDeviceOrientation",
                                    "TrackedDevicePosition", "RightClick", "MiddleClick", "ScrollWheel",
                                    "Drag",       "Click",         "Point",        "Cancel",
                                    "Submit",     "Navigate"};

// These checks catch a row added to one table and forgotten in the other. They compare lengths
// only; the order within the tables is left to whoever edits them.
static_assert(std::size(kBattleSlots) == std::size(kBattleNames));
static_assert(std::size(kTrackingSlots) == std::size(kTrackingNames));
static_assert(std::size(kUISlots) == std::size(kUINames));

// Fills the action fields of one map. N is deduced from both arrays, so tables of different
// lengths do not compile. For Battle, i = 5 searches for "EndTurn" and stores the result in
// battleEndTurn. The true argument makes a missing action throw, so a misspelt name shows up at
// construction and not as a null field later.
template <class Target, std::size_t N>
void LookUp(DunmarrowInput& wrapper, const std::shared_ptr<Engine::InputActionMap>& map,
            const ActionSlot<Target> (&slots)[N], const char* const (&names)[N]) {
    for (std::size_t i = 0; i < N; ++i) wrapper.*(slots[i].action) = map->FindAction(names[i], true);
}

// Unhooks the stored target from every action (started, performed, canceled),
// stores the new one and hooks it the same way.
template <class Target, std::size_t N>
void Hook(DunmarrowInput& wrapper, std::shared_ptr<Target>& stored, std::shared_ptr<Target> target,
          const ActionSlot<Target> (&slots)[N]) {
    using Handler = Engine::InputAction::Callback::Handler;
    // Empty on the first call for a map, when there is nothing to detach.
    if (stored) {
        for (const auto& slot : slots) {
            Engine::InputAction& action = *(wrapper.*(slot.action));
            // Built from the same target and operation as when it was attached, so that the
            // removals below refer to the same handler.
            Handler handler(stored, slot.operation);
            action.started -= handler;
            action.performed -= handler;
            action.canceled -= handler;
        }
    }
    // Replaced only after the loop above, which still needs the old target to build its handlers.
    // Passing null therefore detaches the old target, releases the wrapper's hold on it and leaves
    // the map without one.
    stored = std::move(target);
    if (stored) {
        for (const auto& slot : slots) {
            Engine::InputAction& action = *(wrapper.*(slot.action));
            Handler handler(stored, slot.operation);
            // All three phases go to the same operation, so a target that wants just one of them
            // has to check the phase in the context it receives.
            action.started += handler;
            action.performed += handler;
            action.canceled += handler;
        }
    }
}

} // namespace

// The steps depend on each other: the asset has to exist before its maps can be found, and a map
// before its actions. An exception from any step leaves no wrapper behind, so a finished one has
// its 3 maps and 28 actions (12, 2 and 14) set.
DunmarrowInput::DunmarrowInput() {
    // -1 marks a scheme that has not been searched for yet; SchemeAt tests for this value.
    nintendoSwitchSchemeIndex = -1;
    standardSchemeIndex = -1;
    asset_ = Engine::InputActionAsset::FromJson(json);
    battleMap = asset_->FindActionMap("Battle", true);
    LookUp(*this, battleMap, kBattleSlots, kBattleNames);
    trackingMap = asset_->FindActionMap("Tracking", true);
    LookUp(*this, trackingMap, kTrackingSlots, kTrackingNames);
    uiMap = asset_->FindActionMap("UI", true);
    LookUp(*this, uiMap, kUISlots, kUINames);
}

void DunmarrowInput::Dispose() {
    // Only the asset is destroyed. The callback fields are not cleared here, so a target that is
    // still hooked remains held by the wrapper.
    Engine::Object::Destroy(Engine::Ref<Engine::Object>(asset_));
}

// Returns a scheme by name and remembers its position. cachedIndex refers to one of the wrapper's
// two index fields, so the result of the search is written straight into that field and later
// calls skip the search.
const Engine::InputControlScheme& DunmarrowInput::SchemeAt(int32_t& cachedIndex, const char* name) {
    // A failed search that yields -1 leaves the field at its starting value, so the next call
    // searches again.
    if (cachedIndex == -1) cachedIndex = asset_->FindControlSchemeIndex(name);
    const auto& schemes = asset_->controlSchemes();
    // Covers a scheme that was not found as well as a remembered position beyond the end of the
    // current list. With two schemes, 0 and 1 pass, while -1 and 2 throw.
    if (cachedIndex < 0 || cachedIndex >= static_cast<int32_t>(schemes.size()))
        throw Engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
    // The result refers to an element of the asset's own list and is not a copy, so it should not
    // be kept beyond the life of that list.
    return schemes[static_cast<std::size_t>(cachedIndex)];
}

const Engine::InputControlScheme& DunmarrowInput::NintendoSwitchScheme() {
    // The name has to match the scheme's "name" in the JSON text; the index field passed along
    // must belong to the same scheme, or the two schemes would share one remembered position.
    return SchemeAt(nintendoSwitchSchemeIndex, "NintendoSwitch");
}

const Engine::InputControlScheme& DunmarrowInput::StandardScheme() {
    return SchemeAt(standardSchemeIndex, "Standard");
}

// The view is const, but the wrapper it points to is changed: the new target is stored there and
// replaces the one set through any other Battle view of the same wrapper.
void DunmarrowInput::BattleActions::SetCallbacks(std::shared_ptr<IBattleActions> target) const {
    Hook(*m_Wrapper, m_Wrapper->battleCallbacks, std::move(target), kBattleSlots);
}

void DunmarrowInput::TrackingActions::SetCallbacks(std::shared_ptr<ITrackingActions> target) const {
    // Works on the Tracking map's target and actions alone; targets hooked to Battle or UI stay as
    // they are.
    Hook(*m_Wrapper, m_Wrapper->trackingCallbacks, std::move(target), kTrackingSlots);
}

void DunmarrowInput::UIActions::SetCallbacks(std::shared_ptr<IUIActions> target) const {
    // Attaches the target to all 14 UI actions, including the two tracked device actions, which
    // have no bindings in the JSON text.
    Hook(*m_Wrapper, m_Wrapper->uiCallbacks, std::move(target), kUISlots);
}

} // namespace DM
