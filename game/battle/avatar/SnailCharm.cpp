/*
 * Forwards start and stop to the armour effects beside it. Awake collects them, so it has to run
 * before StartListeners, which would otherwise loop over an empty list.
 */
#include "game/battle/avatar/SnailCharm.h"

#include "game/battle/avatar/ArmorEffect.h"
#include "game/battle/avatar/Avatar.h"
#include "game/data/SnailCharmData.h"

namespace DM {

ENGINE_DEFINE_TYPE(SnailCharm, "DM") { type.Field("data", &SnailCharm::data); }

void SnailCharm::Awake() { armorEffects = GetComponents<ArmorEffect>(); }

void SnailCharm::StartListeners(Engine::Ref<Avatar> avatar) {
    for (const Engine::Ref<ArmorEffect>& effect : armorEffects) {
        // The avatar is assigned first so that the effect's StartListeners can already use it.
        effect->avatar(avatar);
        effect->StartListeners();
    }
}

void SnailCharm::StopListeners() {
    for (const Engine::Ref<ArmorEffect>& effect : armorEffects)
        if (effect) effect->StopListeners();
}

} // namespace DM
