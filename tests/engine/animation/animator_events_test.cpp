// Animation events: fired when the playing time passes them, delivered by
// name to the animator's object with the parameter the receiver takes, and
// re-seating a state with Play at a normalised time.
#include "animation_fixture.h"

namespace AnimTests {
namespace {

// One looping-or-not state "Attack" whose clip carries `events`.
std::shared_ptr<AnimatorController> OneState(const std::shared_ptr<AnimationClip>& clip) {
    auto c = AnimatorController::New("One");
    c->AddLayer("Base Layer").AddState("Attack", clip);
    return c;
}

TEST_F(AnimatorTest, AStatePlayedThroughCallsItsEventReceiverAtTheEventsTime) {
    auto clip = Clip("attack", 1.0f);
    clip->AddEvent(Event("OnHit", 0.5f, "bite"));
    Ref<GameObject> go = MakeActor(OneState(clip));
    Ref<Animator> a = AnimatorOf(go);
    EventLog& log = LogOf(go);

    a->Update(0.4f);
    EXPECT_TRUE(log.calls.empty());
    a->Update(0.2f);
    EXPECT_EQ(log.calls, std::vector<std::string>{"OnHit:bite"});
    // Played through: the clip does not loop, so the event never fires again.
    a->Update(2.0f);
    EXPECT_EQ(log.calls.size(), 1u);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 2.6f);
}

TEST_F(AnimatorTest, TheLoopFiresEventsInTimeOrderWithEveryParameterKind) {
    auto clip = Clip("mixed", 1.0f);
    Ref<GameObject> target = GameObject::New("Target");
    AnimationEvent whole = Event("OnEvent", 0.4f, "whole");
    whole.intParameter = 7;
    AnimationEvent count = Event("OnCount", 0.3f);
    count.intParameter = 3;
    AnimationEvent scale = Event("OnScale", 0.2f);
    scale.floatParameter = 1.5f;
    AnimationEvent object = Event("OnTarget", 0.1f);
    object.objectReferenceParameter = Ref<Object>(target);
    for (const auto& e : {whole, count, scale, object}) clip->AddEvent(e);
    clip->AddEvent(Event("Ping", 0.4f));
    Ref<GameObject> go = MakeActor(OneState(clip));
    EventLog& log = LogOf(go);

    // The animator advances at loop step 7 by the frame's time (1/60 s).
    StepUntil([&] { return log.calls.size() >= 5; }, 120);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"OnTarget:Target", "OnScale:1.500000", "OnCount:3", "OnEvent:whole",
                                                   "Ping"}));
    ASSERT_EQ(log.events.size(), 1u);
    const AnimationEvent& e = log.events[0];
    EXPECT_EQ(e.intParameter, 7);
    EXPECT_FLOAT_EQ(e.time, 0.4f);
    AnimatorStateInfo info = AnimatorStateInfo::Of(e);
    EXPECT_TRUE(info.IsName("Attack"));
    EXPECT_TRUE(info.IsName("Base Layer.Attack"));
    EXPECT_FLOAT_EQ(info.length(), 1.0f);
    EXPECT_FLOAT_EQ(info.normalizedTime(), 0.4f);
}

TEST_F(AnimatorTest, ALoopingClipFiresItsEventOnEveryPassAndAtTheStartOfThePlay) {
    auto clip = Clip("idle", 0.5f, true);
    clip->AddEvent(Event("Ping", 0.0f));
    Ref<GameObject> go = MakeActor(OneState(clip));
    Ref<Animator> a = AnimatorOf(go);

    a->Update(0.0f);  // the state starts: its time 0 counts
    EXPECT_EQ(LogOf(go).calls.size(), 1u);
    a->Update(0.3f);
    EXPECT_EQ(LogOf(go).calls.size(), 1u);
    a->Update(0.3f);  // 0.6 s: the second pass began at 0.5
    EXPECT_EQ(LogOf(go).calls.size(), 2u);
    a->Update(1.0f);  // two more passes
    EXPECT_EQ(LogOf(go).calls.size(), 4u);
}

TEST_F(AnimatorTest, AnEventWithoutReceiverLogsAnErrorNamingTheClip) {
    auto clip = Clip("roar", 1.0f);
    clip->AddEvent(Event("Missing", 0.1f));
    Ref<GameObject> go = MakeActor(OneState(clip));
    Testing::LogCapture logs;
    AnimatorOf(go)->Update(0.2f);
    EXPECT_EQ(logs.ErrorCount(), 1);
    EXPECT_TRUE(logs.Contains("'Missing'"));
    EXPECT_TRUE(logs.Contains("'roar'"));
}

TEST_F(AnimatorTest, AReceiverThatThrowsIsLoggedAndTheOthersStillRun) {
    auto clip = Clip("attack", 1.0f);
    clip->AddEvent(Event("OnHit", 0.1f, "first"));
    clip->AddEvent(Event("Ping", 0.2f));
    Ref<GameObject> go = MakeActor(OneState(clip));
    go->AddComponent<Bomb>();
    Testing::LogCapture logs;
    AnimatorOf(go)->Update(0.3f);
    EXPECT_EQ(LogOf(go).calls, (std::vector<std::string>{"OnHit:first", "Ping"}));
    EXPECT_EQ(logs.Count(LogType::Exception), 1);
    EXPECT_TRUE(logs.Contains("boom"));
}

TEST_F(AnimatorTest, PlayReseatsTheStateAtANormalisedTimeOnTheNextAdvance) {
    auto clip = Clip("attack", 2.0f);
    clip->AddEvent(Event("OnHit", 0.5f, "early"));
    clip->AddEvent(Event("OnHit", 1.5f, "late"));
    auto c = OneState(clip);
    c->layers[0]->AddState("Idle");
    Ref<GameObject> go = MakeActor(c);
    Ref<Animator> a = AnimatorOf(go);
    a->Update(0.0f);

    a->Play("Attack", 0, 0.5f);
    // Not yet: the request shows after the next advance.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.0f);
    a->Update(0.0f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f);
    // The jump passes over the early event; the late one lies exactly at the new time.
    EXPECT_EQ(LogOf(go).calls, std::vector<std::string>{});
    a->Play(Animator::StringToHash("Attack"), -1, 0.75f);
    a->Update(0.0f);
    EXPECT_EQ(LogOf(go).calls, std::vector<std::string>{"OnHit:late"});

    // Without a time, playing the state that already plays changes nothing.
    a->Update(0.5f);
    a->Play("Attack");
    a->Update(0.0f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 1.0f);
    // Another state starts from its beginning.
    a->Play("Idle");
    a->Update(0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// A receiver that freezes the clip at its event, as the game's turn signals do:
// speed 0, then a re-seat of the current state (hash 0, layer -1) just past the event.
class Freezer : public MonoBehaviour {
    ENGINE_TYPE(Freezer, MonoBehaviour)
public:
    int32_t signals = 0;
    void Signal_TurnSetUp(AnimationEvent e) {
        ++signals;
        Ref<Animator> a = GetComponent<Animator>();
        a->speed(0.0f);
        a->Play(0, -1, e.time / AnimatorStateInfo::Of(e).length() + 0.0001f);
    }
};
ENGINE_DEFINE_TYPE(Freezer, "AnimTests") { type.Receiver("Signal_TurnSetUp", &Freezer::Signal_TurnSetUp); }

TEST_F(AnimatorTest, SpeedZeroHoldsThePoseWhereAReceiverReseatedTheState) {
    auto clip = Clip("setup", 1.0f);
    clip->SetCurve<Transform>("", "m_LocalPosition.x", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f));
    clip->AddEvent(Event("Signal_TurnSetUp", 0.25f));
    Ref<GameObject> go = MakeActor(OneState(clip));
    Ref<Freezer> freezer = go->AddComponent<Freezer>();
    Ref<Animator> a = AnimatorOf(go);

    Step(40);
    EXPECT_EQ(freezer->signals, 1);
    float held = go->transform()->localPosition().x;
    EXPECT_NEAR(held, 2.501f, 0.01f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.2501f, 1e-5f);
    Step(30);
    EXPECT_EQ(freezer->signals, 1);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, held);

    // Resuming plays on from the held pose.
    a->speed(1.0f);
    Step(6);
    EXPECT_NEAR(go->transform()->localPosition().x, held + 1.0f, 0.01f);
}

TEST_F(AnimatorTest, PlayOfAnUnknownStateWarnsAndABadLayerThrows) {
    Ref<GameObject> go = MakeActor(OneState(Clip("attack", 1.0f)));
    Ref<Animator> a = AnimatorOf(go);
    Testing::LogCapture logs;
    a->Play("Nowhere");
    EXPECT_EQ(logs.Count(LogType::Warning), 1);
    EXPECT_TRUE(logs.Contains("Nowhere"));
    EXPECT_THROW(a->Play("Attack", 3, 0.0f), ArgumentOutOfRangeException);
    EXPECT_THROW(a->GetCurrentAnimatorStateInfo(1), ArgumentOutOfRangeException);
}

TEST_F(AnimatorTest, FireEventsOffPlaysTheClipSilently) {
    auto clip = Clip("attack", 1.0f);
    clip->AddEvent(Event("Ping", 0.1f));
    Ref<GameObject> go = MakeActor(OneState(clip));
    AnimatorOf(go)->fireEvents(false);
    AnimatorOf(go)->Update(0.5f);
    EXPECT_TRUE(LogOf(go).calls.empty());
}

} // namespace
} // namespace AnimTests
