#pragma once
// SettingsMenuView: the settings screen's view: the category tabs and pages,
// the back button and the apply, defaults and cancel buttons. Apply and
// cancel are interactable only while the shown category is dirty; the leave
// action (cancelActionName) asks to leave while no group of the default
// context is focused and no alert is up.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "kelmo/menus/SettingsCategoryController.h"
#include "kelmo/ui/OpenCloseView.h"
#include "kelmo/ui/ToggleButton.h"

namespace Kelmo {

class SettingsMenuView : public OpenCloseView {
    ENGINE_TYPE(SettingsMenuView, OpenCloseView)
public:
    static constexpr const char* DefaultCancelActionName = "Cancel";

    SettingsMenuView() = default;

    Engine::Action<> onComplete;
    Engine::Action<int32_t> onGotoCategory;
    Engine::Action<> onCancelChanges;
    Engine::Action<> onApplyChanges;
    Engine::Action<> onApplyDefaults;

    // Serialized.
    Engine::Ref<ToggleButton> backButton;
    Engine::Ref<ToggleButton> applyChangesButton;
    Engine::Ref<ToggleButton> defaultsButton;
    Engine::Ref<ToggleButton> cancelChangesButton;
    // Holds the three apply buttons; carries a ToggleButton of its own.
    Engine::Ref<Engine::Component> applyOptions;
    Engine::String cancelActionName = DefaultCancelActionName;

    std::vector<Engine::Ref<SettingsCategoryController>> categories;
    // Kept between openings.
    int32_t currentCategoryIndex = 0;

    Engine::Ref<SettingsCategoryController> currentCategory() const;

    void SetupView(std::vector<Engine::Ref<SettingsCategoryController>> list);
    void ClearView();
    void ShowCategory(int32_t index);

protected:
    void Update() override;
};

} // namespace Kelmo
