/*
 * Shows the report text and turns button clicks into the view's own events, to which the owner
 * listens. OnEnable takes over the buttons, asks for the focus and sets scrollPending; the next
 * Update uses that flag to scroll to the top once, and OnDisable releases the buttons and the
 * focus request.
 */
#include "kelmo/errors/ErrorDisplayView.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Scrollbar.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(ErrorDisplayView, "Kelmo") {
    type.Field("buttonGroup", &ErrorDisplayView::buttonGroup);
    type.Field("sendEmailButton", &ErrorDisplayView::sendEmailButton);
    type.Field("copyStackButton", &ErrorDisplayView::copyStackButton);
    type.Field("quitButton", &ErrorDisplayView::quitButton);
    type.Field("scrollRect", &ErrorDisplayView::scrollRect);
    type.Field("buildText", &ErrorDisplayView::buildText);
    type.Field("reportText", &ErrorDisplayView::reportText);
}

namespace {

using Handler = Engine::Delegate<void()>;

void Warn(const char* what, const std::exception& e, const Engine::Object* context) {
    Engine::Debug::LogWarning(Engine::String(what) + Engine::DescribeException(e), context);
}

// Removes every handler, not just this view's, and skips a button that is not set.
void ClearClicks(const Engine::Ref<ToggleButton>& button) {
    if (button) button->onClicked.Clear();
}

} // namespace

void ErrorDisplayView::OnEnable() {
    // Left to Update because on first enabling the text may not be set yet: ShowError comes after
    // the menu is made.
    scrollPending = true;
    try {
        ToggleButtonGroup::RegisterPendingFocus(buttonGroup, FocusPriority);
    } catch (const std::exception& e) {
        Warn("Error report: its buttons could not wait for the focus: ", e, this);
    }
    try {
        // Ours replace whatever the buttons had.
        sendEmailButton->onClicked.Clear();
        sendEmailButton->onClicked += Handler(this, &ErrorDisplayView::RaiseSendEmail);
        copyStackButton->onClicked.Clear();
        copyStackButton->onClicked += Handler(this, &ErrorDisplayView::RaiseCopyStack);
        quitButton->onClicked.Clear();
        quitButton->onClicked += Handler(this, &ErrorDisplayView::RaiseQuit);
    } catch (const std::exception& e) {
        Warn("Error report: its buttons could not be bound: ", e, this);
    }
}

void ErrorDisplayView::OnDisable() {
    try {
        ToggleButtonGroup::UnregisterPendingFocus(buttonGroup);
    } catch (const std::exception& e) {
        Warn("Error report: its buttons could not stop waiting for the focus: ", e, this);
    }
    ClearClicks(sendEmailButton);
    ClearClicks(copyStackButton);
    ClearClicks(quitButton);
}

void ErrorDisplayView::Update() {
    if (!scrollPending) return;
    // Cleared before the work, so a failure is warned about once and not every frame.
    scrollPending = false;
    try {
        // The new text has to be laid out first; otherwise the scroll position would be set
        // against the old content height.
        Engine::Canvas::ForceUpdateCanvases();
    } catch (const std::exception& e) {
        Warn("Error report: the layout could not be brought up to date: ", e, this);
    }
    try {
        // 1 is the top and 0 the bottom. The scrollbar is optional.
        scrollRect->verticalNormalizedPosition(1.0f);
        if (scrollRect->verticalScrollbar()) scrollRect->verticalScrollbar()->value(1.0f);
    } catch (const std::exception& e) {
        Warn("Error report: the report could not be scrolled to its top: ", e, this);
    }
}

// Replaces only null texts, and does not ask for a new scroll to the top.
void ErrorDisplayView::ShowError(const Engine::String& buildInfo, const Engine::String& report) {
    buildText->text(buildInfo.IsNull() ? Engine::String(NoBuildInfo) : buildInfo);
    reportText->text(report.IsNull() ? Engine::String(NoReport) : report);
}

// These relays keep the owner's handlers on the view's events, so clearing the buttons in
// OnDisable does not drop them.
void ErrorDisplayView::RaiseSendEmail() { onSendEmail.Invoke(); }
void ErrorDisplayView::RaiseCopyStack() { onCopyStack.Invoke(); }
void ErrorDisplayView::RaiseQuit() { onQuit.Invoke(); }

} // namespace Kelmo
