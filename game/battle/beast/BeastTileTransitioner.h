#pragma once
// BeastTileTransitioner: keeps a beast's tiles from jumping with its setup
// animation. While the animation plays every tile is held at the world pose it
// had when the setup began; afterwards each tile flies, after a short per-tile
// delay, along a quadratic Bezier curve to its resting place under its moved
// parent. Runs in LateUpdate so it overrides the frame's animation, and on
// engine time so the game clock does not slow it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace DM {

class Tile;
class TileData;

enum class TransitionState : int32_t {
    Idle = 0,       // nothing is written to the tiles
    Setup = 1,      // each frame the tiles are put back at their held poses
    Animating = 2,  // the tiles fly to their resting places
};

enum class BezierMode : int32_t {
    RandomInCircle = 0,  // midpoint plus a random point of the unit disc, scaled
    RandomInSquare = 1,  // midpoint plus a random point of a square turned with the travel
    Perpendicular = 2,   // midpoint moved to the left of the travel
};

// One tile's transition record. The resting pose is taken when it is built.
class TileTransitionData {
public:
    explicit TileTransitionData(const Engine::Ref<TileData>& data);

    Engine::Ref<Engine::Transform> transform;
    Engine::Ref<Tile> tile;
    Engine::Vector3 localPosition;
    Engine::Quaternion localRotation;
    Engine::Vector2 startPos;
    Engine::Quaternion startRot;
    Engine::Vector2 endPos;
    Engine::Quaternion endRot;
    Engine::Vector2 control;
    // Seconds since the flight began; negative while the tile waits.
    float time = 0.0f;
    float delayKey = 0.0f;
};

class BeastTileTransitioner : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastTileTransitioner, MonoBehaviour)
public:
    BeastTileTransitioner() = default;

    // Designer data.
    float duration = 1.0f;
    float maxDelay = 0.3f;
    float maxBezierControlOffsetMult = 2.0f;
    Engine::AnimationCurve delayCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::AnimationCurve movementCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::String transitionSound;
    BezierMode bezierMode = BezierMode::RandomInCircle;
    bool sizeBasedDelay = false;
    bool delayScalesAfterCoresBarriers = false;

    // Run-time: one record per tile, built in Awake.
    std::vector<TileTransitionData> tiles;
    TransitionState state = TransitionState::Idle;

    // True when every tile has arrived (and for no tiles at all).
    bool isDone() const;

    // 1 records the held poses; 2 starts the flights (after a 1); any other
    // value only sets the state.
    void SetState(TransitionState s);

    // The quadratic Bezier point, t clamped to 0..1.
    static Engine::Vector2 GetBezierPoint(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c, float t);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void SetupStateUpdate();
    void AnimatingStateUpdate();
};

} // namespace DM
