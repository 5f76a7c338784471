#pragma once
// GameSettings: the designer asset of the fight's shared numbers: the step of
// a shot, the shot speed ramp, the collision every projectile starts with,
// the layers the avatar and shots test, and whether block expires. Loaded
// through the settings manager.
#include <memory>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "game/battle/fight/CollisionValue.h"

namespace DM {

class GameSettings : public Engine::ScriptableObject {
    ENGINE_TYPE(GameSettings, ScriptableObject)
public:
    GameSettings() = default;

    // Numbers
    // World units of one step of a shot (a shot's range is its steps x this).
    float stepSize = 100.0f;
    // The starting speed factor of a shot, to which the projectile's own is added.
    float baseShotSpeed = 1.5f;
    // The rise of that factor per second of game time during a shot.
    float shotSpeedGainPerSecond = 0.5f;

    // Collision
    // The modifier every projectile starts with (one shared instance).
    std::shared_ptr<CollisionModifier> baseCollision = std::make_shared<CollisionModifier>();
    // Layers the avatar tests when it moves out of overlaps.
    Engine::LayerMask avatarOverlapLayers;
    // Layers a shot passes through and collects hits from.
    Engine::LayerMask passThroughLayers;

    // Logic
    // An entity's block is emptied when its next turn starts.
    bool removeBlockAtEndOfTurn = false;

    // SettingsManager::I()->Game(); null when the asset cannot be loaded.
    static Engine::Ref<GameSettings> I();
};

} // namespace DM
