/*
 * Fills a button from a PlayerAbility and turns toggle, focus and pointer events into onToggled
 * calls and a detail popup. SetAbility stores the ability, picks the cost views by weapon type and
 * starts the steps text; Update then compares the live step count with shownSteps_ and rebuilds
 * the text on a difference. ability_ is the shared state: while it is null, Update and SpawnPopup
 * do nothing. Text building and popup filling are asynchronous and are started without waiting.
 */
#include "game/battle/avatar/PlayerAbilityView.h"

#include <optional>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/ability/BowAbility.h"
#include "game/battle/ability/DaggerAbility.h"
#include "game/battle/ability/HammerAbility.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/core/Resource.h"
#include "game/core/ResourceLabelView.h"
#include "game/core/ResourceView.h"
#include "game/dialogue/AbilityTextUtil.h"
#include "game/dialogue/HoverPopup.h"
#include "game/dialogue/PlayerAbilityDetailView.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

using Engine::Ref;
using Engine::Task;

ENGINE_DEFINE_TYPE(PlayerAbilityView, "DM") {
    type.Field("iconImage", &PlayerAbilityView::iconImage);
    type.Field("toggle", &PlayerAbilityView::toggle);
    type.Field("nameField", &PlayerAbilityView::nameField);
    type.Field("costView", &PlayerAbilityView::costView);
    type.Field("weaponCostView", &PlayerAbilityView::weaponCostView);
    type.Field("comboView", &PlayerAbilityView::comboView);
    type.Field("stepCountField", &PlayerAbilityView::stepCountField);
    type.Field("stepsText", &PlayerAbilityView::stepsText);
    type.Field("popupPrefab", &PlayerAbilityView::popupPrefab);
    type.Field("popupAnchor", &PlayerAbilityView::popupAnchor);
}

void PlayerAbilityView::OnEnable() {
    // Subscribed here and removed in OnDisable, so switching the object off and on does not leave
    // the same handler attached twice.
    toggle->onToggled += {this, &PlayerAbilityView::OnToggleButton};
    toggle->onSelected += {this, &PlayerAbilityView::OnButtonSelected};
    toggle->onDeselected += {this, &PlayerAbilityView::OnButtonDeselected};
}

void PlayerAbilityView::OnDisable() {
    toggle->onToggled -= {this, &PlayerAbilityView::OnToggleButton};
    toggle->onSelected -= {this, &PlayerAbilityView::OnButtonSelected};
    toggle->onDeselected -= {this, &PlayerAbilityView::OnButtonDeselected};
}

void PlayerAbilityView::SetAbility(Ref<PlayerAbility> ability) {
    if (!ability) throw Engine::ArgumentNullException("An ability button needs an ability to show.");
    // Stored before the rest because UpdateStepField and the toggle callback below read ability_,
    // not the parameter.
    ability_ = ability;
    iconImage->sprite(ability->icon());
    if (nameField) nameField->localizedString(ability->displayName());

    // Both weapon views start hidden because a button can be given another ability; otherwise a
    // former hammer's combo would stay visible beside a bow's ammo. A dagger without a count, or
    // any other ability type, leaves both hidden.
    weaponCostView->gameObject()->SetActive(false);
    comboView->gameObject()->SetActive(false);
    costView->SetResource(ability->chargeCost());

    Ref<DaggerAbility> dagger = ability.As<DaggerAbility>();
    Ref<HammerAbility> hammer = ability.As<HammerAbility>();
    Ref<BowAbility> bow = ability.As<BowAbility>();
    if (dagger && dagger->hasCount()) {
        weaponCostView->SetResource(dagger->count());
        weaponCostView->gameObject()->SetActive(true);
    } else if (hammer) {
        comboView->SetResource(hammer->combo());
        comboView->gameObject()->SetActive(true);
    } else if (bow) {
        if (bow->ammoCostType == AmmoCostType::Fixed) {
            // The view takes a Resource, so the plain ammo number is wrapped in a new one.
            weaponCostView->SetResource(std::make_shared<Resource>(bow->ammoCost(), -1, false));
        } else if (bow->ammoCostType == AmmoCostType::AllAmmo) {
            if (Ref<ResourceLabelView> label = weaponCostView.As<ResourceLabelView>())
                label->localizedText->localizedString(kAllAmmoText);
        }
        // A fixed cost of 0 keeps the line hidden and a cost of 2 shows it; AllAmmo shows it
        // whatever ammoCost returns.
        if (bow->ammoCostType == AmmoCostType::AllAmmo || bow->ammoCost() > 0)
            weaponCostView->gameObject()->SetActive(true);
    }

    // Called directly instead of leaving it to Update: if the old and new abilities both have 3
    // steps, Update sees no difference and the old text would remain.
    Engine::FireAndForget(UpdateStepField(static_cast<int32_t>(ability->GetSteps())));
    // If the toggle was on, this change is reported through OnToggleButton with the new ability
    // and false.
    toggle->isOn(false);
}

void PlayerAbilityView::ClearAbility() {
    costView->ClearResource();
    ability_ = nullptr;
}

void PlayerAbilityView::SetSelected(bool value) { toggle->isOn(value); }

void PlayerAbilityView::Update() {
    if (!ability_) return;
    const int32_t steps = static_cast<int32_t>(ability_->GetSteps());
    // The text is built only on a change, not on each frame.
    if (steps != shownSteps_) Engine::FireAndForget(UpdateStepField(steps));
}

Task<> PlayerAbilityView::UpdateStepField(int32_t steps) {
    // Recorded before the await, so that Update does not start the same build again on the
    // following frames while this one is pending.
    shownSteps_ = steps;
    Ref<PlayerAbility> ability = ability_;
    if (!ability) co_return;
    // The template reads the steps from the ability's data, which already
    // holds the current value.
    Task<Engine::String> building = AbilityTextUtil::BuildTooltipString(ability->abilityData, stepsText, ability->isUpgraded());
    Engine::String text = co_await building;
    stepCountField->text(text);
}

void PlayerAbilityView::OnToggleButton(bool isOn) {
    // The popup is dismissed before listeners hear of the change. After ClearAbility they would
    // receive a null ability.
    DestroyPopup();
    if (onToggled) onToggled(ability_, isOn);
}

void PlayerAbilityView::OnButtonSelected() { SpawnPopup(); }
void PlayerAbilityView::OnButtonDeselected() { DestroyPopup(); }
void PlayerAbilityView::OnPointerEnter(Engine::PointerEventData& /*eventData*/) { SpawnPopup(); }
void PlayerAbilityView::OnPointerExit(Engine::PointerEventData& /*eventData*/) { DestroyPopup(); }

void PlayerAbilityView::SpawnPopup() {
    if (!ability_) return;
    if (!popup_) {
        popup_ = Engine::Object::Instantiate(popupPrefab, popupAnchor.get());
        popup_->hoverPopup()->AttachTo(Ref<Engine::Transform>(popupAnchor));
        // Filling is not awaited, so Summon below may run before the panel's content is complete.
        Engine::FireAndForget(popup_->SetData(ability_->abilityData, static_cast<int32_t>(ability_->GetSteps()),
                                              static_cast<int32_t>(ability_->movementType), ability_->isUpgraded()));
    }
    popup_->hoverPopup()->Summon();
}

void PlayerAbilityView::DestroyPopup() {
    // Dismiss leaves popup_ set, which lets the next SpawnPopup summon the same panel.
    if (popup_) popup_->hoverPopup()->Dismiss();
}

} // namespace DM
