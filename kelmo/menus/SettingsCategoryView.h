#pragma once
// SettingsCategoryView: the page of one settings category. Showing the page
// activates its object; while active its group waits for the focus at
// focusPriority, or, for a page without a group, the default context's
// minimum focus priority is raised to focusPriority so that nothing below
// the page takes the focus.
#include <cstdint>
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "kelmo/settings/SettingsState.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace Kelmo {

class SettingsCategoryView : public Engine::MonoBehaviour {
    ENGINE_TYPE(SettingsCategoryView, Engine::MonoBehaviour)
public:
    static constexpr int32_t DefaultFocusPriority = 99999;

    SettingsCategoryView() = default;

    // Serialized.
    int32_t focusPriority = DefaultFocusPriority;
    Engine::Ref<ToggleButtonGroup> focusGroup;

    std::shared_ptr<SettingsState> categoryState;
    int32_t savedMinimumFocusPriority = 0;

    virtual void SetState(std::shared_ptr<SettingsState> state);
    virtual void Show();
    virtual void Hide();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Kelmo
