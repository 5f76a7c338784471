#pragma once
// ScalePattern_Grid: rectangles of gridCellWidth x gridCellHeight on a lattice
// turned by the generator's angle, flooded outward from the origin. A cell is
// kept when at least one of its corners lies inside the soft outline; a cell
// with none is dropped and spreads no further.
#include "game/battle/beast/ScalePattern.h"

namespace DM {

class ScalePattern_Grid : public ScalePattern {
public:
    // The lattice points the last run queued; made anew by every run.
    Engine::List<Kelmo::HashVector> gizmoCenters;

    Engine::List<Path> GenerateOutlines(ScalePatternGenerator& generator) override;
    void OnDrawGizmos(Engine::Transform* transform) override;
    bool IsContained(Engine::Vector2 point) const;

private:
    Path boundary_;
};

} // namespace DM
