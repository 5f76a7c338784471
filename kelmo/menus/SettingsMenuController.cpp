/*
 * Runs one visit to the settings screen as a coroutine, with the view's events steering it.
 * OnEnable hands the settings root to the categories and hooks the view up; Resolve then opens the
 * view and polls isComplete, which OnComplete sets once the shown category has no pending edits or
 * the player has settled them. Switching tab goes through the same ConfirmChanges question before
 * the view changes page. The view's events are connected only in OnEnable, so the controller must
 * be enabled for a visit to end by the player's choice.
 */
#include "kelmo/menus/SettingsMenuController.h"

#include <exception>

#include "engine/core/Delegate.h"
#include "kelmo/async/AsyncUtils.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/menus/AlertMenuController.h"
#include "kelmo/services/KelmoToolbox.h"
#include "kelmo/settings/SettingsController.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(SettingsMenuController, "Kelmo") {
    type.Field("view", &SettingsMenuController::view);
    type.Field("categories", &SettingsMenuController::categories);
    type.Field("changesPromptHeader", &SettingsMenuController::changesPromptHeader);
    type.Field("changesPromptBody", &SettingsMenuController::changesPromptBody);
    type.Field("changesPromptStay", &SettingsMenuController::changesPromptStay);
    type.Field("changesPromptApply", &SettingsMenuController::changesPromptApply);
    type.Field("changesPromptDiscard", &SettingsMenuController::changesPromptDiscard);
}

namespace {

using Handler = Engine::Delegate<void()>;
using IndexHandler = Engine::Delegate<void(int32_t)>;

// These are positions in the options list built by ConfirmChanges, so the two must change
// together; position 0, stay, needs no constant because every other answer counts as staying.
constexpr int32_t kApplyOption = 1;
constexpr int32_t kDiscardOption = 2;

// Holds one input disable request for its lifetime, so a failed open or
// close never leaves the input blocked.
class InputBlock {
public:
    InputBlock() : input_(KelmoInput::I) {
        if (input_) input_->AddDisableRequest();
    }
    ~InputBlock() {
        if (input_) input_->RemoveDisableRequest();
    }
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

private:
    Engine::Ref<KelmoInput> input_;
};

struct ClearOnExit {
    bool& flag;
    ~ClearOnExit() { flag = false; }
};

} // namespace

// Exceptions from opening, waiting or closing are reported and swallowed, so the caller still gets
// the settings root, or null when there is no SettingsController.
Engine::Task<std::shared_ptr<SettingsState>> SettingsMenuController::Resolve() {
    try {
        {
            // The block ends with this scope, before the wait below; held any longer, it would
            // keep the player from using the open menu.
            InputBlock block;
            Engine::Task<> opening = view->Open();
            co_await opening;
        }
        // Cleared on each visit, since an earlier one may have left it true and the wait would end
        // at once.
        isComplete = false;
        Engine::Ref<SettingsMenuController> self(this);
        Engine::Task<> waiting = AsyncUtils::WaitUntil([self] { return !self || self->isComplete; });
        co_await waiting;
        {
            InputBlock block;
            Engine::Task<> closing = view->Close();
            co_await closing;
        }
    } catch (...) {
        AsyncUtils::HandleException(std::current_exception());
    }
    const Engine::Ref<SettingsController>& settings = SettingsController::I;
    co_return settings ? settings->state() : std::shared_ptr<SettingsState>();
}

Engine::Task<bool> SettingsMenuController::ConfirmChanges() {
    Engine::Task<Engine::Ref<AlertMenuController>> loading = KelmoToolbox::I->GetAlertMenu();
    Engine::Ref<AlertMenuController> alert = co_await loading;
    std::vector<Engine::String> options{changesPromptStay, changesPromptApply, changesPromptDiscard};
    Engine::Task<int32_t> asking = alert->PromptOptions(changesPromptHeader, changesPromptBody, std::move(options));
    int32_t chosen = co_await asking;
    if (chosen == kApplyOption) {
        Engine::Task<bool> applying = currentCategory()->ApplyChanges();
        co_await applying;
        co_return true;
    }
    if (chosen == kDiscardOption) {
        currentCategory()->CancelChanges();
        co_return true;
    }
    co_return false;
}

// isChangingCategory stays true while the question is up, so a second tab click in that time
// returns at once instead of asking again.
Engine::Task<> SettingsMenuController::OnGotoCategory(int32_t index) {
    if (isChangingCategory) co_return;
    isChangingCategory = true;
    // Cleared however the change ends, so a failed prompt never locks the tabs.
    ClearOnExit clear{isChangingCategory};
    Engine::Ref<SettingsCategoryController> category = currentCategory();
    if (category->isDirty()) {
        // The shown tab stays lit while the player is asked.
        if (category->tabToggle) category->tabToggle->isOn(true);
        Engine::Task<bool> confirming = ConfirmChanges();
        bool proceed = co_await confirming;
        if (!proceed) co_return;
    }
    view->ShowCategory(index);
}

Engine::Task<> SettingsMenuController::OnComplete() {
    if (currentCategory()->isDirty()) {
        Engine::Task<bool> confirming = ConfirmChanges();
        bool proceed = co_await confirming;
        if (!proceed) co_return;
    }
    isComplete = true;
}

void SettingsMenuController::OnCancelChanges() { currentCategory()->CancelChanges(); }

void SettingsMenuController::OnApplyChanges() {
    Engine::Task<bool> applying = currentCategory()->ApplyChanges();
    static_cast<void>(applying);
}

void SettingsMenuController::OnApplyDefaults() { Engine::FireAndForget(currentCategory()->ResetToDefaults()); }

// The view's events take plain void handlers, so the coroutine is started here and left to run
// without anyone awaiting it.
void SettingsMenuController::GotoCategoryHandler(int32_t index) { Engine::FireAndForget(OnGotoCategory(index)); }

void SettingsMenuController::CompleteHandler() { Engine::FireAndForget(OnComplete()); }

void SettingsMenuController::OnEnable() {
    const Engine::Ref<SettingsController>& settings = SettingsController::I;
    std::shared_ptr<SettingsState> root = settings ? settings->state() : std::shared_ptr<SettingsState>();
    // The categories all get their state before the first Setup runs, so no Setup meets a category
    // still waiting for SetupState.
    for (const Engine::Ref<SettingsCategoryController>& category : categories) category->SetupState(root);
    for (const Engine::Ref<SettingsCategoryController>& category : categories) category->Setup();
    if (!view) return;
    view->SetupView(categories);
    view->onComplete += Handler(this, &SettingsMenuController::CompleteHandler);
    view->onGotoCategory += IndexHandler(this, &SettingsMenuController::GotoCategoryHandler);
    view->onCancelChanges += Handler(this, &SettingsMenuController::OnCancelChanges);
    view->onApplyChanges += Handler(this, &SettingsMenuController::OnApplyChanges);
    view->onApplyDefaults += Handler(this, &SettingsMenuController::OnApplyDefaults);
}

void SettingsMenuController::OnDisable() {
    if (!view) return;
    view->ClearView();
    // Each removal builds a new delegate from the same object and method as in OnEnable; a handler
    // added there needs its match here, or it would run twice after the next enabling.
    view->onComplete -= Handler(this, &SettingsMenuController::CompleteHandler);
    view->onGotoCategory -= IndexHandler(this, &SettingsMenuController::GotoCategoryHandler);
    view->onCancelChanges -= Handler(this, &SettingsMenuController::OnCancelChanges);
    view->onApplyChanges -= Handler(this, &SettingsMenuController::OnApplyChanges);
    view->onApplyDefaults -= Handler(this, &SettingsMenuController::OnApplyDefaults);
}

} // namespace Kelmo
