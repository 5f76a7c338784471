// Hover popups (lifetime over frames and placement), the link reports of a
// hover text, and the scene's message popup.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Mouse.h"
#include "engine/render/Camera.h"
#include "game/dialogue/HoverPopup.h"
#include "game/dialogue/HoverText.h"
#include "game/dialogue/Popup.h"
#include "kelmo/platform/PlatformState.h"
#include "support/LogCapture.h"
#include "TooltipFixture.h"

namespace TooltipTests {
namespace {

using DM::AttachDirection;
using DM::HoverPopup;

// Popups made here start with no hold, so a test that wants one to outlive a frame has to summon
// it or send the pointer over it before the first step.
class HoverPopupTest : public TooltipTest {
protected:
    // A popup of the given size under a parent panel (both rectangles).
    Ref<HoverPopup> MakePopup(Engine::Vector2 size, const Ref<GameObject>& parent) {
        // The size matters only for placement, where half of it becomes the offset from the attach
        // point. The lifetime cases could pass any size.
        auto go = Rect<HoverPopup>("Popup", parent);
        auto rect = go->GetComponent<Engine::RectTransform>();
        rect->sizeDelta(size);
        return go->GetComponent<HoverPopup>();
    }
};

// A popup stays alive while at least one hold is left, either a summon not yet dismissed or the
// pointer being over it. Each case runs its action for a frame and then steps, so the update
// judges the holds as that action left them.
TEST_F(HoverPopupTest, APopupDiesInTheFirstUpdateWithNoHold) {
    struct Case {
        const char* name;
        // Run before each frame, in order.
        std::vector<std::function<void(HoverPopup&)>> perFrame;
        // Counts the steps the popup survived, so one dismissed before its third step has 2. The
        // value 10 means it outlived the whole loop.
        int framesAlive;
    };
    auto summon = [](HoverPopup& p) { p.Summon(); };
    auto dismiss = [](HoverPopup& p) { p.Dismiss(); };
    // The handler is called directly, so no event system takes part and the event data can carry a
    // null one.
    auto enter = [](HoverPopup& p) {
        Engine::PointerEventData d(static_cast<Engine::EventSystem*>(nullptr));
        p.OnPointerEnter(d);
    };
    auto exit = [](HoverPopup& p) {
        Engine::PointerEventData d(static_cast<Engine::EventSystem*>(nullptr));
        p.OnPointerExit(d);
    };
    // Puts two actions before the same step. Both are captured by copy, so the returned function
    // does not depend on this call's arguments.
    auto both = [](auto f, auto g) { return [f, g](HoverPopup& p) { f(p); g(p); }; };
    auto nothing = [](HoverPopup&) {};
    // In the pointer case the summon comes before step 1, the enter before step 2, the dismiss
    // before step 3 and the exit before step 5. The pointer alone carries the popup through steps
    // 3 and 4, so step 5 ends it and the count is 4.
    const Case cases[] = {
        {"never summoned", {nothing}, 0},
        {"summoned, dismissed before frame 3", {summon, nothing, dismiss}, 2},
        {"summoned twice, dismissed once: it stays", {both(summon, summon), dismiss}, 10},
        {"summoned twice, dismissed twice", {both(summon, summon), dismiss, dismiss}, 2},
        {"the pointer over it outlives the dismiss", {summon, enter, dismiss, nothing, exit}, 4},
        {"the pointer alone holds it", {enter, nothing, exit}, 2},
        {"dismissed below zero", {both(summon, dismiss), dismiss, summon}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto popup = MakePopup({100, 50}, Rect("Parent"));
        // Frames after which the popup still exists, out of at most 10.
        int alive = 0;
        // The reference tests false once the popup is destroyed, which ends the loop before an
        // action could be run on a dead popup.
        for (int f = 0; f < 10 && popup; ++f) {
            // Frames past the end of the list run no action, and the popup then lives or dies by
            // the holds it already has. The case that stays drops one of two summons and runs
            // eight more frames on the other.
            if (f < static_cast<int>(c.perFrame.size())) c.perFrame[static_cast<size_t>(f)](*popup);
            Step();
            if (popup) ++alive;
        }
        EXPECT_EQ(alive, c.framesAlive);
    }
}

// AttachTo converts the anchor's world position into the parent's space before it adds the offset.
// The parent is therefore moved away from the origin: (400, 260) minus (300, 200) gives the (100,
// 60) the expectations start from.
TEST_F(HoverPopupTest, APopupSitsBesideItsAttachPointInItsParentsSpace) {
    auto parent = Rect("Panel");
    parent->transform()->position({300.0f, 200.0f, 0.0f});
    auto anchor = Rect("Anchor");
    anchor->transform()->position({400.0f, 260.0f, 5.0f});
    struct Case {
        AttachDirection side;
        Engine::Vector2 expected;  // anchor (100, 60) in the parent's space, plus the offset
    };
    // The offset is half the popup's size towards the chosen side, 100 across and 40 up or down.
    // Right gives 100 + 100 = 200 and Down gives 60 - 40 = 20. The value 9 is outside the
    // enumeration and adds nothing, like None.
    const Case cases[] = {
        {AttachDirection::None, {100.0f, 60.0f}},  {AttachDirection::Right, {200.0f, 60.0f}},
        {AttachDirection::Left, {0.0f, 60.0f}},    {AttachDirection::Down, {100.0f, 20.0f}},
        {AttachDirection::Up, {100.0f, 100.0f}},   {static_cast<AttachDirection>(9), {100.0f, 60.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DM::ToString(c.side).str());
        auto popup = MakePopup({200.0f, 80.0f}, parent);
        // Leftover values that placement has to overwrite. The depth must end at 0, neither the 30
        // set here nor the anchor's 5.
        popup->transform()->localPosition({7.0f, 8.0f, 30.0f});
        // The side has to be set before AttachTo, which places the popup at once. No frame is
        // stepped in this loop, so the popups need no hold.
        popup->side = c.side;
        popup->AttachTo(Ref<Engine::Transform>(anchor->transform()));
        auto rect = popup->GetComponent<Engine::RectTransform>();
        EXPECT_EQ(rect->anchoredPosition(), c.expected);
        EXPECT_EQ(rect->localPosition().z, 0.0f);
        Engine::Object::Destroy(Ref<Engine::Object>(popup->gameObject()));
    }

    // Held, it follows the point each frame; nothing keeps it on screen.
    auto held = MakePopup({200.0f, 80.0f}, parent);
    held->side = AttachDirection::Right;
    held->AttachTo(Ref<Engine::Transform>(anchor->transform()));
    // Without this hold the step below would destroy the popup before its position could be read.
    held->Summon();
    anchor->transform()->position({-5000.0f, 260.0f, 0.0f});
    Step();
    // The anchor is at -5000 - 300 = -5300 in the parent's space, and half the width brings the
    // popup to -5200. The height stays at 260 - 200 = 60.
    EXPECT_EQ(held->GetComponent<Engine::RectTransform>()->anchoredPosition(), Engine::Vector2(-5200.0f, 60.0f));
}

// Placement needs a parent to measure in and a point to attach to. The first popup lacks the
// parent and the second lacks the point; both keep their x and y.
TEST_F(HoverPopupTest, WithoutAParentOrAPointOnlyTheDepthIsReset) {
    auto go = Rect<HoverPopup>("Loose");
    auto popup = go->GetComponent<HoverPopup>();
    go->transform()->localPosition({3.0f, 4.0f, 9.0f});
    popup->AttachTo(Ref<Engine::Transform>(Rect("Anchor")->transform()));
    EXPECT_EQ(go->transform()->localPosition(), Engine::Vector3(3.0f, 4.0f, 0.0f));

    auto child = MakePopup({10, 10}, Rect("Parent"));
    child->transform()->localPosition({3.0f, 4.0f, 9.0f});
    child->AttachTo({});
    EXPECT_EQ(child->transform()->localPosition(), Engine::Vector3(3.0f, 4.0f, 0.0f));
}

// ---------------------------------------------------------------- hover text

class HoverTextTest : public TooltipTest {
protected:
    // Builds one label with two links and writes the reports of both events into a single list, so
    // that the order of an exit and an enter can be checked as well.
    void SetUp() override {
        TooltipTest::SetUp();
        mouse = Engine::InputTestHarness::AddDevice<Engine::Mouse>();
        UseMouse(true);
        canvas = Rect<Engine::Canvas>("Canvas");
        auto go = Rect<Engine::TextMeshProUGUI>("Label", canvas);
        // The label stays inactive while it is put together, so that HoverText wakes with its
        // text, rectangle and canvas in place.
        go->SetActive(false);
        auto rt = go->GetComponent<Engine::RectTransform>();
        // With anchors and pivot at the lower left, anchoredPosition is the label's lower left
        // corner, and the tests can use plain screen coordinates.
        rt->anchorMin({0, 0});
        rt->anchorMax({0, 0});
        rt->pivot({0, 0});
        rt->sizeDelta({200, 100});
        rt->anchoredPosition({100, 100});  // screen (100, 100) to (300, 200)
        auto text = go->GetComponent<Engine::TextMeshProUGUI>();
        // The link positions follow from the fixed character width. Five characters come before
        // the first link, so it starts at 100 + 50 = 150; four come before the second, so it
        // starts at 140. Lines run down from the top edge at 200, which puts the second at y 152
        // to 176.
        text->fontSize(20);  // 10 per character, 24 per line
        // "burn" covers x 150..190 on the first line (y 176..200), "stun" x 140..180 on the second.
        text->text(R"(Take <link="burn">burn</link> damage<br>and <link="stun">stun</link>)");
        hover = go->AddComponent<DM::HoverText>();
        hover->Reset();
        go->SetActive(true);
        hover->onPointerEnterLink += Engine::Delegate<void(String)>::Bind(&events, [this](String id) {
            events.push_back("enter " + id.str());
        });
        hover->onPointerExitLink += Engine::Delegate<void()>::Bind(&events, [this] { events.push_back("exit"); });
    }
    // The platform flags are static and outlive the test, so they are put back to the gamepad
    // here.
    void TearDown() override {
        UseMouse(false);
        TooltipTest::TearDown();
    }
    // Sets the two flags as opposites, so that exactly one kind of input counts as in use.
    static void UseMouse(bool mouse) {
        Kelmo::PlatformState::isUsingMouse(mouse);
        Kelmo::PlatformState::isUsingGamepad(!mouse);
    }
    // The link under the mouse is looked up during a frame, so a move shows its effect only after
    // the step.
    void MoveTo(float x, float y) {
        Engine::InputTestHarness::Move(*mouse, {x, y});
        Step();
    }

    std::shared_ptr<Engine::Mouse> mouse;
    Ref<GameObject> canvas;
    Ref<DM::HoverText> hover;
    std::vector<std::string> events;
};

// A report needs the pointer to have entered the text and the link under it to have changed. Each
// row starts from the link the row before left current, so the rows depend on their order.
TEST_F(HoverTextTest, LinksAreReportedExitBeforeEnterWhileTheMouseIsOver) {
    ASSERT_TRUE(hover->text);
    EXPECT_EQ(hover->eventCamera, nullptr) << "an overlay canvas needs no camera";
    // This point lies on the first link, so the silence comes from the missing enter and not from
    // the position.
    MoveTo(160, 190);
    EXPECT_TRUE(events.empty()) << "the pointer is not over the text yet";

    Enter(Ref<GameObject>(hover->gameObject()));
    struct Move {
        float x, y;
        // The link's place in the text, 0 for the first and 1 for the second, or -1 when there is
        // none under the pointer.
        int32_t link;
        std::vector<std::string> events;
    };
    // At (150, 160) the x would fit either link, and only the y picks the second line. (120, 160)
    // falls on the plain word before the second link, and (120, 150) is below both lines but still
    // inside the label.
    const Move moves[] = {
        {160, 190, 0, {"enter burn"}},
        {185, 190, 0, {}},                          // still on the same link
        {150, 160, 1, {"exit", "enter stun"}},      // straight to the other link
        {120, 160, -1, {"exit"}},                   // plain text
        {120, 150, -1, {}},
        {170, 165, 1, {"enter stun"}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(std::to_string(m.x) + "," + std::to_string(m.y));
        events.clear();
        MoveTo(m.x, m.y);
        EXPECT_EQ(hover->linkIndex, m.link);
        EXPECT_EQ(events, m.events);
    }

    // Leaving the text ends the current link at once.
    events.clear();
    Exit(Ref<GameObject>(hover->gameObject()));
    EXPECT_EQ(events, std::vector<std::string>{"exit"});
    EXPECT_EQ(hover->linkIndex, -1);
    // The list was not cleared after the exit, so finding the same single entry shows that this
    // frame added nothing.
    MoveTo(160, 190);
    EXPECT_EQ(events, std::vector<std::string>{"exit"}) << "nothing while the pointer is away";
}

// The pointer has entered and stands on a link, so only the input flags hold the report back. Once
// the mouse is in use again, the next frame reports the link without a second enter.
TEST_F(HoverTextTest, WithTheGamepadInUseNoLinkEventFires) {
    UseMouse(false);
    Enter(Ref<GameObject>(hover->gameObject()));
    MoveTo(160, 190);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(hover->linkIndex, -1);
    UseMouse(true);
    MoveTo(161, 190);
    EXPECT_EQ(events, std::vector<std::string>{"enter burn"});
}

// The camera is taken from the canvas when HoverText wakes, so the render mode and the camera have
// to be set before the label is activated.
TEST_F(HoverTextTest, AScreenSpaceCameraCanvasLendsItsCamera) {
    auto camera = GameObject::New<Engine::Camera>("UICamera")->GetComponent<Engine::Camera>();
    auto cameraCanvas = Rect<Engine::Canvas>("CameraCanvas");
    cameraCanvas->GetComponent<Engine::Canvas>()->renderMode(Engine::RenderMode::ScreenSpaceCamera);
    cameraCanvas->GetComponent<Engine::Canvas>()->worldCamera(camera);
    auto go = Rect<Engine::TextMeshProUGUI>("Label", cameraCanvas);
    go->SetActive(false);
    auto hoverText = go->AddComponent<DM::HoverText>();
    go->SetActive(true);  // wakes under its canvas
    EXPECT_EQ(hoverText->eventCamera, camera);
}

// ---------------------------------------------------------------- popup

TEST_F(TooltipTest, ThePopupStartsHiddenAndShowsItsMessageWithItsObjects) {
    auto go = GameObject::New("Popup");
    // Waking is what hides the objects, so the list has to be filled while the popup is still
    // inactive.
    go->SetActive(false);
    auto popup = go->AddComponent<DM::Popup>();
    auto frame = Rect("Frame");
    auto shade = Rect("Shade");
    // The empty entry stands in the middle on purpose: the object after it must still be hidden
    // and shown.
    popup->objects = {frame, {}, shade};
    popup->messageText = Rect<Engine::TextMeshProUGUI>("Message", frame)->GetComponent<Engine::TMP_Text>();
    go->SetActive(true);

    EXPECT_EQ(DM::Popup::I(), popup);
    EXPECT_FALSE(popup->isShowing);
    EXPECT_FALSE(frame->activeSelf());
    EXPECT_FALSE(shade->activeSelf());

    popup->ShowPopup("The beast fled");
    EXPECT_TRUE(popup->isShowing);
    EXPECT_TRUE(frame->activeSelf());
    EXPECT_TRUE(shade->activeSelf());
    EXPECT_EQ(popup->messageText->text(), "The beast fled");

    popup->Hide();
    EXPECT_FALSE(popup->isShowing);
    EXPECT_FALSE(frame->activeSelf());
    // Hiding switches the objects off and leaves the message as it was; ShowPopup is what replaces
    // it.
    EXPECT_EQ(popup->messageText->text(), "The beast fled");
}

} // namespace
} // namespace TooltipTests
