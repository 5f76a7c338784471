/*
 * Keeps an ordered list of actions that can be looked up by name, extended and switched on or off
 * together. The map stores no enabled flag of its own: the answer comes from the actions each
 * time, and enabling or disabling passes the call on to them. The name and the actions are
 * registered as fields, while the links back to the map are not, so Relink is registered to run
 * after a read. Null entries in the list are skipped throughout.
 */
#include "engine/input/InputActionMap.h"

#include "engine/core/Exceptions.h"
#include "engine/input/InputActionAsset.h"

namespace Engine {

ENGINE_DEFINE_TYPE(InputActionMap, "Engine") {
    type.Field("name", &InputActionMap::m_Name);
    type.Field("actions", &InputActionMap::m_Actions);
    type.AfterRead(&InputActionMap::Relink);
}

InputActionMap::InputActionMap(String name) : m_Name(std::move(name)) {}

// The link to the asset is weak, so a map does not keep its asset alive.
Ref<InputActionAsset> InputActionMap::asset() const { return Ref<InputActionAsset>(asset_.lock()); }

void InputActionMap::Relink() {
    auto self = SharedFrom(this);
    for (const auto& a : m_Actions) {
        if (a) a->SetMap(self);
    }
}

std::vector<InputBinding> InputActionMap::bindings() const {
    std::vector<InputBinding> all;
    for (const auto& a : m_Actions) {
        if (a) all.insert(all.end(), a->bindings().begin(), a->bindings().end());
    }
    return all;
}

std::shared_ptr<InputAction> InputActionMap::FindAction(const String& actionName, bool throwIfNotFound) const {
    for (const auto& a : m_Actions) {
        if (a && Detail::InputNameEquals(a->name().view(), actionName.view())) return a;
    }
    if (throwIfNotFound) throw ArgumentException("No action '" + actionName + "' in map '" + m_Name + "'.");
    return nullptr;
}

std::shared_ptr<InputAction> InputActionMap::operator[](const String& actionName) const {
    // Looks up without the throw flag, so a miss ends in KeyNotFoundException rather than
    // FindAction's ArgumentException.
    auto a = FindAction(actionName);
    if (!a) throw KeyNotFoundException("Cannot find action '" + actionName + "' in map '" + m_Name + "'.");
    return a;
}

std::shared_ptr<InputAction> InputActionMap::AddAction(const String& name, InputActionType type, const String& binding,
                                                       const String& interactions, const String& processors,
                                                       const String& groups, const String& expectedControlType) {
    if (String::IsNullOrEmpty(name)) throw ArgumentException("An action needs a name.");
    // One enabled action is enough to block the addition.
    if (enabled()) throw InvalidOperationException("Cannot add action '" + name + "' to map '" + m_Name + "' while it is enabled.");
    // The lookup ignores case, so "jump" is refused when "Jump" exists.
    if (FindAction(name)) throw InvalidOperationException("Map '" + m_Name + "' already has an action named '" + name + "'.");
    auto action = std::make_shared<InputAction>(name, type, String(), String(), String(), expectedControlType);
    if (!String::IsNullOrEmpty(binding)) action->AddBinding(binding, interactions, processors, groups);
    action->SetMap(SharedFrom(this));
    // Appending comes last, so an exception while the action is built or bound leaves the list as
    // it was.
    m_Actions.push_back(action);
    return action;
}

bool InputActionMap::enabled() const {
    for (const auto& a : m_Actions) {
        if (a && a->enabled()) return true;
    }
    return false;
}

void InputActionMap::Enable() {
    // Iterates over a copy, which keeps the actions alive and the loop valid even if a call
    // changes m_Actions.
    auto keep = m_Actions;
    for (const auto& a : keep) {
        if (a) a->Enable();
    }
}

void InputActionMap::Disable() {
    auto keep = m_Actions;
    for (const auto& a : keep) {
        if (a) a->Disable();
    }
}

String InputActionMap::ToString() const {
    auto owner = asset_.lock();
    return owner ? owner->name() + ":" + m_Name : m_Name;
}

} // namespace Engine
