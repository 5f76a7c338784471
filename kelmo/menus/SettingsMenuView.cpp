/*
 * Turns button clicks and the leave action into events for its listener, and keeps one category
 * page shown at a time. SetupView takes the category list, wires the buttons and shows the page
 * last used; ClearView undoes the wiring and empties the list, which also idles Update. Tab clicks
 * only raise onGotoCategory with the tab's index, and the page changes when the listener calls
 * ShowCategory, so a switch can be refused.
 */
#include "kelmo/menus/SettingsMenuView.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/text/Number.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/menus/AlertMenuController.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(SettingsMenuView, "Kelmo") {
    type.Field("backButton", &SettingsMenuView::backButton);
    type.Field("applyChangesButton", &SettingsMenuView::applyChangesButton);
    type.Field("defaultsButton", &SettingsMenuView::defaultsButton);
    type.Field("cancelChangesButton", &SettingsMenuView::cancelChangesButton);
    type.Field("applyOptions", &SettingsMenuView::applyOptions);
    type.Field("cancelActionName", &SettingsMenuView::cancelActionName);
}

namespace {
using Click = Engine::Delegate<void()>;
}

// Throws on an empty list too: index 0 with 0 categories fails the upper test. Callers therefore
// need SetupView to have run with at least one category.
Engine::Ref<SettingsCategoryController> SettingsMenuView::currentCategory() const {
    if (currentCategoryIndex < 0 || currentCategoryIndex >= static_cast<int32_t>(categories.size())) {
        throw Engine::ArgumentOutOfRangeException("The settings menu has no category " +
                                                                              Engine::ToString(currentCategoryIndex) + ".");
    }
    return categories[static_cast<size_t>(currentCategoryIndex)];
}

void SettingsMenuView::SetupView(std::vector<Engine::Ref<SettingsCategoryController>> list) {
    categories = std::move(list);
    // Held weakly: the buttons are part of the view's own tree.
    Engine::Ref<SettingsMenuView> self(this);
    for (int32_t i = 0; i < static_cast<int32_t>(categories.size()); ++i) {
        const Engine::Ref<ToggleButton>& tab = categories[static_cast<size_t>(i)]->tabToggle;
        if (!tab) continue;
        // Cleared first so that setting up again does not make one click raise the event twice.
        tab->onClicked.Clear();
        tab->onClicked += Click::Bind(tab.get(), [self, i] {
            if (self) self->onGotoCategory.Invoke(i);
        });
    }
    if (backButton) backButton->onClicked += Click::Bind(this, [self] { if (self) self->onComplete.Invoke(); });
    if (cancelChangesButton)
        cancelChangesButton->onClicked += Click::Bind(this, [self] { if (self) self->onCancelChanges.Invoke(); });
    if (applyChangesButton)
        applyChangesButton->onClicked += Click::Bind(this, [self] { if (self) self->onApplyChanges.Invoke(); });
    if (defaultsButton)
        defaultsButton->onClicked += Click::Bind(this, [self] { if (self) self->onApplyDefaults.Invoke(); });
    // The index survives ClearView, so this reopens the last page; a new list too short for it
    // makes ShowCategory throw.
    if (!categories.empty()) ShowCategory(currentCategoryIndex);
}

void SettingsMenuView::ClearView() {
    for (const Engine::Ref<SettingsCategoryController>& category : categories)
        if (category && category->tabToggle) category->tabToggle->onClicked.Clear();
    categories.clear();
    for (const Engine::Ref<ToggleButton>* button : {&backButton, &cancelChangesButton, &applyChangesButton, &defaultsButton})
        if (*button) (*button)->onClicked.Clear();
}

void SettingsMenuView::ShowCategory(int32_t index) {
    // Checked before anything is touched, so a bad index leaves the shown page and the focus as
    // they were.
    if (index < 0 || index >= static_cast<int32_t>(categories.size())) {
        throw Engine::ArgumentOutOfRangeException("The settings menu has no category " + Engine::ToString(index) + ".");
    }
    ToggleButtonGroup::LoseFocusAll(ToggleButtonGroup::DefaultContext);
    // The old page goes before the new one comes, which suits SettingsCategoryView: without a
    // group, it saves the minimum focus priority when enabled and puts it back when disabled.
    for (int32_t i = 0; i < static_cast<int32_t>(categories.size()); ++i)
        if (i != index) categories[static_cast<size_t>(i)]->Hide();
    currentCategoryIndex = index;
    const Engine::Ref<SettingsCategoryController>& category = categories[static_cast<size_t>(index)];
    if (applyOptions) {
        if (category->showApplyOptions) {
            applyOptions->gameObject()->SetActive(true);
            // The apply options are shared by the pages, so their own toggle joins the focus group
            // of the page being shown; a page without a group leaves it in the group it had.
            Engine::Ref<ToggleButton> own = applyOptions->GetComponent<ToggleButton>();
            if (own && category->view && category->view->focusGroup)
                own->group(Engine::Ref<Engine::ToggleGroup>(category->view->focusGroup));
        } else {
            applyOptions->gameObject()->SetActive(false);
        }
    }
    category->Show();
}

void SettingsMenuView::Update() {
    if (!isOpen() || categories.empty()) return;
    Engine::Ref<SettingsCategoryController> category = currentCategory();
    if (category->categoryState) {
        const bool dirty = category->categoryState->isDirty();
        if (applyChangesButton) applyChangesButton->interactable(dirty);
        if (cancelChangesButton) cancelChangesButton->interactable(dirty);
    }
    const Engine::Ref<KelmoInput>& input = KelmoInput::I;
    // While a group has the focus or an alert is up, the press is left to them and does not also
    // leave the screen.
    if (input && !Engine::String::IsNullOrEmpty(cancelActionName) && input->IsActionTriggered(cancelActionName) &&
        !ToggleButtonGroup::IsAnythingFocused(ToggleButtonGroup::DefaultContext) && !AlertMenuController::isActive())
        onComplete.Invoke();
}

} // namespace Kelmo
