/*
 * Fills the HUD list by finding the armour set among the avatar's children and spawning one pooled
 * view per piece of equipment data. Views are only added, never returned to the pool here, so a
 * second SetAvatar call would append to the first list.
 */
#include "game/battle/avatar/ArmorInfoListView.h"

#include "engine/core/Exceptions.h"
#include "game/battle/avatar/ArmorOrSnailView.h"
#include "game/battle/avatar/ArmorSet.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/SnailCharm.h"
#include "game/data/ArmorSetData.h"
#include "game/data/SnailCharmData.h"

namespace DM {

ENGINE_DEFINE_TYPE(ArmorInfoListView, "DM") { type.Field("viewPool", &ArmorInfoListView::viewPool); }

namespace {
Engine::Ref<ArmorOrSnailView> SpawnView(const Engine::Ref<Kelmo::PrefabPool>& pool) {
    if (!pool) throw Engine::NullReferenceException("The armour list has no view pool.");
    Engine::Ref<ArmorOrSnailView> view = pool->Spawn<ArmorOrSnailView>();
    if (!view) throw Engine::NullReferenceException(pool->name() + ": the pool gave no armour view.");
    return view;
}
}  // namespace

void ArmorInfoListView::SetAvatar(Engine::Ref<Avatar> avatar) {
    // No avatar, no armour set or an entry without data leaves out the icons concerned instead of
    // failing.
    if (!avatar) return;
    // The set worn in this fight: the one the fight's set-up equipped.
    Engine::Ref<ArmorSet> worn = avatar->GetComponentInChildren<ArmorSet>(true);
    if (!worn) return;
    if (worn->data) SpawnView(viewPool)->SetArmor(worn->data);
    for (const Engine::Ref<SnailCharm>& snail : worn->snails.ToArray())
        if (snail && snail->data) SpawnView(viewPool)->SetSnail(snail->data);
}

} // namespace DM
