/*
 * Records log messages and redraws them as a list. OnEnable and OnDisable bracket the time in
 * which messages are received, OnLogMessageReceived appends an entry for each, and OnGUI draws the
 * entries and flips their expanded flags. Messages logged while the view is disabled are not
 * collected.
 */
#include "game/dialogue/InGameLogView.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Color.h"
#include "engine/core/Delegate.h"
#include "engine/core/Rect.h"
#include "engine/core/Screen.h"
#include "engine/ui/GUI.h"

namespace DM {

namespace {
using LogHandler = Engine::Delegate<void(Engine::String, Engine::String, Engine::LogType)>;
}

ENGINE_DEFINE_TYPE(InGameLogView, "DM") {
    type.Receiver("OnGUI", &InGameLogView::OnGUI);
}

void InGameLogView::OnEnable() {
    Engine::Application::logMessageReceived += LogHandler(this, &InGameLogView::OnLogMessageReceived);
}

void InGameLogView::OnDisable() {
    // Removal works with a newly built delegate because it names the same object and method as the
    // one added in OnEnable.
    Engine::Application::logMessageReceived -= LogHandler(this, &InGameLogView::OnLogMessageReceived);
}

void InGameLogView::OnLogMessageReceived(Engine::String message, Engine::String stackTrace, Engine::LogType type) {
    entries.Add(std::make_shared<LogEntry>(std::move(message), std::move(stackTrace), type));
}

Engine::Color InGameLogView::ColorOf(Engine::LogType type) {
    switch (type) {
    case Engine::LogType::Error:
    case Engine::LogType::Exception: return Engine::Color::red();
    case Engine::LogType::Warning: return Engine::Color::yellow();
    default: return Engine::Color::white();
    }
}

void InGameLogView::OnGUI() {
    if (!boxStyle) {
        // The skin's box style is copied, so the new background does not alter other boxes drawn
        // with that skin.
        boxStyle = std::make_shared<Engine::GUIStyle>(Engine::GUI::skin()->box);
        // A 2 x 2 panel texture of (0, 0, 0, 0.94); textures keep no pixels here.
        background_ = Engine::Texture2D::New(2, 2);
        boxStyle->normal.background = background_;
    }
    const float screenWidth = static_cast<float>(Engine::Screen::width());
    const float screenHeight = static_cast<float>(Engine::Screen::height());
    // On a 1920 x 1080 screen the column starts at x 1620 and y 50, 300 wide and 1020 high.
    Engine::GUILayout::BeginArea(Engine::Rect(screenWidth - Width, Top, Width, screenHeight - Top - BottomMargin));
    scrollPosition = Engine::GUILayout::BeginScrollView(scrollPosition);
    Engine::GUILayout::BeginVertical(*boxStyle);
    // By index, up to the entries there were when the pass began: a message
    // logged while drawing shows in the next pass instead of breaking this one.
    const int32_t count = entries.Count();
    for (int32_t i = 0; i < count; ++i) {
        // The list stores pointers, so this reference stays valid even if a message logged during
        // drawing makes the list grow.
        LogEntry& entry = *entries[i];
        Engine::GUI::color(ColorOf(entry.type));
        Engine::GUILayout::BeginHorizontal();
        Engine::GUILayout::Label(entry.message);
        // The label is chosen before the click is handled, but the flag is read again below, so
        // the stack trace follows a click within the same pass.
        if (Engine::GUILayout::Button(entry.expanded ? CollapseLabel : ExpandLabel,
                                      Engine::GUILayout::Width(ButtonWidth)))
            entry.expanded = !entry.expanded;
        Engine::GUILayout::EndHorizontal();
        if (entry.expanded) Engine::GUILayout::Label(entry.stackTrace);
        // The colour is shared GUI state; without the reset, the last entry's tint would carry
        // over to whatever is drawn next.
        Engine::GUI::color(Engine::Color::white());
    }
    Engine::GUILayout::EndVertical();
    Engine::GUILayout::EndScrollView();
    Engine::GUILayout::EndArea();
}

} // namespace DM
