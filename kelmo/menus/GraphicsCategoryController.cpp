/*
 * Carries display settings between the screen, the category state and the page. Setup copies the
 * screen's values into the state; a resolution picked on the page changes the state, and
 * ApplyChanges puts it on the screen. When size or display mode differ from the snapshot, the new
 * values are tried first and reach the base class's apply only after the player keeps them. UI
 * scale takes a shorter path, from the slider straight to the canvases. State, snapshot and view
 * come from the base class.
 */
#include "kelmo/menus/GraphicsCategoryController.h"

#include <exception>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "kelmo/menus/AlertMenuController.h"
#include "kelmo/platform/PlatformState.h"
#include "kelmo/save/SerializableState.h"
#include "kelmo/services/KelmoToolbox.h"
#include "kelmo/ui/KelmoCanvas.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(GraphicsCategoryController, "Kelmo") {
    type.Field("keepPromptHeader", &GraphicsCategoryController::keepPromptHeader);
    type.Field("keepPromptBody", &GraphicsCategoryController::keepPromptBody);
}

namespace {

using ScaleHandler = Engine::Delegate<void(float)>;
using ResolutionHandler = Engine::Delegate<void(int32_t, int32_t)>;

// The state keys: the view's, or the graphics state's field names without one.
struct Keys {
    Engine::String width = GraphicsCategoryView::DefaultResolutionWidthKey;
    Engine::String height = GraphicsCategoryView::DefaultResolutionHeightKey;
    Engine::String displayMode = GraphicsCategoryView::DefaultDisplayModeKey;
    Engine::String uiScale = GraphicsCategoryView::DefaultUIScaleKey;
};

// Taking the view's keys keeps the controller on the same state entries the page reads; without a
// view the defaults stand.
Keys KeysOf(const Engine::Ref<GraphicsCategoryView>& view) {
    Keys keys;
    if (!view) return keys;
    keys.width = view->resolutionWidthKey;
    keys.height = view->resolutionHeightKey;
    keys.displayMode = view->displayModeKey;
    keys.uiScale = view->uiScaleKey;
    return keys;
}

// Holds what a trial is about. UI scale is left out, so changing only the scale does not bring up
// the prompt.
struct ScreenValues {
    int32_t width = 0;
    int32_t height = 0;
    int32_t displayMode = 0;
    bool operator==(const ScreenValues&) const = default;
};

ScreenValues Read(const SerializableState& state, const Keys& keys) {
    return {state.GetInt(keys.width), state.GetInt(keys.height), state.GetInt(keys.displayMode)};
}

} // namespace

Engine::Ref<GraphicsCategoryView> GraphicsCategoryController::graphicsView() const {
    return view.As<GraphicsCategoryView>();
}

void GraphicsCategoryController::OnEnable() {
    SettingsCategoryController::OnEnable();
    Engine::Ref<GraphicsCategoryView> page = graphicsView();
    if (!page) {
        // Logged only for a view of the wrong type; a missing view is passed over silently.
        if (view) Engine::Debug::LogError("GraphicsCategoryController: the view is not a GraphicsCategoryView.", this);
        return;
    }
    page->onUIScaleChanged += ScaleHandler(this, &GraphicsCategoryController::OnSetUIScale);
    page->onResolutionChanged += ResolutionHandler(this, &GraphicsCategoryController::OnSetResolution);
}

void GraphicsCategoryController::OnDisable() {
    SettingsCategoryController::OnDisable();
    Engine::Ref<GraphicsCategoryView> page = graphicsView();
    if (!page) return;
    page->onUIScaleChanged -= ScaleHandler(this, &GraphicsCategoryController::OnSetUIScale);
    page->onResolutionChanged -= ResolutionHandler(this, &GraphicsCategoryController::OnSetResolution);
}

void GraphicsCategoryController::Setup() {
    if (categoryState) {
        // The page opens on what the screen really shows, not on what was last stored.
        const Keys keys = KeysOf(graphicsView());
        // Written before the base Setup runs, so that it starts from the real values.
        categoryState->SetInt(keys.width, Engine::Screen::width());
        categoryState->SetInt(keys.height, Engine::Screen::height());
        categoryState->SetInt(keys.displayMode,
                              static_cast<int32_t>(PlatformState::GetDisplayMode(Engine::Screen::fullScreenMode())));
        categoryState->SetFloat(keys.uiScale, KelmoCanvas::scaleFactor());
        // Copying the screen is not a change by the player, so it must not count as one waiting to
        // be applied.
        categoryState->isDirty(false);
    }
    SettingsCategoryController::Setup();
}

void GraphicsCategoryController::ShowCurrentSettings() {
    SettingsCategoryController::ShowCurrentSettings();
    Engine::Ref<GraphicsCategoryView> page = graphicsView();
    if (page) page->ShowSavedResolution();
}

void GraphicsCategoryController::ApplyResolutionSettings() {
    if (!categoryState) return;
    const ScreenValues values = Read(*categoryState, KeysOf(graphicsView()));
    Engine::Screen::SetResolution(values.width, values.height,
                                  PlatformState::GetFullScreenMode(static_cast<DisplayMode>(values.displayMode)));
}

Engine::Task<bool> GraphicsCategoryController::ApplyChanges() {
    // ApplyWithConfirmation uses categoryState without checking it, so the check has to happen
    // here.
    if (!PlatformState::canChangeResolution() || !categoryState) return BaseApply();
    return ApplyWithConfirmation();
}

Engine::Task<bool> GraphicsCategoryController::ApplyWithConfirmation() {
    Engine::Ref<GraphicsCategoryController> self(this);
    const Keys keys = KeysOf(graphicsView());
    std::shared_ptr<SerializableState> previous =
        snapshotType ? SerializableState::FromJson(snapshotJson, *snapshotType) : nullptr;
    // A snapshot of 1920 by 1080 against a state of 1280 by 720 goes on trial; equal size and mode
    // go straight to the base apply.
    const ScreenValues current = Read(*categoryState, keys);
    // Without a readable snapshot nothing can be restored, so nothing is put on trial either.
    if (!previous || Read(*previous, keys) == current) {
        Engine::Task<bool> applying = BaseApply();
        bool applied = co_await applying;
        co_return applied;
    }

    // On the screen before the question, as the player has to see the values to judge them; the
    // base apply waits for the answer.
    ApplyResolutionSettings();
    bool kept = false;
    std::exception_ptr failure;
    try {
        Engine::Task<Engine::Ref<AlertMenuController>> loading = KelmoToolbox::I->GetAlertMenu();
        Engine::Ref<AlertMenuController> alert = co_await loading;
        Engine::Task<bool> asking = alert->PromptConfirmTimer(keepPromptHeader, keepPromptBody, KeepPromptSeconds,
                                                              Engine::String(), Engine::String());
        kept = co_await asking;
    } catch (...) {
        // A prompt that could not ask counts as a refusal: the screen must not stay on untried values.
        failure = std::current_exception();
    }
    // The wait can outlast the controller; the steps below need it alive.
    if (!self) {
        if (failure) std::rethrow_exception(failure);
        co_return false;
    }
    if (!kept) {
        // The snapshot must be back in the state first, since ApplyResolutionSettings reads the
        // state; in reverse order the refused values would be set again.
        CancelChanges();
        ApplyResolutionSettings();
        // Passed on only now, after the old values have been put back on the screen.
        if (failure) std::rethrow_exception(failure);
        co_return false;
    }
    Engine::Task<bool> applying = BaseApply();
    bool applied = co_await applying;
    co_return applied;
}

void GraphicsCategoryController::CancelChanges() {
    // The base call restores the state first, and the scale is then read from it.
    SettingsCategoryController::CancelChanges();
    // The slider moved the canvases at once; going back to the snapshot must move them back too.
    if (categoryState) KelmoCanvas::scaleFactor(categoryState->GetFloat(KeysOf(graphicsView()).uiScale));
}

void GraphicsCategoryController::OnSetResolution(int32_t width, int32_t height) {
    if (!categoryState) return;
    const Keys keys = KeysOf(graphicsView());
    // Changes the state alone; the screen follows when ApplyChanges runs.
    categoryState->SetInt(keys.width, width);
    categoryState->SetInt(keys.height, height);
    categoryState->isDirty(true);
}

// Moves the canvases only; the state and its dirty flag are not touched here.
void GraphicsCategoryController::OnSetUIScale(float scale) { KelmoCanvas::scaleFactor(scale); }

} // namespace Kelmo
