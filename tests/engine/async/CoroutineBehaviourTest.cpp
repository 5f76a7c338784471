// MonoBehaviour's coroutines through the object model and the player loop.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Waits.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace Testing {

// Tick and HideSelfLater count around their yields, so a test can tell from ticks how far a body
// got. The count lives in the component and not in the coroutine frame, so it stays readable after
// the coroutine was stopped.
class Ticker : public Engine::MonoBehaviour {
    ENGINE_TYPE(Ticker, Engine::MonoBehaviour)
public:
    Engine::Coroutine Tick() {
        for (;;) {
            // Counts before it yields: the first step gives 1 and each resumed frame adds 1, so
            // ticks is n + 1 after n frames.
            ++ticks;
            co_yield nullptr;
        }
    }
    // The yield moves the throw out of StartCoroutine into a later frame, so the failure comes up
    // while the player loop resumes the coroutine.
    Engine::Coroutine FailAfterOneFrame() {
        co_yield nullptr;
        throw std::runtime_error("tick failed");
    }
    // Deactivates its own object from inside its step, as a pooled effect does when done.
    Engine::Coroutine HideSelfLater() {
        co_yield Engine::WaitForSeconds(0.1f);
        ++ticks;
        gameObject()->SetActive(false);
        ++ticks;  // runs on to the next yield
        // The stop takes effect here: the body suspends and is not resumed, so the increment below
        // does not run.
        co_yield nullptr;
        ++ticks;
    }

    int ticks = 0;
};

ENGINE_DEFINE_TYPE(Ticker, "Testing") {}

namespace {

class CoroutineBehaviourTest : public EngineTest {
protected:
    // Makes a fresh object with one Ticker on it. Only the component is returned; tests reach the
    // object through gameObject().
    Engine::Ref<Ticker> NewTicker(const char* name = "ticker") {
        return Engine::GameObject::New(name)->AddComponent<Ticker>();
    }
};

TEST_F(CoroutineBehaviourTest, DeactivatingTheObjectStopsItsCoroutinesDisablingTheComponentDoesNot) {
    Engine::Ref<Ticker> ticker = NewTicker();
    Engine::CoroutineHandle handle = ticker->StartCoroutine(ticker->Tick());
    EXPECT_EQ(ticker->ticks, 1);  // first step inside StartCoroutine

    ticker->enabled(false);
    // 1 from the start plus 2 frames gives 3, although the component is disabled.
    Engine::PlayerLoop::RunFrames(2);
    EXPECT_EQ(ticker->ticks, 3);
    EXPECT_TRUE(handle.IsRunning());

    ticker->gameObject()->SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    ticker->gameObject()->SetActive(true);  // reactivation does not bring it back
    // Two more frames would raise ticks to 5 if the old coroutine were still being resumed.
    Engine::PlayerLoop::RunFrames(2);
    EXPECT_EQ(ticker->ticks, 3);
}

TEST_F(CoroutineBehaviourTest, DeactivatingAParentStopsTheChildrensCoroutines) {
    auto parent = Engine::GameObject::New("parent");
    Engine::Ref<Ticker> child = NewTicker("child");
    child->transform()->SetParent(parent->transform());
    Engine::CoroutineHandle handle = child->StartCoroutine(child->Tick());
    // SetActive is called on the parent alone, so the stop has to travel down the hierarchy to the
    // child's coroutine.
    parent->SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CoroutineBehaviourTest, ACoroutineThatDeactivatesItsOwnObjectRunsOnToItsNextYield) {
    Engine::Ref<Ticker> ticker = NewTicker();
    Engine::CoroutineHandle handle = ticker->StartCoroutine(ticker->HideSelfLater());
    // Long enough for the 0.1 s wait to end, which the count of 2 proves: both increments around
    // SetActive ran, and the one behind the last yield did not.
    Engine::PlayerLoop::RunFrames(6);
    EXPECT_EQ(ticker->ticks, 2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(ticker->gameObject()->activeSelf());
}

TEST_F(CoroutineBehaviourTest, DestroyingTheBehaviourStopsItsCoroutinesAndTheFrameKeepsItsMemory) {
    Engine::Ref<Ticker> ticker = NewTicker();
    Engine::CoroutineHandle handle = ticker->StartCoroutine(ticker->Tick());
    Engine::Object::Destroy(ticker);
    Engine::PlayerLoop::RunFrame();  // still running through the frame, stopped in its end pass
    EXPECT_FALSE(handle.IsRunning());
    // The Ref itself is still in scope; it tests false because the component it refers to has been
    // destroyed.
    EXPECT_FALSE(ticker);
}

TEST_F(CoroutineBehaviourTest, StopCoroutineAndStopAllCoroutines) {
    Engine::Ref<Ticker> ticker = NewTicker();
    Engine::Ref<Ticker> other = NewTicker("other");
    Engine::CoroutineHandle first = ticker->StartCoroutine(ticker->Tick());
    Engine::CoroutineHandle second = ticker->StartCoroutine(ticker->Tick());
    Engine::CoroutineHandle third = ticker->StartCoroutine(ticker->Tick());
    Engine::CoroutineHandle foreign = other->StartCoroutine(other->Tick());

    ticker->StopCoroutine(foreign);  // another behaviour's coroutine is left alone
    // An empty handle names no coroutine and must be accepted without effect.
    ticker->StopCoroutine(Engine::CoroutineHandle());
    EXPECT_TRUE(foreign.IsRunning());
    // Takes the middle one of three, so an earlier and a later coroutine of the same behaviour are
    // both shown to survive.
    ticker->StopCoroutine(second);
    EXPECT_FALSE(second.IsRunning());
    EXPECT_TRUE(first.IsRunning() && third.IsRunning());
    ticker->StopAllCoroutines();
    EXPECT_FALSE(first.IsRunning() || third.IsRunning());
    EXPECT_TRUE(foreign.IsRunning());
}

TEST_F(CoroutineBehaviourTest, AnExceptionEndsTheCoroutineAndIsLoggedWithTheBehaviour) {
    LogCapture log;
    Engine::Ref<Ticker> ticker = NewTicker();
    Engine::CoroutineHandle handle = ticker->StartCoroutine(ticker->FailAfterOneFrame());
    Engine::PlayerLoop::RunFrame();
    EXPECT_FALSE(handle.IsRunning());
    // ASSERT, because the next check reads the last entry and needs one to exist.
    ASSERT_EQ(log.Conditions(Engine::LogType::Exception), std::vector<std::string>{"Exception: tick failed"});
    EXPECT_EQ(log.entries().back().context, static_cast<const Engine::Object*>(ticker.get()));
    // Further frames would add log entries if the failed coroutine were still scheduled.
    Engine::PlayerLoop::RunFrames(2);
    EXPECT_EQ(log.size(), 1);
}

TEST_F(CoroutineBehaviourTest, StartingOnAnInactiveObjectLogsAnErrorAndStartsNothing) {
    LogCapture log;
    Engine::Ref<Ticker> ticker = NewTicker("sleeper");
    ticker->gameObject()->SetActive(false);
    // Calling Tick() only creates the frame; the body waits for its first step. A refused start
    // therefore leaves ticks at 0, and the frame has to be freed as well, which the last check
    // counts.
    Engine::CoroutineHandle handle = ticker->StartCoroutine(ticker->Tick());
    EXPECT_FALSE(handle);
    EXPECT_EQ(ticker->ticks, 0);
    EXPECT_EQ(log.Conditions(Engine::LogType::Error),
              std::vector<std::string>{"Coroutine couldn't be started because the game object 'sleeper' is inactive!"});
    EXPECT_EQ(Engine::Async::LiveFrameCount(), 0);
}

TEST_F(CoroutineBehaviourTest, StoppingPlayEndsEveryCoroutine) {
    Engine::Ref<Ticker> ticker = NewTicker();
    Engine::CoroutineHandle handle = ticker->StartCoroutine(ticker->Tick());
    Engine::PlayerLoop::RunFrame();
    Engine::PlayerLoop::StopPlay();
    EXPECT_FALSE(handle.IsRunning());
    // A handle that no longer runs is not enough: the suspended frame of the endless loop has to
    // be destroyed too.
    EXPECT_EQ(Engine::Async::LiveFrameCount(), 0);
    Engine::PlayerLoop::BeginPlay();  // for TearDown
}

} // namespace
} // namespace Testing
