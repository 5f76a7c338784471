#pragma once
// BeastCondition and its five kinds: the component a full buildup counter adds
// to the beast. It applies a one-time effect when gained, may hold a lasting
// effect while it exists, and counts two of the beast's turn ends down before
// it resets its counter and removes itself.
//
// Lifetime: AddComponent runs Awake at once (duration 2, tick-down subscribed
// to the beast's onEndTurn, the lasting effect on); the last tick-down resets
// the counter and destroys the component, which the engine removes at the end
// of the frame (OnDestroy: unsubscribe, the lasting effect off). The stat
// changes of Anger, Scar and Weak stay for the fight.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/core/Resource.h"
#include "game/data/BeastConditionType.h"

namespace DM {

namespace Battle {
class Beast;
}

class BeastCondition : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastCondition, MonoBehaviour)
public:
    BeastCondition() = default;

    // Turns left; starts at 2, no maximum.
    const std::shared_ptr<Resource>& duration() const { return duration_; }
    // The beast on the same object.
    Engine::Ref<Battle::Beast> beast;

    virtual BeastConditionType conditionType() const = 0;
    // The lasting effect on and off.
    virtual void StartEvents() = 0;
    virtual void StopEvents() = 0;
    // The one-time effect, awaited right after the beast's onGainCondition.
    virtual Engine::Task<> ApplyInstantEffect() = 0;
    // A handler of the beast's onEndTurn.
    virtual Engine::Task<> TickDownDuration();

    // One turn end left.
    bool isFading() const { return duration_ && duration_->amount() == 1; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Resource> duration_;
};

// Aggro +1 (no upper bound); the rampage counter does not run down while angry.
class AngerCondition : public BeastCondition {
    ENGINE_TYPE(AngerCondition, BeastCondition)
public:
    AngerCondition() = default;
    BeastConditionType conditionType() const override { return BeastConditionType::Anger; }
    void StartEvents() override {}
    void StopEvents() override {}
    Engine::Task<> ApplyInstantEffect() override;
};

// Defense -1 (not below 1); no regrowth while scarred.
class ScarCondition : public BeastCondition {
    ENGINE_TYPE(ScarCondition, BeastCondition)
public:
    ScarCondition() = default;
    BeastConditionType conditionType() const override { return BeastConditionType::Scar; }
    void StartEvents() override {}
    void StopEvents() override {}
    Engine::Task<> ApplyInstantEffect() override;
};

// No effect of its own: the turns skip planning, setup and the first resolve.
class SlowCondition : public BeastCondition {
    ENGINE_TYPE(SlowCondition, BeastCondition)
public:
    SlowCondition() = default;
    BeastConditionType conditionType() const override { return BeastConditionType::Slow; }
    void StartEvents() override {}
    void StopEvents() override {}
    Engine::Task<> ApplyInstantEffect() override;
};

// Hides the attacks, plays the stunned animation, then moves the avatar out of
// any tile it now overlaps; the turns skip as for Slow.
class StunCondition : public BeastCondition {
    ENGINE_TYPE(StunCondition, BeastCondition)
public:
    StunCondition() = default;
    BeastConditionType conditionType() const override { return BeastConditionType::Stun; }
    void StartEvents() override {}
    void StopEvents() override {}
    Engine::Task<> ApplyInstantEffect() override;
};

// Strength -1 (not below 1); every attack deals half damage while it lasts.
class WeakCondition : public BeastCondition {
    ENGINE_TYPE(WeakCondition, BeastCondition)
public:
    static constexpr float kWeakDamageModifier = 0.5f;

    WeakCondition() = default;
    BeastConditionType conditionType() const override { return BeastConditionType::Weak; }
    void StartEvents() override;
    void StopEvents() override;
    Engine::Task<> ApplyInstantEffect() override;

private:
    void SetDamageModifiers(float value);
};

} // namespace DM
