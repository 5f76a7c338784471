/*
 * Records a path as a start, impacts in order and an end, and measures along it. Lengths and
 * points come from the straight segments between these; the position history plays no part.
 * Complete sets the end that the last segment runs to, so measure after it.
 */
#include "game/battle/fight/MovePath.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "game/battle/ability/ImpactRecord.h"

namespace DM {

namespace {

// The point a fraction of the way along one segment, and the segment's direction.
Engine::Vector2 PointOnSegment(Engine::Vector2 from, Engine::Vector2 to, float segment, float remaining,
                               Engine::Vector2& direction) {
    // 0/0 on a zero-length segment would give NaN; such a segment is its own start.
    float t = segment > 0.0f ? Engine::Mathf::Clamp(remaining / segment, 0.0f, 1.0f) : 0.0f;
    direction = (to - from).normalized();
    return from + (to - from) * t;
}

} // namespace

MovePath::MovePath(Engine::Vector2 start, Engine::Vector2 startDir) : start_(start), startDir_(startDir) {}

void MovePath::AddPosition(Engine::Vector2 point, float distance) {
    history_.Add(std::make_shared<PositionRecord>(point, distance));
}

void MovePath::AddImpact(std::shared_ptr<ImpactRecord> impact) {
    if (!impact) throw Engine::ArgumentNullException("MovePath.AddImpact: the impact is null.");
    // Count is read before the add, so index equals the list position. Bounce, pass, bounce gives
    // index 0, 1, 2 and bounceIndex 0, -1, 1. Both are written into the caller's shared record.
    impact->index = impacts_.Count();
    impacts_.Add(impact);
    if (impact->isBounce) {
        impact->bounceIndex = bounceCount_;
        ++bounceCount_;
    } else {
        impact->bounceIndex = -1;
    }
}

void MovePath::Complete(Engine::Vector2 end) {
    end_ = end;
    isCompleted_ = true;
}

float MovePath::GetTotalDist() const {
    float total = 0.0f;
    Engine::Vector2 previous = start_;
    for (const auto& impact : impacts_) {
        total += Engine::Vector2::Distance(previous, impact->pos);
        previous = impact->pos;
    }
    return total + Engine::Vector2::Distance(previous, end_);
}

// Uses up the distance segment by segment. With start (0,0), impact (3,0) and end (3,4), distance
// 5 leaves 2 on the second segment: t is 0.5, the point (3,2), the direction (0,1).
Engine::Vector2 MovePath::GetPoint(float distance, Engine::Vector2& direction) const {
    Engine::Vector2 previous = start_;
    float remaining = distance;
    for (const auto& impact : impacts_) {
        float segment = Engine::Vector2::Distance(previous, impact->pos);
        // At equality the impact point itself is returned with the incoming direction; a negative
        // distance clamps to the start.
        if (segment >= remaining) return PointOnSegment(previous, impact->pos, segment, remaining, direction);
        remaining -= segment;
        previous = impact->pos;
    }
    float segment = Engine::Vector2::Distance(previous, end_);
    if (segment >= remaining) return PointOnSegment(previous, end_, segment, remaining, direction);
    direction = endDir_;
    return end_;
}

} // namespace DM
