/*
 * Kills the beast's remaining living parts one at a time inside a single coroutine. The victims
 * are gathered and shuffled before the first pause, so StepDelay can fit however many there are
 * into a fixed stretch of time. Each pause or kill is then awaited before the next begins. The
 * core's tile is fetched once at the start and carries the glows and bursts to the end.
 */
#include "game/battle/beast/BeastDeathEffect.h"

#include <algorithm>
#include <vector>

#include "engine/async/WhenAll.h"
#include "engine/core/GameObject.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/avatar/MoteDropper.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastEffects.h"
#include "game/battle/beast/BeastPart.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/Entity.h"
#include "kelmo/helpers/ZeRereCollections.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastDeathEffect, "DM") {}

void BeastDeathEffect::Awake() { beast_ = GetComponent<Battle::Beast>(); }

// Adds up the step weights, counting 1 for each victim past the tenth, and divides breakDuration
// by that sum plus one. The extra one keeps the divisor above zero with no victims. For 2 victims:
// 2 + 1.0 + 0.6 = 3.6, so the delay is 1.9 / 4.6, about 0.41 s, and the steps last about 0.83 s
// and 0.66 s.
float BeastDeathEffect::StepDelay(int32_t victimCount) {
    float weighted = static_cast<float>(victimCount);
    const int32_t weightedSteps = std::min<int32_t>(10, victimCount);
    for (int32_t i = 0; i < weightedSteps; ++i) weighted += stepWeights[static_cast<size_t>(i)] - 1.0f;
    return breakDuration / (weighted + 1.0f);
}

Engine::Task<> BeastDeathEffect::WaitSeconds(float seconds) { return BeastEffects::WaitSeconds(seconds); }

Engine::Task<> BeastDeathEffect::PlayDeathAnimation(Engine::Ref<BeastCore> core, std::shared_ptr<DeathRecord> record) {
    hasBegunDeathAnimation_ = true;
    std::shared_ptr<DamageRecord> fatal = record ? record->damageRecord : nullptr;
    if (fatal) fatal->damageFlavor = 3;

    std::vector<Engine::Ref<Entity>> victims;
    Engine::Ref<Engine::GameObject> root = gameObject();
    for (const auto& part : GetComponentsInChildren<BeastPart>()) {
        Engine::Ref<Entity> victim = part->entity();
        if (!victim || !victim->isAlive()) continue;
        // An entity on the beast's own object is left out; only parts on other objects are broken
        // here.
        if (victim->gameObject() == root.get()) continue;
        victims.push_back(victim);
    }
    Kelmo::ZeRere::ShuffleList(victims);
    const float delay = StepDelay(static_cast<int32_t>(victims.size()));

    Engine::Ref<Tile> coreTile = core->tile();
    Engine::Ref<BattleEffects> effects = BeastEffects::Find();
    if (effects) BeastEffects::Burst(effects->beastDeathParticlePoolB, coreTile->GetCenter());
    if (effects) BeastEffects::ShakeCamera(effects->extraShake, 1.0f);
    coreTile->Glow(glowColor(), breakDuration + openingPause - 0.4f, 0.0f, 0.8f);
    Engine::Task<> opening = WaitSeconds(openingPause);
    co_await opening;

    Engine::Ref<IDamageDealer> dealer(core);
    std::shared_ptr<ImpactRecord> impact = fatal ? fatal->impact : nullptr;
    for (size_t i = 0; i < victims.size(); ++i) {
        const Engine::Ref<Entity>& victim = victims[i];
        auto damage = std::make_shared<DamageRecord>(dealer, victim, impact, 2);
        damage->isCoreBlast = true;
        Engine::Ref<MoteDropper> dropper = victim->GetComponent<MoteDropper>();
        // Done before Die, so the dropper already knows to hold its motes when the part's death
        // runs.
        if (dropper) dropper->PreventMotesFromDropping();
        const float weight = i < stepWeights.size() ? stepWeights[i] : 1.0f;
        std::vector<Engine::Task<>> step;
        step.push_back(victim->Die(dealer, false, false, true, damage));
        step.push_back(WaitSeconds(delay * weight));
        // The step ends when both tasks have: a death slower than the delay stretches the whole
        // sequence past breakDuration.
        Engine::Task<> stepDone = Engine::WhenAll(step);
        co_await stepDone;
    }

    Engine::Task<> closing = WaitSeconds(closingPause);
    co_await closing;
    coreTile->Glow(glowColor(), 0.35f, 0.8f, 0.1f);
    Engine::Task<> final = WaitSeconds(finalPause);
    co_await final;
    // Looked up again because seconds have passed since the first lookup and the scene's effects
    // may have gone.
    effects = BeastEffects::Find();
    if (effects) BeastEffects::ShakeCamera(effects->beastDeathShake, 1.0f);
    if (effects) BeastEffects::Burst(effects->beastDeathParticlePoolA, coreTile->GetCenter());
}

} // namespace DM
