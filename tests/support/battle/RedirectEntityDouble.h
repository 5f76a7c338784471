#pragma once
// A redirect entity that forwards as a completed redirect does: the target's
// pools and liveness; Damage, Die and Resurrect handed to the target; no turns
// of its own. With forwardDamage off, the base class's Damage runs on it, so
// its reads and its kill go through the overridden pools and Die.
//
// Header-only (the type registers itself implicitly): the support library is
// built against the platform headers only.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/RedirectEntity.h"

namespace Testing {

class RedirectEntityDouble : public DM::RedirectEntity {
public:
    bool forwardDamage = true;
    int32_t turnStarts = 0;
    int32_t turnEnds = 0;

    bool isAlive() const override { return targetEntity->isAlive(); }
    std::shared_ptr<DM::Resource> health() const override { return targetEntity->health(); }
    std::shared_ptr<DM::Resource> block() const override { return targetEntity->block(); }

    Engine::Task<std::shared_ptr<DM::DamageRecord>> Damage(int32_t amount, Engine::Ref<DM::IDamageDealer> dealer,
                                                           std::shared_ptr<DM::ImpactRecord> impact, bool ignoreBlock,
                                                           int32_t kind) override {
        if (!forwardDamage) return Entity::Damage(amount, dealer, impact, ignoreBlock, kind);
        return targetEntity->Damage(amount, dealer, impact, ignoreBlock, kind);
    }
    Engine::Task<> Die(Engine::Ref<DM::IDamageDealer> dealer, bool isDirectHit, bool skipAttackedEvent,
                       bool ignoreInvulnerability, std::shared_ptr<DM::DamageRecord> damageRecord) override {
        return targetEntity->Die(dealer, isDirectHit, skipAttackedEvent, ignoreInvulnerability, damageRecord);
    }
    Engine::Task<> Resurrect(int32_t newHealth) override { return targetEntity->Resurrect(newHealth); }
    Engine::Task<> StartTurn() override {
        ++turnStarts;
        return Engine::CompletedTask();
    }
    Engine::Task<> EndTurn() override {
        ++turnEnds;
        return Engine::CompletedTask();
    }
};

} // namespace Testing
