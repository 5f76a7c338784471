/*
 * Adds up frame time in Update and, on reaching the delay, loads the next scene in Single mode.
 */
#include "kelmo/services/InitializeScene.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(InitializeScene, "Kelmo") { type.Field("delay", &InitializeScene::delay); }

namespace {
constexpr int32_t kNextSceneBuildIndex = 1;
}

void InitializeScene::Update() {
    if (done) return;
    elapsed += Engine::Time::deltaTime();
    // A delay of 0 is met on the first Update.
    if (elapsed >= delay) {
        // Later Updates return early, so the load is not requested again.
        done = true;
        Engine::SceneManager::LoadScene(kNextSceneBuildIndex, Engine::LoadSceneMode::Single);
    }
}

} // namespace Kelmo
