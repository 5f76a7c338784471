/*
 * Runs one opening of a choice list from pooled buttons, with the focus borrowed while it lasts.
 * Show activates the object, which subscribes the cancel sources, then spawns one button per text,
 * strips the focus from the groups that hold it and focuses the requested entry. Neither a choice
 * nor a cancel closes the panel from here, so the listener has to call Hide. spawnedButtons
 * follows the order of the texts, and previousGroup carries the focus owner from Show to Hide.
 */
#include "kelmo/ui/DropdownToggleButtonChoices.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/RectTransform.h"

namespace Kelmo {

using namespace Engine;

ENGINE_DEFINE_TYPE(DropdownToggleButtonChoices, "Kelmo") {
    type.Field("group", &DropdownToggleButtonChoices::group);
    type.Field("pool", &DropdownToggleButtonChoices::pool);
    type.Field("cancelButton", &DropdownToggleButtonChoices::cancelButton);
    type.Field("scroller", &DropdownToggleButtonChoices::scroller);
}

Delegate<void()> DropdownToggleButtonChoices::CancelHandler() {
    // Built from the object and the method alone, so the delegate made for removal matches the one
    // that was added.
    return Delegate<void()>(this, &DropdownToggleButtonChoices::OnClickCancel);
}

void DropdownToggleButtonChoices::OnEnable() {
    cancelButton->onClick().AddListener(CancelHandler());
    group->onLoseFocus += CancelHandler();
}

void DropdownToggleButtonChoices::OnDisable() {
    // Either object may be gone before this panel is disabled, so both are tested first.
    if (cancelButton) cancelButton->onClick().RemoveListener(CancelHandler());
    if (ToggleButtonGroup* g = group.unchecked()) g->onLoseFocus -= CancelHandler();
}

void DropdownToggleButtonChoices::OnConfirmChoice(int32_t index) { onChoice.Invoke(index); }

void DropdownToggleButtonChoices::OnClickCancel() {
    // The choice group loses the focus while the panel closes too; only a loss
    // while the list is open is a cancel.
    if (!isActiveAndEnabled()) return;
    onCancelChoice.Invoke();
}

void DropdownToggleButtonChoices::Show(const std::vector<String>& choices, int32_t index) {
    if (choices.empty()) {
        Debug::LogWarning("DropdownToggleButtonChoices: there are no choices to show.", this);
        return;
    }
    gameObject()->SetActive(true);
    // Covers a second Show without a Hide between: old buttons go back before new ones are
    // spawned, so positions in spawnedButtons stay equal to choice indices.
    ClearChoices();

    const int32_t count = static_cast<int32_t>(choices.size());
    for (int32_t i = 0; i < count; ++i) {
        Ref<ToggleButton> button = pool->Spawn<ToggleButton>();
        // Replaces whatever an earlier opening left on it.
        button->onClicked.Clear();
        Ref<DropdownToggleButtonChoices> self(this);
        // The index is captured by value, so each button keeps its own after the loop has moved
        // on.
        button->onClicked += Delegate<void()>::Bind(this, [self, i] {
            if (DropdownToggleButtonChoices* choicesPanel = self.get()) choicesPanel->OnConfirmChoice(i);
        });
        Ref<TMP_Text> text = button->GetComponentInChildren<TMP_Text>();
        text->text(choices[static_cast<size_t>(i)]);
        spawnedButtons.Add(button);
    }

    // Losing the focus can hand it on to another group of the context, hence
    // the rounds; the last group that lost it is the one to give it back to.
    previousGroup = {};
    const String& context = group->context;
    int32_t rounds = 0;
    // If group A loses the focus to B and B loses it to nobody, two rounds run and previousGroup
    // ends as B.
    while (rounds < MaxLoseFocusRounds) {
        Ref<ToggleButtonGroup> focused = ToggleButtonGroup::GetFocusedGroup(context);
        if (!focused) break;
        previousGroup = focused;
        focused->LoseFocus();
        ++rounds;
    }
    // The count alone does not prove failure: the last round may have removed the focus, so the
    // context is asked once more. The list opens in either case.
    if (rounds == MaxLoseFocusRounds && ToggleButtonGroup::IsAnythingFocused(context)) {
        Debug::LogError("DropdownToggleButtonChoices: the focus context '" + context + "' still had a focused group after " +
                            String(std::to_string(MaxLoseFocusRounds)) + " rounds of taking it away.",
                        this);
    }

    group->BuildSortedToggleList(pool->GetComponent<RectTransform>());
    // The empty list returned above, so count - 1 is at least 0. With 4 choices, index 9 selects 3
    // and -1 selects 0.
    const int32_t at = Mathf::Clamp(index, 0, count - 1);
    const Ref<ToggleButton>& current = spawnedButtons[at];
    group->Focus(Ref<Toggle>(current));
    scroller->SnapTo(current->GetComponent<RectTransform>());
}

void DropdownToggleButtonChoices::Hide() {
    ClearChoices();
    // Inactive before the focus moves back; otherwise the choice group losing it to previousGroup
    // would count as a cancel.
    gameObject()->SetActive(false);
    if (previousGroup) previousGroup->Focus({});
}

void DropdownToggleButtonChoices::ClearChoices() {
    for (const auto& button : spawnedButtons.items()) {
        // Drops the click handlers before the buttons return to the pool, so a pooled button no
        // longer reports to this panel.
        if (ToggleButton* b = button.unchecked()) b->onClicked.Clear();
    }
    pool->DespawnAll();
    spawnedButtons.Clear();
}

} // namespace Kelmo
