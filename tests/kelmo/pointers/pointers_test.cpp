// Pointer records of the input service: phases, start positions, durations
// and activity for the mouse, the pen and touches; pointers hidden by a
// blocking canvas; click callbacks; the coordinate helpers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "pointer_fixture.h"

namespace {

using namespace Engine;
using Kelmo::GenericPointer;
using Kelmo::KelmoInput;

// Adds nothing to the fixture; it gives these tests their own suite name.
class Pointers : public Testing::PointerTest {};

// The position jumps to (300, 200) in the first frame, which counts as moving; the second frame
// brings no change, so the same idle mouse is at rest.
TEST_F(Pointers, AnIdleMouseIsStationaryAtRestAndNoneWhileMoving) {
    Harness::Move(*mouse, {300, 200});
    At(1.25);
    std::optional<GenericPointer> p = input->currentPointer();
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->phase, TouchPhase::None) << "moving without the button";
    EXPECT_FALSE(p->isActive);
    EXPECT_EQ(p->id, -1);
    // With no press to measure from, the start is the current position and the duration stays 0.
    EXPECT_TRUE(p->startPosition == Vector2(300, 200));
    EXPECT_EQ(p->duration, 0.0);

    At(1.5);
    p = input->currentPointer();
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->phase, TouchPhase::Stationary);
    EXPECT_FALSE(p->hasMoved());
    // True although no button is down, while isDragging is false for the same idle mouse.
    EXPECT_TRUE(input->hasActivePointer());
    EXPECT_FALSE(input->isDragging());
}

TEST_F(Pointers, AMousePressRunsBeganMovedStationaryEndedFromItsPressPosition) {
    // The mouse gets a frame of its own to arrive, so the press frame has no movement and must
    // report Began at (100, 100).
    Harness::Move(*mouse, {100, 100});
    At(1.125);
    Harness::Press(mouse->leftButton());
    At(1.25);
    auto p = input->currentPointer();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->phase, TouchPhase::Began);
    EXPECT_TRUE(p->isFirstFrame());
    EXPECT_TRUE(p->isActive);
    EXPECT_TRUE(p->isTap) << "the left-click action triggered this frame";
    EXPECT_EQ(p->duration, 0.0);
    // The press time is the time of the frame that saw the press, and the later durations count
    // from it.
    EXPECT_EQ(input->lastPressTime, 1.25);

    Harness::Move(*mouse, {150, 120});
    At(1.3125);
    p = input->currentPointer();
    EXPECT_EQ(p->phase, TouchPhase::Moved);
    // isTap belongs to the press frame alone: the button is still held here, but the action does
    // not trigger again.
    EXPECT_FALSE(p->isTap);
    EXPECT_TRUE(input->isDragging());
    EXPECT_TRUE(p->startPosition == Vector2(100, 100));
    // The movement since the previous frame: (150 - 100, 120 - 100).
    EXPECT_TRUE(p->delta == Vector2(50, 20));
    EXPECT_TRUE(p->hasMoved());
    // 1.3125 - 1.25. The exact comparisons rest on the times being binary fractions.
    EXPECT_DOUBLE_EQ(p->duration, 0.0625);

    At(1.375);
    p = input->currentPointer();
    EXPECT_EQ(p->phase, TouchPhase::Stationary);
    // The duration keeps growing while the held mouse rests: 1.375 - 1.25.
    EXPECT_DOUBLE_EQ(p->duration, 0.125);

    Harness::Release(mouse->leftButton());
    At(1.4375);
    p = input->currentPointer();
    EXPECT_EQ(p->phase, TouchPhase::Ended);
    EXPECT_TRUE(p->isLastFrame());
    EXPECT_TRUE(p->isActive) << "a press that ended in this update is still active";
    // The release frame still reports where the press began, although the pointer is now at (150,
    // 120).
    EXPECT_TRUE(p->startPosition == Vector2(100, 100));

    At(1.5);
    p = input->currentPointer();
    EXPECT_EQ(p->phase, TouchPhase::Stationary);
    EXPECT_FALSE(p->isActive);
    EXPECT_TRUE(p->startPosition == Vector2(150, 120)) << "idle again: the start is the position";
    EXPECT_EQ(p->duration, 0.0);
}

// Whether a press is hidden is settled where it begins and holds through its release frame,
// wherever the pointer goes in between. An idle mouse is judged by where it is now.
TEST_F(Pointers, APressThatBeginsOnABlockingCanvasGivesNoPointerUntilReleasedAndOffTheCanvas) {
    BlockingPanel(0, 0, 400, 400);
    Harness::Move(*mouse, {500, 500});
    At(1.125);
    // (500, 500) lies outside the panel, which ends at 400 on both axes. This shows that the panel
    // alone does not hide the mouse.
    EXPECT_TRUE(input->currentPointer().has_value()) << "over the game world";

    Harness::Move(*mouse, {200, 200});
    At(1.25);
    EXPECT_FALSE(input->currentPointer().has_value()) << "an idle mouse resting on the UI";
    Harness::Press(mouse->leftButton());
    At(1.375);
    EXPECT_FALSE(input->hasActivePointer());
    Harness::Move(*mouse, {800, 800});  // dragged off the canvas, button held
    At(1.5);
    EXPECT_FALSE(input->currentPointer().has_value()) << "the press began on the canvas";
    Harness::Release(mouse->leftButton());
    At(1.625);
    EXPECT_FALSE(input->currentPointer().has_value()) << "the release still belongs to that press";
    // The first frame with the button up and no release in it: the mouse is judged afresh at (800,
    // 800), off the canvas, and shows again.
    At(1.75);
    EXPECT_TRUE(input->currentPointer().has_value());
    EXPECT_EQ(input->trackers.Count(), 0) << "no tracker was ever made for the hidden press";
}

TEST_F(Pointers, ACanvasThatDoesNotBlockPointersNeverHidesThem) {
    auto canvas = BlockingPanel(0, 0, 400, 400);
    canvas->blocksPointers = false;
    Harness::Move(*mouse, {200, 200});
    At(1.25);
    EXPECT_TRUE(input->currentPointer().has_value());
    EXPECT_FALSE(KelmoInput::IsOverlappingCanvas(Vector3(200, 200, 0)));
    // The flag is read at each query, so the change counts at once without another frame.
    canvas->blocksPointers = true;
    EXPECT_TRUE(KelmoInput::IsOverlappingCanvas(Vector3(200, 200, 0)));
    // One pixel beyond the right edge at 400.
    EXPECT_FALSE(KelmoInput::IsOverlappingCanvas(Vector3(401, 200, 0)));
}

TEST_F(Pointers, ClicksReportTheLastPointerPositionButNotForAPressOnTheUI) {
    std::vector<Vector2> left, right;
    // The handlers write to vectors local to this test, so they may be called only while its body
    // runs.
    input->onLeftClick += Delegate<void(Vector2)>::Bind(&left, [&](Vector2 p) { left.push_back(p); });
    input->onRightClick += Delegate<void(Vector2)>::Bind(&right, [&](Vector2 p) { right.push_back(p); });
    Harness::Move(*mouse, {640, 480});
    Harness::Press(mouse->leftButton());
    At(1.25);
    // The left release and the right press fall in the same frame. One entry in each list then
    // shows that a release reports no second click and that the two buttons do not mix.
    Harness::Release(mouse->leftButton());
    Harness::Press(mouse->rightButton());
    At(1.375);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0] == Vector2(640, 480));
    ASSERT_EQ(right.size(), 1u);
    EXPECT_TRUE(right[0] == Vector2(640, 480));
    // Released in a frame of its own, so the left press below is the one new press in its frame.
    Harness::Release(mouse->rightButton());
    At(1.5);

    // Laid under the resting mouse: (640, 480) is within 600 to 700 and 400 to 500, so the next
    // press begins on the UI without a move.
    BlockingPanel(600, 400, 100, 100);
    Harness::Press(mouse->leftButton());
    At(1.625);
    EXPECT_EQ(left.size(), 1u) << "mouse primary and the press began on the UI";
}

// The mouse flag stays set after the device is gone, so the service must cope with a primary
// device that does not exist: no current pointer and an empty list, not a stale record.
TEST_F(Pointers, APrimaryMouseThatWasRemovedGivesNoPointer) {
    Harness::Move(*mouse, {10, 10});
    At(1.25);
    Harness::RemoveDevice(mouse);
    At(1.5);
    EXPECT_FALSE(input->currentPointer().has_value());
    EXPECT_EQ(input->allPointers().Count(), 0);
}

// The mouse from SetUp is still connected; the primary flag decides which of the two is read. The
// pen shares the id -1 with the mouse, so the id does not tell them apart.
TEST_F(Pointers, APenPressWorksLikeTheMouse) {
    auto pen = Harness::AddDevice<Pen>();
    Primary(Kind::Pen);
    Harness::Move(*pen, {50, 60});
    At(1.25);
    Harness::Press(pen->tip());
    At(1.5);
    auto p = input->currentPointer();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->phase, TouchPhase::Began);
    EXPECT_TRUE(input->lastPressPosition == Vector2(50, 60));
    EXPECT_EQ(p->id, -1);
}

// A touch keeps the id it was begun with, here 7, and its start position and duration run from the
// frame in which it began.
TEST_F(Pointers, TouchRecordsCarryTheTouchAndFollowItsPhases) {
    auto screen = Harness::AddDevice<Touchscreen>();
    Primary(Kind::Touch);
    Harness::BeginTouch(*screen, 7, {300, 300});
    At(1.25);
    auto p = input->currentPointer();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, 7);
    EXPECT_EQ(p->phase, TouchPhase::Began);
    EXPECT_TRUE(p->isActive);
    EXPECT_FALSE(p->isRightClick);

    Harness::MoveTouch(*screen, 7, {350, 300});
    At(1.5);
    p = input->currentPointer();
    EXPECT_EQ(p->phase, TouchPhase::Moved);
    EXPECT_TRUE(p->startPosition == Vector2(300, 300));
    EXPECT_TRUE(p->position == Vector2(350, 300));
    // 1.5 - 1.25.
    EXPECT_DOUBLE_EQ(p->duration, 0.25);

    Harness::EndTouch(*screen, 7, {350, 300});
    At(1.75);
    p = input->currentPointer();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->phase, TouchPhase::Ended);
    EXPECT_TRUE(p->isActive);
    // One frame after Ended the record is gone. A mouse would fall back to an idle record here,
    // but a lifted finger has no position to report.
    At(1.875);
    EXPECT_FALSE(input->currentPointer().has_value()) << "no active touch";
}

// The mouse is still primary, so touches are listed whichever device is primary. Of four
// candidates the touch at (50, 50) is under the 100 x 100 panel and drops out, which leaves three
// without a gap.
TEST_F(Pointers, AllPointersListsTheMouseThenEveryVisibleTouchInOrder) {
    auto screen = Harness::AddDevice<Touchscreen>();
    BlockingPanel(0, 0, 100, 100);
    Harness::Move(*mouse, {900, 900});
    Harness::BeginTouch(*screen, 1, {500, 500});
    Harness::BeginTouch(*screen, 2, {50, 50});  // starts on the UI
    Harness::BeginTouch(*screen, 3, {700, 500});
    At(1.25);
    // Taken by reference, as the address check below needs; the contents stand until the service
    // fills the buffer again.
    auto& all = input->allPointers();
    ASSERT_EQ(all.Count(), 3);
    EXPECT_EQ(all[0].id, -1);
    EXPECT_EQ(all[1].id, 1);
    EXPECT_EQ(all[2].id, 3);
    EXPECT_EQ(&all, &input->pointers) << "the service's reused buffer";
}

// The valid range is 0 to 1920 and 0 to 1080 with both ends included; half a pixel beyond either
// end is already off the screen.
TEST_F(Pointers, IsOnScreenIncludesBothEdges) {
    EXPECT_TRUE(KelmoInput::IsOnScreen({1920, 1080}));
    EXPECT_TRUE(KelmoInput::IsOnScreen({0, 0}));
    EXPECT_FALSE(KelmoInput::IsOnScreen({-0.5f, 10}));
    EXPECT_FALSE(KelmoInput::IsOnScreen({10, 1080.5f}));
}

TEST_F(Pointers, CoordinateConversionsGoThroughTheMainCameraWhenNoneIsGiven) {
    auto go = GameObject::New<Camera>("Main Camera");
    // The tag is what lets the helpers find this camera when a call passes none.
    go->tag("MainCamera");
    auto cam = go->GetComponent<Camera>();
    cam->orthographic(true);
    cam->orthographicSize(5.0f);
    go->transform()->position(Vector3(0, 0, -10));

    const Vector3 centre = KelmoInput::WorldPos(Vector3(960, 540, 0));
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
    // The camera stands at z = -10 and looks along +z, so one unit ahead is -9. The middle pixel
    // (960, 540) maps to 0 on the other two axes.
    EXPECT_NEAR(centre.z, -9.0f, 1e-4f) << "one unit in front of the camera";
    const Vector3 screen = KelmoInput::ScreenPos(Vector3(0, 0, 0));
    EXPECT_NEAR(screen.x, 960.0f, 1e-3f);
    // The z of a screen position is the distance from the camera: 0 - (-10).
    EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
    // 1080 pixels span 10 units.
    const Vector3 extent = KelmoInput::WorldScale(Vector3(108, 0, 0));
    // 108 x 10 / 1080 = 1. This converts a size, so the camera position plays no part.
    EXPECT_NEAR(extent.x, 1.0f, 1e-4f);
    // The plane z = 2 is met along the view direction.
    const Vector3 onPlane = KelmoInput::WorldPos(Vector3(960, 540, 0), Vector3::back(), Vector3(0, 0, 2), Ref<Camera>(cam));
    EXPECT_NEAR(onPlane.z, 2.0f, 1e-4f);
    // A plane parallel to the ray gives the ray's origin.
    const Vector3 parallel = KelmoInput::WorldPos(Vector3(960, 540, 0), Vector3::up(), Vector3(0, 5, 0));
    // The ray runs along z and stays at y = 0, so it cannot meet the plane y = 5. Its origin lies
    // on the near plane, hence the clip distance added to -10.
    EXPECT_NEAR(parallel.z, -10.0f + cam->nearClipPlane(), 1e-4f);
}

} // namespace
