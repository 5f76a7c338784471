/*
 * Fills and drives an error screen with two layouts. Awake stops time and picks a view, OnEnable
 * binds the button events of both views, and ShowError builds one report string that goes to both
 * and is kept for the mail and copy actions. ShowError has to come before those actions, as they
 * use report as it stands. Setting up, binding, building the report, and preparing the mail or the
 * copy each catch their own exceptions, so a failure in one leaves the others usable.
 */
#include "kelmo/errors/ErrorDisplayController.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GUIUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/text/Uri.h"
#include "kelmo/platform/PlatformController.h"
#include "kelmo/services/BuildData.h"
#include "kelmo/services/KelmoToolbox.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(ErrorDisplayController, "Kelmo") {
    type.Field("landscapeView", &ErrorDisplayController::landscapeView);
    type.Field("portraitView", &ErrorDisplayController::portraitView);
}

namespace {

using Handler = Engine::Delegate<void()>;

constexpr const char* kNoCondition = "(no message)";
constexpr const char* kNoStackTrace = "(no stack trace)";
constexpr const char* kNoLog = "(no recent log)";
constexpr const char* kNoSystem = "(no system information)";
constexpr const char* kStackHeading = "---- Stack trace ----";
constexpr const char* kLogHeading = "---- Recent log, newest first ----";
constexpr const char* kSystemHeading = "---- System ----";
constexpr const char* kLineBreak = "\n";

constexpr const char* kMailStart = "mailto:";
constexpr const char* kSubjectMarker = "?subject=";
constexpr const char* kSubjectSeparator = " ";
constexpr const char* kSubjectEnd = " error report";
constexpr const char* kBodyMarker = "&body=";
constexpr const char* kBodyIntro = "Please describe what you were doing when the error happened:\n\n\n";

void Warn(const char* lead, const std::exception& e, const Engine::Object* context) {
    Engine::Debug::LogWarning(Engine::String(lead) + Engine::DescribeException(e), context);
}

// Replaces only a null text; an empty one is kept and leaves its section blank.
Engine::String OrPlaceholder(const Engine::String& text, const char* placeholder) {
    return text.IsNull() ? Engine::String(placeholder) : text;
}

Engine::String BuildLabel() { return BuildData::I()->buildLabel; }

} // namespace

void ErrorDisplayController::Awake() {
    DontDestroyOnLoad(Engine::Ref<Engine::Object>(gameObject()));
    // Each step has its own try, so failing to stop time does not keep the focus from being
    // released or a view from being chosen.
    try {
        Engine::Time::timeScale(0.0f);
    } catch (const std::exception& e) {
        Warn("Error report: the game could not be stopped: ", e, this);
    }
    try {
        ToggleButtonGroup::LoseFocusAll(ToggleButtonGroup::DefaultContext);
    } catch (const std::exception& e) {
        Warn("Error report: the focus could not be taken: ", e, this);
    }
    if (!landscapeView) Engine::Debug::LogWarning("Error report: the landscape view is not set.", this);
    if (!portraitView) Engine::Debug::LogWarning("Error report: the portrait view is not set.", this);
    // Choose before the views wake, so that only the shown one claims the focus priority.
    ChooseView();
}

// Binds the hidden view as well, because a turned screen can bring it up without another OnEnable
// here. A failure in one view leaves the other to be bound.
void ErrorDisplayController::OnEnable() {
    // A missing view was reported in Awake.
    for (const auto& view : views()) {
        if (!view) continue;
        try {
            view->onSendEmail += Handler(this, &ErrorDisplayController::OnSendEmail);
            view->onCopyStack += Handler(this, &ErrorDisplayController::OnCopyStack);
            view->onQuit += Handler(this, &ErrorDisplayController::OnQuit);
        } catch (const std::exception& e) {
            Warn("Error report: a view's buttons could not be bound: ", e, this);
        }
    }
}

// Undoes OnEnable handler by handler; otherwise disabling and enabling again would make one press
// send or copy twice.
void ErrorDisplayController::OnDisable() {
    for (const auto& view : views()) {
        if (!view) continue;
        try {
            view->onSendEmail -= Handler(this, &ErrorDisplayController::OnSendEmail);
            view->onCopyStack -= Handler(this, &ErrorDisplayController::OnCopyStack);
            view->onQuit -= Handler(this, &ErrorDisplayController::OnQuit);
        } catch (const std::exception& e) {
            Warn("Error report: a view's buttons could not be unbound: ", e, this);
        }
    }
}

void ErrorDisplayController::Update() { ChooseView(); }

void ErrorDisplayController::ChooseView() {
    // A square screen takes the portrait view. A missing view was reported in Awake.
    const bool portrait = Engine::Screen::height() >= Engine::Screen::width();
    // 1920 by 1080 shows landscape, 1080 by 1920 and 1000 by 1000 show portrait. Both views are
    // set on each call, so the two are not left active together.
    if (landscapeView) landscapeView->gameObject()->SetActive(!portrait);
    if (portraitView) portraitView->gameObject()->SetActive(portrait);
}

void ErrorDisplayController::ShowError(const Engine::String& condition, const Engine::String& stackTrace,
                                       const Engine::String& logText, const Engine::String& systemText) {
    try {
        // Headings stand on their own lines, so message M with a null trace gives M, the stack
        // heading, then "(no stack trace)".
        report = OrPlaceholder(condition, kNoCondition) + kLineBreak + kStackHeading + kLineBreak +
                 OrPlaceholder(stackTrace, kNoStackTrace) + kLineBreak + kLogHeading + kLineBreak +
                 OrPlaceholder(logText, kNoLog) + kLineBreak + kSystemHeading + kLineBreak +
                 OrPlaceholder(systemText, kNoSystem) + kLineBreak;
    } catch (const std::exception& e) {
        // The failure text becomes the report, so the views, mail and copy still have something to
        // give.
        report = Engine::String("Error report: the report could not be built: ") + Engine::DescribeException(e);
        Engine::Debug::LogWarning(report, this);
    }
    const Engine::String build = BuildLabel();
    // Both views get the text, so a later switch needs no refill.
    for (const auto& view : views()) {
        if (view) view->ShowError(build, report);
    }
}

void ErrorDisplayController::OnSendEmail() {
    Engine::String subject;
    try {
        // Escaped because a space, & or # in the product name or label would break the link: "A &
        // B" becomes "A%20%26%20B".
        subject = Engine::Uri::EscapeDataString(Engine::Application::productName() + kSubjectSeparator +
                                                BuildLabel() + kSubjectEnd);
    } catch (const std::exception& e) {
        subject = Engine::String("Error report: the mail subject could not be built: ") +
                  Engine::DescribeException(e);
        Engine::Debug::LogWarning(subject, this);
        // Escaped only after logging, so the log keeps the readable text.
        subject = Engine::Uri::EscapeDataString(subject);
    }
    Engine::String body;
    try {
        // The report's line breaks have to be escaped too; each newline becomes %0A.
        body = Engine::Uri::EscapeDataString(Engine::String(kBodyIntro) + report);
    } catch (const std::exception& e) {
        Engine::String text =
            Engine::String("Error report: the mail body could not be built: ") + Engine::DescribeException(e);
        Engine::Debug::LogWarning(text, this);
        body = Engine::Uri::EscapeDataString(text);
    }
    // Only the subject and body values are escaped: the markers must stay literal for the mail
    // program to find the fields.
    Engine::Application::OpenURL(Engine::String(kMailStart) + MailRecipient + kSubjectMarker + subject +
                                 kBodyMarker + body);
}

void ErrorDisplayController::OnCopyStack() {
    try {
        // The label goes first because report itself does not contain the build.
        Engine::GUIUtility::systemCopyBuffer(BuildLabel() + kLineBreak + report + kLineBreak);
    } catch (const std::exception& e) {
        Engine::String text =
            Engine::String("Error report: the report could not be copied: ") + Engine::DescribeException(e);
        Engine::Debug::LogWarning(text, this);
        // Replaces the clipboard text, so that a paste shows why copying failed rather than
        // something older.
        Engine::GUIUtility::systemCopyBuffer(text);
    }
}

void ErrorDisplayController::OnQuit() {
    Engine::Ref<PlatformController> platform = KelmoToolbox::I ? KelmoToolbox::I->platform() : PlatformController::I;
    if (platform) {
        platform->Quit();
    } else {
        // Without the services the report must still let the player out.
        Engine::Application::Quit();
    }
}

} // namespace Kelmo
