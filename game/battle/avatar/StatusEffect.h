#pragma once
// StatusEffect: a temporary condition on the avatar, a component on a prefab
// that the avatar instantiates as its child with an amount. Declared ahead
// here with what the avatar's status list uses (the merge rule, the amount,
// initialisation and the listener hooks); the status effects complete it
// with the turn-start tick and the HUD members.
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/Resource.h"
#include "kelmo/addressables/AddressableMonoBehaviour.h"

namespace DM {

class Avatar;

// How a second application of a status of the same type merges into the first.
enum class DuplicateBehavior : int32_t {
    KeepHigher = 0,  // the amount becomes the new one when that is higher
    Add = 1,         // the new amount is added
};

// Some statuses (protection) refuse negative ones.
enum class EffectType : int32_t {
    Positive = 0,
    Negative = 1,
};

class StatusEffect : public Kelmo::AddressableMonoBehaviour {
    ENGINE_TYPE(StatusEffect, AddressableMonoBehaviour)
public:
    // How the status effect's value changes when a status effect of the same type is added.
    DuplicateBehavior duplicateBehavior = DuplicateBehavior::KeepHigher;
    // Some status effects like Protection will prevent a Negative status from being added.
    EffectType effectType = EffectType::Positive;

    // The amount: no maximum, never below 0. Made by Initialize.
    std::shared_ptr<Resource> value() const { return value_; }
    // The avatar it is on: set by Initialize, cleared when destroyed.
    Engine::Ref<Avatar> avatar;

    // Binds a new instance to the avatar with its amount, then starts its listeners.
    void Initialize(Engine::Ref<Avatar> avatar, int32_t amount);

    // Hook into the avatar, its entity, its stats or the fight; and undo that.
    virtual void StartListeners() = 0;
    virtual void StopListeners() = 0;

protected:
    StatusEffect() = default;
    void OnDestroy() override;

private:
    std::shared_ptr<Resource> value_;
};

} // namespace DM
