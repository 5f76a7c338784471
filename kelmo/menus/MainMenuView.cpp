/*
 * Turns clicks on the main menu's buttons into the view's own callbacks. A constant table pairs
 * each button field with the method that handles it; enabling subscribes the pairs and disabling
 * removes them, passing over empty fields. Each click method then raises one callback, the two
 * social buttons sharing one that carries the link. The build label is written once, on Awake.
 */
#include "kelmo/menus/MainMenuView.h"

#include <memory>

#include "kelmo/services/BuildData.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(MainMenuView, "Kelmo") {
    type.Field("buttonGroup", &MainMenuView::buttonGroup);
    type.Field("startButton", &MainMenuView::startButton);
    type.Field("settingsButton", &MainMenuView::settingsButton);
    type.Field("quitButton", &MainMenuView::quitButton);
    type.Field("twitterButton", &MainMenuView::twitterButton);
    type.Field("discordButton", &MainMenuView::discordButton);
    type.Field("debugButton", &MainMenuView::debugButton);
    type.Field("buildText", &MainMenuView::buildText);
}

namespace {

using Handler = Engine::Delegate<void()>;
using Click = void (MainMenuView::*)();

// Holds pointers to members, not to objects, so one constant table serves every view; the real
// button is looked up through `this` at each use.
struct Wiring {
    Engine::Ref<ToggleButton> MainMenuView::*button;
    Click click;
};

constexpr Wiring kWiring[] = {
    {&MainMenuView::startButton, &MainMenuView::OnClickStart},
    {&MainMenuView::settingsButton, &MainMenuView::OnClickSettings},
    {&MainMenuView::quitButton, &MainMenuView::OnClickQuit},
    {&MainMenuView::twitterButton, &MainMenuView::OnClickTwitter},
    {&MainMenuView::discordButton, &MainMenuView::OnClickDiscord},
    {&MainMenuView::debugButton, &MainMenuView::OnClickDebug},
};

} // namespace

void MainMenuView::Awake() {
    if (!buildText) return;
    std::shared_ptr<BuildData> data = BuildData::I();
    // Without build data the text keeps whatever the scene gave it.
    if (data) buildText->text(data->buildLabel);
}

void MainMenuView::OnEnable() {
    for (const Wiring& w : kWiring)
        if (const Engine::Ref<ToggleButton>& button = this->*w.button) button->onClicked += Handler(this, w.click);
}

void MainMenuView::OnDisable() {
    // Walks the same table as OnEnable, so a new row is both added and removed.
    for (const Wiring& w : kWiring)
        if (const Engine::Ref<ToggleButton>& button = this->*w.button) button->onClicked -= Handler(this, w.click);
}

void MainMenuView::OnClickStart() { onStart.Invoke(); }
void MainMenuView::OnClickSettings() { onSettings.Invoke(); }
void MainMenuView::OnClickQuit() { onQuit.Invoke(); }
void MainMenuView::OnClickTwitter() { onSocial.Invoke(SocialLink::Twitter); }
void MainMenuView::OnClickDiscord() { onSocial.Invoke(SocialLink::Discord); }
void MainMenuView::OnClickDebug() { onDebug.Invoke(); }

} // namespace Kelmo
