// The overlay view: which slot an actor takes, the animations a move plays
// (join, swap, leave then join), the opening placement, the common actor
// scale against hand-computed values, and the continue button.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "overlay_fixture.h"

namespace OverlayTests {
namespace {

using Side = DialogueSideOfScreen;

class ViewTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        MakeOverlay();
        Step();
    }

    // Steps frames until the load is done. An actor must be loaded this way before it is handed to
    // the view.
    Ref<DialogueActor> Load(const char* name) {
        Task<> loading = player->LoadActor(name);
        StepTo([&] { return loading.IsCompleted(); });
        EXPECT_TRUE(loading.IsCompletedSuccessfully());
        return Actor(name);
    }
    // Without an expression an empty string is passed. Side::None leaves the choice of slot to the
    // view, while a named side is binding.
    Task<> Move(const Ref<DialogueActor>& actor, Side side, const char* expression = nullptr) {
        return view->MoveActorOnScreen(actor, expression ? String(expression) : String(), side,
                                       Engine::CancellationToken::None());
    }
    void Finish(const Task<>& task) {
        StepTo([&] { return task.IsCompleted(); });
        EXPECT_TRUE(task.IsCompletedSuccessfully());
    }
    // The expected length of one actor animation: one frame on top of those for the clip, which is
    // taken 0.01 s short. Tests compare exact frame counts with it, so a change here shifts them
    // all.
    static int ActorAnimationFrames() { return 1 + FramesFor(kActorClip - 0.01f); }
};

TEST_F(ViewTest, ANewcomerWithoutASideTakesLeftOnlyWhileTheRightSlotIsEmpty) {
    const auto elder = Load("Elder");
    const auto smith = Load("Smith");

    Task<> first = Move(elder, Side::None);
    EXPECT_EQ(view->leftActor(), elder);
    Step();
    EXPECT_TRUE(Plays(elder->animator, "Join"));
    Finish(first);

    // The second newcomer also goes left (the right slot is still empty) and swaps the first out.
    Task<> second = Move(smith, Side::None);
    EXPECT_EQ(view->leftActor(), smith);
    EXPECT_FALSE(view->rightActor());
    Step();
    EXPECT_TRUE(Plays(elder->animator, "SwapOut"));
    EXPECT_TRUE(Plays(smith->animator, "SwapIn"));
    Finish(second);
    EXPECT_FALSE(elder->isOnScreen());
    EXPECT_TRUE(smith->isOnScreen());
    EXPECT_EQ(elder->transform()->parent(), view->leftSide.get()) << "the swapped-out actor stays under its side";

    // With the right slot taken, a newcomer goes right, even though the left slot is the one it would swap.
    Task<> away = view->MoveActorOffScreen(smith);
    Finish(away);
    // The side has to be named: Smith last stood on the left, and with Side::None that preference
    // would decide.
    Task<> right = Move(smith, Side::Right);
    Finish(right);
    const auto giant = Load("Giant");
    Task<> third = Move(giant, Side::None);
    EXPECT_EQ(view->rightActor(), giant);
    EXPECT_FALSE(view->leftActor());
    Finish(third);
}

TEST_F(ViewTest, AnActorKeepsTheSideItLastStoodOn) {
    const auto elder = Load("Elder");
    Task<> in = Move(elder, Side::Right);
    Finish(in);
    Task<> out = view->MoveActorOffScreen(elder);
    Finish(out);
    EXPECT_EQ(elder->preferredSide, Side::Right);
    Task<> back = Move(elder, Side::None);
    // The right slot is empty at this point, so a newcomer would have gone left; only the
    // remembered side explains the result.
    EXPECT_EQ(view->rightActor(), elder) << "its preference beats the empty-right rule";
    Finish(back);
}

TEST_F(ViewTest, AnActorAlreadyInItsSlotPlaysNothing) {
    const auto elder = Load("Elder");
    Task<> in = Move(elder, Side::Left);
    Finish(in);
    // Waits until the join has given way to the resting state, so that an animation started by
    // mistake would show up below.
    StepTo([&] { return Plays(elder->animator, "Rest"); });
    Task<> again = Move(elder, Side::None, "Smile");
    EXPECT_TRUE(again.IsCompletedSuccessfully()) << "no join, no swap: done at once";
    EXPECT_EQ(elder->expression(), "Smile");
    Step();
    EXPECT_TRUE(Plays(elder->animator, "Rest")) << "no animation started";
}

TEST_F(ViewTest, CrossingOverLeavesFirstThenJoinsOrSwaps) {
    const auto elder = Load("Elder");
    const auto smith = Load("Smith");
    // Both passes use the same two actors. Elder is moved off at the end of a pass, and Smith
    // joins only in the second, so each pass starts with empty slots.
    for (bool occupied : {false, true}) {
        SCOPED_TRACE(occupied ? "onto an occupied side" : "onto an empty side");
        Task<> placed = Move(elder, Side::Left);
        Finish(placed);
        if (occupied) {
            Task<> other = Move(smith, Side::Right);
            Finish(other);
        }
        Task<> crossing = Move(elder, Side::Right);
        EXPECT_FALSE(view->leftActor()) << "the old slot empties at once";
        Step();
        EXPECT_TRUE(Plays(elder->animator, "Leave"));
        // Together with the Step above this makes the full length of the leave animation. Elder
        // takes the new slot at its end, and the join or swap shows in the animator one frame
        // later.
        Step(ActorAnimationFrames() - 1);
        EXPECT_EQ(view->rightActor(), elder);
        Step();
        EXPECT_TRUE(Plays(elder->animator, occupied ? "SwapIn" : "Join"));
        if (occupied) {
            EXPECT_TRUE(Plays(smith->animator, "SwapOut"));
        }
        Finish(crossing);
        EXPECT_EQ(elder->transform()->parent(), view->rightSide.get());
        EXPECT_FALSE(elder->isFacingRight());
        EXPECT_LT(elder->transform()->localScale().x, 0.0f) << "facing left mirrors the actor";
        Task<> cleared = view->MoveActorOffScreen(elder);
        Finish(cleared);
    }
}

TEST_F(ViewTest, LeavingPlaysTheLeaveAnimationOnlyForAnActorInASlot) {
    const auto elder = Load("Elder");
    Task<> absent = view->MoveActorOffScreen(elder);
    EXPECT_TRUE(absent.IsCompletedSuccessfully()) << "in no slot: done at once";
    Task<> bySide = view->MoveActorOffScreen(Side::Left);
    EXPECT_TRUE(bySide.IsCompletedSuccessfully());

    Task<> in = Move(elder, Side::Left);
    Finish(in);
    Task<> out = view->MoveActorOffScreen(Side::Left);
    EXPECT_FALSE(view->leftActor());
    StepTo([&] { return out.IsCompleted(); });
    Task<> in2 = Move(elder, Side::Left);
    Finish(in2);
    Task<> out2;
    // The call is made inside a frame so that the frame count below is exact. The slot was filled
    // again just before, as leaving by side had emptied it.
    InFrame([&] { out2 = view->MoveActorOffScreen(elder); });
    EXPECT_EQ(StepTo([&] { return out2.IsCompleted(); }), ActorAnimationFrames()) << "from inside a frame: the clip";
    EXPECT_FALSE(elder->isOnScreen());
}

TEST_F(ViewTest, TheOpeningPlacesBothActorsAtOnce) {
    const auto elder = Load("Elder");
    const auto smith = Load("Smith");
    Task<> starting;
    // Started inside a frame, because the length of the opening is compared exactly below.
    InFrame([&] { starting = view->StartConversation(elder, "Smile", smith, "Worried"); });
    EXPECT_EQ(view->leftActor(), elder);
    EXPECT_EQ(view->rightActor(), smith);
    EXPECT_TRUE(elder->gameObject()->activeSelf());
    EXPECT_EQ(elder->transform()->parent(), view->leftSide.get());
    EXPECT_EQ(smith->transform()->parent(), view->rightSide.get());
    EXPECT_EQ(elder->preferredSide, Side::Left);
    EXPECT_EQ(smith->preferredSide, Side::Right);
    EXPECT_TRUE(elder->isFacingRight());
    EXPECT_FALSE(smith->isFacingRight());
    EXPECT_EQ(elder->expression(), "Smile");
    EXPECT_EQ(smith->expression(), "Worried");
    EXPECT_EQ(view->actorScale, 0.8f) << "two actors of height 1: 1 / 1.25 at once";
    const int frames = StepTo([&] { return starting.IsCompleted(); });
    // One after the other the two animations would take twice as many frames.
    EXPECT_EQ(frames, ActorAnimationFrames()) << "the two start animations run together";

    // An opening without actors has nothing to wait for, and it also empties the slots that Elder
    // and Smith held.
    Task<> nobody = view->StartConversation(Ref<DialogueActor>(), String(), Ref<DialogueActor>(), String());
    EXPECT_TRUE(nobody.IsCompletedSuccessfully());
    EXPECT_FALSE(view->leftActor());
}

TEST_F(ViewTest, TheCommonScaleMovesOverOnePointSixSecondsBySmoothstepTwice) {
    const auto elder = Load("Elder");
    const auto smith = Load("Smith");
    const auto giant = Load("Giant");  // height 2
    Task<> starting = view->StartConversation(elder, String(), smith, String());
    Finish(starting);
    EXPECT_EQ(view->actorScale, 0.8f);

    // The taller actor lowers the common scale from 0.8 to 0.5. The change begins with the call
    // itself: start, target and timer are set before a frame has passed.
    Task<> swapping = Move(giant, Side::Right);
    EXPECT_EQ(view->actorScaleFrom, 0.8f);
    EXPECT_EQ(view->actorScaleTo, 0.5f);
    EXPECT_EQ(view->actorScaleTimer, 2.2f);
    // After k frames the timer is 2.2 - k/60; t = clamp01(1 - (timer - 0.6) / 1.6);
    // the scale is lerp(0.8, 0.5, s(s(t))) with s the smoothstep.
    struct Point {
        int frame;
        float scale;
    } points[] = {
        {24, 0.780316f},   // t = 0.25: s = 0.15625, s(s) = 0.0656128
        {48, 0.65f},       // t = 0.5: s(s) = 0.5
        {72, 0.519684f},   // t = 0.75: s(s) = 0.9343872
        {96, 0.5f},        // t = 1: done after 1.6 s
        {132, 0.5f},       // the last 0.6 s change nothing
    };
    int at = 0;
    for (const Point& p : points) {
        // The frames in the table count from the start of the move, so only the difference to the
        // previous point is stepped: four times 24, then 36.
        Step(p.frame - at);
        at = p.frame;
        SCOPED_TRACE(p.frame);
        EXPECT_NEAR(view->actorScale, p.scale, 2e-5f);
    }
    // 132 frames are 2.2 s, the whole timer. It is reached by many small subtractions, hence the
    // tolerance.
    EXPECT_NEAR(view->actorScaleTimer, 0.0f, 1e-5f);
    Finish(swapping);

    // Back to two actors of height 1: another full transition.
    Task<> leaving = view->MoveActorOffScreen(giant);
    Finish(leaving);
    EXPECT_EQ(view->actorScaleTo, 0.8f);
    // The leave animation ends sooner than the scale transition, so the timer is still running.
    EXPECT_GT(view->actorScaleTimer, 0.0f);
}

TEST_F(ViewTest, ActorsAreScaledByTheScreenHeightAndTheCanvasScaleFactor) {
    const auto elder = Load("Elder");
    Task<> starting = view->StartConversation(elder, String(), Ref<DialogueActor>(), String());
    // The size is height / 1465 * actorScale / canvasScale. At a height of 1080 that gives about
    // 0.5898, and a canvas scale of 2 halves it to about 0.2949.
    struct Case {
        int height;
        float canvasScale;
        float size;
    } cases[] = {
        {1465, 1.0f, 0.8f},                    // exactly actorScale
        {1080, 1.0f, 1080.0f / 1465.0f * 0.8f},
        {1080, 2.0f, 1080.0f / 1465.0f * 0.8f / 2.0f},
    };
    // Mirroring survives: the size lives on the offset, whose x sign stays.
    elder->offset->localScale(Engine::Vector3(-1.0f, 1.0f, 1.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Engine::Screen::SetResolution(1920, c.height, true);
        view->canvasScaler->scaleFactor(c.canvasScale);
        // The size is brought up to date by a frame, so each change of resolution or canvas scale
        // needs this step before it can be checked.
        Step();
        EXPECT_FLOAT_EQ(elder->offset->localScale().x, -c.size);
        EXPECT_FLOAT_EQ(elder->offset->localScale().y, c.size);
    }
    // The cases run while the opening is still playing; it is finished here so that no task stays
    // open.
    Finish(starting);
}

TEST_F(ViewTest, EndingWithNothingOnScreenCompletesAtOnce) {
    Task<> ending = view->EndConversation();
    EXPECT_TRUE(ending.IsCompletedSuccessfully());

    const auto elder = Load("Elder");
    Task<> starting = view->StartConversation(elder, String(), Ref<DialogueActor>(), String());
    // The box is opened by hand, since ending the conversation is expected to close it and a box
    // that was never open would prove nothing.
    Task<> opening = box->Open();
    Finish(starting);
    Finish(opening);
    Task<> ended = view->EndConversation();
    EXPECT_FALSE(box->isOpen());
    Step();
    EXPECT_TRUE(Plays(elder->animator, "End"));
    Finish(ended);
    // Holding a slot and being on screen are separate states: after the end animation the actor is
    // off screen, yet its slot still names it.
    EXPECT_EQ(view->leftActor(), elder) << "the slots keep their actors";
    EXPECT_FALSE(elder->isOnScreen());
}

TEST_F(ViewTest, TheContinueButtonRaisesOnClickWhileEnabled) {
    int clicks = 0;
    view->onClick += Engine::Delegate<void()>::Bind(&clicks, [&clicks] { ++clicks; });
    view->continueButton->onClick().Invoke();
    EXPECT_EQ(clicks, 1);
    // Once the view is disabled the button's event no longer reaches onClick, so the count stays
    // at 1.
    view->enabled(false);
    view->continueButton->onClick().Invoke();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ViewTest, ActorsLeftInTheSlotsOfThePrefabDoNotSurvive) {
    auto prefab = MakeOverlayPrefab(controllers);
    // Puts a placeholder under each slot of the prefab. The slots are found by name among the
    // root's direct children, and the new child goes below a slot, so the list being walked does
    // not change.
    for (const char* slot : {"LeftSide", "RightSide"}) {
        for (Engine::Transform* child : *prefab->transform()) {
            if (child->gameObject()->name() == slot) AssetChild("Placeholder", nullptr)->transform()->SetParent(child, false);
        }
    }
    prefabs.push_back(prefab);
    Ref<GameObject> made = Engine::Object::Instantiate(Ref<GameObject>(prefab));
    const auto copy = made->GetComponent<DialogueOverlayView>();
    EXPECT_EQ(copy->leftSide->childCount(), 1) << "destroyed at the end of the frame";
    // Destruction takes effect only when the frame ends, so the child count drops to zero after
    // this step and not right after Instantiate.
    Step();
    EXPECT_EQ(copy->leftSide->childCount(), 0);
    EXPECT_EQ(copy->rightSide->childCount(), 0);
    EXPECT_TRUE(copy->skipLocalizedText) << "found on the skip prompt";
}

} // namespace
} // namespace OverlayTests
