/*
 * Shared base for the pattern tests: SetUp wires a generator to an outline collider, then a test
 * sets the outline and generator fields before it generates.
 */
#pragma once
// A generator on a fresh object with a soft outline collider on a second one.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "game/battle/beast/ScalePatternGenerator.h"
#include "support/EngineTest.h"

namespace PatternTests {

using Engine::Ref;
using Engine::Vector2;
using Path = Kelmo::ZeRere2D::Path;

// Counter-clockwise axis-aligned rectangle.
inline std::vector<Vector2> Rect(float x0, float y0, float x1, float y1) {
    // Counter-clockwise only while x0 < x1 and y0 < y1: Rect(0, 0, 100, 50) gives (0,0), (100,0),
    // (100,50), (0,50).
    return {Vector2(x0, y0), Vector2(x1, y0), Vector2(x1, y1), Vector2(x0, y1)};
}

class PatternsTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        Testing::EngineTest::SetUp();
        generatorObject = Engine::GameObject::New("Generator");
        generator = generatorObject->AddComponent<DM::ScalePatternGenerator>();
        outlineObject = Engine::GameObject::New("Soft Outline");
        soft = outlineObject->AddComponent<Engine::PolygonCollider2D>();
        // Both refer to one collider, so a later SetOutline reaches the generator without
        // assigning it again.
        generator->softOutline = soft;
    }
    // SetUp gives the collider no points, so call this before generating.
    void SetOutline(const std::vector<Vector2>& points) { soft->points(points); }

    Ref<Engine::GameObject> generatorObject;
    Ref<DM::ScalePatternGenerator> generator;
    Ref<Engine::GameObject> outlineObject;
    Ref<Engine::PolygonCollider2D> soft;
};

} // namespace PatternTests
