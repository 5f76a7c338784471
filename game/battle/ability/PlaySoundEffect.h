#pragma once
// PlaySoundEffect: plays one sound event when its event runs it. An empty
// path is the sound controller's to report.
#include "engine/async/Task.h"
#include "engine/core/String.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"

namespace DM {

class PlaySoundEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(PlaySoundEffect, UniversalPlayerAbilityEffect)
public:
    PlaySoundEffect() = default;

    // A sound event path.
    Engine::String eventPath;

    Engine::Task<> Execute() override;
};

} // namespace DM
