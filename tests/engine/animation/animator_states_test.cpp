// The state machine: parameters, transitions on conditions and exit times,
// transition durations, state behaviours, speed, and when animators tick.
#include "animation_fixture.h"

#include "engine/core/Time.h"

namespace AnimTests {
namespace {

// Idle (looping, 1 s) -> Attack (1 s) on the trigger "attack"; Attack goes
// back to Idle at its end. Each state carries a probe labelled with its name.
std::shared_ptr<AnimatorController> IdleAttack(float duration = 0.0f) {
    // Tests rely on the order of building: parameters 0 to 3 are attack, power, combo and angry,
    // state 0 is Idle and state 1 is Attack.
    auto c = AnimatorController::New("IdleAttack");
    c->AddParameter("attack", AnimatorControllerParameterType::Trigger);
    c->AddParameter("power", AnimatorControllerParameterType::Float);
    c->AddParameter("combo", AnimatorControllerParameterType::Int);
    c->AddParameter("angry", AnimatorControllerParameterType::Bool);
    auto& layer = c->AddLayer("Base Layer");
    auto& idle = layer.AddState("Idle", Clip("idle", 1.0f, true));
    idle.AddStateMachineBehaviour<StateProbe>()->label = "Idle";
    auto& attack = layer.AddState("Attack", Clip("attack", 1.0f));
    attack.AddStateMachineBehaviour<StateProbe>()->label = "Attack";
    // The reference idle is still good after Attack was added, because the layer holds its states
    // through pointers. With no exit time set, the trigger alone decides when this transition
    // starts.
    auto& go = idle.AddTransition("Attack").AddCondition(AnimatorConditionMode::If, 0.0f, "attack");
    go.duration = duration;
    auto& back = attack.AddTransition("Idle");
    // This transition has no condition, so the exit time is what makes it valid: a controller with
    // a transition that has neither is refused. The time is normalised, so 1.0 is the end of the
    // clip.
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    return c;
}

// Joins the records probe by probe, in the order of the states, not in the order of time. The
// result shows what each state went through, but not which of two states was called first.
std::vector<std::string> Probes(const Ref<Animator>& a) {
    std::vector<std::string> out;
    for (const auto& probe : a->GetBehaviours<StateProbe>()) {
        for (const auto& name : probe->Names()) out.push_back(name);
    }
    return out;
}

TEST_F(AnimatorTest, ATriggerStartsItsTransitionAndIsConsumed) {
    Ref<GameObject> go = MakeActor(IdleAttack());
    Ref<Animator> a = AnimatorOf(go);
    a->Update(0.25f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    a->SetTrigger("attack");
    a->Update(0.1f);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Attack"));
    // The transition starts before time moves: the new state has the whole step.
    EXPECT_FLOAT_EQ(info.normalizedTime(), 0.1f);

    // Consumed: back in Idle, the trigger does not send it to Attack again.
    a->Update(1.0f);
    // Attack went from 0.1 to 1.1 and so passed its exit time of 1.0.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // This further step gives a trigger that was still set the chance to start Attack again.
    a->Update(0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, AnExitTimeTransitionCarriesTheRestOfTheStepIntoTheNextState) {
    Ref<GameObject> go = MakeActor(IdleAttack());
    Ref<Animator> a = AnimatorOf(go);
    // Play takes effect on the next advance, so the following step both seats Attack at 0 and
    // moves it to 0.9.
    a->Play("Attack", 0, 0.0f);
    a->Update(0.9f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    a->Update(0.3f);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    // Of the 0.3 s step, 0.1 s finishes Attack and the remaining 0.2 s plays in Idle, whose clip
    // lasts 1 s. The tolerance allows for rounding in the subtraction.
    EXPECT_NEAR(info.normalizedTime(), 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, ConditionsCompareEachParameterKind) {
    // One row of the table: set prepares the parameters before the first advance, and taken says
    // whether the transition must then happen.
    struct Case {
        AnimatorConditionMode mode;
        const char* parameter;
        float threshold;
        std::function<void(Animator&)> set;
        bool taken;
    };
    // The rows include the borders: 0.5 is not Greater than 0.5, and 2 is not Less than 2. Rows
    // with an empty set work on the default value, which for a Bool is false.
    const std::vector<Case> cases = {
        {AnimatorConditionMode::If, "angry", 0, [](Animator& a) { a.SetBool("angry", true); }, true},
        {AnimatorConditionMode::If, "angry", 0, [](Animator&) {}, false},
        {AnimatorConditionMode::IfNot, "angry", 0, [](Animator&) {}, true},
        {AnimatorConditionMode::Greater, "power", 0.5f, [](Animator& a) { a.SetFloat("power", 0.75f); }, true},
        {AnimatorConditionMode::Greater, "power", 0.5f, [](Animator& a) { a.SetFloat("power", 0.5f); }, false},
        {AnimatorConditionMode::Less, "power", 0.5f, [](Animator& a) { a.SetFloat("power", 0.25f); }, true},
        {AnimatorConditionMode::Greater, "combo", 2, [](Animator& a) { a.SetInteger("combo", 3); }, true},
        {AnimatorConditionMode::Less, "combo", 2, [](Animator& a) { a.SetInteger("combo", 2); }, false},
        {AnimatorConditionMode::Equals, "combo", 4, [](Animator& a) { a.SetInteger(Animator::StringToHash("combo"), 4); }, true},
        {AnimatorConditionMode::NotEqual, "combo", 4, [](Animator& a) { a.SetInteger("combo", 4); }, false},
    };
    // A new controller and actor for each row keep the parameter values of one case out of the
    // next.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        auto c = AnimatorController::New("Conditions");
        for (const char* p : {"angry", "power", "combo"}) {
            c->AddParameter(p, std::string(p) == "angry"   ? AnimatorControllerParameterType::Bool
                               : std::string(p) == "power" ? AnimatorControllerParameterType::Float
                                                           : AnimatorControllerParameterType::Int);
        }
        auto& layer = c->AddLayer("Base Layer");
        // The transition names "To" before that state is added. This works because destinations
        // are names that are checked when the controller is given to an animator.
        layer.AddState("From").AddTransition("To").AddCondition(k.mode, k.threshold, k.parameter);
        layer.AddState("To");
        Ref<GameObject> go = MakeActor(c);
        Ref<Animator> a = AnimatorOf(go);
        k.set(*a);
        // A step of zero seconds is enough: transitions are examined even when no time passes.
        a->Update(0.0f);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).IsName("To"), k.taken) << "case " << i;
    }
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndMayNotRestartTheirOwnTarget) {
    auto c = IdleAttack();
    c->AddParameter("stun", AnimatorControllerParameterType::Bool);
    auto& layer = *c->layers[0];
    layer.AddState("Stunned", Clip("stun", 1.0f));
    auto& any = layer.AddAnyStateTransition("Stunned").AddCondition(AnimatorConditionMode::If, 0.0f, "stun");
    // The Bool stays true while the state plays, so without this the transition could be taken
    // again on the next step and set Stunned back to its start.
    any.canTransitionToSelf = false;
    Ref<GameObject> go = MakeActor(c);
    Ref<Animator> a = AnimatorOf(go);
    // Both transitions are now possible from Idle, the trigger's to Attack and the any-state one
    // to Stunned, so the result shows which is tried first.
    a->SetTrigger("attack");
    a->SetBool("stun", true);
    a->Update(0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Stunned"));
    a->Update(0.1f);  // still stunned: not restarted
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.2f);
    // The trigger was not part of the transition taken: it waits.
    a->SetBool("stun", false);
    // "stun" had to be cleared first, or the any-state transition would apply again. The first
    // empty step seats Idle, and by the end of the second the waiting trigger has led to Attack.
    a->Play("Idle", 0, 0.0f);
    a->Update(0.0f);
    a->Update(0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
}

TEST_F(AnimatorTest, ATransitionWithADurationBlendsAndReportsBothStates) {
    auto c = IdleAttack(0.5f);
    // Constant curves make the blend readable from the position: Idle holds y at 0 and Attack
    // holds it at 4, so y is four times the weight of Attack.
    c->layers[0]->states[0]->motion->SetCurve<Transform>("", "m_LocalPosition.y", AnimationCurve::Constant(0, 1, 0.0f));
    c->layers[0]->states[1]->motion->SetCurve<Transform>("", "m_LocalPosition.y", AnimationCurve::Constant(0, 1, 4.0f));
    Ref<GameObject> go = MakeActor(c);
    Ref<Animator> a = AnimatorOf(go);
    // Enters Idle before the trigger is set, so that the probe sees the entry and the transition
    // starts from a state already playing.
    a->Update(0.0f);
    a->SetTrigger("attack");
    a->Update(0.25f);
    EXPECT_TRUE(a->IsInTransition(0));
    // While the blend lasts, the state being left is still the current one and the target is the
    // next one. After 0.25 of 0.5 each has weight 0.5, so y is 0 * 0.5 + 4 * 0.5 = 2.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_FLOAT_EQ(a->GetAnimatorTransitionInfo(0).normalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 2.0f);
    auto clips = a->GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_FLOAT_EQ(clips[0].weight, 0.5f);
    EXPECT_EQ(a->GetNextAnimatorClipInfo(0)[0].clip->name(), "attack");

    a->Update(0.25f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    // Attack has been playing since the transition began, so it stands at 0.25 + 0.25 = 0.5 when
    // it becomes the current state, not at 0.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 4.0f);
    // The list is grouped by state, so Exit:Idle standing before Enter:Attack does not say that it
    // was called first.
    EXPECT_EQ(Probes(a), (std::vector<std::string>{"Enter:Idle", "Update:Idle", "Exit:Idle", "Enter:Attack",
                                                   "Update:Attack"}));
}

TEST_F(AnimatorTest, BehavioursSeeEntryUpdatesAndExitWithTheStatesTime) {
    Ref<GameObject> go = MakeActor(IdleAttack());
    Ref<Animator> a = AnimatorOf(go);
    // The entry call comes after time has moved, so it reports 0.5 and not 0, and the step that
    // enters a state makes no update call for it.
    a->Update(0.5f);
    a->Update(0.25f);
    a->SetTrigger("attack");
    a->Update(0.5f);
    auto probes = a->GetBehaviours<StateProbe>();
    ASSERT_EQ(probes.size(), 2u);
    const auto& idle = probes[0]->calls;
    ASSERT_EQ(idle.size(), 3u);
    EXPECT_EQ(idle[0].what, "Enter:Idle");
    EXPECT_FLOAT_EQ(idle[0].normalizedTime, 0.5f);
    EXPECT_EQ(idle[1].what, "Update:Idle");
    EXPECT_FLOAT_EQ(idle[1].normalizedTime, 0.75f);
    EXPECT_EQ(idle[2].what, "Exit:Idle");
    const auto& attack = probes[1]->calls;
    ASSERT_EQ(attack.size(), 1u);
    EXPECT_EQ(attack[0].what, "Enter:Attack");
    // The trigger's transition is taken at the start of the step, so Attack is entered with the
    // whole 0.5 s.
    EXPECT_FLOAT_EQ(attack[0].normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, EachAnimatorWorksOnItsOwnCopiesOfTheBehaviours) {
    auto c = IdleAttack();
    Ref<GameObject> first = MakeActor(c, "First");
    Ref<GameObject> second = MakeActor(c, "Second");
    AnimatorOf(first)->Update(0.1f);
    // Each controller has two probes, and GetBehaviour gives the one of Idle, the first state.
    auto mine = AnimatorOf(first)->GetBehaviour<StateProbe>();
    auto theirs = AnimatorOf(second)->GetBehaviour<StateProbe>();
    ASSERT_TRUE(mine && theirs);
    EXPECT_NE(mine, theirs);
    // The controller's own behaviour is a template: were it shared, the calls of one animator
    // would show up in the other.
    EXPECT_NE(mine, c->layers[0]->states[0]->behaviours[0]);
    EXPECT_EQ(mine->label, "Idle");  // the designer's field values come along
    EXPECT_EQ(mine->calls.size(), 1u);
    EXPECT_TRUE(theirs->calls.empty());
}

TEST_F(AnimatorTest, AStatePlayedThroughSignalsOnceWhenItsBehaviourSaysSo) {
    auto c = AnimatorController::New("View");
    c->AddParameter("open", AnimatorControllerParameterType::Bool);
    auto& layer = c->AddLayer("Base Layer");
    layer.AddState("Closed");
    auto& opening = layer.AddState("Opening", Clip("open", 0.25f));
    opening.AddStateMachineBehaviour<SignalWhenDone>();
    // "Opening" has no transition out, so the state stays current after its clip has ended and its
    // normalised time grows past 1.
    layer.states[0]->AddTransition("Opening").AddCondition(AnimatorConditionMode::If, 0, "open");
    Ref<GameObject> go = MakeActor(c);
    Ref<Animator> a = AnimatorOf(go);
    Step(2);
    a->SetBool("open", true);
    int frames = StepUntil([&] { return !LogOf(go).calls.empty(); }, 60);
    EXPECT_EQ(frames, 15);  // the 15th frame of 1/60 s reaches 0.25 s
    // In these frames the time is still at or above 1 on every update, so the behaviour's
    // signalled flag is what keeps the message from being sent again.
    Step(10);
    EXPECT_EQ(LogOf(go).calls, std::vector<std::string>{"Signal_Done"});
}

TEST_F(AnimatorTest, ParametersByNameOrHashWithWarningsForUnknownsAndWrongTypes) {
    Ref<GameObject> go = MakeActor(IdleAttack());
    Ref<Animator> a = AnimatorOf(go);
    ASSERT_EQ(a->parameterCount(), 4);
    EXPECT_EQ(a->GetParameter(0).name, "attack");
    EXPECT_EQ(a->GetParameter(3).type, AnimatorControllerParameterType::Bool);
    EXPECT_EQ(a->parameters()[1].nameHash(), Animator::StringToHash("power"));
    // With four parameters the valid indices are 0 to 3.
    EXPECT_THROW(a->GetParameter(4), ArgumentOutOfRangeException);

    a->SetFloat(Animator::StringToHash("power"), 2.5f);
    EXPECT_FLOAT_EQ(a->GetFloat("power"), 2.5f);
    a->SetInteger("combo", 9);
    EXPECT_EQ(a->GetInteger(Animator::StringToHash("combo")), 9);

    Testing::LogCapture logs;
    // An unknown name and a wrong type are both warned about rather than thrown, and the call has
    // no effect: "angry" is still false at the end.
    a->SetBool("nothing", true);
    a->SetFloat("angry", 1.0f);
    EXPECT_EQ(logs.Count(LogType::Warning), 2);
    EXPECT_TRUE(logs.Contains("'nothing' does not exist"));
    EXPECT_TRUE(logs.Contains("is a Bool, not a Float"));
    EXPECT_FALSE(a->GetBool("angry"));
}

TEST_F(AnimatorTest, StringToHashIsTheCrc32OfTheName) {
    EXPECT_EQ(Animator::StringToHash(""), 0);
    // "123456789" is the customary check input for CRC-32, and 0xCBF43926 is its known result. The
    // cast is needed because hashes are signed 32-bit values here and this one has its top bit
    // set.
    EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int32_t>(0xCBF43926u));
}

TEST_F(AnimatorTest, StateSpeedItsParameterAndTheAnimatorSpeedMultiply) {
    auto c = IdleAttack();
    auto& idle = *c->layers[0]->states[0];
    // The factors are 2 for the state, 0.5 from its parameter "power" and 3 for the animator,
    // together 3, so a step of 0.1 s moves the 1 s clip by 0.3.
    idle.speed = 2.0f;
    idle.speedParameterActive = true;
    idle.speedParameter = "power";
    Ref<GameObject> go = MakeActor(c);
    Ref<Animator> a = AnimatorOf(go);
    a->SetFloat("power", 0.5f);
    a->speed(3.0f);
    a->Update(0.1f);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(info.normalizedTime(), 0.3f);
    // The reported speed is 2 * 0.5 = 1: it includes the state's parameter but not the animator's
    // own factor of 3.
    EXPECT_FLOAT_EQ(info.speed(), 1.0f);
    EXPECT_FLOAT_EQ(info.speedMultiplier(), 0.5f);
    EXPECT_FLOAT_EQ(info.length(), 1.0f);
}

TEST_F(AnimatorTest, AnInactiveAnimatorDoesNotTickAndKeepsItsParametersForLater) {
    Ref<GameObject> go = MakeActor(IdleAttack());
    Ref<Animator> a = AnimatorOf(go);
    // Six frames of 1/60 s make 0.1 s.
    Step(6);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.1f, 1e-5f);

    go->SetActive(false);
    a->SetTrigger("attack");  // kept while inactive
    // Thirty frames would add 0.5 s if the animator still ticked.
    Step(30);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.1f, 1e-5f);
    a->Update(0.5f);  // by hand: nothing either
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.1f, 1e-5f);

    go->SetActive(true);
    // Enabled again: the layer restarts at its default state, then the kept trigger applies.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.0f);
    // The trigger set while inactive takes effect on the first step after the restart, because the
    // restart resets the state but not the parameters.
    Step(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Attack"));

    // A disabled component does not tick either.
    a->enabled(false);
    // Attack has already moved by one frame, so the test compares with the time read here instead
    // of 0.
    float before = a->GetCurrentAnimatorStateInfo(0).normalizedTime();
    Step(5);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), before);
}

TEST_F(AnimatorTest, KeepAnimatorStateOnDisableResumesWhereItStopped) {
    Ref<GameObject> go = MakeActor(IdleAttack());
    Ref<Animator> a = AnimatorOf(go);
    // Has to be set before the object is switched off. Without it the layer would restart at time
    // 0, as in the test above.
    a->keepAnimatorStateOnDisable(true);
    a->Update(0.4f);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.4f);
}

TEST_F(AnimatorTest, AnimatorsTickAtStepSevenBetweenUpdateAndLateUpdate) {
    Ref<GameObject> go = MakeActor(IdleAttack());
    Ref<Animator> a = AnimatorOf(go);
    Ref<StepWatcher> watcher = go->AddComponent<StepWatcher>();
    // Lets the new component have its first frame, so that the next step is an ordinary one.
    Step(1);  // Start pass
    // In the next frame the watcher's Update reads the state first and then sets the trigger. The
    // animator ticks after that, so LateUpdate of the same frame already sees Attack.
    watcher->triggerInUpdate = true;
    Step(1);
    EXPECT_FALSE(watcher->attackInUpdate);
    EXPECT_TRUE(watcher->attackInLateUpdate);
}

TEST_F(AnimatorTest, UnscaledAnimatorsPlayWhileTimeIsFrozen) {
    Ref<GameObject> scaled = MakeActor(IdleAttack(), "Scaled");
    Ref<GameObject> unscaled = MakeActor(IdleAttack(), "Unscaled");
    AnimatorOf(unscaled)->updateMode(AnimatorUpdateMode::UnscaledTime);
    Time::timeScale(0.0f);
    Step(6);
    // The time scale is global, so it is put back before anything else runs.
    Time::timeScale(1.0f);
    EXPECT_FLOAT_EQ(AnimatorOf(scaled)->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.0f);
    EXPECT_NEAR(AnimatorOf(unscaled)->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.1f, 1e-5f);
}

TEST_F(AnimatorTest, WithoutAControllerCallsWarnAndQueriesAreEmpty) {
    // With a null controller MakeActor adds the animator but assigns nothing to it.
    Ref<GameObject> go = MakeActor(nullptr);
    Ref<Animator> a = AnimatorOf(go);
    Testing::LogCapture logs;
    a->SetBool("open", true);
    a->Play("Open");
    EXPECT_EQ(logs.Count(LogType::Warning), 2);
    EXPECT_EQ(a->layerCount(), 0);
    // Layer 0 does not exist here, yet asking for it gives an empty result instead of an
    // exception.
    EXPECT_TRUE(a->GetCurrentAnimatorClipInfo(0).empty());
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).fullPathHash(), 0);
    a->Update(0.1f);
    EXPECT_FALSE(a->isInitialized());
}

TEST_F(AnimatorTest, AnInvalidControllerIsRefusedWithAnErrorNamingTheProblem) {
    auto c = IdleAttack();
    // Idle already has its transition to Attack at index 0, so this one is number 1 in the
    // message.
    c->layers[0]->states[0]->AddTransition("Nowhere").AddCondition(AnimatorConditionMode::If, 0, "attack");
    Ref<GameObject> go = MakeActor(nullptr);
    try {
        // The controller is checked at the moment it is assigned, so no advance is needed to bring
        // out the error.
        AnimatorOf(go)->runtimeAnimatorController(c);
        FAIL() << "expected an ArgumentException";
    } catch (const ArgumentException& e) {
        EXPECT_NE(e.Message().str().find("state 'Idle', transition 1 goes to 'Nowhere'"), std::string::npos) << e.what();
    }
    auto noCondition = IdleAttack();
    // Neither a condition nor an exit time: nothing would say when to take this transition, so the
    // controller is refused.
    noCondition->layers[0]->states[0]->AddTransition("Attack");
    EXPECT_THROW(AnimatorOf(go)->runtimeAnimatorController(noCondition), ArgumentException);
    auto wrongMode = IdleAttack();
    // Greater compares numbers and "angry" is a Bool, so mode and parameter type do not fit
    // together.
    wrongMode->layers[0]->states[0]->AddTransition("Attack").AddCondition(AnimatorConditionMode::Greater, 1, "angry");
    EXPECT_THROW(AnimatorOf(go)->runtimeAnimatorController(wrongMode), ArgumentException);
}

TEST_F(AnimatorTest, AnUpperLayerBlendsOverTheBaseByItsWeight) {
    auto c = AnimatorController::New("Layers");
    auto base = Clip("base", 1.0f, true);
    base->SetCurve<Transform>("", "m_LocalScale.x", AnimationCurve::Constant(0, 1, 1.0f));
    // The upper clip has no curve for y, so the base value 3 must come through whatever the weight
    // of the upper layer is.
    base->SetCurve<Transform>("", "m_LocalScale.y", AnimationCurve::Constant(0, 1, 3.0f));
    auto top = Clip("top", 1.0f, true);
    top->SetCurve<Transform>("", "m_LocalScale.x", AnimationCurve::Constant(0, 1, 5.0f));
    c->AddLayer("Base Layer").AddState("Base", base);
    auto& upper = c->AddLayer("Upper");
    upper.AddState("Top", top);
    upper.defaultWeight = 0.25f;
    Ref<GameObject> go = MakeActor(c);
    Ref<Animator> a = AnimatorOf(go);
    a->Update(0.1f);
    // The upper layer moves x from the base value towards its own by its weight: 1 * 0.75 + 5 *
    // 0.25 = 2.
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().y, 3.0f);
    EXPECT_EQ(a->GetLayerIndex("Upper"), 1);
    EXPECT_EQ(a->GetLayerName(1), "Upper");
    // At full weight the upper value replaces the base value, so x becomes 5.
    a->SetLayerWeight(1, 1.0f);
    a->Update(0.1f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 5.0f);
}

} // namespace
} // namespace AnimTests
