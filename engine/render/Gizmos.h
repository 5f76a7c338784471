#pragma once
// Gizmos: editor drawing with no output device. Every call is recorded with
// the colour in force, so tests can inspect what was drawn (the
// most recent few thousand calls are kept). Debug::DrawLine has its own sink
// in engine/core.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace Engine {

class Gizmos {
public:
    enum class Shape { Line, Ray, Sphere, WireSphere, Cube, WireCube };

    struct Call {
        Shape shape;
        Vector3 from;      // line start, ray origin, sphere or cube centre
        Vector3 to;        // line end, ray direction, cube size
        float radius = 0;  // spheres
        Color color;
    };

    static Color color();
    static void color(Color value);

    static void DrawLine(Vector3 from, Vector3 to);
    static void DrawRay(Vector3 from, Vector3 direction);
    static void DrawSphere(Vector3 center, float radius);
    static void DrawWireSphere(Vector3 center, float radius);
    static void DrawCube(Vector3 center, Vector3 size);
    static void DrawWireCube(Vector3 center, Vector3 size);

    static const std::vector<Call>& calls();
    // Forgets the calls and sets the colour back to white.
    static void Clear();
};

} // namespace Engine
