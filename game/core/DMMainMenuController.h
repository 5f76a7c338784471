#pragma once
// DMMainMenuController: the game's main menu. It reports the scene set up (and
// so closes the loading overlay) as soon as it receives its scene data, and
// acts on the view's buttons: start goes to `startScene` through the scene
// transitioner, quit leaves the game, the two social links open their pages.
// It is connected to the view between OnEnable and OnDisable.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/core/ISceneDataReceiver.h"
#include "game/core/SceneID.h"
#include "kelmo/addressables/AddressableMonoBehaviour.h"
#include "kelmo/menus/MainMenuView.h"

namespace DM {

class DMMainMenuController : public Kelmo::AddressableMonoBehaviour, public ISceneDataReceiver {
    ENGINE_TYPE(DMMainMenuController, Kelmo::AddressableMonoBehaviour)
public:
    // The studio's public pages.
    static constexpr const char* TwitterUrl = "https://twitter.com/kelmostudio";
    static constexpr const char* DiscordUrl = "https://discord.gg/kelmostudio";

    DMMainMenuController() = default;

    // Serialized.
    Engine::Ref<Kelmo::MainMenuView> view;
    SceneID startScene = SceneID::HomeBase;

    void OnReceivedData(std::shared_ptr<SceneData> sceneData) override;

    void OnClickStart();
    // Fire-and-forget: opens the settings menu (made on first use) and waits until it is left.
    void OnClickSettings();
    void OnClickQuit();
    void OnClickSocial(Kelmo::SocialLink link);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task<> ReportSetUp();
    Engine::Task<> OpenSettings();
};

} // namespace DM
