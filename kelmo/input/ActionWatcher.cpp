/*
 * Queues the states that one input action's callbacks produce and hands them out one per Update.
 * The callbacks append to stateQueue and leave actionState_ alone; Update takes the front entry,
 * then queues whatever follows from it: repeat ticks, On or None.
 */
#include "kelmo/input/ActionWatcher.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace Kelmo {

using Engine::InputAction;
using Engine::Mathf;

namespace {
double Now() { return static_cast<double>(Engine::Time::realtimeSinceStartup()); }
} // namespace

// A rate of 10 is stored as an interval of 0.1 s. A rate of 0 becomes infinity, so the tick
// quotient in Update stays at zero.
ActionWatcher::ActionWatcher(std::shared_ptr<InputAction> action, float repeatDelay, float repeatRate)
    : action_(std::move(action)), repeatDelay_(repeatDelay), repeatRate_(1.0f / repeatRate) {
    if (!action_) throw Engine::NullReferenceException();
    self_ = std::make_shared<ActionWatcher*>(this);
    std::weak_ptr<ActionWatcher*> self = self_;
    performedHandler_ = Handler::Bind(&performedHandler_, [self](InputAction::CallbackContext c) {
        if (auto watcher = self.lock()) (*watcher)->OnPerformed(c);
    });
    canceledHandler_ = Handler::Bind(&canceledHandler_, [self](InputAction::CallbackContext c) {
        if (auto watcher = self.lock()) (*watcher)->OnCanceled(c);
    });
    // Kept apart from action_, whose setter does not move the subscription: the handlers stay on
    // this action until Destroy.
    subscribed_ = action_;
    subscribed_->performed += performedHandler_;
    subscribed_->canceled += canceledHandler_;
}

ActionWatcher::~ActionWatcher() { Destroy(); }

void ActionWatcher::Destroy() {
    self_.reset();
    if (!subscribed_) return;
    subscribed_->performed -= performedHandler_;
    subscribed_->canceled -= canceledHandler_;
    subscribed_.reset();
}

void ActionWatcher::OnPerformed(InputAction::CallbackContext) {
    // At most one press per update.
    if (pressedThisUpdate) return;
    // Still held (a value action keeps performing while it moves): nothing new starts.
    if (isOn() && !stateQueue.Contains(ActionState::Up)) return;
    stateQueue.Add(ActionState::Down);
    startTime_ = Now();
    lifeTime_ = 0.0;
    atRepeat_ = 0;
    pressedThisUpdate = true;
}

void ActionWatcher::OnCanceled(InputAction::CallbackContext) { stateQueue.Add(ActionState::Up); }

void ActionWatcher::Update() {
    if (stateQueue.Count() > 0) {
        actionState_ = stateQueue[0];
        stateQueue.RemoveAt(0);
        pressedThisUpdate = false;
    }
    if (isOn()) {
        lifeTime_ = Now() - (startTime_ + static_cast<double>(repeatDelay_));
        // The quotient is narrowed to single precision before the floor.
        const float ticks = static_cast<float>(lifeTime_ / static_cast<double>(repeatRate_));
        // With a delay of 0.35 s and an interval of 0.1 s, 0.60 s after the press gives 0.25 / 0.1
        // = 2.5, so two ticks are due. Negative values during the delay clamp to 0.
        const int32_t count = Mathf::ToInt32(Mathf::Max(0.0f, Mathf::Floor(ticks)));
        if (atRepeat_ < count) {
            for (int32_t i = atRepeat_; i < count; ++i) stateQueue.Add(ActionState::Repeating);
            atRepeat_ = count;
        } else if (stateQueue.Count() == 0 && actionState_ != ActionState::On) {
            // Queued only when nothing waits, so a pending Up is not delayed.
            stateQueue.Add(ActionState::On);
        }
    }
    if (actionState_ == ActionState::Up) stateQueue.Add(ActionState::None);
}

} // namespace Kelmo
