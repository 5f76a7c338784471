// The game manager: the engine set-up on wake, the 32-direction snapping and
// the bounce rule (with its guard against a degenerate normal), and the
// reach of the fight camera's shake.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/physics2d/Physics2D.h"
#include "FightTestFixture.h"
#include "game/battle/fight/GameManager.h"
#include "game/core/KeShake.h"
#include "game/core/WorldCamera.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace FightTests {
namespace {

using DM::GameManager;
using Engine::Vector2;

using GameManagerTest = FightTest;

// The angle of a unit direction in degrees, for readable expectations.
float AngleOf(Vector2 v) { return Kelmo::ZeRere2D::GetAngle(v); }

// Whether an angle lies on the 11.25-degree grid.
bool OnGrid(float angle) {
    float steps = angle / 11.25f;
    return Engine::Mathf::Abs(steps - Engine::Mathf::Round(steps)) < 1e-3f;
}

TEST_F(GameManagerTest, WakingSetsFramePacingAndManualPhysics) {
    Engine::QualitySettings::vSyncCount(1);
    Engine::Application::targetFrameRate(-1);
    Engine::Physics2D::autoSimulation(true);
    Engine::Ref<GameManager> manager = Engine::GameObject::New<GameManager>("Game Manager")->GetComponent<GameManager>();
    EXPECT_EQ(Engine::QualitySettings::vSyncCount(), 0);
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
    EXPECT_FALSE(Engine::Physics2D::autoSimulation());
    EXPECT_EQ(GameManager::I(), manager);
    EXPECT_FLOAT_EQ(manager->pauseMultiplier, 1.0f);
    EXPECT_EQ(manager->addedDifficulty(), 0);
}

TEST_F(GameManagerTest, TheAddedDifficultyIsSerialized) {
    Engine::Ref<GameManager> manager = Engine::GameObject::New<GameManager>("Game Manager")->GetComponent<GameManager>();
    manager->addedDifficulty(3);
    manager->projectileSpeedMultiplier = 2.0f;
    Engine::Ref<GameManager> copy = Engine::Object::Instantiate(manager);
    EXPECT_EQ(copy->addedDifficulty(), 3);
    EXPECT_FLOAT_EQ(copy->projectileSpeedMultiplier, 2.0f);
}

TEST_F(GameManagerTest, AnglesSnapToTheNearestMultipleWithHalvesToTheEvenOne) {
    struct Case {
        float angle;
        float snapped;
    };
    const Case cases[] = {
        {5.625f, 0.0f},       // half a step: the even multiple
        {16.875f, 22.5f},     // one and a half steps: the even multiple
        {28.125f, 22.5f},     // two and a half
        {39.375f, 45.0f},     // three and a half
        {-5.625f, 0.0f},
        {-16.875f, -22.5f},
        {5.7f, 11.25f},
        {11.25f, 11.25f},
        {350.0f, 348.75f},
        {180.0f, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(GameManager::SnapAngle(c.angle), c.snapped);
    }
    Vector2 snapped = GameManager::SnapDirection(Vector2(10.0f, 1.0f));
    EXPECT_NEAR(AngleOf(snapped), 11.25f, 1e-4f);
    EXPECT_NEAR(snapped.magnitude(), 1.0f, 1e-6f);
}

TEST_F(GameManagerTest, ABounceIsReflectedSnappedAndTurnedOffTheSurface) {
    struct Case {
        const char* name;
        Vector2 direction;
        Vector2 normal;
        float expectedAngle;
    };
    const Vector2 floor(0.0f, 1.0f);
    const Case cases[] = {
        // Reflected to 2.9 degrees, snapped flat onto the floor, turned up one step.
        {"grazing the floor to the right", Vector2(1.0f, -0.05f), floor, 11.25f},
        {"grazing the floor to the left", Vector2(-1.0f, -0.05f), floor, 168.75f},
        // Reflected to 63.4 degrees and snapped to 67.5: it leaves steeply, no turn.
        {"steeply into the floor", Vector2(0.5f, -1.0f), floor, 67.5f},
        {"straight into the floor", Vector2(0.0f, -1.0f), floor, 90.0f},
        // A wall facing left: a grazing hit leaves one step off the wall.
        {"grazing a wall", Vector2(0.05f, 1.0f), Vector2(-1.0f, 0.0f), 101.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2 out = GameManager::BounceAndSnapVectorOffOfSurface(c.direction.normalized(), c.normal);
        EXPECT_NEAR(AngleOf(out), c.expectedAngle, 1e-3f);
    }
}

TEST_F(GameManagerTest, EveryBounceEndsOnTheGridLeavingTheSurface) {
    // Incoming directions all round, against surfaces on and off the grid.
    const float normals[] = {90.0f, 0.0f, -90.0f, 180.0f, 45.0f, 30.0f, -73.0f, 5.625f};
    for (float normalAngle : normals) {
        Vector2 normal = Kelmo::ZeRere2D::GetVector(normalAngle, 1.0f);
        for (int i = 0; i < 72; ++i) {
            SCOPED_TRACE(testing::Message() << "normal " << normalAngle << ", direction " << i * 5);
            Vector2 out = GameManager::BounceAndSnapVectorOffOfSurface(Kelmo::ZeRere2D::GetVector(i * 5.0f, 1.0f), normal);
            EXPECT_GT(Vector2::Dot(out, normal), GameManager::kBounceThreshold);
            EXPECT_NEAR(out.magnitude(), 1.0f, 1e-5f);
            EXPECT_TRUE(OnGrid(AngleOf(out))) << AngleOf(out);
        }
    }
}

TEST_F(GameManagerTest, ADegenerateNormalNeverTrapsTheBounce) {
    const Vector2 incoming = Vector2(1.0f, 0.3f).normalized();
    const Vector2 straightOn = GameManager::SnapDirection(incoming);
    const Vector2 unitResult = GameManager::BounceAndSnapVectorOffOfSurface(incoming, Vector2(0.0f, 1.0f));
    struct Case {
        const char* name;
        Vector2 normal;
        Vector2 expected;
    };
    const Case cases[] = {
        // No surface: the direction goes on as it came, snapped.
        {"zero", Vector2(0.0f, 0.0f), straightOn},
        {"below the normalising threshold", Vector2(0.0f, 1e-6f), straightOn},
        {"not a number", Vector2(std::nanf(""), 1.0f), straightOn},
        {"infinite", Vector2(Engine::Mathf::Infinity, 0.0f), straightOn},
        // Short and long normals stand for the unit normal of their direction.
        {"short", Vector2(0.0f, 0.001f), unitResult},
        {"long", Vector2(0.0f, 5.0f), unitResult},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2 out = GameManager::BounceAndSnapVectorOffOfSurface(incoming, c.normal);
        EXPECT_NEAR(out.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(out.y, c.expected.y, 1e-6f);
    }
}

TEST_F(GameManagerTest, TheIntentionButtonIsNeverDown) {
    EXPECT_FALSE(GameManager::IsIntentionButtonDown());
    Engine::GameObject::New<GameManager>("Game Manager");
    Step();
    EXPECT_FALSE(GameManager::I()->IsIntentionButtonDown());
}

TEST_F(GameManagerTest, TheCameraShakeIsTheWorldCamerasShake) {
    Engine::Ref<GameManager> manager = Engine::GameObject::New<GameManager>("Game Manager")->GetComponent<GameManager>();
    EXPECT_FALSE(manager->cameraShake()) << "no world camera";
    Engine::Ref<Engine::GameObject> camera = Engine::GameObject::New<DM::WorldCamera>("World Camera");
    EXPECT_FALSE(manager->cameraShake()) << "a camera without a shake";
    Engine::Ref<Engine::GameObject> rig = Engine::GameObject::New("Shake Rig");
    rig->transform()->SetParent(camera->transform());
    Engine::Ref<DM::KeShake> shake = rig->AddComponent<DM::KeShake>();
    EXPECT_EQ(manager->cameraShake(), shake);
}

} // namespace
} // namespace FightTests
