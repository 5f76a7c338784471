#pragma once
// SettingsCategoryController: one tab of the settings screen, editing one
// child of the settings root in place. A snapshot of the child is taken when
// the category is shown and after each apply; the options write into the live
// state and mark it dirty; apply marks it clean, cancel restores the snapshot
// into the same object (holders of the child see the restored values), and a
// confirmed reset puts the defaults back and marks it clean without a new
// snapshot, so a later cancel returns to the values from before the reset.
//
// A category without a key, or whose key holds no state, has no state: it is
// never dirty, shows no options, and apply, cancel and reset do nothing.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "kelmo/menus/SettingsCategoryView.h"
#include "kelmo/settings/SettingsState.h"
#include "kelmo/ui/ToggleButton.h"

namespace Kelmo {

class SettingsCategoryController : public Engine::MonoBehaviour {
    ENGINE_TYPE(SettingsCategoryController, Engine::MonoBehaviour)
public:
    static constexpr const char* DefaultResetPromptHeader = "Reset to defaults?";
    static constexpr const char* DefaultResetPromptBody = "Every setting on this page goes back to its default value.";

    SettingsCategoryController() = default;

    // Serialized.
    Engine::Ref<SettingsCategoryView> view;
    Engine::Ref<ToggleButton> tabToggle;
    Engine::String categoryKey;
    bool showApplyOptions = true;
    Engine::String resetPromptHeader = DefaultResetPromptHeader;
    Engine::String resetPromptBody = DefaultResetPromptBody;

    std::shared_ptr<SettingsState> settingsState;
    std::shared_ptr<SettingsState> categoryState;
    Engine::String snapshotJson;
    const Engine::TypeInfo* snapshotType = nullptr;

    virtual bool isDirty() const;
    // Binds the root and the child under categoryKey; a key naming a value
    // that is not a state throws InvalidCastException.
    void SetupState(std::shared_ptr<SettingsState> root);
    virtual void Setup();
    virtual void Show();
    virtual void Hide();
    void SaveCurrentState();
    virtual void ShowCurrentSettings();
    virtual Engine::Task<bool> ApplyChanges();
    virtual void CancelChanges();
    virtual Engine::Task<> ResetToDefaults();

private:
    void TakeSnapshot();
};

} // namespace Kelmo
