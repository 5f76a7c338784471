#pragma once
// AlertMenuView: the alert dialog's view: header, body, a row of option
// buttons spawned from a pool for each question, and an optional countdown.
// Show fills it and takes the focus of the default context (remembering the
// group that had it); Hide empties it and gives that focus back. Confirming
// an option button raises onChoice with its index; a countdown that runs out
// raises onTimerExpire. Starting to close stops the countdown.
#include <cstdint>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/textmesh/TMP_Text.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/OpenCloseView.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace Kelmo {

class AlertMenuView : public OpenCloseView {
    ENGINE_TYPE(AlertMenuView, OpenCloseView)
public:
    // Above every screen but the error report.
    static constexpr int32_t FocusPriority = 999999;
    // Most focused groups taken from the default context when the dialog is filled.
    static constexpr int32_t MaxFocusSteals = 32;

    AlertMenuView() = default;

    Engine::Action<int32_t> onChoice;
    Engine::Action<> onTimerExpire;

    // Serialized.
    Engine::Ref<ToggleButtonGroup> optionGroup;
    // Copies carry a ToggleButton with a TMP_Text among its children.
    Engine::Ref<PrefabPool> optionPool;
    Engine::Ref<Engine::TMP_Text> headerText;
    Engine::Ref<Engine::TMP_Text> bodyText;
    // May be empty when no prompt counts down.
    Engine::Ref<Engine::TMP_Text> timerText;

    Engine::Ref<ToggleButtonGroup> previousFocus;
    bool timerRunning = false;

    // Fills the dialog and takes the focus; does not open the view.
    Engine::Task<> Show(Engine::String header, Engine::String body, std::vector<Engine::String> options);
    void Hide();
    // Fire-and-forget: shows seconds, seconds - 1, ..., 0 for one real second
    // each, then raises onTimerExpire unless the view began to close first.
    void StartTimer(int32_t seconds);

protected:
    void OnCloseStart() override;

private:
    Engine::Task<> RunTimer(int32_t seconds);
};

} // namespace Kelmo
