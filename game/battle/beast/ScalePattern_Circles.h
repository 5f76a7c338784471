#pragma once
// ScalePattern_Circles: circles of circleRadius drawn with circleResolution
// points on a hexagonal lattice of touching circles, flooded from the origin.
// The circles themselves are not turned by the generator's angle.
// The origin's cell is output without an inside test; its neighbours are
// queued only when inside the soft outline.
#include "game/battle/beast/ScalePattern.h"

namespace DM {

class ScalePattern_Circles : public ScalePattern {
public:
    // Every inside neighbour the last run met, repeats included.
    Engine::List<Kelmo::HashVector> gizmoCenters;

    ScalePattern_Circles() = default;

    Engine::List<Path> GenerateOutlines(ScalePatternGenerator& generator) override;
    void OnDrawGizmos(Engine::Transform* transform) override;
    bool IsContained(Engine::Vector2 point) const;
    // Points centre + radius * (unit vector at a) for a = 0, 360/n, ... until n
    // points are made: a fractional n gives the next whole number, n <= 0 none.
    static Path GenerateCircle(Engine::Vector2 center, float radius, float resolution);

private:
    Path boundary_;
};

} // namespace DM
