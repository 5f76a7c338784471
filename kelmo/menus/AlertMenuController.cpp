/*
 * Runs the shared dialog, with Ask taking the questions one at a time. The prompt methods build a
 * list of options and pass it to Ask, which waits for the prompt before it, fills the view and
 * lets RunAlert open it, wait and close it. Button clicks, the countdown and the cancel button
 * meet in one field, choice, which RunAlert polls until it leaves -1. Prompts share promptQueue_,
 * the tail of the waiting line, and the static isActive_.
 */
#include "kelmo/menus/AlertMenuController.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Delegate.h"
#include "kelmo/async/AsyncUtils.h"
#include "kelmo/input/KelmoInput.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(AlertMenuController, "Kelmo") {
    type.Field("view", &AlertMenuController::view);
    type.Field("defaultConfirmText", &AlertMenuController::defaultConfirmText);
    type.Field("defaultCancelText", &AlertMenuController::defaultCancelText);
    type.Field("defaultOkText", &AlertMenuController::defaultOkText);
}

namespace {

using ChoiceHandler = Engine::Delegate<void(int32_t)>;
using ExpireHandler = Engine::Delegate<void()>;

constexpr int32_t kNoChoice = -1;
// These two must match the order of the lists built in PromptConfirm and PromptConfirmTimer:
// cancel first, confirm second.
constexpr int32_t kCancelOption = 0;
constexpr int32_t kConfirmOption = 1;

// Clears the flag however the prompt ends, also when its frame is torn down.
struct ActiveFlag {
    // Refers to the static isActive_, so the destructor has a valid target even after the
    // controller is gone.
    bool& flag;
    explicit ActiveFlag(bool& f) : flag(f) { flag = true; }
    ~ActiveFlag() { flag = false; }
    // A copy would clear the flag when it died, while the prompt was still running.
    ActiveFlag(const ActiveFlag&) = delete;
    ActiveFlag& operator=(const ActiveFlag&) = delete;
};

} // namespace

Engine::String AlertMenuController::OrDefault(const Engine::String& label, const Engine::String& fallback) {
    return label.IsNull() ? fallback : label;
}

Engine::Task<> AlertMenuController::Prompt(Engine::String header, Engine::String body, Engine::String okText) {
    // The only option has index 0, the same value the cancel button gives, so both simply end the
    // prompt.
    std::vector<Engine::String> options{OrDefault(okText, defaultOkText)};
    Engine::Task<int32_t> asking = Ask(std::move(header), std::move(body), std::move(options), true, std::nullopt);
    co_await asking;
}

Engine::Task<bool> AlertMenuController::PromptConfirm(Engine::String header, Engine::String body,
                                                      Engine::String confirmText, Engine::String cancelText) {
    std::vector<Engine::String> options{OrDefault(cancelText, defaultCancelText),
                                        OrDefault(confirmText, defaultConfirmText)};
    Engine::Task<int32_t> asking = Ask(std::move(header), std::move(body), std::move(options), true, std::nullopt);
    int32_t chosen = co_await asking;
    // Confirm sends 1 and gives true; cancel or an expired countdown sends 0 and gives false, as
    // would -1.
    co_return chosen == kConfirmOption;
}

Engine::Task<bool> AlertMenuController::PromptConfirmTimer(Engine::String header, Engine::String body,
                                                           int32_t seconds, Engine::String confirmText,
                                                           Engine::String cancelText) {
    std::vector<Engine::String> options{OrDefault(cancelText, defaultCancelText),
                                        OrDefault(confirmText, defaultConfirmText)};
    Engine::Task<int32_t> asking = Ask(std::move(header), std::move(body), std::move(options), true, seconds);
    int32_t chosen = co_await asking;
    co_return chosen == kConfirmOption;
}

Engine::Task<int32_t> AlertMenuController::PromptOptions(Engine::String header, Engine::String body,
                                                         std::vector<Engine::String> options) {
    return Ask(std::move(header), std::move(body), std::move(options), false, std::nullopt);
}

Engine::Task<int32_t> AlertMenuController::Ask(Engine::String header, Engine::String body,
                                               std::vector<Engine::String> options, bool allowCancel,
                                               std::optional<int32_t> timerSeconds) {
    Engine::TaskCompletionSource<> turn;
    // Takes the current tail and becomes the new one before the first wait. With prompts A, B and
    // C asked in a row, B waits for A's turn and C for B's, so they are answered in the order
    // asked.
    Engine::Task<> previous = promptQueue_;
    promptQueue_ = turn.GetTask();
    if (previous) {
        try {
            co_await previous;
        } catch (...) {
            // The earlier prompt reported its own failure.
        }
    }

    int32_t result = kNoChoice;
    std::exception_ptr failure;
    {
        ActiveFlag active(isActive_);
        try {
            // Set only once the turn has come; set earlier, it would change the cancel rule of the
            // prompt still on screen.
            cancelAllowed = allowCancel;
            Engine::Task<> showing = view->Show(header, body, options);
            co_await showing;
            Engine::Task<int32_t> waiting = RunAlert(timerSeconds);
            result = co_await waiting;
        } catch (...) {
            // Held back rather than thrown here, because the turn below must end first or later
            // prompts would wait forever.
            failure = std::current_exception();
        }
    }
    // Ended after ActiveFlag has cleared isActive_; the other way round, the clearing could wipe
    // out the flag the next prompt has just set.
    turn.TrySetResult();
    if (failure) std::rethrow_exception(failure);
    co_return result;
}

Engine::Task<int32_t> AlertMenuController::GetAlertResult() {
    Engine::Task<int32_t> waiting = RunAlert(std::nullopt);
    int32_t result = co_await waiting;
    isActive_ = false;
    co_return result;
}

Engine::Task<int32_t> AlertMenuController::RunAlert(std::optional<int32_t> timerSeconds) {
    try {
        Engine::Task<> opening = view->Open();
        co_await opening;
        // A choice made while the view was opening does not count.
        choice = kNoChoice;
        // Started after the reset: a negative count expires at once, and its answer would
        // otherwise be wiped.
        if (timerSeconds) view->StartTimer(*timerSeconds);
        Engine::Ref<AlertMenuController> self(this);
        Engine::Task<> waiting = AsyncUtils::WaitUntil([self] { return self && self->choice != kNoChoice; });
        co_await waiting;
        Engine::Task<> closing = view->Close();
        co_await closing;
        view->Hide();
    } catch (...) {
        AsyncUtils::HandleException(std::current_exception());
    }
    co_return choice;
}

void AlertMenuController::OnChoice(int32_t index) { choice = index; }

void AlertMenuController::OnTimerExpire() { choice = kCancelOption; }

void AlertMenuController::OnEnable() {
    if (!view) return;
    view->onChoice += ChoiceHandler(this, &AlertMenuController::OnChoice);
    view->onTimerExpire += ExpireHandler(this, &AlertMenuController::OnTimerExpire);
}

void AlertMenuController::OnDisable() {
    if (!view) return;
    // The delegate is built again from the same object and method; removal relies on it matching
    // the one added in OnEnable.
    view->onChoice -= ChoiceHandler(this, &AlertMenuController::OnChoice);
    view->onTimerExpire -= ExpireHandler(this, &AlertMenuController::OnTimerExpire);
}

void AlertMenuController::Update() {
    if (!cancelAllowed || !view || !view->optionGroup) return;
    const Engine::Ref<KelmoInput>& input = KelmoInput::I;
    if (input && input->IsCancelButtonDown(view->optionGroup->context)) choice = kCancelOption;
}

} // namespace Kelmo
