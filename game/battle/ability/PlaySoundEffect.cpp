/*
 * Hands the configured event path to the sound controller as a one-shot and returns a completed
 * task.
 */
#include "game/battle/ability/PlaySoundEffect.h"

#include "game/core/SoundController.h"

namespace DM {

ENGINE_DEFINE_TYPE(PlaySoundEffect, "DM") { type.Field("eventPath", &PlaySoundEffect::eventPath); }

Engine::Task<> PlaySoundEffect::Execute() {
    SoundController::I().PlayOneShot(eventPath);
    return Engine::CompletedTask();
}

} // namespace DM
