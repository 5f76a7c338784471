#pragma once
// GameManager: the battle scene's speed settings and engine set-up point. It
// holds the multipliers that tune how fast a fight plays and the added
// difficulty, sets frame pacing and manual 2D physics when the scene wakes,
// and owns the direction rule of every shot: directions lie on a grid of 32
// angles (11.25 degrees apart), and a bounce is reflected, snapped and then
// turned away from the surface until it clearly leaves it.
//
// The multipliers are read at each use, so a change takes effect at once.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "game/core/KeShake.h"
#include "game/core/KeSingleton.h"

namespace DM {

class GameManager : public KeSingleton<GameManager> {
    ENGINE_TYPE(GameManager, MonoBehaviour)
public:
    // Directions a shot may take.
    static constexpr int32_t kSnapDirections = 32;
    // One grid step, the turn of the bounce rule.
    static constexpr float kSnapStep = 11.25f;
    // A bounce is accepted once its component along the normal exceeds this.
    static constexpr float kBounceThreshold = 0.1f;

    GameManager() = default;

    // Gameplay Settings
    // The beast's animator speed.
    float beastAnimationSpeed = 1.0f;
    // Scales the flight speed of projectiles.
    float projectileSpeedMultiplier = 1.0f;
    // Scales the round loop's pauses.
    float pauseMultiplier = 1.0f;
    // Scales the length of freeze frames.
    float freezeFrameMultiplier = 1.0f;

    // Added to beast part values when the beast's breakable parts are set up.
    int32_t addedDifficulty() const { return addedDifficulty_; }
    void addedDifficulty(int32_t value) { addedDifficulty_ = value; }

    // The shake of the fight camera: the KeShake on the world camera's object
    // or its children; null without a world camera or shake.
    Engine::Ref<KeShake> cameraShake() const;

    // The unit vector of the direction's angle snapped to the grid.
    static Engine::Vector2 SnapDirection(Engine::Vector2 direction);
    // The nearest multiple of 11.25 degrees; an exact half goes to the even multiple.
    static float SnapAngle(float angle);
    // The outgoing unit direction of a shot that meets a surface with this
    // normal, on the grid, leaving the surface by more than the threshold. A
    // normal that is not of unit length is normalised first; a degenerate one
    // (zero, too short to normalise, or not finite) names no surface, so the
    // direction goes on as it came, snapped to the grid.
    static Engine::Vector2 BounceAndSnapVectorOffOfSurface(Engine::Vector2 direction, Engine::Vector2 normal);
    // The intention button is never held.
    static bool IsIntentionButtonDown();

protected:
    void Awake() override;

private:
    int32_t addedDifficulty_ = 0;
};

} // namespace DM
