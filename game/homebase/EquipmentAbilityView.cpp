/*
 * Fills one ability line and drives its tooltip. Button focus and pointer hover both end in
 * OnSelected and OnDeselected, so they share one tooltip instance. SetAbilityData has to come
 * first, because OnSelected does nothing while no ability is stored.
 */
#include "game/homebase/EquipmentAbilityView.h"

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(EquipmentAbilityView, "DM") {
    type.Field("nameLabel", &EquipmentAbilityView::nameLabel);
    type.Field("tooltipAttachPoint", &EquipmentAbilityView::tooltipAttachPoint);
    type.Field("tooltipViewPrefab", &EquipmentAbilityView::tooltipViewPrefab);
}

void EquipmentAbilityView::Awake() {
    button_ = GetComponent<Kelmo::ToggleButton>();
    if (!button_) return;
    button_->onSelected += {this, &EquipmentAbilityView::OnSelected};
    button_->onDeselected += {this, &EquipmentAbilityView::OnDeselected};
}

void EquipmentAbilityView::OnDestroy() {
    if (!button_) return;
    button_->onSelected -= {this, &EquipmentAbilityView::OnSelected};
    button_->onDeselected -= {this, &EquipmentAbilityView::OnDeselected};
}

void EquipmentAbilityView::SetAbilityData(Ref<AbilityData> ability, bool upgraded) {
    abilityData_ = std::move(ability);
    upgraded_ = upgraded;
    // An empty ref switches the whole object off and leaves the label alone, as there is no name
    // to show.
    gameObject()->SetActive(static_cast<bool>(abilityData_));
    if (abilityData_) nameLabel->SetString(abilityData_->GetDisplayName(upgraded_));
}

void EquipmentAbilityView::SetVisible(bool visible) { gameObject()->SetActive(visible); }

void EquipmentAbilityView::OnSelected() {
    if (!tooltipViewPrefab || !abilityData_) return;
    // Tested only once there is something to show, so a line without a prefab or an ability may
    // lack an attach point.
    if (!tooltipAttachPoint) throw NullReferenceException("The ability line '" + name() + "' has no tooltip attach point.");
    if (!tooltipView_) {
        tooltipView_ = Object::Instantiate(tooltipViewPrefab, tooltipAttachPoint.get());
        if (!tooltipView_) throw NullReferenceException("The ability line '" + name() + "' made no tooltip.");
        // A template kept inactive in the scene gives an inactive copy, which wakes here.
        tooltipView_->gameObject()->SetActive(true);
        if (!tooltipView_->hoverPopup())
            throw NullReferenceException("The ability line '" + name() + "' made a tooltip without a hover popup.");
    }
    // Attaching and summoning happen on each showing, not just on creation, because OnDeselected
    // dismisses the popup but keeps the instance.
    tooltipView_->hoverPopup()->AttachTo(Ref<Transform>(tooltipAttachPoint));
    tooltipView_->hoverPopup()->Summon();
    // The handler cannot wait for the task, so the popup is summoned first and its content is left
    // to complete on its own.
    FireAndForget(tooltipView_->SetData(abilityData_, std::nullopt, std::nullopt, upgraded_));
}

void EquipmentAbilityView::OnDeselected() {
    // Reached without a tooltip when the pointer leaves a line that had nothing to show.
    if (!tooltipView_) return;
    tooltipView_->hoverPopup()->Dismiss();
    tooltipView_->ClearAbility();
}

void EquipmentAbilityView::OnPointerEnter(PointerEventData&) { OnSelected(); }

void EquipmentAbilityView::OnPointerExit(PointerEventData&) { OnDeselected(); }

} // namespace DM
