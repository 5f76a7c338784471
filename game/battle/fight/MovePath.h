#pragma once
// MovePath: the record of one shot's flight: start and launch direction, the
// impacts in order, a trail of sampled positions, and the end. The flight
// writes it; effects and views read it.
#include <cstdint>
#include <memory>

#include "engine/core/List.h"
#include "engine/core/Vector2.h"

namespace DM {

class ImpactRecord;

// One sample of the trail.
class PositionRecord {
public:
    PositionRecord(Engine::Vector2 point, float distance) : point(point), distance(distance) {}

    Engine::Vector2 point;
    // Travelled when the shot was there (the flight stores its elapsed flight time).
    float distance = 0.0f;
};

class MovePath {
public:
    MovePath(Engine::Vector2 start, Engine::Vector2 startDir);

    Engine::Vector2 start() const { return start_; }
    void start(Engine::Vector2 value) { start_ = value; }
    Engine::Vector2 startDir() const { return startDir_; }
    void startDir(Engine::Vector2 value) { startDir_ = value; }
    Engine::Vector2 end() const { return end_; }
    void end(Engine::Vector2 value) { end_ = value; }
    Engine::Vector2 endDir() const { return endDir_; }
    void endDir(Engine::Vector2 value) { endDir_ = value; }
    const Engine::List<std::shared_ptr<ImpactRecord>>& impacts() const { return impacts_; }
    void impacts(Engine::List<std::shared_ptr<ImpactRecord>> value) { impacts_ = std::move(value); }
    const Engine::List<std::shared_ptr<PositionRecord>>& history() const { return history_; }
    void history(Engine::List<std::shared_ptr<PositionRecord>> value) { history_ = std::move(value); }
    bool isCompleted() const { return isCompleted_; }
    void isCompleted(bool value) { isCompleted_ = value; }
    int32_t bounceCount() const { return bounceCount_; }
    void bounceCount(int32_t value) { bounceCount_ = value; }

    void AddPosition(Engine::Vector2 point, float distance);
    // Numbers the impact (index, and bounceIndex or -1) and appends it. A null
    // impact is an ArgumentNullException.
    void AddImpact(std::shared_ptr<ImpactRecord> impact);
    // Sets the end and marks the path complete; endDir is left as it is.
    void Complete(Engine::Vector2 end);

    // Length of the polyline from start through the impacts to end.
    float GetTotalDist() const;
    // The point at a distance along that polyline and the direction there;
    // beyond the path, end with endDir. A zero-length segment reached at its
    // start gives that point (start for the first one).
    Engine::Vector2 GetPoint(float distance, Engine::Vector2& direction) const;

private:
    Engine::Vector2 start_;
    Engine::Vector2 startDir_;
    Engine::Vector2 end_;
    Engine::Vector2 endDir_;
    Engine::List<std::shared_ptr<ImpactRecord>> impacts_;
    Engine::List<std::shared_ptr<PositionRecord>> history_;
    bool isCompleted_ = false;
    int32_t bounceCount_ = 0;
};

} // namespace DM
