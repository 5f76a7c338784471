#pragma once
// AlertMenuController: the one modal dialog the game shares. Code awaits a
// prompt and gets the option the player chose:
//
//     bool leave = co_await alert->PromptConfirm("Leave?", "Unsaved changes are lost.");
//     int32_t pick = co_await alert->PromptOptions("Changes", "Apply them?", {"Apply", "Discard", "Back"});
//
// Options are numbered from 0 in the order shown; the confirm prompts show
// cancel (0) then confirm (1). The input's cancel button and the end of a
// countdown both choose 0; PromptOptions ignores the cancel button. Every text
// passes through Localizer::GetString. isActive is set from the start of a
// prompt until it has ended, closing included, and cleared on every path.
// A prompt asked while another runs waits until that one has been answered.
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "kelmo/menus/AlertMenuView.h"

namespace Kelmo {

class AlertMenuController : public Engine::MonoBehaviour {
    ENGINE_TYPE(AlertMenuController, Engine::MonoBehaviour)
public:
    static constexpr const char* DefaultConfirmText = "Confirm";
    static constexpr const char* DefaultCancelText = "Cancel";
    static constexpr const char* DefaultOkText = "OK";

    AlertMenuController() = default;

    static bool isActive() noexcept { return isActive_; }

    // Serialized.
    Engine::Ref<AlertMenuView> view;
    Engine::String defaultConfirmText = DefaultConfirmText;
    Engine::String defaultCancelText = DefaultCancelText;
    Engine::String defaultOkText = DefaultOkText;

    // The chosen option; -1 while none is chosen.
    int32_t choice = -1;
    bool cancelAllowed = false;

    // A null label takes the default text; an empty one stays empty.
    Engine::Task<> Prompt(Engine::String header, Engine::String body, Engine::String okText = {});
    Engine::Task<bool> PromptConfirm(Engine::String header, Engine::String body, Engine::String confirmText = {},
                                     Engine::String cancelText = {});
    Engine::Task<bool> PromptConfirmTimer(Engine::String header, Engine::String body, int32_t seconds,
                                          Engine::String confirmText = {}, Engine::String cancelText = {});
    // At least one option: nothing else can answer it.
    Engine::Task<int32_t> PromptOptions(Engine::String header, Engine::String body, std::vector<Engine::String> options);
    template <class... Options>
        requires(sizeof...(Options) > 0 && (std::is_convertible_v<const Options&, Engine::String> && ...))
    Engine::Task<int32_t> PromptOptions(Engine::String header, Engine::String body, const Options&... options) {
        return PromptOptions(std::move(header), std::move(body), std::vector<Engine::String>{Engine::String(options)...});
    }

    // Opens the view, waits for a choice made after it is open, closes and
    // empties it; failures go to AsyncUtils::HandleException. Yields `choice`.
    Engine::Task<int32_t> GetAlertResult();

    void OnChoice(int32_t index);
    void OnTimerExpire();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // One prompt from start to end, in turn after any prompt already running.
    Engine::Task<int32_t> Ask(Engine::String header, Engine::String body, std::vector<Engine::String> options,
                              bool allowCancel, std::optional<int32_t> timerSeconds);
    Engine::Task<int32_t> RunAlert(std::optional<int32_t> timerSeconds);
    static Engine::String OrDefault(const Engine::String& label, const Engine::String& fallback);

    static inline bool isActive_ = false;
    // Ends when the last prompt asked has ended.
    Engine::Task<> promptQueue_;
};

} // namespace Kelmo
