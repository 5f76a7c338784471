/*
 * Cancels attacks of the current fight's beast, chosen by cancelMode. The beast's attacks are
 * copied into a local list first, and each mode then selects from that list. The work is done
 * before the task completes, with nothing awaited.
 */
#include "game/battle/ability/DistractBeastEffect.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/MovePath.h"
#include "kelmo/helpers/ZeRereCollections.h"

namespace DM {

ENGINE_DEFINE_TYPE(DistractBeastEffect, "DM") { type.Field("cancelMode", &DistractBeastEffect::cancelMode); }

using Engine::Ref;

Engine::Task<> DistractBeastEffect::Execute(PlayerAbilityTrigger, Ref<Projectile>, std::shared_ptr<ImpactRecord> impact,
                                            std::shared_ptr<MovePath>, Ref<AreaOfEffect>, int32_t) {
    Ref<FightManager> fight = FightManager::I();
    if (!fight || !fight->beast()) throw Engine::NullReferenceException(name() + ": there is no fighting beast.");
    const std::vector<Ref<BeastAttack>> attacks = fight->beast()->GetAllAttacks();
    switch (cancelMode) {
        case CancelMode::All:
            for (const Ref<BeastAttack>& attack : attacks) attack->Cancel();
            break;
        case CancelMode::RandomActive: {
            // Filtered before the draw, so that an inactive attack is not picked and the cancel
            // wasted.
            std::vector<Ref<BeastAttack>> active;
            for (const Ref<BeastAttack>& attack : attacks)
                if (attack->isActive()) active.push_back(attack);
            // With no active attack there is nothing to draw from, and the effect ends quietly.
            if (!active.empty()) Kelmo::ZeRere::PickRandom(active)->Cancel();
            break;
        }
        case CancelMode::FromImpact: {
            if (!impact) {
                Engine::Debug::LogError(name() + ": distracting from an impact needs an event that has one.", this);
                break;
            }
            // The order of the hits decides, not the order of the attacks. With hits A, B and
            // attacks X (armed by B), Y (armed by A), A is looked up first and Y is cancelled.
            for (const Ref<Entity>& entity : impact->hitEntities) {
                if (!entity) continue;  // destroyed since the hit
                Ref<BeastAttack> enabled;
                for (const Ref<BeastAttack>& attack : attacks) {
                    if (attack->attackingEntities().Contains(entity)) {
                        enabled = attack;
                        break;
                    }
                }
                // A hit entity that arms no attack is passed over and the next one is tried; the
                // first match ends the search.
                if (enabled) {
                    enabled->Cancel();
                    break;
                }
            }
            break;
        }
    }
    co_return;
}

} // namespace DM
