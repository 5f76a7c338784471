#pragma once
// Splits one outline ring into convex pieces of a bounded vertex count.
//
// The ring is triangulated (EarClipping), then adjacent pieces are merged
// greedily across their shared diagonals while the union stays convex and
// within the vertex limit. The pieces cover the outline exactly: nothing is
// hulled or cut away beyond the cleaning below.
//
// Each piece is cleaned and checked before it is returned: a corner closer than
// `weldDistance` to the previous kept corner is dropped, as is a corner lying
// within weldDistance / 2 of the line through its neighbours (a straight run);
// a piece left with fewer than three corners, or with an area below `minArea`
// (a sliver), is dropped. Every piece returned is strictly convex and
// counter-clockwise, with 3 to maxVertices corners.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Vector2.h"

namespace Engine {

class ConvexDecomposition {
public:
    struct Options {
        int32_t maxVertices = 8;
        float weldDistance = 0.0f;
        float minArea = 0.0f;
    };

    // Throws ArgumentException when maxVertices is below 3.
    static std::vector<std::vector<Vector2>> Decompose(std::span<const Vector2> ring, const Options& options);
    static std::vector<std::vector<Vector2>> Decompose(std::span<const Vector2> ring) { return Decompose(ring, Options{}); }

    // Cleans one convex counter-clockwise piece as Decompose does; false (and
    // `piece` unspecified) when nothing valid is left.
    static bool CleanPiece(std::vector<Vector2>& piece, const Options& options);
};

} // namespace Engine
