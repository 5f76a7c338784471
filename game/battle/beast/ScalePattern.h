#pragma once
// ScalePattern: one way of covering the scale pattern generator's soft outline
// with scale outlines. A fresh pattern is made for every run, so a pattern may
// keep what it needs for gizmo drawing from its last run.
#include <cstdint>
#include <functional>

#include "engine/core/HashSet.h"
#include "engine/core/List.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"
#include "kelmo/containers/HashVector.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace Engine {
class Transform;
}

namespace DM {

class ScalePatternGenerator;

class ScalePattern {
public:
    using Path = Kelmo::ZeRere2D::Path;

    virtual ~ScalePattern() = default;

    // The scale outlines for the generator's settings and soft outline, in the
    // generator's local space.
    virtual Engine::List<Path> GenerateOutlines(ScalePatternGenerator& generator) = 0;
    // Editor drawing in the space of `transform`; the base draws nothing.
    virtual void OnDrawGizmos(Engine::Transform* transform);

    // The flood over lattice points that the grid, hex and circle patterns share.
    // Points are equal when they agree in thousandths. The open set keeps the
    // runtime set's order (freed slots are reused), which decides which queued
    // point is taken next.
    class LatticeFlood {
    public:
        // A run stops with an error once it has processed this many cells.
        static constexpr int32_t kMaxCells = 500;

        explicit LatticeFlood(Engine::Vector2 start);

        // Whether the point is queued or already taken.
        bool IsKnown(Engine::Vector2 point) const;
        void Enqueue(Engine::Vector2 point);

        // Takes the first open point, calls visit(point) and closes it, until
        // nothing is open or the cap is reached. Returns the cells processed.
        template <class Visit>
        int32_t Run(Visit&& visit) {
            int32_t processed = 0;
            while (open_.Count() > 0) {
                const Kelmo::HashVector current = *open_.begin();
                visit(current.vector);
                closed_.Add(current);
                open_.Remove(current);
                if (++processed >= kMaxCells) {
                    LogCapReached();
                    break;
                }
            }
            return processed;
        }

    private:
        static void LogCapReached();

        Engine::HashSet<Kelmo::HashVector> open_;
        Engine::HashSet<Kelmo::HashVector> closed_;
    };

protected:
    // The hex and circle patterns' flood: from `origin` over a hexagonal lattice
    // whose neighbours lie `distance` apart at angle + 30 + 60k; one outline per
    // cell (the origin's without an inside test), a neighbour queued only when
    // inside `boundary`. Every inside neighbour met goes to `centers`, repeats
    // included.
    static Engine::List<Path> FloodHexLattice(Engine::Vector2 origin, float angle, float distance,
                                              const Path& boundary, Engine::List<Kelmo::HashVector>& centers,
                                              const std::function<Path(Engine::Vector2)>& outline);
    // "(x, y)" with two decimals, for messages.
    static Engine::String Describe(Engine::Vector2 point);
    // Yellow spheres at each point, 8 units for the first and 0.01 more for each further one.
    static void DrawCenters(const Engine::List<Kelmo::HashVector>& centers, Engine::Transform* transform);
};

} // namespace DM
