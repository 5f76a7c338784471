#pragma once
// A redirect entity that counts its turn calls. With forwardDamage off, the
// base entity's Damage runs on it instead of the forwarding, so its reads and
// its kill go through the overridden pools and Die.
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

    Engine::Task<std::shared_ptr<DM::DamageRecord>> Damage(int32_t amount, Engine::Ref<DM::IDamageDealer> dealer,
                                                           std::shared_ptr<DM::ImpactRecord> impact, bool ignoreBlock,
                                                           int32_t kind) override {
        if (!forwardDamage) return Entity::Damage(amount, dealer, impact, ignoreBlock, kind);
        return RedirectEntity::Damage(amount, dealer, impact, ignoreBlock, kind);
    }
    Engine::Task<> StartTurn() override {
        ++turnStarts;
        return RedirectEntity::StartTurn();
    }
    Engine::Task<> EndTurn() override {
        ++turnEnds;
        return RedirectEntity::EndTurn();
    }
};

} // namespace Testing
