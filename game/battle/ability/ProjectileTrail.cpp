/*
 * Rebuilds the trail line on each update from the projectile's path history. While the path is
 * running the newest sample sets the head; once it completes, a stored time takes over and
 * advances by the frame time until no sample is recent enough.
 */
#include "game/battle/ability/ProjectileTrail.h"

#include <algorithm>
#include <vector>

#include "engine/core/Vector3.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/MovePath.h"
#include "game/battle/fight/World.h"

namespace DM {

ENGINE_DEFINE_TYPE(ProjectileTrail, "DM") {
    type.Requires<Engine::LineRenderer>();
    type.Field("projectile", &ProjectileTrail::projectile);
    type.Field("trailTime", &ProjectileTrail::trailTime);
    type.Field("line", &ProjectileTrail::line);
}

void ProjectileTrail::Awake() { line = GetComponent<Engine::LineRenderer>(); }

void ProjectileTrail::Update() {
    if (!line) return;
    std::shared_ptr<MovePath> path = projectile ? projectile->movePath : nullptr;
    if (!path || path->history().Count() == 0) {
        line->positionCount(0);
        return;
    }
    // Holding the old path in tailPath_ keeps it alive, so a new path cannot reuse its address and
    // pass for the same one.
    if (path != tailPath_) {
        // A tail left by an earlier shot would hide the whole new path.
        tailPath_ = path;
        tailTime = 0.0f;
    }

    const auto& history = path->history();
    float head = history[history.Count() - 1]->distance;
    if (path->isCompleted()) {
        // With a last sample at 3.0 and trailTime 2, the first completed frame keeps samples above
        // 1.0; two seconds later the head is 5.0 and even the last sample fails the test, leaving
        // no points.
        head = std::max(head, tailTime);
        tailTime = head + World::deltaTime();
    }

    std::vector<Engine::Vector3> points;
    for (int32_t i = history.Count() - 1; i >= 0; --i) {
        const auto& sample = history[i];
        // Stopping at the first old sample relies on the history being in ascending order of
        // distance.
        if (!(sample->distance > head - trailTime)) break;
        points.emplace_back(sample->point);
    }
    line->SetPositions(points);
}

} // namespace DM
