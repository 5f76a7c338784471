/*
 * Re-marks random scales each time the beast reports onPostSetup. OnPostSetup first strips the
 * scales remembered in bonusTiles, then gathers the free ones and draws from them without repeats.
 * bonusTiles carries the marks from one set-up to the next.
 */
#include "game/battle/avatar/BonusTileEffect.h"

#include <algorithm>
#include <typeindex>

#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "game/battle/avatar/TileModifier.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/fight/FightManager.h"
#include "kelmo/helpers/ZeRereCollections.h"

namespace DM {

ENGINE_DEFINE_TYPE(BonusTileEffect, "DM") {
    type.Field("tileModifierPrefab", &BonusTileEffect::tileModifierPrefab);
    type.Field("amount", &BonusTileEffect::amount);
}

namespace {
using PlainHandler = AsyncCallback<>::AsyncHandler;
}  // namespace

Engine::Ref<Battle::Beast> BonusTileEffect::FightBeast() {
    Engine::Ref<FightManager> fight = FightManager::I();
    return fight ? fight->beast() : Engine::Ref<Battle::Beast>();
}

void BonusTileEffect::StartListeners() {
    Engine::Ref<Battle::Beast> beast = FightBeast();
    if (!beast) throw Engine::NullReferenceException(name() + ": bonus tiles need the fight's beast.");
    beast->onPostSetup->Add(PlainHandler(this, &BonusTileEffect::OnPostSetup));
}

void BonusTileEffect::StopListeners() {
    // A missing fight or beast is accepted here, unlike in StartListeners: with no beast there is
    // nothing to unsubscribe from.
    if (Engine::Ref<Battle::Beast> beast = FightBeast())
        beast->onPostSetup->Remove(PlainHandler(this, &BonusTileEffect::OnPostSetup));
}

Engine::Task<> BonusTileEffect::OnPostSetup() {
    if (!tileModifierPrefab) throw Engine::NullReferenceException(name() + ": the bonus modifier prefab is not set.");
    // Modifiers are removed by the prefab's runtime type, not by instance, so the remembered scale
    // needs no link to its copy.
    const std::type_index kind(typeid(*tileModifierPrefab));
    // Walks a copy, so a change to bonusTiles during removal cannot upset the loop. Scales that
    // are gone by now are skipped.
    for (const Engine::Ref<BeastScale>& scale : bonusTiles.ToArray())
        if (scale) scale->RemoveTileModifier(kind);
    bonusTiles.Clear();

    Engine::Ref<Battle::Beast> beast = FightBeast();
    if (!beast) throw Engine::NullReferenceException(name() + ": bonus tiles need the fight's beast.");
    if (beast->allScales().Count() == 0) co_return;

    Engine::List<Engine::Ref<BeastScale>> candidates;
    for (const Engine::Ref<BeastScale>& scale : beast->allScales()) {
        // Popped scales and those still holding any modifier, from whatever source, are left out.
        if (!scale || beast->poppedScales().Contains(scale) || scale->tileModifierCount() > 0) continue;
        candidates.Add(scale);
    }
    // Asking for 3 with 2 candidates marks 2; an amount of zero or less marks none.
    const int32_t marks = std::min(amount, candidates.Count());
    for (int32_t i = 0; i < marks; ++i) {
        Engine::Ref<BeastScale> scale = Kelmo::ZeRere::PickRandom(candidates);
        // Taken out of the pool so that no scale is drawn twice.
        candidates.Remove(scale);
        Engine::Ref<TileModifier> copy = Engine::Object::Instantiate(tileModifierPrefab, scale->transform());
        scale->AddTileModifier(copy);
        bonusTiles.Add(scale);
    }
}

} // namespace DM
