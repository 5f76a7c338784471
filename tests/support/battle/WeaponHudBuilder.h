#pragma once
// Builds a weapon controller's HUD in code, as the battle scene lays it out:
// ability buttons, the consumables row with its slot template, pool and
// tooltip, and labels. Also the doubles the HUD's fields take (a counter view
// that only remembers its resource, a weapon piece holding given abilities)
// and the registration of a prefab made in code under a catalogue address,
// so a controller loads it as it loads the content's.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/avatar/ConsumableSlotView.h"
#include "game/battle/avatar/ConsumableTooltipView.h"
#include "game/battle/avatar/ConsumablesView.h"
#include "game/battle/avatar/PlayerAbilityView.h"
#include "game/core/ResourceView.h"
#include "game/data/AbilityData.h"
#include "game/data/Weapon.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButton.h"

namespace Testing {

// A counter view that only remembers what it shows.
class ResourceViewDouble : public DM::ResourceView {
public:
    void SetResource(std::shared_ptr<DM::Resource> value) override { resource(std::move(value)); }
    void ClearResource() override { resource(nullptr); }
};

// A sword piece holding the abilities it is given.
class WeaponDouble : public DM::Weapon {
public:
    std::vector<Engine::Ref<DM::AbilityData>> abilities;
    DM::WeaponType weaponType() const override { return DM::WeaponType::Sword; }
    std::vector<Engine::Ref<DM::AbilityData>> GetAllAbilities() const override { return abilities; }
    bool ConflictsWith(const Engine::Ref<DM::Weapon>&) const override { return false; }
};

namespace WeaponHud {

using Engine::GameObject;
using Engine::Ref;

// A UI object under `parent` (none: a root); an asset object when the parent
// is one, which then keeps it.
inline Ref<GameObject> Rect(const std::string& name, const Ref<GameObject>& parent) {
    if (parent && parent->isAsset()) {
        std::shared_ptr<GameObject> made = GameObject::NewAsset<Engine::RectTransform>(name);
        Ref<GameObject> go(made);
        // Parented while `made` still holds it.
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    Ref<GameObject> go = GameObject::New<Engine::RectTransform>(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

template <class V>
Ref<V> ViewOn(const std::string& name, const Ref<GameObject>& parent) {
    return Rect(name, parent)->AddComponent<V>();
}

inline Ref<Kelmo::LocalizedText> Label(const std::string& name, const Ref<GameObject>& parent) {
    Ref<GameObject> go = Rect(name, parent);
    Ref<Engine::TextMeshProUGUI> text = go->AddComponent<Engine::TextMeshProUGUI>();
    Ref<Kelmo::LocalizedText> localized = go->AddComponent<Kelmo::LocalizedText>();
    localized->text = text;
    return localized;
}

// One ability button (of view type V), woken with its fields set; its first
// child is its face, which a tutorial highlights.
template <class V = DM::PlayerAbilityView>
Ref<V> AbilityButton(const std::string& name, const Ref<GameObject>& parent) {
    Ref<GameObject> go = Rect(name, parent);
    go->SetActive(false);
    Rect(name + " Face", go);
    Ref<Kelmo::ToggleButton> toggle = go->AddComponent<Kelmo::ToggleButton>();
    Ref<V> view = go->AddComponent<V>();
    view->toggle = toggle;
    view->iconImage = go->AddComponent<Engine::Image>();
    view->costView = ViewOn<ResourceViewDouble>(name + " Cost", go);
    view->weaponCostView = ViewOn<ResourceViewDouble>(name + " Weapon Cost", go);
    view->comboView = ViewOn<ResourceViewDouble>(name + " Combo", go);
    view->stepCountField = Rect(name + " Steps", go)->AddComponent<Engine::TextMeshProUGUI>();
    view->stepsText = "{0}";
    go->SetActive(true);
    return view;
}

// The consumables row: a pool of slots (the template in the scene) and its tooltip.
inline Ref<DM::ConsumablesView> ConsumablesRow(const Ref<GameObject>& parent) {
    Ref<GameObject> go = Rect("Consumables", parent);
    Ref<DM::ConsumablesView> row = go->AddComponent<DM::ConsumablesView>();
    Ref<GameObject> slot = Rect("Slot", go);
    slot->SetActive(false);
    Ref<DM::ConsumableSlotView> slotView = slot->AddComponent<DM::ConsumableSlotView>();
    slotView->button = slot->AddComponent<Kelmo::ToggleButton>();
    slotView->icon = slot->AddComponent<Engine::Image>();
    slotView->usesView = ViewOn<ResourceViewDouble>("Uses", slot);
    Ref<Kelmo::PrefabPool> pool = Rect("Slot Pool", go)->AddComponent<Kelmo::PrefabPool>();
    pool->prefab = slotView;
    row->slotPool = pool;
    Ref<GameObject> tip = Rect("Tooltip", go);
    Ref<DM::ConsumableTooltipView> tooltip = tip->AddComponent<DM::ConsumableTooltipView>();
    tooltip->nameText = Label("Name", tip);
    tooltip->rangeText = Label("Range", tip);
    tooltip->effectText = Label("Effect", tip);
    row->tooltipView = tooltip;
    return row;
}

// Puts a prefab made in code in the catalogue under `address`; the caller
// keeps the prefab alive.
inline Engine::AssetReferenceGameObject RegisterPrefab(const std::shared_ptr<GameObject>& prefab,
                                                       const std::string& address) {
    Engine::CatalogueEntry entry;
    entry.address = address;
    entry.type = "Engine.GameObject";
    entry.factory = [prefab] { return std::shared_ptr<Engine::Object>(prefab); };
    Engine::AssetDatabase::AddAsset(entry);
    return Engine::AssetReferenceGameObject(Engine::String(address));
}

} // namespace WeaponHud
} // namespace Testing
