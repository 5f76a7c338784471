/*
 * Polls a timer each frame and hands over to the scene transitioner once, latching the flag before
 * the call.
 */
#include "game/core/DMInitializeScene.h"

#include "engine/core/Time.h"
#include "game/core/SceneTransitioner.h"

namespace DM {

ENGINE_DEFINE_TYPE(DMInitializeScene, "DM") { type.Field("delay", &DMInitializeScene::delay); }

void DMInitializeScene::Update() {
    if (hasTransitioned) return;
    elapsed += Engine::Time::deltaTime();
    // A delay of 0 passes on the first Update.
    if (elapsed >= delay) {
        hasTransitioned = true;
        SceneTransitioner::I()->TransitionToScene(SceneID::MainMenu);
    }
}

} // namespace DM
