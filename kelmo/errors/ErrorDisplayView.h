#pragma once
// ErrorDisplayView: one layout of the error report (landscape or portrait):
// the build label, the report in a scroll area, and three buttons (send by
// e-mail, copy, quit) whose clicks it passes on through plain callbacks.
// While enabled its button group waits for the focus with the highest
// priority there is; the first frame after enabling shows the report's top.
#include <cstdint>
#include <limits>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/ScrollRect.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace Kelmo {

class ErrorDisplayView : public Engine::MonoBehaviour {
    ENGINE_TYPE(ErrorDisplayView, Engine::MonoBehaviour)
public:
    // Above every menu's focus priority.
    static constexpr int32_t FocusPriority = std::numeric_limits<int32_t>::max();
    static constexpr const char* NoBuildInfo = "(unknown build)";
    static constexpr const char* NoReport = "(no report)";

    ErrorDisplayView() = default;

    Engine::Action<> onSendEmail;
    Engine::Action<> onCopyStack;
    Engine::Action<> onQuit;

    // Serialized.
    Engine::Ref<ToggleButtonGroup> buttonGroup;
    Engine::Ref<ToggleButton> sendEmailButton;
    Engine::Ref<ToggleButton> copyStackButton;
    Engine::Ref<ToggleButton> quitButton;
    Engine::Ref<Engine::ScrollRect> scrollRect;
    Engine::Ref<Engine::TMP_Text> buildText;
    Engine::Ref<Engine::TMP_Text> reportText;

    bool scrollPending = false;

    void ShowError(const Engine::String& buildInfo, const Engine::String& report);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void RaiseSendEmail();
    void RaiseCopyStack();
    void RaiseQuit();
};

} // namespace Kelmo
