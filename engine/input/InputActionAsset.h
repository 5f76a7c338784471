#pragma once
// InputActionAsset: the engine object holding action maps and control
// schemes. Made in code (AddActionMap, AddControlScheme) or from JSON
// (FromJson); its serialized fields (actionMaps, controlSchemes) are also the
// member table that content documents and Instantiate use. Each asset is its
// own set of actions: enabling or disabling in one never touches another.
//
// FromJson reads:
//   { "name": "Controls",
//     "actionMaps": [ { "name": "UI", "actions": [
//         { "name": "Navigate", "type": "Value", "expectedControlType": "Vector2",
//           "bindings": [
//             { "path": "<Gamepad>/leftStick", "groups": "Gamepad" },
//             { "path": "2DVector", "isComposite": true },
//             { "name": "up", "path": "<Keyboard>/upArrow", "isPartOfComposite": true,
//               "groups": "KeyboardMouse" } ] } ] } ],
//     "controlSchemes": [ { "name": "KeyboardMouse", "bindingGroup": "KeyboardMouse",
//         "deviceRequirements": [ { "controlPath": "<Keyboard>" },
//                                 { "controlPath": "<Mouse>", "isOptional": true } ] } ] }
// `type` is "Value", "Button", "PassThrough" or 0..2; a binding's optional
// members are name, interactions, processors, groups, isComposite and
// isPartOfComposite. Bad text, a member not listed here (the text is read
// strictly, as content is), a member of the wrong kind, a missing name, a
// duplicate map/action/scheme name, an unreadable path or a misplaced
// composite part is an ArgumentException saying where.
//
// Names (maps, actions, schemes) are looked up ignoring case; FindAction
// takes "Map/Action" or an action name (the first map holding it wins).
// Destroying the asset disables its actions (in-progress ones are canceled).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputControlScheme.h"

namespace Engine {

class InputDevice;
class AssetLoadContext;

class InputActionAsset : public Object {
    ENGINE_TYPE(InputActionAsset, Object)
public:
    InputActionAsset();
    ~InputActionAsset() override;

    static std::shared_ptr<InputActionAsset> FromJson(const String& json);
    // The asset kind's loader: the content file is FromJson's text; the asset
    // takes the file's name. A bad file is a ContentException naming it.
    static std::shared_ptr<Object> LoadAsset(AssetLoadContext& context);

    const std::vector<std::shared_ptr<InputActionMap>>& actionMaps() const noexcept { return m_ActionMaps; }
    const std::vector<InputControlScheme>& controlSchemes() const noexcept { return m_ControlSchemes; }

    // Null when missing, or ArgumentException when asked to throw.
    std::shared_ptr<InputActionMap> FindActionMap(const String& nameOrId, bool throwIfNotFound = false) const;
    std::shared_ptr<InputAction> FindAction(const String& actionNameOrId, bool throwIfNotFound = false) const;
    // KeyNotFoundException when missing.
    std::shared_ptr<InputAction> operator[](const String& actionNameOrId) const;
    // -1 when the asset has no scheme of that name.
    int32_t FindControlSchemeIndex(const String& name) const;
    std::optional<InputControlScheme> FindControlScheme(const String& name) const;

    // A new, empty map (the name must be new and not empty).
    std::shared_ptr<InputActionMap> AddActionMap(const String& name);
    void AddControlScheme(const InputControlScheme& scheme);

    // Only bindings passing the mask resolve (null: all).
    const std::optional<InputBinding>& bindingMask() const noexcept { return bindingMask_; }
    void bindingMask(const std::optional<InputBinding>& value);
    // Only these devices' controls are bound (null: every device).
    const std::optional<std::vector<std::shared_ptr<InputDevice>>>& devices() const noexcept { return devices_; }
    void devices(const std::optional<std::vector<std::shared_ptr<InputDevice>>>& value);

    bool Contains(const std::shared_ptr<InputAction>& action) const;
    // Every action of every map, in order.
    std::vector<std::shared_ptr<InputAction>> GetEnumerator() const;

    void Enable();
    void Disable();
    // True while any action of the asset is enabled.
    bool enabled() const;

protected:
    void OnObjectDestroy() override;

private:
    friend class InputAction;

    void Relink();
    // Duplicate names and bad bindings (ArgumentException).
    void Validate() const;

    std::vector<std::shared_ptr<InputActionMap>> m_ActionMaps;
    std::vector<InputControlScheme> m_ControlSchemes;
    std::optional<InputBinding> bindingMask_;
    std::optional<std::vector<std::shared_ptr<InputDevice>>> devices_;
};

} // namespace Engine
