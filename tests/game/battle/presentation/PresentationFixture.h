#pragma once
// The fixture of the presentation tests: the ability fixture's avatar and
// ability, a fight whose avatar it is, an empty sound log, and an animator
// controller that turns each named trigger into a state of the same name, so
// a test reads which trigger was set from the state the animator enters.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/AbilityFixture.h"
#include "game/battle/fight/FightManager.h"
#include "game/core/SoundController.h"
#include "support/LogCapture.h"

namespace PresentationTests {

using AbilityTests::AbilityTest;
using DM::Avatar;
using DM::Entity;
using Engine::GameObject;
using Engine::Ref;
using Engine::Task;
using Engine::Vector2;
using Engine::Vector3;

// Idle, and a state per trigger reached from any state; bools are only parameters.
inline std::shared_ptr<Engine::AnimatorController> TriggerController(const std::vector<std::string>& triggers,
                                                                     const std::vector<std::string>& bools = {}) {
    auto controller = Engine::AnimatorController::New("Triggers");
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddState("Idle");
    for (const std::string& trigger : triggers) {
        controller->AddParameter(trigger, Engine::AnimatorControllerParameterType::Trigger);
        layer.AddState(trigger);
        layer.AddAnyStateTransition(trigger).AddCondition(Engine::AnimatorConditionMode::If, 0.0f, trigger);
    }
    for (const std::string& flag : bools) controller->AddParameter(flag, Engine::AnimatorControllerParameterType::Bool);
    return controller;
}

// The states the animator passes through while it takes up the triggers set
// so far, in order; then it goes back to Idle for the next look.
inline std::vector<std::string> TakeTriggers(const Ref<Engine::Animator>& animator,
                                             const std::vector<std::string>& states) {
    std::vector<std::string> seen;
    for (int advance = 0; advance < 8; ++advance) {
        animator->Update(0.0f);
        for (const std::string& state : states) {
            if (state == "Idle" || !animator->GetCurrentAnimatorStateInfo(0).IsName(state)) continue;
            if (seen.empty() || seen.back() != state) seen.push_back(state);
        }
    }
    animator->Play("Idle", 0, 0.0f);
    animator->Update(0.0f);
    return seen;
}

// The task's failure, for assertion messages.
inline std::string Fault(const Task<>& task) {
    return task.IsFaulted() ? Engine::DescribeException(task.Exception()).str() : std::string("no fault");
}

class PresentationTest : public AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        fight = MakeFight();
        fight->avatar(avatar);
        DM::SoundController::I().log.clear();
    }

    std::vector<std::string> PlayedSounds() const {
        std::vector<std::string> played;
        for (const auto& entry : DM::SoundController::I().log) played.push_back(entry.text.str());
        return played;
    }

    Ref<DM::FightManager> fight;
};

} // namespace PresentationTests
