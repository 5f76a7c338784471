// Outline work of the studio geometry helpers on a 64-vertex outline: offsetting,
// intersection and triangulation, as tile and scale-pattern building does it.
#include <benchmark/benchmark.h>

#include <span>
#include <vector>

#include "engine/geometry/EarClipping.h"
#include "kelmo/helpers/ZeRere2D.h"
#include "kelmo/helpers/ZeRere2DClipping.h"
#include "kelmo/helpers/ZeRere2DMesh.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Path = Kelmo::ZeRere2D::Path;

// A concave 64-vertex star (radii alternating 100 and 70 world units), so the
// triangulation has reflex corners to work around.
Path Star64(Vector2 center) {
    Path outline;
    for (int32_t i = 0; i < 64; ++i) {
        float radius = (i % 2 == 0) ? 100.0f : 70.0f;
        // Each step turns 5.625 degrees, so i = 16 lands on 90 and the last point, i = 63, on
        // 354.375. The first corner is not repeated at the end.
        outline.Add(center + Kelmo::ZeRere2D::GetVector(static_cast<float>(i) * (360.0f / 64.0f), radius));
    }
    return outline;
}

void BM_ExpandShapeRound(benchmark::State& state) {
    Path outline = Star64({0, 0});
    for (auto _ : state) {
        // The second argument is negative here and positive in BM_ExpandShapeMiter, and the fourth
        // differs too, so the gap between the two timings is not down to one setting alone.
        auto grown = Kelmo::ZeRere2D::ExpandShape(outline, -6.0f, 3000.0f, 1, 0);
        benchmark::DoNotOptimize(grown);
    }
}
BENCHMARK(BM_ExpandShapeRound);

void BM_ExpandShapeMiter(benchmark::State& state) {
    Path outline = Star64({0, 0});
    for (auto _ : state) {
        auto grown = Kelmo::ZeRere2D::ExpandShape(outline, 6.0f, 3000.0f, 2, 0);
        benchmark::DoNotOptimize(grown);
    }
}
BENCHMARK(BM_ExpandShapeMiter);

void BM_ClipShapeIntersect(benchmark::State& state) {
    Path a = Star64({0, 0});
    // The centres are 65 units apart, less than the inner radius of 70, so each star contains the
    // other's centre while their outlines still cross.
    Path b = Star64({60, 25});
    for (auto _ : state) {
        auto both = Kelmo::ZeRere2D::ClipShapeIntersect(a, b);
        benchmark::DoNotOptimize(both);
    }
}
BENCHMARK(BM_ClipShapeIntersect);

void BM_Triangulate(benchmark::State& state) {
    Path outline = Star64({0, 0});
    for (auto _ : state) {
        // A new vector comes back on each pass, so its allocation is part of the measured time.
        std::vector<int32_t> triangles = Engine::EarClipping::Triangulate(std::span<const Vector2>(outline.items()));
        benchmark::DoNotOptimize(triangles.data());
    }
}
BENCHMARK(BM_Triangulate);

void BM_ShapeToMesh(benchmark::State& state) {
    Path outline = Star64({0, 0});
    // These vectors outlive the loop, so any capacity they keep carries over to the next pass,
    // unlike the result in BM_Triangulate.
    std::vector<Vector3> vertices, normals;
    std::vector<int32_t> triangles;
    std::vector<Vector2> uv;
    for (auto _ : state) {
        Kelmo::ZeRere2D::ShapeToMesh(outline, vertices, normals, triangles, uv);
        benchmark::DoNotOptimize(triangles.data());
    }
}
BENCHMARK(BM_ShapeToMesh);

void BM_GetArea(benchmark::State& state) {
    Path outline = Star64({0, 0});
    // The result goes straight into DoNotOptimize, which keeps the compiler from dropping a call
    // whose value nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(Kelmo::ZeRere2D::GetArea(outline));
}
BENCHMARK(BM_GetArea);

} // namespace
