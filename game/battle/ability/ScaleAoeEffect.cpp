/*
 * Rescales the ability's area data in place, using a resolved variable times a fixed factor.
 */
#include "game/battle/ability/ScaleAoeEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/fight/AoeData.h"

namespace DM {

ENGINE_DEFINE_TYPE(ScaleAoeEffect, "DM") {
    type.Field("scaleMultiplier", &ScaleAoeEffect::scaleMultiplier);
    type.Field("scale", &ScaleAoeEffect::scale);
}

Engine::Task<> ScaleAoeEffect::Execute() {
    Engine::Ref<PlayerAbility> owner = ability();
    // Each link is tested in order before the dereference below, so a missing one gives a named
    // error.
    if (!owner || !owner->projectileData || !owner->projectileData->aoeData)
        throw Engine::NullReferenceException(name() + ": the ability has no area data.");
    AoeData& data = *owner->projectileData->aoeData;
    // With a multiplier of 3 and scale 0.5 the factor is 1.5: a data scale of 2 becomes 3, and a
    // second run makes it 4.5.
    const float factor = static_cast<float>(Resolve(scaleMultiplier, "scaleMultiplier")) * scale;
    data.scale = data.scale * factor;
    co_return;
}

} // namespace DM
