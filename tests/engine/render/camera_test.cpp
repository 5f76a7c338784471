// Cameras: conversions between world, viewport and screen points (checked
// against hand-worked values and by round trips), rays, Camera.main.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Plane.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "support/EngineTest.h"

namespace RenderTests {
namespace {

using namespace Engine;

// Compares each component on its own within the tolerance, since projections leave small rounding
// errors.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The screen size is shared by all cameras and one test changes it. Resetting it both
        // before and after each test keeps the pixel values below valid in any order of tests.
        Screen::Reset();  // 1920 x 1080
    }
    void TearDown() override {
        Screen::Reset();
        EngineTest::TearDown();
    }

    // An orthographic camera at (0, 0, -10) looking along +z, size 5.
    static Ref<Camera> Ortho(const char* name = "Camera") {
        Ref<GameObject> go = GameObject::New(name);
        go->transform()->position(Vector3(0.0f, 0.0f, -10.0f));
        Ref<Camera> cam = go->AddComponent<Camera>();
        cam->orthographic(true);
        // The size is half the visible height, so the view is 10 units high. On 1080 pixels that
        // makes 108 pixels per unit.
        cam->orthographicSize(5.0f);
        return cam;
    }
};

TEST_F(CameraTest, OrthographicPointsMatchHandWorkedValues) {
    Ref<Camera> cam = Ortho();
    ASSERT_EQ(cam->pixelWidth(), 1920);
    ASSERT_EQ(cam->pixelHeight(), 1080);
    EXPECT_FLOAT_EQ(cam->aspect(), 1920.0f / 1080.0f);
    // Half height 5, half width 5 x 16/9 = 8.888...
    ExpectNear(cam->WorldToScreenPoint(Vector3(0, 0, 0)), Vector3(960, 540, 10));
    // The top right corner of the view maps to the full screen size. The z of 10 is the distance
    // from the camera's plane, not a world coordinate.
    ExpectNear(cam->WorldToScreenPoint(Vector3(80.0f / 9.0f, 5, 0)), Vector3(1920, 1080, 10));
    // The point sits on the left edge, so x is 0. For y, (-2.5 + 5) / 10 = 0.25, and the depth is
    // 2 - (-10) = 12.
    ExpectNear(cam->WorldToViewportPoint(Vector3(-80.0f / 9.0f, -2.5f, 2)), Vector3(0, 0.25f, 12));
    // Backwards: 1440 / 1920 = 0.75 lies halfway from the centre to the right edge, so x is 40/9.
    // 270 / 1080 = 0.25 gives y = -2.5, and depth 10 from z = -10 gives z = 0.
    ExpectNear(cam->ScreenToWorldPoint(Vector3(1440, 270, 10)), Vector3(40.0f / 9.0f, -2.5f, 0));
    ExpectNear(cam->ViewportToWorldPoint(Vector3(1, 1, 0)), Vector3(80.0f / 9.0f, 5, -10));
    // A screen point at depth 0 lies on the camera's plane; one unit deeper, one unit in front.
    ExpectNear(cam->ScreenToWorldPoint(Vector3(960, 540, 1)), Vector3(0, 0, -9));
}

TEST_F(CameraTest, PointsRoundTripThroughScreenAndViewport) {
    Ref<Camera> ortho = Ortho("Ortho");
    ortho->transform()->position(Vector3(3.0f, 4.0f, -10.0f));
    // Moving and turning both cameras makes the round trip cover the whole transform, where an
    // error in axis order or sign would show.
    ortho->transform()->rotation(Quaternion::Euler(0, 0, 30));
    Ref<GameObject> go = GameObject::New("Perspective");
    go->transform()->position(Vector3(-2.0f, 1.0f, -20.0f));
    go->transform()->rotation(Quaternion::Euler(10, 20, 5));
    Ref<Camera> persp = go->AddComponent<Camera>();
    persp->fieldOfView(50.0f);
    for (Camera* cam : {ortho.get(), persp.get()}) {
        // All three points lie in front of both cameras. The perspective case needs this, because
        // its projection divides by depth.
        for (Vector3 p : {Vector3(0, 0, 0), Vector3(5, -3, 2), Vector3(-7, 8, 15)}) {
            Vector3 screen = cam->WorldToScreenPoint(p);
            // The screen point carries its depth in z. Without it the way back would give a ray
            // and not one point.
            ExpectNear(cam->ScreenToWorldPoint(screen), p);
            Vector3 viewport = cam->WorldToViewportPoint(p);
            ExpectNear(cam->ViewportToWorldPoint(viewport), p);
            // Going from viewport to screen directly must agree with going from world to screen.
            ExpectNear(cam->ViewportToScreenPoint(viewport), screen);
        }
    }
}

TEST_F(CameraTest, PerspectiveViewWidensWithDistance) {
    Ref<GameObject> go = GameObject::New("Eye");
    go->transform()->position(Vector3(0, 0, -10));
    Ref<Camera> cam = go->AddComponent<Camera>();  // 60 degrees by default
    // Half the height of the view at distance 10 with a 60 degree angle: 10 x tan 30 = about
    // 5.774.
    float half = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    ExpectNear(cam->WorldToViewportPoint(Vector3(0, half, 0)), Vector3(0.5f, 1.0f, 10.0f));
    // At distance 20 the half height doubles to about 11.547. The same point is then only halfway
    // from the centre to the top: 0.5 + 0.25 = 0.75.
    ExpectNear(cam->WorldToViewportPoint(Vector3(0, half, 10)), Vector3(0.5f, 0.75f, 20.0f));
}

TEST_F(CameraTest, ScreenRaysStartOnTheNearPlane) {
    Ref<Camera> ortho = Ortho();
    Ray r = ortho->ScreenPointToRay(Vector3(1920, 540, 0));
    // The ray starts 0.3 in front of the camera, on the near plane, at z = -9.7. In an
    // orthographic view the pixel shifts the origin and leaves the direction alone.
    ExpectNear(r.origin(), Vector3(80.0f / 9.0f, 0, -10.0f + 0.3f));
    ExpectNear(r.direction(), Vector3(0, 0, 1));

    Ref<GameObject> go = GameObject::New("Eye");
    go->transform()->position(Vector3(0, 0, -10));
    Ref<Camera> persp = go->AddComponent<Camera>();
    Ray p = persp->ScreenPointToRay(Vector3(960, 1080, 0));
    // Through the top edge of the view: the ray meets the plane z = 0 at y = 10 tan 30.
    Plane ground(Vector3(0, 0, -1), Vector3::zero());
    float distance = 0.0f;
    // Raycast writes the distance along the ray, which GetPoint needs below, so a miss has to end
    // the test here.
    ASSERT_TRUE(ground.Raycast(p, distance));
    ExpectNear(p.GetPoint(distance), Vector3(0, 10.0f * std::tan(30.0f * 3.14159265f / 180.0f), 0));
}

TEST_F(CameraTest, TheViewportRectAndTargetTextureSetThePixels) {
    Ref<Camera> cam = Ortho();
    // The camera takes the right half of the screen: 960 pixels wide, starting at x = 960. The
    // view centre therefore lands at 960 + 480 = 1440.
    cam->rect(Rect(0.5f, 0.0f, 0.5f, 1.0f));
    EXPECT_EQ(cam->pixelWidth(), 960);
    EXPECT_FLOAT_EQ(cam->pixelRect().x(), 960.0f);
    ExpectNear(cam->WorldToScreenPoint(Vector3(0, 0, 0)), Vector3(1440, 540, 10));
    auto texture = RenderTexture::New(256, 128, 24);
    // The full rect is restored first, so the pixel width below equals the whole texture width.
    cam->rect(Rect(0, 0, 1, 1));
    cam->targetTexture(Ref<RenderTexture>(texture));
    EXPECT_EQ(cam->pixelWidth(), 256);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // A value set by hand replaces the computed 256 / 128 = 2 until ResetAspect brings that back.
    cam->aspect(1.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    EXPECT_FALSE(texture->IsCreated());
    // Assigning the texture did not create it; rendering into it does.
    cam->Render();
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_THROW(cam->aspect(0.0f), ArgumentException);
    // A follow-the-screen camera sees a new resolution at once.
    cam->targetTexture(nullptr);
    Screen::SetResolution(1280, 720, false);
    EXPECT_EQ(cam->pixelWidth(), 1280);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_FALSE(Camera::main());
    // This camera comes first but has no tag, so it shows that the tag decides and not just the
    // order of creation.
    Ref<Camera> untagged = Ortho("Untagged");
    Ref<Camera> first = Ortho("First");
    first->gameObject()->tag("MainCamera");
    Ref<Camera> second = Ortho("Second");
    second->gameObject()->tag("MainCamera");
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(Camera::allCamerasCount(), 3);
    first->enabled(false);
    EXPECT_EQ(Camera::main(), second);
    // The second camera is still enabled, but its object is inactive, and that also rules it out.
    second->gameObject()->SetActive(false);
    EXPECT_FALSE(Camera::main());
    first->enabled(true);
    EXPECT_EQ(Camera::main(), first);
    Object::DestroyImmediate(first->gameObject());
    EXPECT_FALSE(Camera::main());
    // Only the untagged camera is counted. The first is destroyed and the second sits on an
    // inactive object.
    EXPECT_EQ(Camera::allCamerasCount(), 1);
}

TEST_F(CameraTest, WorldSpaceUiQueriesUseTheCamerasProjection) {
    Ref<Camera> cam = Ortho();
    // The point lies on the right edge at mid height, hence 1920 and 540.
    Vector2 s = RectTransformUtility::WorldToScreenPoint(cam.get(), Vector3(80.0f / 9.0f, 0, 0));
    EXPECT_NEAR(s.x, 1920.0f, 1e-3f);
    EXPECT_NEAR(s.y, 540.0f, 1e-3f);
    Ray r = RectTransformUtility::ScreenPointToRay(cam.get(), Vector2(960, 540));
    ExpectNear(r.direction(), Vector3(0, 0, 1));
}

} // namespace
} // namespace RenderTests
