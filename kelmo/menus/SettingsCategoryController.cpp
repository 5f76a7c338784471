/*
 * Edits one child of the settings root and can apply, cancel or reset the edits. SetupState must
 * come first to find the child, then Setup hands it to the view and the options; Show takes the
 * JSON snapshot that CancelChanges later writes back. The options write straight into the shared
 * child, so cancelling means overwriting its contents, not swapping the object.
 */
#include "kelmo/menus/SettingsCategoryController.h"

#include <typeinfo>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "kelmo/menus/AlertMenuController.h"
#include "kelmo/menus/SettingsOptionView.h"
#include "kelmo/services/KelmoToolbox.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(SettingsCategoryController, "Kelmo") {
    type.Field("view", &SettingsCategoryController::view);
    type.Field("tabToggle", &SettingsCategoryController::tabToggle);
    type.Field("categoryKey", &SettingsCategoryController::categoryKey);
    type.Field("showApplyOptions", &SettingsCategoryController::showApplyOptions);
    type.Field("resetPromptHeader", &SettingsCategoryController::resetPromptHeader);
    type.Field("resetPromptBody", &SettingsCategoryController::resetPromptBody);
}

bool SettingsCategoryController::isDirty() const { return categoryState && categoryState->isDirty(); }

void SettingsCategoryController::SetupState(std::shared_ptr<SettingsState> root) {
    settingsState = std::move(root);
    // Dropped before the checks, so an early return or a throw leaves no child of an earlier root
    // behind.
    categoryState.reset();
    if (!settingsState || Engine::String::IsNullOrEmpty(categoryKey)) return;
    StateValue value = settingsState->GetValue(categoryKey);
    if (value.kind() != StateValue::Kind::State) {
        throw Engine::InvalidCastException("The settings key '" + categoryKey + "' holds a " + value.kindName() +
                                           ", not a settings state.");
    }
    // A serializable state that is not a settings state leaves the category without one.
    categoryState = std::dynamic_pointer_cast<SettingsState>(value.asState());
}

void SettingsCategoryController::Setup() {
    if (view) view->SetState(categoryState);
    ShowCurrentSettings();
}

// Needs a categoryState; the callers check for null first.
void SettingsCategoryController::TakeSnapshot() {
    snapshotJson = categoryState->ToJson(true);
    const SettingsState& state = *categoryState;
    // typeid on a reference to a polymorphic object gives its real class, so the snapshot
    // remembers the derived settings type, not SettingsState.
    snapshotType = Engine::TypeInfo::Find(typeid(state));
}

void SettingsCategoryController::SaveCurrentState() {
    if (categoryState) TakeSnapshot();
}

void SettingsCategoryController::Show() {
    if (categoryState) TakeSnapshot();
    if (view) view->Show();
    if (tabToggle) tabToggle->isOn(true);
}

void SettingsCategoryController::Hide() {
    if (tabToggle) tabToggle->isOn(false);
    if (view) view->Hide();
}

void SettingsCategoryController::ShowCurrentSettings() {
    if (!categoryState) return;
    // The argument true takes in inactive children too, so options hidden at the moment also get
    // the state.
    for (const Engine::Ref<SettingsOptionView>& option : GetComponentsInChildren<SettingsOptionView>(true))
        if (option->controlType != ControlType::Custom) option->SetState(categoryState);
}

Engine::Task<bool> SettingsCategoryController::ApplyChanges() {
    // False means there was no state to apply.
    if (!categoryState) return Engine::FromResult(false);
    categoryState->isDirty(false);
    // Moves the point a cancel returns to: shown at 3, set to 5 and applied, then set to 7, a
    // value goes back to 5.
    TakeSnapshot();
    return Engine::FromResult(true);
}

void SettingsCategoryController::CancelChanges() {
    if (!categoryState) return;
    // Restored into the same object, so whoever holds the child keeps seeing it.
    categoryState->FromJsonOverwrite(snapshotJson);
    categoryState->isDirty(false);
    if (view) view->SetState(categoryState);
    ShowCurrentSettings();
}

Engine::Task<> SettingsCategoryController::ResetToDefaults() {
    if (!categoryState) co_return;
    Engine::Task<Engine::Ref<AlertMenuController>> loading = KelmoToolbox::I->GetAlertMenu();
    Engine::Ref<AlertMenuController> alert = co_await loading;
    Engine::Task<bool> asking = alert->PromptConfirm(resetPromptHeader, resetPromptBody, Engine::String(), Engine::String());
    bool confirmed = co_await asking;
    // The state may have been unbound while the alert was open, so it is checked again after the
    // wait.
    if (!confirmed || !categoryState) co_return;
    categoryState->ResetToDefaults();
    categoryState->isDirty(false);
    ShowCurrentSettings();
}

} // namespace Kelmo
