/*
 * Builds colliders for physics tests and compares ray hits with expected values. Each collider
 * builder has Place make a new object with its layer and pose, adds its component, sets the shape
 * and hands back the collider. The ring helpers produce point lists that can go to Polygon or
 * Edge. ExpectHit stands apart from the fixture and checks a result field by field through
 * ExpectVec.
 */
#pragma once
// Scene set-up for the 2D physics tests: colliders placed on new objects.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "support/EngineTest.h"

namespace PhysicsTesting {

using namespace Engine;

class Physics2DTest : public Testing::EngineTest {
protected:
    // A new object at `position` (rotated `degrees` about z) on `layer`.
    static Ref<GameObject> Place(const char* name, Vector2 position, int32_t layer = 0, float degrees = 0.0f) {
        auto go = GameObject::New(name);
        go->layer(layer);
        go->transform()->position(Vector3(position.x, position.y, 0.0f));
        // An angle of exactly zero leaves the new object's rotation untouched.
        if (degrees != 0.0f) go->transform()->rotation(Quaternion::Euler(0.0f, 0.0f, degrees));
        return go;
    }
    static Ref<BoxCollider2D> Box(Vector2 position, Vector2 size, int32_t layer = 0, float degrees = 0.0f) {
        auto box = Place("box", position, layer, degrees)->AddComponent<BoxCollider2D>();
        box->size(size);
        return box;
    }
    static Ref<CircleCollider2D> Circle(Vector2 position, float radius, int32_t layer = 0) {
        auto circle = Place("circle", position, layer)->AddComponent<CircleCollider2D>();
        circle->radius(radius);
        return circle;
    }
    static Ref<PolygonCollider2D> Polygon(Vector2 position, const std::vector<Vector2>& path, int32_t layer = 0) {
        auto polygon = Place("polygon", position, layer)->AddComponent<PolygonCollider2D>();
        polygon->SetPath(0, path);
        return polygon;
    }
    static Ref<EdgeCollider2D> Edge(Vector2 position, const std::vector<Vector2>& points, int32_t layer = 0) {
        auto edge = Place("edge", position, layer)->AddComponent<EdgeCollider2D>();
        edge->points(points);
        return edge;
    }

    // A 3 x 3 block of `unit` with a 1 x 2 notch from the top: corners at
    // (0,0) (3,0) (3,3) (2,3) (2,1) (1,1) (1,3) (0,3), times unit.
    static std::vector<Vector2> UShape(float unit) {
        // The ring runs counter-clockwise. With unit 2 the notch spans x from 2 to 4 and y from 2
        // to 6.
        std::vector<Vector2> ring{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
        for (Vector2& p : ring) p *= unit;
        return ring;
    }
    // The ring is taken by value, so the caller's list keeps its points.
    static std::vector<Vector2> Shifted(std::vector<Vector2> ring, Vector2 by) {
        for (Vector2& p : ring) p += by;
        return ring;
    }
};

inline void ExpectVec(Vector2 actual, Vector2 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << ".x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << ".y";
}

// Hit fields against hand-computed values.
inline void ExpectHit(const RaycastHit2D& hit, Vector2 point, Vector2 normal, Vector2 centroid, float distance,
                      float fraction, float tolerance = 1e-3f) {
    // A fatal assertion only leaves this function. It skips the field checks below, but the
    // calling test carries on.
    ASSERT_TRUE(hit) << "no hit";
    ExpectVec(hit.point, point, tolerance, "point");
    // The tolerance argument covers point, centroid and distance. Normal and fraction keep their
    // own tighter limits, whatever the caller passes.
    ExpectVec(hit.normal, normal, 1e-4f, "normal");
    ExpectVec(hit.centroid, centroid, tolerance, "centroid");
    EXPECT_NEAR(hit.distance, distance, tolerance) << "distance";
    EXPECT_NEAR(hit.fraction, fraction, 1e-5f) << "fraction";
}

} // namespace PhysicsTesting
