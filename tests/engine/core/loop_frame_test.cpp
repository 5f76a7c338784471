// The player loop: the twelve steps in order, the Start pass, update order,
// the guard, hooks, and coroutines against activity.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "object_probes.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using Testing::Journal;
using Testing::ProbeA;
using Testing::ProbeB;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Hooks are registered with the static PlayerLoop and would outlast the test, along with the
// references to test locals that some of them capture. The fixture therefore collects each id and
// removes the hooks before the base class tears down.
class LoopTest : public Testing::ProbeTest {
protected:
    void TearDown() override {
        // An id may already have been removed by the test itself, as in the hook order test, so
        // RemoveHook has to accept an id it no longer knows.
        for (int id : hooks) PlayerLoop::RemoveHook(id);
        ProbeTest::TearDown();
    }
    // Tests register through this method rather than through PlayerLoop::AddHook, so that the id
    // is remembered for removal.
    int Hook(PlayerLoopStep step, std::function<void()> fn, int order = 0) {
        hooks.push_back(PlayerLoop::AddHook(step, std::move(fn), order));
        return hooks.back();
    }
    std::vector<int> hooks;
};

class Stepper : public MonoBehaviour {
public:
    Coroutine Routine() {
        Journal().push_back("coroutine first step");
        co_yield nullptr;
        Journal().push_back("coroutine resumed");
    }

protected:
    void Start() override {
        Journal().push_back("Start");
        // StartCoroutine runs the routine up to its first yield before returning, so its first
        // entry directly follows Start in the journal.
        StartCoroutine(Routine());
    }
    void Update() override { Journal().push_back("Update"); }
    void LateUpdate() override { Journal().push_back("LateUpdate"); }
};

TEST_F(LoopTest, AFrameRunsItsTwelveStepsInOrder) {
    // One hook for each step writes the step's number, and those numbers frame whatever the
    // behaviours write in between.
    for (int s = 1; s <= 12; ++s) {
        auto step = static_cast<PlayerLoopStep>(s);
        Hook(step, [s, step] {
            EXPECT_EQ(PlayerLoop::currentStep(), step);
            Journal().push_back(std::to_string(s));
        });
    }
    Hook(PlayerLoopStep::Time, [] {
        // Scales time so that a frame of 1/60 second reads as 10. Adding 0.5 rounds to the nearest
        // integer before the cast cuts off the fraction.
        Journal().push_back("time " + std::to_string(Time::frameCount()) + " " +
                            std::to_string(static_cast<int>(Time::time() * 600.0f + 0.5f)));
    });
    Hook(PlayerLoopStep::FrameCount, [] { Journal().push_back("frames " + std::to_string(Time::frameCount())); });
    GameObject::New("G")->AddComponent<Stepper>();
    Step();
    // The Start pass, Update and LateUpdate come after the hooks of steps 2, 3 and 7. Time has
    // already advanced when the hooks of step 1 run, and the frame count has already gone up for
    // the last hook of step 12.
    EXPECT_THAT(Journal(), ElementsAre("1", "time 0 10", "2", "Start", "coroutine first step", "3", "Update", "4", "5",
                                       "6", "7", "LateUpdate", "8", "9", "10", "11", "12", "frames 1"));
    Journal().clear();
    Step();
    // Start is not repeated, and the coroutine resumes in step 4, after Update and before
    // LateUpdate.
    EXPECT_THAT(Journal(), ElementsAre("1", "time 1 20", "2", "3", "Update", "4", "coroutine resumed", "5", "6", "7",
                                       "LateUpdate", "8", "9", "10", "11", "12", "frames 2"));
    EXPECT_EQ(PlayerLoop::currentStep(), PlayerLoopStep::None);
}

TEST_F(LoopTest, HooksRunByOrderThenRegistrationAndMayBeRemoved) {
    Hook(PlayerLoopStep::Tweens, [] { Journal().push_back("b0"); });
    Hook(PlayerLoopStep::Tweens, [] { Journal().push_back("a-1"); }, -1);
    int removable = Hook(PlayerLoopStep::Tweens, [&] { Journal().push_back("c0"); });
    Hook(PlayerLoopStep::Tweens, [&] {
        Journal().push_back("remover");
        // The remover has the lowest order and runs first, so c0 is taken out in the same step
        // before its turn and never appears.
        PlayerLoop::RemoveHook(removable);
    }, -2);
    Step();
    EXPECT_THAT(Journal(), ElementsAre("remover", "a-1", "b0"));
    EXPECT_THROW(PlayerLoop::AddHook(PlayerLoopStep::None, [] {}), ArgumentOutOfRangeException);
}

TEST_F(LoopTest, UpdatesRunInCreationOrderWhateverOrderTheyStarted) {
    auto a = GameObject::New("First")->AddComponent<ProbeA>();
    auto b = GameObject::New("Second")->AddComponent<ProbeB>();
    // Disabled before the first frame, First gets its Start one frame after Second. It still
    // updates ahead of Second, because it was created earlier.
    a->enabled(false);
    Step();  // only Second starts
    a->enabled(true);
    Journal().clear();
    Step();
    EXPECT_THAT(Journal(), ElementsAre("First.A:Start", "First.A:Update", "Second.B:Update", "First.A:LateUpdate",
                                       "Second.B:LateUpdate"));
}

// Adds a ProbeB to a new object when it gets its first Start or Update.
class Spawner : public MonoBehaviour {
public:
    bool inStart = false;

protected:
    void Start() override {
        if (inStart) GameObject::New("FromStart")->AddComponent<ProbeB>();
    }
    void Update() override {
        if (!inStart && !spawned_) GameObject::New("FromUpdate")->AddComponent<ProbeB>();
        spawned_ = true;
    }

private:
    // Limits the spawning in Update to one object, as Update runs again each frame.
    bool spawned_ = false;
};

TEST_F(LoopTest, BehavioursEnabledDuringUpdateStartNextFrameAndDuringStartInTheSamePass) {
    GameObject::New("S")->AddComponent<Spawner>();
    Step();
    // The new behaviour is awake and enabled but gets no Start, Update or LateUpdate in the frame
    // that created it.
    EXPECT_THAT(Journal(), ElementsAre("FromUpdate.B:Awake", "FromUpdate.B:OnEnable"));
    Journal().clear();
    Step();
    EXPECT_THAT(Journal(), ElementsAre("FromUpdate.B:Start", "FromUpdate.B:Update", "FromUpdate.B:LateUpdate"));

    Journal().clear();
    auto s = GameObject::New("T")->AddComponent<Spawner>();
    // Setting this after AddComponent is early enough, because Start waits for the next frame's
    // Start pass.
    s->inStart = true;
    Step();
    EXPECT_THAT(Journal(),
                ElementsAre("FromStart.B:Awake", "FromStart.B:OnEnable", "FromStart.B:Start", "FromUpdate.B:Update",
                            "FromStart.B:Update", "FromUpdate.B:LateUpdate", "FromStart.B:LateUpdate"));
}

class Faulty : public MonoBehaviour {
protected:
    void Update() override {
        // Written before the throw, so the journal shows that the behaviour is called again in the
        // second frame despite having failed in the first.
        Journal().push_back("Faulty");
        throw InvalidOperationException("update failed");
    }
};

TEST_F(LoopTest, AnUpdateThatThrowsIsLoggedAndTheLoopGoesOn) {
    Testing::LogCapture log;
    auto faulty = GameObject::New("F")->AddComponent<Faulty>();
    // Created after the faulty behaviour, so its Update comes later in each frame and is reached
    // only if the exception does not end the pass.
    GameObject::New("P")->AddComponent<ProbeA>();
    Step(2);
    EXPECT_THAT(Testing::LifecycleJournal(),
                ElementsAre("P.A:Awake", "P.A:OnEnable", "P.A:Start", "Faulty", "Faulty"));
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "P.A:Update"), 2);
    ASSERT_EQ(log.Count(LogType::Exception), 2);
    EXPECT_EQ(log.entries()[0].condition, "InvalidOperationException: update failed");
    EXPECT_EQ(log.entries()[0].context, faulty.get());
}

TEST_F(LoopTest, AnObjectDestroyedInUpdateStillGetsLateUpdateAndGoesAtStep10) {
    auto victim = GameObject::New("V")->AddComponent<ProbeA>();
    Step();
    Journal().clear();
    std::vector<std::string> alive;
    // The hook runs before the Updates of its step, yet the victim still gets Update and
    // LateUpdate: Destroy only schedules the removal.
    Hook(PlayerLoopStep::Update, [&] { Object::Destroy(victim->gameObject()); });
    // The handle converts to false once its object is destroyed, which lets these two hooks narrow
    // down when that happens.
    Hook(PlayerLoopStep::GUI, [&] { alive.push_back(victim ? "alive" : "gone"); });
    Hook(PlayerLoopStep::Assets, [&] { alive.push_back(victim ? "alive" : "gone"); });
    Step();
    EXPECT_THAT(alive, ElementsAre("alive", "gone"));
    EXPECT_THAT(Journal(), ElementsAre("V.A:Update", "V.A:LateUpdate", "V.A:OnDisable", "V.A:OnDestroy"));
}

class Ticker : public MonoBehaviour {
public:
    int ticks = 0;
    Coroutine Tick() {
        while (true) {
            ++ticks;
            co_yield nullptr;
        }
    }
};

TEST_F(LoopTest, DeactivationStopsCoroutinesButDisablingDoesNot) {
    auto go = GameObject::New("G");
    auto t = go->AddComponent<Ticker>();
    t->StartCoroutine(t->Tick());
    Step(2);
    // One tick comes from StartCoroutine itself and one from each of the two frames.
    EXPECT_EQ(t->ticks, 3);
    t->enabled(false);
    Step(2);
    EXPECT_EQ(t->ticks, 5);
    go->SetActive(false);
    Step(2);
    EXPECT_EQ(t->ticks, 5);
    go->SetActive(true);
    Step(2);
    // Deactivation ended the routine, so activating the object again does not resume it; it would
    // have to be started anew.
    EXPECT_EQ(t->ticks, 5);  // stopped for good
}

TEST_F(LoopTest, TheLoopRunsOnlyDuringPlayAndStopPlayNotFromInsideAFrame) {
    // These checks run inside the hooks because the calls must be refused while a frame is in
    // progress.
    Hook(PlayerLoopStep::Update, [] { EXPECT_THROW(PlayerLoop::StopPlay(), InvalidOperationException); });
    Hook(PlayerLoopStep::Update, [] { EXPECT_THROW(PlayerLoop::RunFrame(), InvalidOperationException); });
    Step();
    EXPECT_THROW(PlayerLoop::BeginPlay(), InvalidOperationException);
    PlayerLoop::StopPlay();
    EXPECT_THROW(PlayerLoop::RunFrame(), InvalidOperationException);
    EXPECT_THROW(GameObject::New("G"), InvalidOperationException);
    // Leaves play running, as the test found it.
    PlayerLoop::BeginPlay();
}

} // namespace
