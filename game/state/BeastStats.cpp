/*
 * Wraps a beast's four numbers in separate counters, either given directly or worked out from an
 * identity and a level. Neither constructor sets the modifiers.
 */
#include "game/state/BeastStats.h"

namespace DM {

namespace {
// The -1 stands for no maximum.
std::shared_ptr<Resource> Counter(int32_t amount) { return std::make_shared<Resource>(amount, -1, false); }

const BeastIdentity& Required(const Engine::Ref<BeastIdentity>& identity) {
    if (!identity.wasSet()) throw Engine::NullReferenceException("Beast statistics need a beast identity.");
    return *identity;
}
} // namespace

BeastStats::BeastStats(int32_t level, int32_t strength, int32_t defense, int32_t aggro)
    : level_(Counter(level)), strength_(Counter(strength)), defense_(Counter(defense)), aggro_(Counter(aggro)) {}

BeastStats::BeastStats(const Engine::Ref<BeastIdentity>& identity, int32_t level) {
    // Checked before the first read of id; a throw here leaves no object behind.
    const BeastIdentity& id = Required(identity);
    level_ = Counter(level);
    strength_ = Counter(BeastIdentity::StatAtLevel(id.baseStr, id.strPerLevel, level));
    defense_ = Counter(BeastIdentity::StatAtLevel(id.baseDef, id.defPerLevel, level));
    aggro_ = Counter(BeastIdentity::StatAtLevel(id.baseAggro, id.aggroPerLevel, level));
}

} // namespace DM
