#pragma once
// ScalePattern_PenroseP3: a rhomb tiling of the thick (72/108 degree) and thin
// (36/144 degree) rhombs, grown outward from the origin corner by corner. Sides
// carry kinds that encode the matching rule: A1 lies only against A2 and B1 only
// against B2. The tiling is built with sides of 100 and scaled on output so the
// side is p3SideScale. Open corners with the tightest gaps are closed first; an
// attempt that leaves a corner it cannot close is thrown away and retried.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Vector2.h"
#include "game/battle/beast/ScalePattern.h"

namespace DM {

class ScalePattern_PenroseP3 : public ScalePattern {
public:
    static constexpr int32_t kMaxAttempts = 50;
    static constexpr int32_t kMaxSteps = 10000;
    static constexpr int32_t kMaxShapesPerCorner = 20;
    // The side length the tiling is built with before scaling.
    static constexpr float kBaseSide = 100.0f;

    enum class SideId : int32_t { None = 0, A1 = 1, A2 = 2, B1 = 3, B2 = 4 };

    static SideId GetMatchingSide(SideId kind);
    static bool IsMatch(SideId a, SideId b) { return GetMatchingSide(a) == b; }

    // One kind of rhomb: the kinds of its sides in walking order and the turn
    // (degrees, counter-clockwise positive) made after each side.
    struct ShapeDef {
        std::array<SideId, 4> ids{};
        std::array<float, 4> angles{};
    };
    static const ShapeDef& ThickRhomb();
    static const ShapeDef& ThinRhomb();

    class Corner;
    class Shape;

    // A point of the tiling as whole side steps from its first corner: every
    // side runs along one of ten directions, the first heading plus a multiple
    // of 36 degrees, which are five step vectors and their reverses. The fifth
    // count is kept at zero (the five steps sum to nothing), so one point has
    // one cell, and a corner reached along different paths gets exactly the
    // same position and key.
    struct Cell {
        std::array<int32_t, 5> steps{};
        bool operator==(const Cell&) const = default;
        // One side step in direction d (0..9, counting 36-degree turns).
        void Step(int32_t direction);
    };

    // One side of one shape. Two shapes that share a side each have their own
    // line over the same two corners, walked in opposite directions.
    class Line {
    public:
        SideId id = SideId::None;
        Corner* start = nullptr;
        Corner* end = nullptr;
        Shape* shape = nullptr;

        // Direction from start to end, degrees in -180..180.
        float angle() const;
        // The direction of the line seen from the corner: angle() from the
        // start, the reverse from the end. Any other corner logs an error and gives 0.
        float GetRelativeAngle(const Corner* corner) const;
        // Both lines join the same two corners, in either direction.
        bool DoesMatch(const Line* other) const;
        void DrawGizmos(Engine::Transform* transform, Engine::Vector2 shapeCenter) const;
    };

    // One placed rhomb; line i runs from corner i to corner i + 1.
    class Shape {
    public:
        Engine::Vector2 position;
        float angle = 0.0f;
        std::array<std::unique_ptr<Line>, 4> lines;

        // The start positions of lines 0..3, each multiplied by scale.
        Path GetOutline(float scale) const;
        void DrawGizmos(Engine::Transform* transform) const;
    };

    // One vertex of the tiling, shared by every shape that meets there. The
    // open gap is the counter-clockwise sweep from pendingLine1 to pendingLine2.
    class Corner {
    public:
        Engine::Vector2 position;
        bool isSolved = false;
        std::vector<Line*> lines;
        Line* pendingLine1 = nullptr;
        Line* pendingLine2 = nullptr;
        bool pairStarted = false;
        // Where the corner lies on the tiling's lattice.
        Cell cell;

        explicit Corner(Engine::Vector2 position_) : position(position_) {}

        bool hasLines() const { return !lines.empty(); }
        // The gap is narrower than 90 degrees (false while it is unbounded).
        bool IsAcute() const;
        // Lines arrive in pairs from one shape: incoming side first, outgoing second.
        void AddLine(Line* line);
        // Whether a new line may leave this corner in that direction (whole
        // degrees from pendingLine2): refused when solved or when pointing into
        // the covered part.
        bool IsValidNewAngle(float angle) const;
        void DrawGizmos(Engine::Transform* transform) const;
    };

    // Corners are keyed by position in thousandths.
    struct CornerKey {
        int32_t x = 0;
        int32_t y = 0;
        bool operator==(const CornerKey&) const = default;
    };
    struct CornerKeyHash {
        std::size_t operator()(const CornerKey& key) const noexcept {
            return static_cast<std::size_t>((static_cast<uint64_t>(static_cast<uint32_t>(key.x)) << 32) ^
                                            static_cast<uint32_t>(key.y));
        }
    };
    static CornerKey KeyOf(Engine::Vector2 position);

    Engine::Vector2 scaledOrigin;
    Path boundary;
    float sideScale = 100.0f;
    std::vector<std::shared_ptr<Shape>> shapes;
    std::unordered_map<CornerKey, std::shared_ptr<Corner>, CornerKeyHash> corners;
    std::vector<std::shared_ptr<Corner>> pendingCorners;

    float resultScale() const { return sideScale / kBaseSide; }

    Engine::List<Path> GenerateOutlines(ScalePatternGenerator& generator) override;
    // The inside test of point * resultScale against the boundary.
    bool IsContained(Engine::Vector2 point) const;
    // The first pending corner with lines whose gap is acute, else the first pending corner.
    Corner* GetNextPendingCorner() const;
    void SolveCorner(Corner* corner, const ShapeDef& definition);
    void SolveCorner(Corner* corner, const std::vector<const ShapeDef*>& definitions);
    // A shape on the other side of the line, or null when it does not fit.
    std::shared_ptr<Shape> AddShape(const Line* line, const ShapeDef& definition);
    // A shape whose side `startSide` starts at `position` heading `heading`, or
    // null when it does not fit: a side points into a corner's covered part, or
    // the rhomb would cover one already placed (growth fronts that meet around
    // a concave outline can touch without sharing a corner). Corners it makes
    // stay even when it is refused.
    // The first shape of a tiling (no corners yet) fixes its lattice; later ones
    // must start at one of its corners along one of its ten directions, else
    // an error is logged and null returned.
    std::shared_ptr<Shape> AddShape(const ShapeDef& definition, int32_t startSide, Engine::Vector2 position,
                                    float heading);

private:
    // The lattice of the current tiling: its first corner and first heading.
    Engine::Vector2 latticeOrigin_;
    float latticeAngle_ = 0.0f;
    std::array<Engine::Vector2, 5> latticeSteps_{};

    // Rhombs placed in the current tiling, by the side-wide grid square of their centre.
    using Quad = std::array<Engine::Vector2, 4>;
    std::unordered_map<CornerKey, std::vector<Quad>, CornerKeyHash> placed_;

    // Starts a new tiling: its lattice, and no rhombs placed.
    void SetLattice(Engine::Vector2 origin, float heading);
    static CornerKey SquareOf(const Quad& rhomb);
    bool CoversPlacedShape(const Quad& rhomb) const;
    Engine::Vector2 PositionOf(const Cell& cell) const;
    // The direction (0..9) of a heading, or -1 when it is not one of the ten.
    int32_t DirectionOf(float heading) const;
    Corner* CornerAt(const Cell& cell);
};

} // namespace DM
