#pragma once
// Shared pieces of the input tests: a fixture that runs play (so the input
// update runs at loop step 2 and play stopping resets the input system) and a
// recorder of action phases.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTestHarness.h"
#include "support/EngineTest.h"

namespace Testing {

class InputTest : public EngineTest {
protected:
    using Harness = Engine::InputTestHarness;
};

inline const char* PhaseName(Engine::InputActionPhase phase) {
    switch (phase) {
    case Engine::InputActionPhase::Disabled: return "disabled";
    case Engine::InputActionPhase::Waiting: return "waiting";
    case Engine::InputActionPhase::Started: return "started";
    case Engine::InputActionPhase::Performed: return "performed";
    case Engine::InputActionPhase::Canceled: return "canceled";
    }
    return "?";
}

// Records "<phase> <value>" per callback: the float the context reads, or
// "(x,y)" when its value is a vector.
class PhaseLog {
public:
    void Watch(const std::shared_ptr<Engine::InputAction>& action) {
        auto handler = Engine::Delegate<void(Engine::InputAction::CallbackContext)>::Bind(
            this, [this](Engine::InputAction::CallbackContext c) { Record(c); });
        action->started += handler;
        action->performed += handler;
        action->canceled += handler;
    }

    // Entries since the last call.
    std::vector<std::string> Take() {
        auto out = std::move(entries_);
        entries_.clear();
        return out;
    }
    const std::vector<Engine::InputAction::CallbackContext>& contexts() const { return contexts_; }

private:
    void Record(const Engine::InputAction::CallbackContext& c) {
        contexts_.push_back(c);
        std::ostringstream text;
        text << PhaseName(c.phase()) << ' ';
        try {
            text << c.ReadValue<float>();
        } catch (const Engine::InvalidOperationException&) {
            Engine::Vector2 v = c.ReadValue<Engine::Vector2>();
            text << '(' << v.x << ',' << v.y << ')';
        }
        entries_.push_back(text.str());
    }

    std::vector<std::string> entries_;
    std::vector<Engine::InputAction::CallbackContext> contexts_;
};

} // namespace Testing
