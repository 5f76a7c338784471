#pragma once
// InputActionMap: a named, ordered set of actions inside an asset (or alone).
// Names are looked up ignoring case. Shared: create with std::make_shared.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "engine/input/InputAction.h"

namespace Engine {

class InputActionAsset;

class InputActionMap : public Shared {
    ENGINE_TYPE(InputActionMap, void)
public:
    InputActionMap() = default;
    explicit InputActionMap(String name);
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const String& name() const noexcept { return m_Name; }
    // The asset holding the map (null when it stands alone or the asset is gone).
    Ref<InputActionAsset> asset() const;
    const std::vector<std::shared_ptr<InputAction>>& actions() const noexcept { return m_Actions; }
    // Every binding of every action, in action order.
    std::vector<InputBinding> bindings() const;

    // Null when missing, or ArgumentException when asked to throw.
    std::shared_ptr<InputAction> FindAction(const String& actionName, bool throwIfNotFound = false) const;
    // KeyNotFoundException when missing.
    std::shared_ptr<InputAction> operator[](const String& actionName) const;

    // A new action at the end of the map. The name must be new to the map and
    // not empty; the map must be disabled (InvalidOperationException).
    std::shared_ptr<InputAction> AddAction(const String& name, InputActionType type = InputActionType::Value,
                                           const String& binding = String(), const String& interactions = String(),
                                           const String& processors = String(), const String& groups = String(),
                                           const String& expectedControlType = String());

    // True while any of its actions is enabled.
    bool enabled() const;
    void Enable();
    void Disable();

    String ToString() const;

private:
    friend class InputActionAsset;
    friend class InputAction;

    // Points the actions back at this map (after construction, copies and reads).
    void Relink();

    String m_Name;
    std::vector<std::shared_ptr<InputAction>> m_Actions;
    std::weak_ptr<InputActionAsset> asset_;
};

} // namespace Engine
