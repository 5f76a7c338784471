/*
 * Passes the avatar to the effects and charms and controls when they start and stop. Charms have
 * to be added before EquipTo, which starts those it finds at that moment.
 */
#include "game/battle/avatar/ArmorSet.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "game/battle/avatar/ArmorEffect.h"
#include "game/battle/avatar/Avatar.h"
#include "game/data/ArmorSetData.h"

namespace DM {

ENGINE_DEFINE_TYPE(ArmorSet, "DM") { type.Field("data", &ArmorSet::data); }

// Collected once, so an effect component added after waking is neither started nor stopped by the
// set.
void ArmorSet::Awake() { armorEffects = GetComponents<ArmorEffect>(); }

void ArmorSet::AddSnail(Engine::Ref<SnailCharm> snail) {
    if (!snail) throw Engine::ArgumentNullException("ArmorSet.AddSnail needs a snail charm.");
    snail->transform()->SetParent(transform(), true);
    snails.Add(std::move(snail));
}

void ArmorSet::EquipTo(Engine::Ref<Avatar> avatar) {
    if (!avatar) throw Engine::ArgumentNullException("ArmorSet.EquipTo needs the avatar.");
    transform()->SetParent(avatar->transform(), true);
    equipped_ = true;
    for (const Engine::Ref<ArmorEffect>& effect : armorEffects) {
        // The avatar has to be set first, because StartListeners may call RequireAvatar.
        effect->avatar(avatar);
        effect->StartListeners();
    }
    for (const Engine::Ref<SnailCharm>& snail : snails.ToArray()) snail->StartListeners(avatar);
}

void ArmorSet::OnDestroy() {
    if (!equipped_) return;
    // Cleared before the stops, so they run at most once per equip.
    equipped_ = false;
    for (const Engine::Ref<ArmorEffect>& effect : armorEffects)
        if (effect) effect->StopListeners();
    for (const Engine::Ref<SnailCharm>& snail : snails.ToArray())
        if (snail) snail->StopListeners();
}

} // namespace DM
