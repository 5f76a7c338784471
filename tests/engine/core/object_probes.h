#pragma once
// Behaviours that write every message they get into one journal, as
// "<object name>.<label>:<message>", for the lifecycle and loop tests.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "support/EngineTest.h"

namespace Testing {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> entries;
    return entries;
}

inline void Note(const Engine::Component& c, char label, const char* message) {
    Journal().push_back(c.gameObject()->name().str() + "." + label + ":" + message);
}

// The journal without the per-frame messages (Update, LateUpdate).
inline std::vector<std::string> LifecycleJournal() {
    std::vector<std::string> out;
    for (const auto& e : Journal()) {
        if (e.ends_with(":Update") || e.ends_with(":LateUpdate")) continue;
        out.push_back(e);
    }
    return out;
}

template <char L>
class Probe : public Engine::MonoBehaviour {
public:
    // Runs inside Awake, after the note (set it before the object wakes).
    static inline std::function<void(Probe&)> onAwake;

protected:
    void Awake() override {
        Note(*this, L, "Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note(*this, L, "OnEnable"); }
    void Start() override { Note(*this, L, "Start"); }
    void Update() override { Note(*this, L, "Update"); }
    void LateUpdate() override { Note(*this, L, "LateUpdate"); }
    void OnDisable() override { Note(*this, L, "OnDisable"); }
    void OnDestroy() override { Note(*this, L, "OnDestroy"); }
    void OnTransformParentChanged() override { Note(*this, L, "ParentChanged"); }
    void OnTransformChildrenChanged() override { Note(*this, L, "ChildrenChanged"); }
};
using ProbeA = Probe<'A'>;
using ProbeB = Probe<'B'>;

// Clears the journal and the probes' hooks around each test.
class ProbeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Reset();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Reset();
    }
    static void Reset() {
        Journal().clear();
        ProbeA::onAwake = nullptr;
        ProbeB::onAwake = nullptr;
    }
};

} // namespace Testing
