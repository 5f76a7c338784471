#pragma once
// Animator controllers: parameters, and per layer a state machine of states
// (each playing a clip) joined by transitions on parameter conditions. An
// asset kind; its content file:
//   { "parameters": [ { "name": "open", "type": 4, "defaultBool": false } ],
//     "layers": [ {
//       "name": "Base Layer", "defaultState": "Closed", "defaultWeight": 1,
//       "states": [ {
//         "name": "Opening", "motion": "anim/view-open", "speed": 1,
//         "speedParameterActive": false, "speedParameter": "", "tag": "",
//         "behaviours": [ { "$type": "Kelmo.SignalAnimationComplete" } ],
//         "transitions": [ {
//           "destinationState": "Open", "hasExitTime": true, "exitTime": 1,
//           "duration": 0, "hasFixedDuration": true, "offset": 0,
//           "conditions": [ { "mode": 1, "parameter": "open", "threshold": 0 } ] } ] } ],
//       "anyStateTransitions": [ ] } ] }
// Enumerations are integers (AnimatorControllerParameterType: Float 1, Int 3,
// Bool 4, Trigger 9; AnimatorConditionMode: If 1, IfNot 2, Greater 3, Less 4,
// Equals 6, NotEqual 7). A transition goes to "destinationState" of its
// layer, or, with "isExit", back to the layer's default state.
//
// Checked when loaded and when given to an animator (an error names the
// controller, layer, state and transition): unique names, a default state
// that exists, destinations that exist, conditions on existing parameters
// with modes their type allows, and every transition having a condition or
// an exit time. An animator reads the controller when it is assigned (and
// at Rebind); later edits reach it then.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Object.h"

namespace Engine {

class AssetLoadContext;

// Values as the engine numbers them.
enum class AnimatorControllerParameterType : int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode : int32_t { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorControllerParameter {
    ENGINE_TYPE(AnimatorControllerParameter, void)
    String name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int32_t defaultInt = 0;
    bool defaultBool = false;

    int32_t nameHash() const;
};

struct AnimatorCondition {
    ENGINE_TYPE(AnimatorCondition, void)
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    String parameter;
    float threshold = 0.0f;
};

struct AnimatorStateTransition {
    ENGINE_TYPE(AnimatorStateTransition, void)
    String destinationState;
    bool isExit = false;
    std::vector<AnimatorCondition> conditions;
    // With an exit time the transition waits for the source state to reach
    // that normalised time: each loop when below 1, from then on when 1 or more.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Seconds, or a share of the source state's length without hasFixedDuration.
    bool hasFixedDuration = true;
    float duration = 0.0f;
    // Normalised time the destination starts at.
    float offset = 0.0f;
    // Any-state transitions only: may restart the state already playing.
    bool canTransitionToSelf = true;
    // A muted transition is never taken.
    bool mute = false;

    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, float threshold, const String& parameter);
};

struct AnimatorState {
    ENGINE_TYPE(AnimatorState, void)
    String name;
    String tag;
    Ref<AnimationClip> motion;
    float speed = 1.0f;
    // The value of this float parameter multiplies the speed.
    bool speedParameterActive = false;
    String speedParameter;
    // Normalised time the state starts at when entered without an offset.
    float cycleOffset = 0.0f;
    std::vector<std::shared_ptr<AnimatorStateTransition>> transitions;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;

    // The state keeps its clip alive (content clips also stay loaded with the controller).
    void SetMotion(const std::shared_ptr<AnimationClip>& clip);
    AnimatorStateTransition& AddTransition(const String& destinationState);
    AnimatorStateTransition& AddExitTransition();
    template <class T>
    std::shared_ptr<T> AddStateMachineBehaviour() {
        auto made = std::make_shared<T>();
        behaviours.push_back(made);
        return made;
    }

private:
    void AfterFieldsRead();
    std::shared_ptr<AnimationClip> motionHold_;
};

struct AnimatorControllerLayer {
    ENGINE_TYPE(AnimatorControllerLayer, void)
    String name;
    String defaultState;
    // Layer 0 always plays at weight 1.
    float defaultWeight = 1.0f;
    std::vector<std::shared_ptr<AnimatorState>> states;
    std::vector<std::shared_ptr<AnimatorStateTransition>> anyStateTransitions;

    // The first state added becomes the default state.
    AnimatorState& AddState(const String& name, const std::shared_ptr<AnimationClip>& motion = nullptr);
    AnimatorStateTransition& AddAnyStateTransition(const String& destinationState);
    AnimatorState* FindState(const String& name) const;
};

// The base of controllers an animator can play.
class RuntimeAnimatorController : public Object {
    ENGINE_TYPE(RuntimeAnimatorController, Object)
public:
    // Every clip the controller's states play, each once, in state order.
    virtual std::vector<Ref<AnimationClip>> animationClips() const = 0;

protected:
    RuntimeAnimatorController() = default;
};

class AnimatorController final : public RuntimeAnimatorController {
    ENGINE_TYPE(AnimatorController, RuntimeAnimatorController)
public:
    AnimatorController() = default;
    static std::shared_ptr<AnimatorController> New(const String& name = "");

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<std::shared_ptr<AnimatorControllerLayer>> layers;

    void AddParameter(const String& name, AnimatorControllerParameterType type);
    AnimatorControllerLayer& AddLayer(const String& name);

    std::vector<Ref<AnimationClip>> animationClips() const override;

    // Throws ArgumentException describing the first problem (see above).
    void Validate() const;

    // The asset-kind loader of controllers.
    static std::shared_ptr<Object> LoadAsset(AssetLoadContext& context);
};

} // namespace Engine
