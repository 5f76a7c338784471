#pragma once
// The runner's scenes, built in code and registered with the scene manager:
// the boot scene (the persistent scene transitioner with its loading overlay,
// and the boot behaviour), the main menu, and a placeholder for each game
// scene not built yet, which only reports itself set up.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "game/core/ISceneDataReceiver.h"

namespace Runner {

// Stands in for a scene whose own entry is not built yet: reports the scene
// set up (closing the overlay) as soon as it receives its data.
class PlaceholderScene : public Engine::MonoBehaviour, public DM::ISceneDataReceiver {
    ENGINE_TYPE(PlaceholderScene, Engine::MonoBehaviour)
public:
    PlaceholderScene() = default;
    void OnReceivedData(std::shared_ptr<DM::SceneData> data) override;
};

// The boot scene's name and key.
inline constexpr const char* BootSceneName = "Boot";
inline constexpr const char* BootSceneKey = "Scenes/Boot";
// Seconds of frame time the boot scene waits before it asks for the main menu.
inline constexpr float BootDelay = 0.5f;

// Adds the persistent scene transitioner with its loading overlay (closed) to
// the active scene: the boot scene's, and the one a scene opened by itself needs.
void AddSceneTransitioner();
// Registers the boot scene (build index 0) and the six game scenes.
void RegisterGameScenes();
// Drops what the scenes keep for the run (the overlay's animator controller).
void ReleaseGameScenes();

} // namespace Runner
