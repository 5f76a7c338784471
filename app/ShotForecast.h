#pragma once
// ShotForecast: a shot flown in the mind, as a player reads the board before
// firing. It takes the start of a flight (from the game's own aim preview, or
// a point and a direction the player pictures) and runs the flight's frame and
// sub-step rule with the same circle casts: bounces off what the shot's
// collision mask hits (the first one as the preview predicted), grinds along
// grindable tiles, passes through what the pass-through layers hit and counts
// the steps spent inside those bodies. Between frames it asks the world which
// tiles the shot's hits have broken so far: broken tiles no longer stop it,
// as in the game, where a dead tile hides. It moves and changes nothing.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "game/battle/ability/AimData.h"

namespace Engine {
class Collider2D;
}
namespace DM {
class Entity;
class PlayerAbility;
class Projectile;
}  // namespace DM

namespace Runner {

// Where a flight starts and how it moves.
struct FlightStart {
    Engine::Vector2 position;
    Engine::Vector2 direction;
    // The first bounce's direction when the preview showed one.
    std::optional<Engine::Vector2> firstBounce;
    float radius = 50.0f;
    int32_t steps = 0;
    int32_t bounceMask = 0;
    int32_t pierceMask = 0;
    float stepSize = 100.0f;
    float startSpeed = 5000.0f;
    float acceleration = 10000.0f;
    float speedAfterImpact = 5000.0f;
    float speedMultiplier = 1.0f;
    float baseShotSpeed = 1.5f;
    float speedGainPerSecond = 0.5f;
    // The avatar fires every shot with this boost.
    float speedBoost = 1.0f;
    float projectileSpeed = 1.0f;
    // The game clock's and the engine's frame times.
    float dt = 0.025f;
    float engineDt = 1.0f / 60.0f;
    // The ability stops the shot at its first impact.
    bool stopsAtFirstImpact = false;
};

// One contact as the flight would raise it.
struct ForecastImpact {
    Engine::Vector2 pos;
    Engine::Vector2 preDir;
    Engine::Vector2 postDir;
    Engine::Vector2 normal;
    bool isBounce = false;
    bool isPierce = false;
    bool isGrind = false;
    bool didHitArena = false;
    // A pierce raised again at a step boundary inside the body (onPierce),
    // not a contact of its own (onImpact).
    bool isStepInside = false;
    int32_t hitCount = 1;
    // Steps the shot had moved when the contact was raised.
    int32_t stepsMoved = 0;
    std::vector<Engine::Ref<DM::Entity>> hits;
    // The path's numbering, as the flight gives it.
    int32_t index = -1;
    int32_t bounceIndex = -1;
};

struct ShotPath {
    // In the order the flight raises them: within a frame the step re-raises
    // first, then the frame's contacts.
    std::vector<ForecastImpact> impacts;
    // The position after every sub-step, the start first.
    std::vector<Engine::Vector2> points;
    // Where each step boundary was crossed, in order.
    std::vector<Engine::Vector2> boundaries;
    Engine::Vector2 end;
    Engine::Vector2 endDir;
    int32_t stepsMoved = 0;
    int32_t frames = 0;
    int32_t bounces = 0;
};

// What the reactions to one frame do to the shot itself.
struct FlightChange {
    // The steps still to travel (in), and as the reactions leave them (out).
    int32_t stepsRemaining = 0;
    // The shot stops at the next frame check, facing this way when given.
    bool stop = false;
    std::optional<Engine::Vector2> facing;
    // Multiplies the shot's speed from the next frame on.
    float speedFactor = 1.0f;
};

// What the forecast asks of the board while the shot flies.
class FlightWorld {
public:
    virtual ~FlightWorld() = default;
    // The collider's tile is broken in this forecast (it stops nothing).
    virtual bool IsGone(const Engine::Collider2D& collider) const = 0;
    // One frame: the step boundaries crossed (path.boundaries from
    // firstBoundary) and the impacts raised (path.impacts from firstImpact),
    // in event order. The world may break tiles, which later frames then
    // pass, and change the shot.
    virtual void OnFrame(ShotPath& path, size_t firstImpact, size_t firstBoundary, FlightChange& change) = 0;
};

// A world where nothing breaks.
class StillWorld : public FlightWorld {
public:
    bool IsGone(const Engine::Collider2D&) const override { return false; }
    void OnFrame(ShotPath&, size_t, size_t, FlightChange&) override {}
};

// The flight's settings (radius, masks, speeds, the step) of this projectile
// fired by this ability; position, direction and steps are the caller's. A
// projectile that never woke (a prefab) gives its authored radius and the
// game's base collision with the ability's modifier.
FlightStart FlightFor(const DM::Projectile& projectile, const DM::PlayerAbility& ability);
// The game's aim preview of that projectile along `direction` for the ability
// with its steps, as Projectile.Aim predicts it (the same cast, the same
// bounce, grind and dazed rules), without Aim's effects on the game: Aim
// rewrites the projectile's aim record, redraws its aim view, turns the
// avatar's view and logs the view's warnings every time.
DM::AimData PreviewAim(const DM::Projectile& projectile, Engine::Vector2 direction, const DM::PlayerAbility& ability,
                       int32_t steps);
// The flight the game's own aim preview of that projectile shows.
FlightStart FlightFromAim(const DM::Projectile& projectile, const DM::PlayerAbility& ability, const DM::AimData& aim,
                          int32_t steps);
// The first bounce a preview would predict from the start (a picture of the
// preview for a place the projectile is not at): sets start.firstBounce.
void PredictFirstBounce(FlightStart& start, const DM::PlayerAbility& ability, const FlightWorld& world);

ShotPath Forecast(const FlightStart& start, FlightWorld& world);

} // namespace Runner
