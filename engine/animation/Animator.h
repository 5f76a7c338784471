#pragma once
// Animator: plays an animator controller on its object. Nothing is drawn:
// the animator runs the state machines, writes the clips' curves into the
// object and its children, raises the clips' events and runs the states'
// behaviours.
//
// Each frame, at loop step 7, every enabled animator on an active object is
// advanced by the frame's time (scaled, or unscaled with
// AnimatorUpdateMode::UnscaledTime), in the order the animators were made;
// then the rig constraints run (RigConstraint.h). Update(dt) advances one
// animator by hand. An advance does, per layer in order:
//   1. a Play request made since the last advance takes effect;
//   2. a layer that has not started enters its default state;
//   3. when no transition is under way, the first transition whose
//      conditions hold starts (any-state transitions first, then the
//      state's own, in order); one with an exit time only when the state
//      crosses that time during this advance (the remaining time then goes
//      on into the transition). Triggers in its conditions are consumed;
//   4. the playing states advance by dt x speed x state speed (x its speed
//      parameter); a transition under way ends when its duration has passed,
//      and at most one transition starts per layer and advance;
// then the curves of the playing clips are written (a transition blends the
// two states by its progress; a layer above 0 blends over the layers below
// by its weight), then the behaviours are called (per layer: exits, entries,
// then updates), then the events the clips passed are raised, in time order.
// Events fire when the time passes them: (previous, new] of the state's
// time, and on the advance right after a state starts (or is re-seated) its
// starting time too. Looping clips fire their events on every pass.
//
// Events are calls by name to the animator's game object through the type
// registry's receivers; a receiver may take the AnimationEvent whole or one
// of its parameters. An event with no receiver logs an error naming the
// clip. Receivers and behaviours run guarded: an exception is logged and the
// next one runs.
//
// Parameters live in the animator: they keep their values while the animator
// is disabled or inactive and apply when it runs again. When it is enabled
// again its layers restart from their default states (unless
// keepAnimatorStateOnDisable). Setting a parameter that the controller does
// not have, or one of another type, logs a warning and changes nothing, as
// does any parameter call on an animator without a controller.
//
// Play(state, layer, normalizedTime): a state by name ("Open" or
// "Base Layer.Open") or hash; hash 0 is the layer's current state. Layer -1
// is the first layer that has the state (layer 0 for hash 0). Without a
// normalizedTime, playing the state that already plays changes nothing;
// otherwise the state starts (again) at that time on the next advance, as a
// new visit (OnStateExit, then OnStateEnter). A state that does not exist
// logs a warning.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/Behaviour.h"

namespace Engine {

// Values as the engine numbers them.
enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

struct AnimatorRuntime;

class Animator final : public Behaviour {
    ENGINE_TYPE(Animator, Behaviour)
public:
    Animator();
    ~Animator() override;

    // The hash of a parameter or state name (CRC-32 of its UTF-8 text, as an int).
    static int32_t StringToHash(const String& name);

    Ref<RuntimeAnimatorController> runtimeAnimatorController() const noexcept { return m_Controller; }
    // Assigning reads the controller (ArgumentException when it is not valid)
    // and resets the parameters and layers.
    void runtimeAnimatorController(const Ref<RuntimeAnimatorController>& value);
    bool hasController() const noexcept;
    // Playing since enabled (the layers have state).
    bool isInitialized() const noexcept;

    std::vector<AnimatorControllerParameter> parameters() const;
    int32_t parameterCount() const;
    // ArgumentOutOfRangeException outside [0, parameterCount).
    AnimatorControllerParameter GetParameter(int32_t index) const;

    void SetBool(const String& name, bool value);
    void SetBool(int32_t id, bool value);
    bool GetBool(const String& name) const;
    bool GetBool(int32_t id) const;
    void SetFloat(const String& name, float value);
    void SetFloat(int32_t id, float value);
    float GetFloat(const String& name) const;
    float GetFloat(int32_t id) const;
    void SetInteger(const String& name, int32_t value);
    void SetInteger(int32_t id, int32_t value);
    int32_t GetInteger(const String& name) const;
    int32_t GetInteger(int32_t id) const;
    void SetTrigger(const String& name);
    void SetTrigger(int32_t id);
    void ResetTrigger(const String& name);
    void ResetTrigger(int32_t id);
    bool IsParameterControlledByCurve(const String&) const { return false; }

    float speed() const noexcept { return m_Speed; }
    void speed(float value);
    AnimatorUpdateMode updateMode() const noexcept { return m_UpdateMode; }
    void updateMode(AnimatorUpdateMode value) { m_UpdateMode = value; }
    bool fireEvents() const noexcept { return m_FireEvents; }
    void fireEvents(bool value) { m_FireEvents = value; }
    bool keepAnimatorStateOnDisable() const noexcept { return m_KeepAnimatorStateOnDisable; }
    void keepAnimatorStateOnDisable(bool value) { m_KeepAnimatorStateOnDisable = value; }

    // Advances this animator by `deltaTime` seconds now (see above). Does
    // nothing unless it is enabled on an active object with a controller.
    void Update(float deltaTime);
    // Reads the controller again: parameters keep values whose name and type
    // still match, layers restart from their default states.
    void Rebind();

    static constexpr float kNoTime = -std::numeric_limits<float>::infinity();
    void Play(const String& stateName, int32_t layer = -1, float normalizedTime = kNoTime);
    void Play(int32_t stateNameHash, int32_t layer = -1, float normalizedTime = kNoTime);
    void PlayInFixedTime(const String& stateName, int32_t layer = -1, float fixedTime = kNoTime);
    void PlayInFixedTime(int32_t stateNameHash, int32_t layer = -1, float fixedTime = kNoTime);
    // Starts a transition to the state lasting `normalizedTransitionDuration`
    // of the current state's length (CrossFadeInFixedTime: seconds).
    void CrossFade(const String& stateName, float normalizedTransitionDuration, int32_t layer = -1,
                   float normalizedTimeOffset = kNoTime);
    void CrossFade(int32_t stateHashName, float normalizedTransitionDuration, int32_t layer = -1,
                   float normalizedTimeOffset = kNoTime);
    void CrossFadeInFixedTime(const String& stateName, float fixedTransitionDuration, int32_t layer = -1,
                              float fixedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(int32_t stateHashName, float fixedTransitionDuration, int32_t layer = -1,
                              float fixedTimeOffset = 0.0f);

    int32_t layerCount() const;
    String GetLayerName(int32_t layerIndex) const;
    // -1 when no layer has that name.
    int32_t GetLayerIndex(const String& layerName) const;
    float GetLayerWeight(int32_t layerIndex) const;
    void SetLayerWeight(int32_t layerIndex, float weight);
    bool HasState(int32_t layerIndex, int32_t stateID) const;

    // Layer indices outside [0, layerCount) are an ArgumentOutOfRangeException;
    // without a controller the infos are empty. Before its first advance a
    // layer reports its default state at its starting time; a Play request
    // shows only after the next advance.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layerIndex) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int32_t layerIndex) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int32_t layerIndex) const;
    bool IsInTransition(int32_t layerIndex) const;
    // The clips playing on the layer (none for a state without motion).
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int32_t layerIndex) const;
    int32_t GetCurrentAnimatorClipInfoCount(int32_t layerIndex) const;
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int32_t layerIndex) const;
    int32_t GetNextAnimatorClipInfoCount(int32_t layerIndex) const;

    // This animator's behaviour copies of type T, in layer and state order.
    template <class T>
    std::shared_ptr<T> GetBehaviour() const {
        for (const auto& b : Behaviours()) {
            if (auto t = std::dynamic_pointer_cast<T>(b)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<std::shared_ptr<T>> GetBehaviours() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& b : Behaviours()) {
            if (auto t = std::dynamic_pointer_cast<T>(b)) out.push_back(std::move(t));
        }
        return out;
    }

    // Loop step 7: advances every enabled animator on an active object.
    static void UpdateAll();

protected:
    void EngineEnable() override;
    void EngineDisable() override;
    void EngineDestroy() override;

private:
    friend struct AnimatorRuntime;

    std::vector<std::shared_ptr<StateMachineBehaviour>> Behaviours() const;
    void AfterFieldsRead();
    void Compile(bool keepParameters);
    void StartPlaying();
    // transitionDuration below 0: a Play; otherwise a crossfade.
    void PlayRequest(int32_t stateHash, int32_t layer, float time, bool fixedTime, float transitionDuration,
                     bool fixedDuration, const String& label, const char* what);

    Ref<RuntimeAnimatorController> m_Controller;
    std::shared_ptr<RuntimeAnimatorController> controllerHold_;
    float m_Speed = 1.0f;
    AnimatorUpdateMode m_UpdateMode = AnimatorUpdateMode::Normal;
    bool m_FireEvents = true;
    bool m_KeepAnimatorStateOnDisable = false;
    std::shared_ptr<AnimatorRuntime> runtime_;
};

} // namespace Engine
