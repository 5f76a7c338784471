#pragma once
// GraphicsCategoryController: the graphics settings category. Every Setup
// reads the real screen into the state, so the page always opens on what is
// shown. Applying a new resolution or display mode puts it on the screen at
// once and keeps it only when the player confirms within a countdown; a
// refusal or an expired countdown restores the snapshot and the screen. UI
// scale changes reach the canvases without waiting for apply; cancelling puts
// the state's scale back on them.
#include <cstdint>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "kelmo/menus/GraphicsCategoryView.h"
#include "kelmo/menus/SettingsCategoryController.h"

namespace Kelmo {

class GraphicsCategoryController : public SettingsCategoryController {
    ENGINE_TYPE(GraphicsCategoryController, SettingsCategoryController)
public:
    static constexpr const char* DefaultKeepPromptHeader = "Keep these display settings?";
    static constexpr const char* DefaultKeepPromptBody =
        "The previous display settings come back unless you keep these.";
    static constexpr int32_t KeepPromptSeconds = 15;

    GraphicsCategoryController() = default;

    // Serialized.
    Engine::String keepPromptHeader = DefaultKeepPromptHeader;
    Engine::String keepPromptBody = DefaultKeepPromptBody;

    // The view as a graphics view; empty when it is another kind.
    Engine::Ref<GraphicsCategoryView> graphicsView() const;

    void Setup() override;
    void ShowCurrentSettings() override;
    Engine::Task<bool> ApplyChanges() override;
    void CancelChanges() override;
    void ApplyResolutionSettings();
    void OnSetResolution(int32_t width, int32_t height);
    void OnSetUIScale(float scale);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task<bool> ApplyWithConfirmation();
    Engine::Task<bool> BaseApply() { return SettingsCategoryController::ApplyChanges(); }
};

} // namespace Kelmo
