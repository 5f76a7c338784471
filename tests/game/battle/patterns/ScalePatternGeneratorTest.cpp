// The generator's preview: pattern choice, clipping, the area limit, the inset
// and outset, the hierarchy it builds and replaces; and the packing circle.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/beast/PackingCircle.h"
#include "game/battle/beast/ScalePattern_Grid.h"
#include "game/battle/beast/ScalePattern_Single.h"
#include "game/core/MeshGenerator.h"
#include "kelmo/helpers/ZeRere2DClipping.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"
#include "support/LogCapture.h"
#include "PatternsFixture.h"

namespace PatternTests {
namespace {

using Engine::Transform;

class GeneratorTest : public PatternsTest {
protected:
    Transform* Root() { return generator->previewRoot->transform(); }
};

TEST_F(GeneratorTest, SingleRunBuildsOneScaleOnTheShrunkCentroid) {
    SetOutline(Rect(0, 0, 100, 60));
    generator->innerMaterial = Engine::Material::New(Ref<Engine::Shader>()).get();
    Testing::LogCapture log;
    generator->ShowPreview();
    EXPECT_EQ(log.ErrorCount(), 0);
    ASSERT_TRUE(generator->previewRoot);
    EXPECT_EQ(Root()->parent(), generator->transform());
    ASSERT_EQ(Root()->childCount(), 1);
    ASSERT_EQ(generator->shapes.Count(), 1);
    const DM::ScaleShape& shape = *generator->shapes[0];
    const auto inner = Kelmo::ZeRere2D::ExpandShape(shape.baseOutline(), -2.0f, 30.0f, 1, 0);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(std::vector<Vector2>(shape.innerOutline.begin(), shape.innerOutline.end()),
              std::vector<Vector2>(inner->begin(), inner->end()));
    EXPECT_NEAR(Kelmo::ZeRere2D::GetArea(shape.innerOutline), 96.0f * 56.0f, 1.0f);
    EXPECT_GT(Kelmo::ZeRere2D::GetArea(shape.outerOutline), 104.0f * 64.0f - 10.0f);

    Transform* scale = Root()->GetChild(0);
    const Vector2 centroid = Kelmo::ZeRere2D::GetCenter(shape.innerOutline);
    EXPECT_EQ(Vector2(scale->localPosition()), centroid);
    EXPECT_NEAR(centroid.x, 50.0f, 0.01f);
    EXPECT_NEAR(centroid.y, 30.0f, 0.01f);
    ASSERT_EQ(scale->childCount(), 2);
    Transform* innerMesh = scale->GetChild(0);
    Transform* outerMesh = scale->GetChild(1);
    // The inner mesh lies one unit in front of the outer one.
    EXPECT_FLOAT_EQ(innerMesh->position().z - outerMesh->position().z, -1.0f);
    auto innerGenerator = innerMesh->gameObject()->GetComponent<DM::MeshGenerator>();
    ASSERT_TRUE(innerGenerator);
    ASSERT_NE(innerGenerator->outline, nullptr);
    EXPECT_EQ((*innerGenerator->outline)[0], shape.innerOutline[0] - centroid);
    EXPECT_EQ(innerMesh->gameObject()->GetComponent<Engine::MeshRenderer>()->sharedMaterial(),
              generator->innerMaterial);
    EXPECT_TRUE(innerMesh->gameObject()->GetComponent<Engine::MeshFilter>()->sharedMesh());
    auto collider = scale->gameObject()->GetComponent<Engine::PolygonCollider2D>();
    ASSERT_TRUE(collider);
    const auto points = collider->points();
    ASSERT_EQ(static_cast<int32_t>(points.size()), shape.outerOutline.Count());
    EXPECT_EQ(points[0], shape.outerOutline[0] - centroid);
}

TEST_F(GeneratorTest, ASecondRunReplacesThePreviewAndAFailedRunKeepsIt) {
    SetOutline(Rect(0, 0, 100, 60));
    generator->ShowPreview();
    generator->ShowPreview();
    EXPECT_EQ(generator->transform()->childCount(), 1);
    const auto kept = generator->previewRoot;

    generator->enableSingle = false;
    Testing::LogCapture log;
    generator->ShowPreview();
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(kept);
    EXPECT_EQ(generator->previewRoot, kept);

    generator->enableSingle = true;
    generator->softOutline = Ref<Engine::PolygonCollider2D>();
    generator->ShowPreview();
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_TRUE(kept);
}

// Small outlines are dropped and not counted in the names; clipping removes
// outlines that miss the clip polygon.
TEST_F(GeneratorTest, DroppedOutlinesAreNotCounted) {
    // Grid cells of 1499 and of 1600 area: the first cell taken is the small one.
    struct Case {
        float width;
        int32_t kept;
    };
    for (const Case c : {Case{14.99f, 0}, Case{16.0f, 2}}) {
        SetOutline(Rect(-60, -60, 60, 160));
        generator->enableSingle = false;
        generator->enableGrid = true;
        generator->gridAlignToCorner = true;
        generator->gridCellWidth = c.width;
        generator->gridCellHeight = 100.0f;
        auto clipObject = Engine::GameObject::New("Clip");
        auto clip = clipObject->AddComponent<Engine::PolygonCollider2D>();
        clip->points(Rect(-20, 0, 20, 100));
        generator->clipOutline = clip;
        generator->ShowPreview();
        EXPECT_EQ(Root()->childCount(), c.kept) << c.width;
        if (c.kept > 0) {
            EXPECT_EQ(Root()->GetChild(0)->gameObject()->name(), "Scale 0");
        }
        for (const auto& shape : generator->shapes) {
            for (const auto& p : shape->baseOutline()) {
                EXPECT_GE(p.x, -20.001f);
                EXPECT_LE(p.x, 20.001f);
            }
        }
    }
}

TEST_F(GeneratorTest, PicksAFreshEnabledPatternEachTime) {
    generator->enableSingle = false;
    EXPECT_EQ(generator->GetScalePattern(), nullptr);
    generator->enableGrid = true;
    auto first = generator->GetScalePattern();
    auto second = generator->GetScalePattern();
    EXPECT_NE(dynamic_cast<DM::ScalePattern_Grid*>(first.get()), nullptr);
    EXPECT_NE(first, second);
    generator->enableSingle = true;
    bool sawSingle = false, sawGrid = false;
    for (int i = 0; i < 40; ++i) {
        auto pattern = generator->GetScalePattern();
        sawSingle = sawSingle || dynamic_cast<DM::ScalePattern_Single*>(pattern.get()) != nullptr;
        sawGrid = sawGrid || dynamic_cast<DM::ScalePattern_Grid*>(pattern.get()) != nullptr;
    }
    EXPECT_TRUE(sawSingle && sawGrid);
}

TEST_F(GeneratorTest, OnValidateRoundsTheOrigin) {
    generator->origin = Vector2(12.4f, -3.6f);
    generator->OnValidate();
    EXPECT_EQ(generator->origin, Vector2(12.0f, -4.0f));
}

class PackingTest : public Testing::EngineTest {
protected:
    Ref<DM::PackingCircle> NewCircle(Vector2 at, float radius) {
        auto object = Engine::GameObject::New("Circle");
        object->transform()->position(Engine::Vector3(at));
        auto circle = object->AddComponent<DM::PackingCircle>();
        circle->radius = radius;
        return circle;
    }
};

TEST_F(PackingTest, PushedCircleCenter) {
    auto circle = NewCircle(Vector2(10, 0), 5.0f);
    struct Case {
        Vector2 point;
        float r;
        Vector2 expected;
    };
    for (const Case c : {Case{Vector2(18, 0), 3.0f, Vector2(18, 0)},   // exactly touching
                         Case{Vector2(12, 0), 3.0f, Vector2(18, 0)},   // pushed along +x
                         Case{Vector2(10, 1), 3.0f, Vector2(10, 8)},   // pushed along +y
                         Case{Vector2(10, 0), 1.0f, Vector2(16, 0)}}) {  // on the centre: along +x
        const Vector2 pushed = circle->GetPushedCircleCenter(c.point, c.r);
        EXPECT_NEAR(pushed.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(pushed.y, c.expected.y, 1e-4f);
    }
}

TEST_F(PackingTest, ValidPositionMovesClearOfTheOthers) {
    auto self = NewCircle(Vector2(0, 0), 2.0f);
    {
        Testing::LogCapture log;
        EXPECT_EQ(self->GetValidPosition({}), Engine::Vector3(0, 0, 0));
        EXPECT_TRUE(log.empty());
    }
    auto other = NewCircle(Vector2(-1, 0), 3.0f);
    Testing::LogCapture log;
    const Engine::Vector3 position = self->GetValidPosition({other});
    EXPECT_NEAR(position.x, 4.0f, 1e-4f);
    EXPECT_NEAR(position.y, 0.0f, 1e-4f);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);
}

// Each round takes the single largest push and ignores pushes whose square is
// 0.01 or less (a tenth of a unit). A circle between two it cannot fit between
// is pushed out of one into the other and back:
// - short by a twentieth: pushed out of the left circle it lies a twentieth
//   inside the right one; that push is ignored, so the second round ends the
//   search with the circle still overlapping;
// - short by 2, on the axis: it goes on for the full hundred rounds and ends
//   with a warning where the hundredth (even) round put it, on the left;
// - short by 2, off the axis: the pushes turn it aside and it comes clear.
TEST_F(PackingTest, ValidPositionBackAndForth) {
    struct Case {
        const char* name;
        Vector2 start;
        Vector2 left;
        Vector2 right;
        int moves;  // 0: between 3 and 99
        bool warns;
        Vector2 end;  // checked when the moves are known
    };
    const Case cases[] = {
        {"short by a twentieth", Vector2(1, 0), Vector2(0, 0), Vector2(11.95f, 0), 1, false, Vector2(6, 0)},
        {"on the axis", Vector2(10, 0), Vector2(0, 0), Vector2(20, 0), DM::PackingCircle::kMaxRounds, true,
         Vector2(9, 0)},
        {"off the axis", Vector2(10, 0.5f), Vector2(0, 0), Vector2(20, 0), 0, false, Vector2()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float big = c.right.x < 15.0f ? 5.0f : 9.0f;
        auto left = NewCircle(c.left, big);
        auto right = NewCircle(c.right, big);
        auto self = NewCircle(c.start, big == 5.0f ? 1.0f : 2.0f);
        Testing::LogCapture log;
        const Engine::Vector2 end(self->GetValidPosition({left, right}));
        const int moves = log.CountContaining("moving away");
        EXPECT_EQ(log.Count(Engine::LogType::Warning), c.warns ? 1 : 0);
        if (c.moves > 0) {
            EXPECT_EQ(moves, c.moves);
            EXPECT_NEAR(end.x, c.end.x, 1e-3f);
            EXPECT_NEAR(end.y, c.end.y, 1e-3f);
        } else {
            EXPECT_GT(moves, 2);
            EXPECT_LT(moves, DM::PackingCircle::kMaxRounds);
        }
        if (!c.warns) {
            for (const auto& other : {left, right}) {
                EXPECT_GE((end - other->center()).magnitude(), other->radius + self->radius - 0.1f);
            }
        }
        for (const auto& circle : {left, right, self}) circle->gameObject()->SetActive(false);
    }
}

} // namespace
} // namespace PatternTests
