#pragma once
// SettingsMenuController: runs the settings screen. Code awaits Resolve,
// which opens the screen, waits until the player leaves and yields the
// settings root:
//
//     Engine::Ref<SettingsMenuController> menu = co_await KelmoToolbox::I->GetSettingsMenu();
//     std::shared_ptr<SettingsState> settings = co_await menu->Resolve();
//
// Leaving or switching tab with unapplied edits asks the player to stay (0),
// apply (1) or discard (2); staying keeps the screen and the tab as they were.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "kelmo/addressables/AddressableMonoBehaviour.h"
#include "kelmo/menus/SettingsCategoryController.h"
#include "kelmo/menus/SettingsMenuView.h"
#include "kelmo/settings/SettingsState.h"

namespace Kelmo {

class SettingsMenuController : public AddressableMonoBehaviour {
    ENGINE_TYPE(SettingsMenuController, AddressableMonoBehaviour)
public:
    static constexpr const char* DefaultChangesPromptHeader = "Unapplied changes";
    static constexpr const char* DefaultChangesPromptBody = "Some settings have changed. Apply them before leaving?";
    static constexpr const char* DefaultChangesPromptStay = "Back";
    static constexpr const char* DefaultChangesPromptApply = "Apply";
    static constexpr const char* DefaultChangesPromptDiscard = "Discard";

    SettingsMenuController() = default;

    // Serialized.
    Engine::Ref<SettingsMenuView> view;
    std::vector<Engine::Ref<SettingsCategoryController>> categories;
    Engine::String changesPromptHeader = DefaultChangesPromptHeader;
    Engine::String changesPromptBody = DefaultChangesPromptBody;
    Engine::String changesPromptStay = DefaultChangesPromptStay;
    Engine::String changesPromptApply = DefaultChangesPromptApply;
    Engine::String changesPromptDiscard = DefaultChangesPromptDiscard;

    bool isComplete = false;
    bool isChangingCategory = false;

    Engine::Ref<SettingsCategoryController> currentCategory() const { return view->currentCategory(); }

    Engine::Task<std::shared_ptr<SettingsState>> Resolve();
    // True when the player applied or discarded, false to stay.
    Engine::Task<bool> ConfirmChanges();
    Engine::Task<> OnGotoCategory(int32_t index);
    Engine::Task<> OnComplete();
    void OnCancelChanges();
    void OnApplyChanges();
    void OnApplyDefaults();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void GotoCategoryHandler(int32_t index);
    void CompleteHandler();
};

} // namespace Kelmo
