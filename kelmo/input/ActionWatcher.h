#pragma once
// ActionWatcher: turns one input action's callbacks into a state that stays
// fixed for one update of the input service.
//
// Presses (`performed`) and releases (`canceled`) arrive between updates and
// are queued; each Update takes one queued state. A press reads Down for one
// update, then On while held; once the repeat delay has passed, a Repeating
// state is queued for every repeat interval that has elapsed (several after a
// long frame, shown one per update), like a held key. A release queues Up
// behind any ticks still queued; Up reads for one update, then None.
//
// Time is real time (Time::realtimeSinceStartup, widened to double). The
// watcher subscribes to the action when made and unsubscribes in Destroy (or
// when freed, whichever comes first).
#include <cstdint>
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/List.h"
#include "engine/input/InputAction.h"

namespace Kelmo {

enum class ActionState : int32_t {
    None = 0,       // idle
    Down = 1,       // went down in this update
    On = 2,         // held
    Repeating = 3,  // a repeat tick in this update
    Up = 4,         // went up in this update
};

class ActionWatcher {
public:
    // `repeatRate` is in ticks per second; the watcher keeps its interval (1 / rate).
    ActionWatcher(std::shared_ptr<Engine::InputAction> action, float repeatDelay, float repeatRate);
    ~ActionWatcher();
    ActionWatcher(const ActionWatcher&) = delete;
    ActionWatcher& operator=(const ActionWatcher&) = delete;

    const std::shared_ptr<Engine::InputAction>& action() const noexcept { return action_; }
    void action(std::shared_ptr<Engine::InputAction> value) { action_ = std::move(value); }
    float repeatDelay() const noexcept { return repeatDelay_; }
    void repeatDelay(float value) noexcept { repeatDelay_ = value; }
    // The repeat interval in seconds.
    float repeatRate() const noexcept { return repeatRate_; }
    void repeatRate(float value) noexcept { repeatRate_ = value; }
    // Real time of the last accepted press.
    double startTime() const noexcept { return startTime_; }
    void startTime(double value) noexcept { startTime_ = value; }
    // Seconds past the end of the repeat delay (negative while it runs).
    double lifeTime() const noexcept { return lifeTime_; }
    void lifeTime(double value) noexcept { lifeTime_ = value; }
    // Repeat ticks queued since the press.
    int32_t atRepeat() const noexcept { return atRepeat_; }
    void atRepeat(int32_t value) noexcept { atRepeat_ = value; }
    ActionState actionState() const noexcept { return actionState_; }
    void actionState(ActionState value) noexcept { actionState_ = value; }

    bool isDown() const noexcept { return actionState_ == ActionState::Down; }
    bool isOn() const noexcept {
        return actionState_ == ActionState::Down || actionState_ == ActionState::On ||
               actionState_ == ActionState::Repeating;
    }
    // The press itself counts as the first repeat.
    bool isRepeating() const noexcept {
        return actionState_ == ActionState::Down || actionState_ == ActionState::Repeating;
    }
    bool isUp() const noexcept { return actionState_ == ActionState::Up; }

    // A press was accepted and its Down has not been taken yet.
    bool pressedThisUpdate = false;
    // Pending states, taken one per update.
    Engine::List<ActionState> stateQueue;

    // Stops listening to the action (safe to call more than once).
    void Destroy();
    void Update();
    void OnPerformed(Engine::InputAction::CallbackContext context);
    void OnCanceled(Engine::InputAction::CallbackContext context);

private:
    using Handler = Engine::Delegate<void(Engine::InputAction::CallbackContext)>;

    std::shared_ptr<Engine::InputAction> action_;
    float repeatDelay_ = 0.0f;
    float repeatRate_ = 0.0f;
    double startTime_ = 0.0;
    double lifeTime_ = 0.0;
    int32_t atRepeat_ = 0;
    ActionState actionState_ = ActionState::None;

    // The subscriptions, kept so that Destroy removes exactly these. The
    // handlers reach the watcher through `self_`, which Destroy drops, so a
    // raise already under way never reaches a destroyed watcher.
    std::shared_ptr<Engine::InputAction> subscribed_;
    std::shared_ptr<ActionWatcher*> self_;
    Handler performedHandler_;
    Handler canceledHandler_;
};

} // namespace Kelmo
