#pragma once
// ZeRere2D, meshing: an outline turned into flat mesh arrays.
#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace Kelmo::ZeRere2D {

// For an outline of n points: vertices (x, y, 0) in order; normals all
// (0, 0, -1); triangles as counter-clockwise index triples from the ear-clipping
// triangulation of the outline as one ring (either winding); uv mapping each
// vertex into 0..1 across the square centred on the outline's bounds whose side
// is the larger extent (the shorter side is centred). An empty outline gives
// empty arrays; an outline whose points all coincide gives non-finite uv.
void ShapeToMesh(const Path& outline, std::vector<Engine::Vector3>& vertices, std::vector<Engine::Vector3>& normals,
                 std::vector<int32_t>& triangles, std::vector<Engine::Vector2>& uv);
void ShapeToMesh(const Path& outline, std::vector<Engine::Vector3>& vertices, std::vector<int32_t>& triangles);

} // namespace Kelmo::ZeRere2D
