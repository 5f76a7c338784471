/*
 * Fills the alert dialog with looked-up texts and pooled buttons, takes the focus for them, and
 * turns clicks and an expired countdown into events. Show fills the dialog before it is opened,
 * and Hide empties it afterwards. The countdown runs as a task of its own, and closing stops it
 * through the shared timerRunning flag.
 */
#include "kelmo/menus/AlertMenuView.h"

#include "engine/core/GameObject.h"
#include "engine/text/Number.h"
#include "kelmo/async/AsyncUtils.h"
#include "kelmo/localization/Localizer.h"
#include "kelmo/ui/ToggleButton.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(AlertMenuView, "Kelmo") {
    type.Field("optionGroup", &AlertMenuView::optionGroup);
    type.Field("optionPool", &AlertMenuView::optionPool);
    type.Field("headerText", &AlertMenuView::headerText);
    type.Field("bodyText", &AlertMenuView::bodyText);
    type.Field("timerText", &AlertMenuView::timerText);
}

namespace {
using Click = Engine::Delegate<void()>;
}

Engine::Task<> AlertMenuView::Show(Engine::String header, Engine::String body, std::vector<Engine::String> options) {
    Engine::Task<Engine::String> headerLookup = Localizer::GetString(header);
    Engine::String headerShown = co_await headerLookup;
    headerText->text(headerShown);
    Engine::Task<Engine::String> bodyLookup = Localizer::GetString(body);
    Engine::String bodyShown = co_await bodyLookup;
    bodyText->text(bodyShown);
    // Hidden for each question, so one without a countdown does not show a number left from
    // before; RunTimer shows it again.
    if (timerText) timerText->gameObject()->SetActive(false);

    optionPool->DespawnAll();
    for (int32_t i = 0; i < static_cast<int32_t>(options.size()); ++i) {
        Engine::Ref<ToggleButton> button = optionPool->Spawn<ToggleButton>();
        Engine::Ref<Engine::TMP_Text> label = button->GetComponentInChildren<Engine::TMP_Text>(true);
        Engine::Task<Engine::String> lookup = Localizer::GetString(options[static_cast<size_t>(i)]);
        Engine::String shown = co_await lookup;
        label->text(shown);
        // The view is held weakly: the button is part of the view's own tree.
        Engine::Ref<AlertMenuView> self(this);
        // A pooled button can still carry the handler of an earlier question, which would send its
        // old index as well.
        button->onClicked.Clear();
        button->onClicked += Click::Bind(button.get(), [self, i] {
            if (self) self->onChoice.Invoke(i);
        });
        button->isOn(false);
    }

    previousFocus.reset();
    // Another group may step in when one loses the focus, so this repeats until none has it; the
    // bound ends the loop if groups keep coming back.
    for (int32_t steal = 0; steal < MaxFocusSteals; ++steal) {
        Engine::Ref<ToggleButtonGroup> focused = ToggleButtonGroup::GetFocusedGroup(ToggleButtonGroup::DefaultContext);
        if (!focused) break;
        previousFocus = focused;
        focused->LoseFocus();
    }
    ToggleButtonGroup::RegisterPendingFocus(optionGroup, FocusPriority);
}

void AlertMenuView::Hide() {
    optionPool->DespawnAll();
    // LoseFocus covers a group that has the focus, the next call one still waiting for it; both
    // come before the previous group is focused again.
    optionGroup->LoseFocus();
    ToggleButtonGroup::UnregisterPendingFocus(optionGroup);
    if (previousFocus) previousFocus->Focus();
}

void AlertMenuView::StartTimer(int32_t seconds) { Engine::FireAndForget(RunTimer(seconds)); }

Engine::Task<> AlertMenuView::RunTimer(int32_t seconds) {
    timerRunning = true;
    if (timerText) timerText->gameObject()->SetActive(true);
    int32_t count = seconds;
    while (true) {
        // Checked before showing, so 0 is shown too: 2 gives 2, 1, 0 over about three seconds and
        // then expires, while a negative count expires at once.
        if (count < 0) {
            onTimerExpire.Invoke();
            co_return;
        }
        if (timerText) timerText->text(Engine::ToString(count));
        count -= 1;
        bool halted = false;
        try {
            // Real time: a paused game does not hold the countdown.
            Engine::Task<> second = AsyncUtils::WaitForSeconds(1.0f);
            co_await second;
        } catch (...) {
            // A failed second is skipped; play stopping ends the countdown.
            halted = AsyncUtils::IsHalt(std::current_exception());
        }
        // Both ways out skip onTimerExpire, so a stopped countdown gives no answer.
        if (halted || !timerRunning) co_return;
    }
}

void AlertMenuView::OnCloseStart() { timerRunning = false; }

} // namespace Kelmo
