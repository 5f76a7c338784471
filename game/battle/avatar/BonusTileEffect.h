#pragma once
// BonusTileEffect: after every set-up of the beast, marks up to `amount`
// random intact scales that carry no modifier with a copy of its bonus
// modifier, having first taken away the marks it left last time (where an
// impact has not used them up already).
#include <cstdint>

#include "engine/async/Task.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "game/battle/avatar/ArmorEffect.h"

namespace DM {

class BeastScale;
class TileModifier;
namespace Battle {
class Beast;
}

class BonusTileEffect : public ArmorEffect {
    ENGINE_TYPE(BonusTileEffect, ArmorEffect)
public:
    BonusTileEffect() = default;

    // Serialized, in this order.
    Engine::Ref<TileModifier> tileModifierPrefab;
    int32_t amount = 1;

    // The scales marked after the last set-up.
    Engine::List<Engine::Ref<BeastScale>> bonusTiles;

    void StartListeners() override;
    void StopListeners() override;

    Engine::Task<> OnPostSetup();

private:
    static Engine::Ref<Battle::Beast> FightBeast();
};

} // namespace DM
