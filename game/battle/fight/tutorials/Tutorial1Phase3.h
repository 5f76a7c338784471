#pragma once
// Tutorial1Phase3: aiming and firing. Asks the player to pick the ability,
// then to fire it while it is readied (and back when it is put away); the
// first ability that ends moves on.
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/dialogue/TutorialPhase.h"

namespace DM {

class Avatar;
class PlayerAbility;
class TutorialPrompt;

class Tutorial1Phase3 : public TutorialPhase {
    ENGINE_TYPE(Tutorial1Phase3, void)
public:
    // Serialized.
    Engine::Ref<TutorialPrompt> selectAbilityPrompt;
    Engine::Ref<TutorialPrompt> fireAbilityPrompt;

    void OnBegin() override;
    void OnEnd() override;

    Engine::Task<> OnAbilityReady(Engine::Ref<PlayerAbility> ability);
    Engine::Task<> OnAbilityUnready(Engine::Ref<PlayerAbility> ability);
    Engine::Task<> OnAbilityEnd(Engine::Ref<PlayerAbility> ability);

private:
    Engine::Ref<Avatar> avatar_;
};

} // namespace DM
