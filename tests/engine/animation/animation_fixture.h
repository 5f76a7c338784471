#pragma once
// Shared pieces of the animation tests: receivers that record calls by name,
// a behaviour that records its state calls, and builders for clips and
// controllers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace AnimTests {

using namespace Engine;

// Records the animation events and messages it receives, in order.
class EventLog : public MonoBehaviour {
    ENGINE_TYPE(EventLog, MonoBehaviour)
public:
    std::vector<std::string> calls;
    std::vector<AnimationEvent> events;

    void OnHit(String what) { calls.push_back("OnHit:" + what.str()); }
    void OnCount(int32_t n) { calls.push_back("OnCount:" + std::to_string(n)); }
    void OnScale(float f) { calls.push_back("OnScale:" + std::to_string(f)); }
    void OnTarget(Object* o) { calls.push_back(std::string("OnTarget:") + (o ? o->name().str() : "null")); }
    void OnEvent(AnimationEvent e) {
        calls.push_back("OnEvent:" + e.stringParameter.str());
        events.push_back(e);
    }
    void Ping() { calls.push_back("Ping"); }
    void Signal_Done() { calls.push_back("Signal_Done"); }
};

// A second receiver of OnHit that fails.
class Bomb : public MonoBehaviour {
    ENGINE_TYPE(Bomb, MonoBehaviour)
public:
    void OnHit(String) { throw InvalidOperationException("boom"); }
};

// Looks at the animator from Update and LateUpdate; may set its trigger in Update.
class StepWatcher : public MonoBehaviour {
    ENGINE_TYPE(StepWatcher, MonoBehaviour)
public:
    bool triggerInUpdate = false;
    bool attackInUpdate = false;
    bool attackInLateUpdate = false;

protected:
    void Update() override {
        Ref<Animator> a = GetComponent<Animator>();
        attackInUpdate = a->GetCurrentAnimatorStateInfo(0).IsName("Attack");
        if (triggerInUpdate) a->SetTrigger("attack");
        triggerInUpdate = false;
    }
    void LateUpdate() override {
        attackInLateUpdate = GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Attack");
    }
};

// Records OnStateEnter/Update/Exit with the state's normalised time.
class StateProbe : public StateMachineBehaviour {
    ENGINE_TYPE(StateProbe, StateMachineBehaviour)
public:
    String label;  // designer data: copied into each animator's instance
    struct Call {
        std::string what;
        float normalizedTime;
        int32_t layer;
    };
    std::vector<Call> calls;

    void OnStateEnter(Animator*, const AnimatorStateInfo& info, int32_t layer) override {
        calls.push_back({"Enter:" + label.str(), info.normalizedTime(), layer});
    }
    void OnStateUpdate(Animator*, const AnimatorStateInfo& info, int32_t layer) override {
        calls.push_back({"Update:" + label.str(), info.normalizedTime(), layer});
    }
    void OnStateExit(Animator*, const AnimatorStateInfo& info, int32_t layer) override {
        calls.push_back({"Exit:" + label.str(), info.normalizedTime(), layer});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.what);
        return out;
    }
};

// Sends a message once the state has played through, the way the game's
// view signal does.
class SignalWhenDone : public StateMachineBehaviour {
    ENGINE_TYPE(SignalWhenDone, StateMachineBehaviour)
public:
    String message = "Signal_Done";
    bool signalled = false;

    void OnStateEnter(Animator*, const AnimatorStateInfo&, int32_t) override { signalled = false; }
    void OnStateUpdate(Animator* a, const AnimatorStateInfo& info, int32_t) override { Check(a, info); }
    void OnStateExit(Animator* a, const AnimatorStateInfo& info, int32_t) override { Check(a, info); }

private:
    void Check(Animator* a, const AnimatorStateInfo& info) {
        if (signalled || info.normalizedTime() < 1.0f) return;
        a->gameObject()->SendMessage(message);
        signalled = true;
    }
};

inline std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop = false) {
    auto clip = AnimationClip::New(name);
    clip->length(length);
    clip->isLooping(loop);
    return clip;
}

inline AnimationEvent Event(const char* function, float time, const char* text = "") {
    AnimationEvent e;
    e.functionName = function;
    e.time = time;
    e.stringParameter = text;
    return e;
}

class AnimatorTest : public Testing::EngineTest {
protected:
    // A root object with an animator and an event log.
    Ref<GameObject> MakeActor(const std::shared_ptr<AnimatorController>& controller, const char* name = "Actor") {
        Ref<GameObject> go = GameObject::New(name);
        go->AddComponent<EventLog>();
        Ref<Animator> a = go->AddComponent<Animator>();
        if (controller) a->runtimeAnimatorController(Ref<RuntimeAnimatorController>(controller));
        return go;
    }
    static Ref<Animator> AnimatorOf(const Ref<GameObject>& go) { return go->GetComponent<Animator>(); }
    static EventLog& LogOf(const Ref<GameObject>& go) { return *go->GetComponent<EventLog>(); }
};

} // namespace AnimTests
