#pragma once
// ScalePattern_Hex: regular hexagons of circumradius hexRadius on a hexagonal
// lattice turned by the generator's angle, flooded outward from the origin.
// The origin's cell is output without an inside test; its neighbours are
// queued only when inside the soft outline.
#include "game/battle/beast/ScalePattern.h"

namespace DM {

class ScalePattern_Hex : public ScalePattern {
public:
    // Every inside neighbour the last run met, repeats included.
    Engine::List<Kelmo::HashVector> gizmoCenters;

    ScalePattern_Hex() = default;

    Engine::List<Path> GenerateOutlines(ScalePatternGenerator& generator) override;
    void OnDrawGizmos(Engine::Transform* transform) override;
    bool IsContained(Engine::Vector2 point) const;
    // Six points centre + radius * (unit vector at angle + 60k), k = 0..5.
    static Path GenerateHexagon(Engine::Vector2 center, float angle, float radius);

private:
    Path boundary_;
};

} // namespace DM
