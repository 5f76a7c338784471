/*
 * Splits an amount of motes among the droppers by weight, builds a shuffled list just long enough
 * for all the shares, and deals it out in dropper order. Start finds the amount and kinds from the
 * beast's stats and the fight's table. HandOut can also be called directly, so it repeats the test
 * for a beast that drops nothing. When the weights add up to zero or there are no kinds, the
 * droppers are switched off.
 */
#include "game/battle/beast/BeastMotePool.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Exceptions.h"
#include "game/battle/avatar/MoteDropper.h"
#include "game/battle/fight/FightManager.h"
#include "game/data/MoteDataLookup.h"
#include "game/state/BeastStats.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastMotePool, "DM") { type.Requires<Battle::Beast>(); }

void BeastMotePool::Awake() { beast = GetComponent<Battle::Beast>(); }

void BeastMotePool::Start() {
    // Tested before the exceptions below, so a beast without motes needs neither a mote table nor
    // stats.
    if (beast && beast->identity && !beast->identity->dropsMotes) {
        DisableAllMoteDroppers();
        return;
    }
    Engine::Ref<FightManager> fight = FightManager::I();
    if (!fight || !fight->moteDataLookup)
        throw Engine::InvalidOperationException(Engine::String("Beast " + name().str() + " hands out motes without a fight's mote table."));
    if (!beast || !beast->stats())
        throw Engine::InvalidOperationException(Engine::String("Beast " + name().str() + " hands out motes before its stats were assigned."));
    const int32_t amount = fight->moteDataLookup->GetMoteDropAmount(beast->stats()->level()->amount());
    HandOut(amount, fight->moteDataLookup->GetDroppedMoteTypes(fight->biome(), beast->identity));
}

void BeastMotePool::DisableAllMoteDroppers() {
    for (const auto& dropper : GetComponentsInChildren<MoteDropper>()) dropper->PreventMotesFromDropping();
}

void BeastMotePool::HandOut(int32_t amount, const std::vector<Mote>& kinds) {
    if (beast && beast->identity && !beast->identity->dropsMotes) {
        DisableAllMoteDroppers();
        return;
    }
    std::vector<Engine::Ref<MoteDropper>> droppers = GetComponentsInChildren<MoteDropper>();
    if (droppers.empty()) {
        Engine::Debug::LogWarning(Engine::String("Beast " + name().str() + " has no mote droppers."), this);
        return;
    }
    float total = 0.0f;
    for (const auto& dropper : droppers) total += dropper->weight;
    // The total is the divisor of each share, so zero must stop here.
    if (total == 0.0f) {
        Engine::Debug::LogWarning(Engine::String("Beast " + name().str() + " has mote droppers of no weight."), this);
        DisableAllMoteDroppers();
        return;
    }
    // Each share is rounded on its own, halves to even.
    std::vector<int32_t> shares;
    // The sum of the rounded shares, which can differ from amount. With two equal droppers, 5
    // motes give 2.5 each, rounded to 2, so 4 are needed; 3 motes give 1.5 each, rounded to 2, so
    // again 4.
    int32_t needed = 0;
    for (const auto& dropper : droppers) {
        const float share = dropper->weight * static_cast<float>(amount) / total;
        shares.push_back(static_cast<int32_t>(std::nearbyint(share)));
        needed += shares.back();
    }
    // Also guards the loop below, which would never end with no kind to add.
    if (kinds.empty()) {
        Engine::Debug::LogWarning(Engine::String("Beast " + name().str() + " drops no kind of mote here."), this);
        DisableAllMoteDroppers();
        return;
    }
    std::vector<Mote> motes;
    // Takes the kinds in turn, so their counts stay as even as possible: kinds A and B with 5
    // needed give A B A B A.
    while (static_cast<int32_t>(motes.size()) < needed)
        for (Mote kind : kinds)
            if (static_cast<int32_t>(motes.size()) < needed) motes.push_back(kind);
    const int32_t count = static_cast<int32_t>(motes.size());
    // Each place swaps with itself or a later one, which relies on Range leaving out its upper
    // bound.
    for (int32_t i = 0; i < count; ++i) std::swap(motes[static_cast<size_t>(i)], motes[static_cast<size_t>(Engine::Random::Range(i, count))]);

    std::string counts;
    for (Mote kind : kinds) {
        int32_t n = 0;
        for (Mote mote : motes) n += mote == kind ? 1 : 0;
        counts += " " + std::to_string(static_cast<int32_t>(kind)) + "x" + std::to_string(n);
    }
    Engine::Debug::Log(Engine::String("Beast " + name().str() + " carries motes:" + counts), this);

    // Runs on across droppers, so no mote is dealt twice; a dropper with a share of 0 gets none.
    size_t next = 0;
    for (size_t d = 0; d < droppers.size(); ++d)
        for (int32_t k = 0; k < shares[d] && next < motes.size(); ++k) droppers[d]->AddMoteDrop(motes[next++]);
}

} // namespace DM
