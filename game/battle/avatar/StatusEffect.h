#pragma once
// StatusEffect: a temporary condition on the avatar, a component on a prefab
// that the avatar instantiates as its child with an amount. The amount is
// `value`: it falls by 1 at every player-turn start and the status goes when
// it reaches 0. While present a status hooks into the avatar, its entity, its
// stats or the fight (StartListeners) and unhooks when destroyed.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector3.h"
#include "engine/render/Sprite.h"
#include "game/battle/avatar/TooltipVariables.h"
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
    // Serialized.
    Engine::String displayName = Engine::String(std::string());
    // A format string; argument 0 is the current value.
    Engine::String description = Engine::String(std::string());
    Engine::Ref<Engine::Sprite> icon;
    // Sound event path played when the status acts; empty is silent.
    Engine::String triggerSound = Engine::String(std::string());
    // How the status effect's value changes when a status effect of the same type is added.
    DuplicateBehavior duplicateBehavior = DuplicateBehavior::KeepHigher;
    // Some status effects like Protection will prevent a Negative status from being added.
    EffectType effectType = EffectType::Positive;

    // The amount: no maximum, never below 0. Made by Initialize.
    std::shared_ptr<Resource> value() const { return value_; }
    // The avatar it is on: set by Initialize, cleared when destroyed.
    Engine::Ref<Avatar> avatar;

    // Binds a new instance to the avatar with its amount, hooks the fight's
    // player-turn start, then starts its listeners.
    void Initialize(Engine::Ref<Avatar> avatar, int32_t amount);
    // The merge rule of duplicateBehavior; the resource change is not awaited.
    void OnDuplicateAdded(int32_t amount);
    // A new record holding the current value.
    std::shared_ptr<TooltipVariables> GetTooltipVariables() const;
    // Plays triggerSound once; nothing when it is empty.
    void PlayActivateSound() const;

    // The turn-start tick: loses 1 (not awaited) and removes the status at 0.
    virtual Engine::Task<> OnPlayerTurnStart();
    // Hook into the avatar, its entity, its stats or the fight; and undo that.
    virtual void StartListeners() = 0;
    virtual void StopListeners() = 0;

protected:
    StatusEffect() = default;
    void OnDestroy() override;

    // A cyan floating text at `at`, kept inside the arena; nothing without
    // the stamp manager or the visual settings.
    static void Stamp(const Engine::String& text, Engine::Vector3 at);

private:
    std::shared_ptr<Resource> value_;
};

} // namespace DM
