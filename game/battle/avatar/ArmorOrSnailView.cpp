/*
 * Shows one piece of equipment at a time: SetArmor and SetSnail fill one field and clear the
 * other, then start an asynchronous icon load. The tooltip getters read the same two fields, so
 * they follow the latest call at once, even while the sprite is still loading.
 */
#include "game/battle/avatar/ArmorOrSnailView.h"

#include "engine/core/Exceptions.h"
#include "game/core/AssetManager.h"
#include "game/data/ArmorSetData.h"
#include "game/data/AvatarData.h"
#include "game/data/AvatarEquipmentData.h"
#include "game/data/SnailCharmData.h"
#include "game/state/GlobalGameData.h"

namespace DM {

ENGINE_DEFINE_TYPE(ArmorOrSnailView, "DM") { type.Field("icon", &ArmorOrSnailView::icon); }

namespace {

// Missing global data counts as not upgraded, so the view still works before that data exists.
bool IsUpgraded(const Engine::Ref<ArmorSetData>& armor) {
    Engine::Ref<GlobalGameData> global = GlobalGameData::I();
    if (!global || !global->avatarData() || !global->avatarData()->equipmentData) return false;
    return global->avatarData()->equipmentData->IsEquipmentUpgraded(armor);
}

// Puts the loaded sprite into the view's icon, unless the view moved on meanwhile.
void LoadIcon(const Engine::Ref<ArmorOrSnailView>& view, const Engine::AssetReferenceT<Engine::Sprite>& reference,
              const Engine::String& label) {
    // Equipment drawn without an icon keeps the view's own sprite.
    if (!reference.RuntimeKeyIsValid()) return;
    // The load can finish later, so the view and its current equipment are captured to recognise
    // the request then.
    Engine::Ref<ArmorOrSnailView> self = view;
    Engine::Ref<ArmorSetData> armor = view->armorSet;
    Engine::Ref<SnailCharmData> snail = view->snailCharm;
    AssetManager::I()->Load<Engine::Sprite>(
        reference,
        LoadCallback<Engine::Sprite>([self, armor, snail](Engine::Ref<Engine::Sprite> loaded) {
            // Drops a late result. If armour A is requested and charm B is set before A arrives,
            // armorSet is null and no longer equals A, so A's sprite is ignored.
            if (!self || self->armorSet != armor || self->snailCharm != snail) return;
            if (self->icon) self->icon->sprite(loaded);
        }),
        AssetGroup::Battle, "HUD icon of " + label + " (armour info)");
}

}  // namespace

void ArmorOrSnailView::SetArmor(Engine::Ref<ArmorSetData> armorSet_) {
    if (!armorSet_) throw Engine::ArgumentNullException(name() + ": an armour icon needs its armour set.");
    // Both fields must be settled before LoadIcon, which captures them to identify its request.
    armorSet = std::move(armorSet_);
    snailCharm = nullptr;
    isUpgraded = IsUpgraded(armorSet);
    LoadIcon(Engine::Ref<ArmorOrSnailView>(this), armorSet->icon, armorSet->name());
}

void ArmorOrSnailView::SetSnail(Engine::Ref<SnailCharmData> snailCharm_) {
    if (!snailCharm_) throw Engine::ArgumentNullException(name() + ": a charm icon needs its snail charm.");
    snailCharm = std::move(snailCharm_);
    armorSet = nullptr;
    // Clears what an earlier armour set may have left; charms have no upgraded state here.
    isUpgraded = false;
    LoadIcon(Engine::Ref<ArmorOrSnailView>(this), snailCharm->icon, snailCharm->name());
}

Engine::String ArmorOrSnailView::GetTooltipTitleString() {
    if (armorSet) return armorSet->GetDisplayName(isUpgraded);
    if (snailCharm) return snailCharm->displayName;
    return Engine::String(std::string());
}

Engine::String ArmorOrSnailView::GetTooltipDescriptionString() {
    if (armorSet) return armorSet->description;
    if (snailCharm) return snailCharm->description;
    return Engine::String(std::string());
}

} // namespace DM
