/*
 * Picks an icon and a category string by the item's class, then shows them, or the item's own name
 * once it is owned. Refresh first gathers both values in locals and checks them, and only then
 * writes to the icon and the name text.
 */
#include "game/homebase/ItemPreview.h"

#include "engine/core/Exceptions.h"
#include "engine/core/TypeInfo.h"
#include "game/data/ArmorSetData.h"
#include "game/data/BowWeapon.h"
#include "game/data/DaggerWeapon.h"
#include "game/data/HammerWeapon.h"
#include "game/data/SpellbookWeapon.h"
#include "game/data/SwordWeapon.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(ItemPreview, "DM") {
    type.Field("icon", &ItemPreview::icon);
    type.Field("nameText", &ItemPreview::nameText);
    type.Field("ownedText", &ItemPreview::ownedText);
    type.Field("unknownIcon", &ItemPreview::unknownIcon);
    type.Field("armorIcon", &ItemPreview::armorIcon);
    type.Field("swordIcon", &ItemPreview::swordIcon);
    type.Field("bowIcon", &ItemPreview::bowIcon);
    type.Field("hammerIcon", &ItemPreview::hammerIcon);
    type.Field("daggerIcon", &ItemPreview::daggerIcon);
    type.Field("spellbookIcon", &ItemPreview::spellbookIcon);
    type.Field("unknownString", &ItemPreview::unknownString);
    type.Field("armorString", &ItemPreview::armorString);
    type.Field("swordString", &ItemPreview::swordString);
    type.Field("bowString", &ItemPreview::bowString);
    type.Field("daggerString", &ItemPreview::daggerString);
    type.Field("hammerString", &ItemPreview::hammerString);
    type.Field("spellbookString", &ItemPreview::spellbookString);
}

void ItemPreview::Refresh(const Ref<Equipment>& item, bool owned) {
    // Set before the checks below, so the marker has changed even when Refresh throws.
    ownedText->SetActive(owned);

    Ref<Sprite> picked;
    String category;
    if (item == nullptr) {
        picked = unknownIcon;
        category = unknownString;
    } else if (item.As<ArmorSetData>()) {
        picked = armorIcon;
        category = armorString;
    } else if (item.As<SwordWeapon>()) {
        picked = swordIcon;
        category = swordString;
    } else if (item.As<BowWeapon>()) {
        picked = bowIcon;
        category = bowString;
    } else if (item.As<HammerWeapon>()) {
        picked = hammerIcon;
        category = hammerString;
    } else if (item.As<DaggerWeapon>()) {
        picked = daggerIcon;
        category = daggerString;
    } else if (item.As<SpellbookWeapon>()) {
        picked = spellbookIcon;
        category = spellbookString;
    }

    // Built ahead of the checks with a branch for no item, so the messages never call GetType on
    // null.
    const String className = item == nullptr ? String("none") : item->GetType().Name();
    if (picked == nullptr)
        throw ArgumentException("The item preview has no icon for items of class " + className + ".");
    // Required for owned items too: an owned sword with an empty swordString throws, although its
    // display name would be shown.
    if (String::IsNullOrEmpty(category))
        throw ArgumentException("The item preview has no category string for items of class " + className + ".");

    icon->sprite(picked);
    // The false asks for the name without the upgrade.
    nameText->SetString(owned ? item->GetDisplayName(false) : category);
}

} // namespace DM
