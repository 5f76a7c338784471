/*
 * Keeps a set of toggles down to a single one that is on. Toggles enter and leave m_Toggles
 * through RegisterToggle and UnregisterToggle, and the state is repaired from that list when the
 * group starts or is enabled. Changes go through each toggle's own setter, so handlers can run in
 * the middle of a loop here and call back into the group.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/core/Exceptions.h"
#include "engine/ui/Toggle.h"

namespace Engine {

ENGINE_DEFINE_TYPE(ToggleGroup, "Engine") {
    type.Field("m_AllowSwitchOff", &ToggleGroup::m_AllowSwitchOff, FieldAccess::Protected);
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::OnEnable() { EnsureValidState(); }

void ToggleGroup::ValidateToggleIsInGroup(Toggle* toggle) const {
    if (!toggle || !m_Toggles.Contains(Ref<Toggle>(toggle))) {
        throw ArgumentException("Toggle " + (toggle ? toggle->ToString() : String("null")) + " is not part of ToggleGroup " +
                                ToString());
    }
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    ValidateToggleIsInGroup(toggle);
    // Index walk: a handler may change the list; changes apply to later indices.
    for (int32_t i = 0; i < m_Toggles.Count(); ++i) {
        Toggle* t = m_Toggles[i].get();
        if (!t || t == toggle) continue;
        if (sendCallback) t->isOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    Ref<Toggle> r(toggle);
    if (m_Toggles.Contains(r)) m_Toggles.Remove(r);
}

// The Contains check keeps the list free of duplicates, and a repeated registration leaves the
// toggle at its old place. That place matters: EnsureValidState prefers the earliest entry.
void ToggleGroup::RegisterToggle(Toggle* toggle) {
    Ref<Toggle> r(toggle);
    if (!m_Toggles.Contains(r)) m_Toggles.Add(r);
}

void ToggleGroup::EnsureValidState() {
    if (!m_AllowSwitchOff && !AnyTogglesOn() && m_Toggles.Count() != 0) {
        Ref<Toggle> first = m_Toggles[0];
        if (Toggle* t = first.get()) {
            t->isOn(true);
            NotifyToggleOn(t);
        }
    }
    // This step runs whether or not switch-off is allowed. With A off and B and C on, B is kept
    // and C is turned off. The loop walks a copy, so handlers may change m_Toggles meanwhile.
    std::vector<Ref<Toggle>> active = ActiveToggles();
    if (active.size() > 1) {
        Ref<Toggle> firstActive = GetFirstActiveToggle();
        for (const auto& t : active) {
            if (t == firstActive) continue;
            if (Toggle* p = t.get()) p->isOn(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (const auto& t : m_Toggles.items()) {
        if (t && t->isOn()) return true;
    }
    return false;
}

std::vector<Ref<Toggle>> ToggleGroup::ActiveToggles() const {
    std::vector<Ref<Toggle>> out;
    for (const auto& t : m_Toggles.items()) {
        if (t && t->isOn()) out.push_back(t);
    }
    return out;
}

Ref<Toggle> ToggleGroup::GetFirstActiveToggle() const {
    auto active = ActiveToggles();
    return active.empty() ? Ref<Toggle>() : active.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    // Switch-off is allowed for the duration, even when a handler throws.
    struct Restore {
        bool& flag;
        bool old;
        ~Restore() { flag = old; }
    } restore{m_AllowSwitchOff, m_AllowSwitchOff};
    // Raised only after restore has saved the old value; otherwise the last toggle still on would
    // refuse to go off.
    m_AllowSwitchOff = true;
    // A snapshot: handlers may register or unregister toggles.
    std::vector<Ref<Toggle>> toggles = m_Toggles.items();
    for (const auto& r : toggles) {
        Toggle* t = r.get();
        if (!t) continue;
        if (sendCallback) t->isOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

} // namespace Engine
