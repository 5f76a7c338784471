/*
 * Keeps an on/off state, shows it by fading a graphic and coordinates it with an optional group.
 * Clicks and submits share InternalToggle, while enabling and disabling join and leave the group.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Toggle, "Engine") {
    type.Field("toggleTransition", &Toggle::toggleTransition);
    type.Field("graphic", &Toggle::graphic);
    type.Field("m_Group", &Toggle::m_Group, FieldAccess::Protected);
    type.Field("m_IsOn", &Toggle::m_IsOn, FieldAccess::Protected);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    SetToggleGroup(m_Group, false);
    PlayEffect(true);
}

void Toggle::OnDisable() {
    // Leaves the group but keeps m_Group, so OnEnable can join the same one again.
    SetToggleGroup(Ref<ToggleGroup>(), false);
    Selectable::OnDisable();
}

void Toggle::Start() { PlayEffect(true); }

void Toggle::group(Ref<ToggleGroup> value) {
    SetToggleGroup(std::move(value), true);
    PlayEffect(true);
}

void Toggle::SetToggleGroup(Ref<ToggleGroup> newGroup, bool setMemberValue) {
    // Leave the old group even when inactive: better too often than too little.
    if (ToggleGroup* old = m_Group.get()) old->UnregisterToggle(this);
    if (setMemberValue) m_Group = newGroup;
    ToggleGroup* g = newGroup.get();
    // An inactive toggle only remembers its group; it registers when OnEnable runs.
    if (g && IsActive()) g->RegisterToggle(this);
    if (g && m_IsOn && IsActive()) g->NotifyToggleOn(this);
}

void Toggle::Set(bool value, bool sendCallback) {
    if (m_IsOn == value) return;
    m_IsOn = value;
    ToggleGroup* g = m_Group.get();
    if (g && g->isActiveAndEnabled() && IsActive()) {
        // A group may refuse the change: if no toggle is left on and switching off is not allowed,
        // this one goes back on. The fade and the callback below use that final state, not the
        // requested one.
        if (m_IsOn || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            m_IsOn = true;
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (sendCallback) onValueChanged.Invoke(m_IsOn);
}

void Toggle::PlayEffect(bool instant) {
    Graphic* g = graphic.get();
    if (!g) return;
    // Fades to opaque or transparent over 0.1 seconds, or at once when instant.
    g->CrossFadeAlpha(m_IsOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::InternalToggle() {
    if (!IsActive() || !IsInteractable()) return;
    isOn(!isOn());
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

} // namespace Engine
