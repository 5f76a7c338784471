/*
 * Draws the sound log as an immediate-mode panel at the right edge of the screen. Each OnGUI call
 * lays the whole list out again from the controller's log; only the style and the scroll position
 * carry over between calls.
 */
#include "game/core/SoundLogView.h"

#include "engine/core/Rect.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/GUI.h"
#include "game/core/SoundController.h"

namespace DM {

ENGINE_DEFINE_TYPE(SoundLogView, "DM") {
    type.Field("toggle", &SoundLogView::toggle);
    type.Field("newColor", &SoundLogView::newColor);
    type.Field("oldColor", &SoundLogView::oldColor);
    type.Field("fadeDuration", &SoundLogView::fadeDuration);
    type.Receiver("OnGUI", &SoundLogView::OnGUI);
}

void SoundLogView::OnGUI() {
    if (!toggle || !toggle->isOn()) return;
    // Made once, on the first call that draws. The style is a copy of the skin's box, so changing
    // its background leaves the skin itself alone.
    if (!style) {
        style = std::make_shared<Engine::GUIStyle>(Engine::GUI::skin()->box);
        // A dark, nearly opaque panel (0, 0, 0, 0.94).
        background_ = Engine::Texture2D::New(2, 2);
        style->normal.background = background_;
    }
    const float width = static_cast<float>(Engine::Screen::width());
    const float height = static_cast<float>(Engine::Screen::height());
    // On a 1920 by 1080 screen this is x 1620, y 50, 300 wide and 1020 high, leaving 10 below.
    Engine::GUILayout::BeginArea(Engine::Rect(width - 300.0f, 50.0f, 300.0f, height - 60.0f));
    scrollPosition = Engine::GUILayout::BeginScrollView(scrollPosition);
    Engine::GUILayout::BeginVertical(*style);
    const float now = Engine::Time::time();
    for (const SoundController::LogEntry& entry : SoundController::I().ReadLog()) {
        // The blend factor is the entry's age over fadeDuration: 0.5 seconds old with a duration
        // of 2 gives 0.25.
        Engine::GUI::color(Engine::Color::Lerp(newColor, oldColor, (now - entry.time) / fadeDuration));
        Engine::GUILayout::Label(entry.text);
        // The GUI colour is global state; without this reset the tint would carry over to whatever
        // is drawn next.
        Engine::GUI::color(Engine::Color::white());
    }
    Engine::GUILayout::EndVertical();
    Engine::GUILayout::EndScrollView();
    Engine::GUILayout::EndArea();
}

} // namespace DM
