/*
 * Moves tiles in two phases that a caller starts through SetState. Awake builds the records with
 * their local resting poses; Setup adds the world poses to hold, and LateUpdate writes those back
 * each frame. Animating works out end pose, control point and delay for each record, after which
 * LateUpdate advances the flights until isDone and falls back to Idle. The flights start from the
 * poses stored by Setup, so that state has to come first. The time in each record drives
 * everything: below zero the tile waits, at duration it has arrived.
 */
#include "game/battle/beast/BeastTileTransitioner.h"

#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileData.h"
#include "game/core/MeshGenerator.h"
#include "game/core/SoundController.h"

namespace DM {

using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

ENGINE_DEFINE_TYPE(BeastTileTransitioner, "DM") {
    type.Field("duration", &BeastTileTransitioner::duration);
    type.Field("maxDelay", &BeastTileTransitioner::maxDelay);
    type.Field("maxBezierControlOffsetMult", &BeastTileTransitioner::maxBezierControlOffsetMult);
    type.Field("delayCurve", &BeastTileTransitioner::delayCurve);
    type.Field("movementCurve", &BeastTileTransitioner::movementCurve);
    type.Field("transitionSound", &BeastTileTransitioner::transitionSound);
    type.Field("bezierMode", &BeastTileTransitioner::bezierMode);
    type.Field("sizeBasedDelay", &BeastTileTransitioner::sizeBasedDelay);
    type.Field("delayScalesAfterCoresBarriers", &BeastTileTransitioner::delayScalesAfterCoresBarriers);
}

namespace {

const char* StateName(TransitionState s) {
    switch (s) {
        case TransitionState::Idle: return "Idle";
        case TransitionState::Setup: return "Setup";
        case TransitionState::Animating: return "Animating";
    }
    return nullptr;
}

// A value outside the enum has no name and is logged as its number.
void LogState(TransitionState s, const Engine::Object* context) {
    const char* name = StateName(s);
    Engine::Debug::Log(name ? Engine::String(name) : Engine::String(std::to_string(static_cast<int32_t>(s))), context);
}

// Poses are kept in 2D, so each write puts the tile at world z 0.
void Place(const TileTransitionData& entry, Vector2 position, Quaternion rotation) {
    entry.transform->SetPositionAndRotation(Vector3(position.x, position.y, 0.0f), rotation);
}

} // namespace

TileTransitionData::TileTransitionData(const Engine::Ref<TileData>& data) {
    if (!data) throw Engine::ArgumentException("A tile transition needs the tile's data.");
    transform = Engine::Ref<Engine::Transform>(data->transform());
    tile = data->tile();
    // SetState uses the parent without a check to find the resting place, so a tile without one is
    // refused here.
    if (!transform->parent())
        throw Engine::InvalidOperationException(Engine::String("Tile " + data->name().str() + " of a transition has no parent."));
    // The pose is kept relative to the parent, so a parent that moves before the flight carries
    // the resting place with it.
    localPosition = transform->localPosition();
    localRotation = transform->localRotation();
    startRot = Quaternion::identity();
    endRot = Quaternion::identity();
}

void BeastTileTransitioner::Awake() {
    tiles.clear();
    for (const auto& data : GetComponentsInChildren<TileData>()) tiles.emplace_back(data);
}

// Records are built with time 0, so with a positive duration this is false even before the first
// flight.
bool BeastTileTransitioner::isDone() const {
    for (const auto& entry : tiles)
        if (entry.time < duration) return false;
    return true;
}

// b is the control point, which pulls the curve without lying on it. At t = 0.5 the weights are
// 0.25, 0.5 and 0.25, so (0, 0), (1, 2), (2, 0) give (1, 1).
Vector2 BeastTileTransitioner::GetBezierPoint(Vector2 a, Vector2 b, Vector2 c, float t) {
    t = Engine::Mathf::Clamp01(t);
    const float u = 1.0f - t;
    return a * (u * u) + b * (2.0f * u * t) + c * (t * t);
}

void BeastTileTransitioner::SetState(TransitionState s) {
    LogState(s, this);
    if (s == TransitionState::Setup) {
        for (auto& entry : tiles) {
            // World poses are stored because the parents are what the setup animation may move; a
            // local pose would move along with them.
            const Vector3 at = entry.transform->position();
            entry.startPos = Vector2(at.x, at.y);
            entry.startRot = entry.transform->rotation();
        }
        state = s;
        return;
    }
    if (s != TransitionState::Animating) {
        state = s;
        return;
    }

    SoundController::I().PlayOneShot(transitionSound);
    float minKey = std::numeric_limits<float>::max();
    float maxKey = -std::numeric_limits<float>::max();
    for (auto& entry : tiles) {
        // The end pose is worked out once from where the parent stands now. The parent should
        // already be in its final place, since later movement does not shift the flight's end.
        Engine::Transform* parent = entry.transform->parent();
        const Vector3 end = parent->TransformPoint(entry.localPosition);
        entry.endPos = Vector2(end.x, end.y);
        entry.endRot = parent->rotation() * entry.localRotation;

        // How far the tile travels: its centre moves by exactly the travel of its pose.
        const float dist = Vector2::Distance(entry.startPos, entry.endPos);
        // The key only ranks tiles against each other, so its unit does not matter. It is the
        // travel distance, or with sizeBasedDelay the squared diagonal of the inner tile's bounds:
        // 3 by 4 by 0 gives 25.
        entry.delayKey = dist;
        if (sizeBasedDelay && entry.tile && entry.tile->innerTile) {
            Engine::Ref<Engine::MeshRenderer> renderer = entry.tile->innerTile->meshRenderer();
            if (renderer) {
                const Vector3 size = renderer->bounds().size();
                entry.delayKey = size.x * size.x + size.y * size.y + size.z * size.z;
            }
        }

        const Vector2 dir = (entry.endPos - entry.startPos).normalized();
        const Vector2 mid = (entry.startPos + entry.endPos) / 2.0f;
        // With the midpoint as control the curve becomes a straight line, which is what an unknown
        // mode gets.
        entry.control = mid;
        // The bend grows with the travel: a distance of 4 and a multiplier of 2 allow 8 units from
        // the midpoint. A tile that does not travel has no reach, so its control stays at the
        // midpoint.
        const float reach = dist * maxBezierControlOffsetMult;
        switch (bezierMode) {
            case BezierMode::RandomInCircle:
                entry.control = mid + Engine::Random::insideUnitCircle() * reach;
                break;
            case BezierMode::RandomInSquare: {
                // The square's side equals the reach, so each offset lies within half of it either
                // way.
                const float h = 0.5f * reach;
                const float a = Engine::Random::Range(-h, h);
                const float b = Engine::Random::Range(-h, h);
                // Angle gives degrees while cos and sin take radians, hence the factor. The pair
                // (a, b) is then rotated by theta.
                const float theta = Vector2::Angle(dir, Vector2::up()) * 0.017453292f;
                const float c = std::cos(theta);
                const float sn = std::sin(theta);
                entry.control = mid + Vector2(a * c - b * sn, b * c + a * sn);
                break;
            }
            case BezierMode::Perpendicular:
                entry.control = mid + Vector2::Perpendicular(dir) * reach;
                break;
            default:
                break;
        }
        maxKey = std::max(entry.delayKey, maxKey);
        minKey = std::min(entry.delayKey, minKey);
    }

    // A second pass is needed because the smallest and largest keys are known only after every
    // tile has been measured.
    for (auto& entry : tiles) {
        // With keys from 2 to 6, a key of 4 gives 0.5; the default linear curve and a maxDelay of
        // 0.3 turn that into 0.15 seconds.
        const float u = Engine::Mathf::InverseLerp(minKey, maxKey, entry.delayKey);
        float delay;
        // A tile without data counts as a scale.
        const TileType type = entry.tile && entry.tile->data() ? entry.tile->data()->type : TileType::Scale;
        // Splits the delay range in two. With maxDelay 0.3 and a curve within 0 to 1, cores and
        // barriers start between 0 and 0.15, and the rest at a random moment from 0.15 to 0.3,
        // whatever their key.
        if (delayScalesAfterCoresBarriers) {
            if (type == TileType::Core || type == TileType::Barrier)
                delay = delayCurve.Evaluate(u) * 0.5f * maxDelay;
            else
                delay = Engine::Random::Range(0.5f * maxDelay, maxDelay);
        } else {
            delay = delayCurve.Evaluate(u) * maxDelay;
        }
        // The wait is stored as negative time, so adding the frame time counts down the delay and
        // then runs the flight without a second timer.
        entry.time = -delay;
    }
    state = TransitionState::Animating;
}

void BeastTileTransitioner::LateUpdate() {
    if (state == TransitionState::Animating)
        AnimatingStateUpdate();
    else if (state == TransitionState::Setup)
        SetupStateUpdate();
}

void BeastTileTransitioner::SetupStateUpdate() {
    for (const auto& entry : tiles) Place(entry, entry.startPos, entry.startRot);
}

void BeastTileTransitioner::AnimatingStateUpdate() {
    const float dt = Engine::Time::deltaTime();
    for (auto& entry : tiles) {
        const float old = entry.time;
        entry.time = old + dt;
        // Waiting tiles keep the local pose they had at the end of the hold.
        if (entry.time < 0.0f || old >= duration) continue;
        // The skip above tests the old time, so the frame that overshoots is still drawn, with the
        // curve read at its end: 0.98 plus 0.04 becomes 1 for a duration of 1.
        if (entry.time > duration) entry.time = duration;
        const float p = movementCurve.Evaluate(entry.time / duration);
        Place(entry, GetBezierPoint(entry.startPos, entry.control, entry.endPos, p),
              Quaternion::Slerp(entry.startRot, entry.endRot, p));
    }
    // Idle waits for the slowest tile. Without tiles this passes on the first frame.
    if (!isDone()) return;
    // Whatever the curve gave at its end, every tile rests exactly in place.
    for (const auto& entry : tiles) Place(entry, entry.endPos, entry.endRot);
    LogState(TransitionState::Idle, this);
    state = TransitionState::Idle;
}

} // namespace DM
