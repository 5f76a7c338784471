// Damage balls: the path sized in steps, the ball switched on and off, and
// the avatars inside the ball's own (unscaled) circle.
#include <algorithm>

#include "AttackFixture.h"
#include "engine/render/MeshFilter.h"
#include "game/battle/beast/DamageBallInstance.h"
#include "game/battle/beast/TileShape_Line.h"
#include "game/battle/fight/GameSettings.h"

namespace AttackTests {
namespace {

class DamageBallTest : public AttackTest {
protected:
    void SetUp() override {
        AttackTest::SetUp();
        DM::GameSettings::I()->stepSize = 100.0f;

        Ref<GameObject> pathObject = GameObject::New("Path");
        pathObject->SetActive(false);
        line = pathObject->AddComponent<DM::TileShape_Line>();
        line->hasMortar = false;
        pathObject->AddComponent<DM::MeshGenerator>();
        path = pathObject->AddComponent<DM::BeastAttack>();
        pathObject->SetActive(true);

        Ref<GameObject> go = GameObject::New("Ball");
        go->SetActive(false);
        // A scaled object: the ball is still its collider's own radius.
        go->transform()->localScale(Engine::Vector3(2.0f, 2.0f, 1.0f));
        collider = go->AddComponent<Engine::CircleCollider2D>();
        collider->radius(50.0f);
        visual = GameObject::New("Visual");
        visual->transform()->SetParent(go->transform(), false);
        ball = go->AddComponent<DM::DamageBallInstance>();
        ball->beastAttack = path;
        ball->ballCollider = collider;
        ball->ballVisual = visual;
        go->SetActive(true);
    }

    Ref<DM::TileShape_Line> line;
    Ref<DM::BeastAttack> path;
    Ref<Engine::CircleCollider2D> collider;
    Ref<GameObject> visual;
    Ref<DM::DamageBallInstance> ball;
};

TEST_F(DamageBallTest, TheBallStartsOffAndResolvingSwitchesItOn) {
    EXPECT_FALSE(collider->enabled());
    EXPECT_FALSE(visual->activeSelf());
    ball->ResolveMovement();
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(visual->activeSelf());
    Step(2);
    ball->DisableBall();
    EXPECT_FALSE(collider->enabled() || visual->activeSelf());
}

TEST_F(DamageBallTest, StepsSizeThePathAndRedrawIt) {
    EXPECT_FLOAT_EQ(ball->maxMoveDistance(), 10000.0f);
    ball->SetMoveDistance(3);
    EXPECT_FLOAT_EQ(ball->moveDistance, 300.0f);
    EXPECT_FLOAT_EQ(line->length, 300.0f);
    auto mesh = path->GetComponent<Engine::MeshFilter>()->sharedMesh();
    ASSERT_TRUE(mesh);
    float top = -1.0f;
    for (const auto& v : mesh->vertices()) top = std::max(top, v.y);
    // The capsule reaches past the line's end by about its radius.
    EXPECT_GT(top, 300.0f);
    EXPECT_LT(top, 300.0f + line->radius + 1.0f);
}

TEST_F(DamageBallTest, FindsAvatarsByOriginInTheUnscaledCircleEdgeIncluded) {
    auto edge = Standing(50.0f, 0.0f);
    // Inside only the circle the object's scale would make.
    Standing(0.0f, 60.0f);
    auto list = ball->EvaluateAllOverlappingEntities();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], edge->entity());
    // Evaluating again replaces the list rather than extending it.
    ball->EvaluateAllOverlappingEntities();
    ASSERT_EQ(ball->overlappingEntities().Count(), 1);
    EXPECT_EQ(ball->overlappingEntities()[0], edge->entity());
}

TEST_F(DamageBallTest, DisablingForgetsTheOverlaps) {
    Standing(0.0f, 0.0f);
    ball->EvaluateAllOverlappingEntities();
    ASSERT_EQ(ball->overlappingEntities().Count(), 1);
    ball->gameObject()->SetActive(false);
    EXPECT_EQ(ball->overlappingEntities().Count(), 0);
}

} // namespace
} // namespace AttackTests
