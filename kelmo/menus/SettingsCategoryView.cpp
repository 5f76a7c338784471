/*
 * Ties the focus rules of the toggle groups to a settings page's active state: enabling applies
 * them and disabling takes them back, so showing and hiding need only switch the object.
 */
#include "kelmo/menus/SettingsCategoryView.h"

#include "engine/core/GameObject.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(SettingsCategoryView, "Kelmo") {
    type.Field("focusPriority", &SettingsCategoryView::focusPriority);
    type.Field("focusGroup", &SettingsCategoryView::focusGroup);
}

void SettingsCategoryView::OnEnable() {
    if (focusGroup) {
        ToggleButtonGroup::RegisterPendingFocus(focusGroup, focusPriority);
        return;
    }
    // One such page must be disabled before another is enabled. With a minimum of 0 and two pages
    // at 99999, the second would save 99999 and, when disabled last, leave that behind.
    savedMinimumFocusPriority = ToggleButtonGroup::GetMinimumFocusPriority(ToggleButtonGroup::DefaultContext);
    ToggleButtonGroup::SetMinimumFocusPriority(focusPriority, ToggleButtonGroup::DefaultContext);
}

void SettingsCategoryView::OnDisable() {
    if (focusGroup) {
        ToggleButtonGroup::UnregisterPendingFocus(focusGroup);
        return;
    }
    ToggleButtonGroup::SetMinimumFocusPriority(savedMinimumFocusPriority, ToggleButtonGroup::DefaultContext);
}

void SettingsCategoryView::SetState(std::shared_ptr<SettingsState> state) { categoryState = std::move(state); }

void SettingsCategoryView::Show() { gameObject()->SetActive(true); }

void SettingsCategoryView::Hide() { gameObject()->SetActive(false); }

} // namespace Kelmo
