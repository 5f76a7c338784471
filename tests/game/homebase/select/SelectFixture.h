/*
 * Builds the equipment menus and the data they show as plain object trees, which tests drive by
 * invoking button events and read back as short strings and lists. Data helpers create abilities,
 * weapon pieces, armour sets and charms, and the owned ones go into the avatar's equipment
 * inventories. Menu builders return an inactive root's controller together with handles to its
 * parts, so a test can prepare the inventory before showing the menu. Pools are given a function
 * that fills an object with its view and labels. The fire icon and the two keywords are made once
 * and shared by the detail panels of a test.
 */
#pragma once
// The equipment menus' kit: abilities and weapon pieces made in code, the
// ability detail panel with its trigger and keyword pools, and the weapon,
// armour and details menus built in code under inactive roots that a test
// activates once every field is set (so each component wakes with its fields).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/Image.h"
#include "game/data/AbilityData.h"
#include "game/data/AbilityKeywordData.h"
#include "game/data/ArmorSetData.h"
#include "game/data/BowWeapon.h"
#include "game/data/DaggerWeapon.h"
#include "game/data/HammerWeapon.h"
#include "game/data/SnailCharmData.h"
#include "game/data/SpellbookWeapon.h"
#include "game/data/SwordWeapon.h"
#include "game/dialogue/HoverPopup.h"
#include "game/dialogue/HoverText.h"
#include "game/dialogue/PlayerAbilityDetailView.h"
#include "game/dialogue/PlayerAbilityKeywordView.h"
#include "game/dialogue/PlayerAbilityTriggerView.h"
#include "game/homebase/ArmorDetailsPanelView.h"
#include "game/homebase/ArmorItemTooltipView.h"
#include "game/homebase/ArmorSelectInventoryListView.h"
#include "game/homebase/ArmorSelectMenuController.h"
#include "game/homebase/CompanionDetailsView.h"
#include "game/homebase/CompanionsDetailsPanelView.h"
#include "game/homebase/EquipmentAbilityView.h"
#include "game/homebase/EquippedArmorItemsView.h"
#include "game/homebase/EquippedArmorSetView.h"
#include "game/homebase/EquippedSnailCharmView.h"
#include "game/homebase/ExpeditionDetailsMenuController.h"
#include "game/homebase/InventoryArmorSetView.h"
#include "game/homebase/InventorySnailCharmView.h"
#include "game/homebase/WeaponDetailsPanelView.h"
#include "game/homebase/EquippedSlotView.h"
#include "game/homebase/EquippedView.h"
#include "game/homebase/InventoryEquipmentView.h"
#include "game/homebase/WeaponSelectInventoryListView.h"
#include "game/homebase/WeaponSelectMenuController.h"
#include "game/homebase/WeaponTabView.h"
#include "game/homebase/menus/MenusFixture.h"
#include "kelmo/platform/PlatformState.h"

namespace SelectTesting {

using Engine::Ref;
using Engine::String;
using GameObjectRef = Engine::Ref<Engine::GameObject>;

class SelectTest : public HomeBaseMenusTesting::MenusTest {
protected:
    // The input flags are static and outlive a test, so their values are saved before being
    // overwritten. Every test then starts in mouse mode, whatever ran before it.
    void SetUp() override {
        MenusTest::SetUp();
        wasGamepad_ = Kelmo::PlatformState::isUsingGamepad();
        wasMouse_ = Kelmo::PlatformState::isUsingMouse();
        Kelmo::PlatformState::isUsingGamepad(false);
        Kelmo::PlatformState::isUsingMouse(true);
    }
    // Restoring happens before the base class tears down, the reverse of the order in SetUp.
    void TearDown() override {
        Kelmo::PlatformState::isUsingGamepad(wasGamepad_);
        Kelmo::PlatformState::isUsingMouse(wasMouse_);
        MenusTest::TearDown();
    }

    // Dereferences the avatar and its equipment data, so it can be called only once the base SetUp
    // has made them. The result is a reference, and changes made through it reach the avatar's own
    // data.
    DM::AvatarEquipmentData& equipment() { return *avatar->equipmentData; }

    // --- data -----------------------------------------------------------

    Ref<Engine::Sprite> Sprite(const char* name) {
        // The fixture keeps a shared pointer to each sprite in sprites_, so a sprite lives as long
        // as the test even when no view holds it. Each call makes a new object, so two sprites
        // with the same name are still different.
        auto sprite = std::make_shared<Engine::Sprite>();
        sprite->name(String(name));
        sprites_.push_back(sprite);
        return Ref<Engine::Sprite>(sprite);
    }
    struct Var {
        const char* id;
        int32_t base;
        // A variable given without an upgraded value passes -1 on as it is. For example {"power",
        // 5} ends with baseValue 5 and upgradedBaseValue -1.
        int32_t upgradedBase = -1;
    };
    // An ability with one tooltip line per (trigger, text) and the given variables.
    Ref<DM::AbilityData> Ability(const char* name, std::vector<Var> variables = {},
                                 std::vector<std::pair<DM::AbilityTrigger, const char*>> lines = {}) {
        // The one name is used for both the asset and its displayName, so a label showing the
        // ability can be compared with the string the test passed in.
        auto ability = Make<DM::AbilityData>(name);
        ability->displayName = String(name);
        for (const Var& v : variables) {
            auto variable = std::make_shared<DM::AbilityVariable>();
            variable->id = String(v.id);
            variable->baseValue = v.base;
            variable->upgradedBaseValue = v.upgradedBase;
            ability->variables.push_back(variable);
        }
        for (const auto& [trigger, text] : lines) {
            DM::TooltipData tooltip;
            tooltip.trigger = trigger;
            tooltip.text = String(text);
            tooltip.upgradedText = String("");
            ability->tooltips.push_back(tooltip);
        }
        return ability;
    }
    // Makes the piece without giving it to anyone; use Owned when the avatar should have it in the
    // weapon inventory.
    template <class T>
    Ref<T> Piece(const char* name) {
        auto piece = Make<T>(name);
        piece->displayName = String(name);
        return piece;
    }
    // A piece owned by the avatar.
    template <class T>
    Ref<T> Owned(const char* name) {
        Ref<T> piece = Piece<T>(name);
        equipment().AddToWeaponInventory(Ref<DM::Weapon>(piece));
        return piece;
    }
    Ref<DM::BowComponent> BowComponent(const char* name, DM::BowComponentType type) {
        auto piece = Owned<DM::BowComponent>(name);
        // Owned has already put the piece in the inventory, so its type and ability are filled in
        // afterwards. Call this before showing a menu that reads them. A component named "Oak"
        // gets an ability named "Oak shot".
        piece->componentType = type;
        piece->ability = Ability((std::string(name) + " shot").c_str());
        return piece;
    }
    Ref<DM::BowKit> BowKit(const char* name) {
        // The number at the end of each ability's name is its slot, so a kit named "Kit" has "Kit
        // 0" to "Kit 3" and a label tells which slot it was taken from.
        auto kit = Owned<DM::BowKit>(name);
        kit->slot0Ability = Ability((std::string(name) + " 0").c_str());
        kit->slot1Ability = Ability((std::string(name) + " 1").c_str());
        kit->slot2Ability = Ability((std::string(name) + " 2").c_str());
        kit->slot3Ability = Ability((std::string(name) + " 3").c_str());
        return kit;
    }

    // --- the ability detail panel -----------------------------------------

    // Fills `go` (an inactive object with a RectTransform) as a panel with
    // trigger looks for OnFire and OnImpact and the keywords "burn" and "chill".
    Ref<DM::PlayerAbilityDetailView> FillDetailPanel(const GameObjectRef& go) {
        go->AddComponent<DM::HoverPopup>();
        auto view = go->AddComponent<DM::PlayerAbilityDetailView>();
        view->title = Label("Title", go);
        view->tint = Picture("Tint", go);
        auto holder = Rect("KindHolder", go);
        view->kindIcon = Picture("Kind", holder);
        view->firstKindSprite = Sprite("first kind");
        view->secondKindSprite = Sprite("second kind");
        view->stepsText = Rect<Engine::TextMeshProUGUI>("Steps", go)->GetComponent<Engine::TextMeshProUGUI>();
        view->stepsTemplate = "Travels [steps] steps";
        // Created by the first panel and reused by later ones, so a test can compare any panel's
        // icon with fireIcon.
        if (!fireIcon) fireIcon = Sprite("fire icon");
        view->triggerViewPool = Pool<DM::PlayerAbilityTriggerView>("Triggers", go, [&](const GameObjectRef& t) {
            auto line = t->AddComponent<DM::PlayerAbilityTriggerView>();
            line->icon = Picture("Icon", t);
            line->nameText = Label("Name", t);
            auto description = Rect<Engine::TextMeshProUGUI>("Description", t);
            line->descriptionText = description->GetComponent<Engine::TextMeshProUGUI>();
            // The hover text sits on the same object as the description and points at that text,
            // so both work on the one label.
            line->descriptionHoverText = description->AddComponent<DM::HoverText>();
            line->descriptionHoverText->text = line->descriptionText;
            // OnImpact has a name but no sprite, which gives tests a trigger whose line has no
            // icon to show. Triggers other than these two have no entry at all.
            line->triggerData = {{DM::AbilityTrigger::OnFire, fireIcon, "On fire"},
                                 {DM::AbilityTrigger::OnImpact, Ref<Engine::Sprite>(), "On impact"}};
            return line;
        });
        // burn stands for both keywords: they are created together, so when it is set chill is
        // too. Keep them in one block, or a second panel could get a null chill.
        if (!burn) {
            burn = Make<DM::AbilityKeywordData>("burn");
            burn->displayName = "Burn";
            burn->description = "Burn description";
            chill = Make<DM::AbilityKeywordData>("chill");
            chill->displayName = "Chill";
            chill->description = "Chill description";
        }
        view->keywordData = {burn, chill};
        view->keywordViewPool = Pool<DM::PlayerAbilityKeywordView>("Keywords", go, [&](const GameObjectRef& t) {
            auto keyword = t->AddComponent<DM::PlayerAbilityKeywordView>();
            keyword->nameText = Label("Name", t);
            keyword->descriptionText = Label("Description", t);
            return keyword;
        });
        return view;
    }
    // Unlike the menus, this panel is returned active. It is switched off while FillDetailPanel
    // adds the components and sets their fields, then switched on so they wake complete. With the
    // default parent it stands on its own.
    Ref<DM::PlayerAbilityDetailView> DetailPanel(const GameObjectRef& parent = {}) {
        auto go = Rect("Detail", parent);
        go->SetActive(false);
        auto view = FillDetailPanel(go);
        go->SetActive(true);
        return view;
    }
    // --- the weapon select menu -----------------------------------------

    struct WeaponMenu {
        Ref<DM::WeaponSelectMenuController> menu;
        std::vector<Ref<DM::WeaponTabView>> tabs;
        std::vector<Ref<DM::EquippedView>> panels;
        Ref<Group> listGroup;
    };
    // An ability line (no tooltip prefab unless given) on a new object under `parent`.
    Ref<DM::EquipmentAbilityView> AbilityLine(const char* name, const GameObjectRef& parent,
                                              const Ref<DM::PlayerAbilityDetailView>& prefab = {}) {
        auto go = Rect(name, parent);
        auto line = go->AddComponent<DM::EquipmentAbilityView>();
        line->nameLabel = Label("Name", go);
        // The line's own rectangle serves as the attach point, so a tooltip is placed by the line
        // it describes.
        line->tooltipAttachPoint = go->GetComponent<Engine::RectTransform>();
        line->tooltipViewPrefab = prefab;
        return line;
    }
    // Slot may be any slot view with these fields. What differs between weapon types, such as the
    // component type in `slot`, is left to the caller, which is why the new view is returned.
    template <class Slot>
    Ref<Slot> AddSlot(const GameObjectRef& panel, const Ref<Group>& group, int32_t index, const char* name) {
        auto go = Rect(name, panel);
        go->AddComponent<Engine::Image>();
        auto button = go->AddComponent<Kelmo::ToggleButton>();
        // All slots of a panel join that panel's group, which keeps them apart from the item list
        // and the navigation buttons.
        button->group(Ref<Engine::ToggleGroup>(group));
        auto slot = go->AddComponent<Slot>();
        slot->equipmentNameLabel = Label("Name", go);
        slot->abilityView = AbilityLine("Ability", go);
        slot->emptySlotString = "Empty";
        slot->index = index;
        slot->highlight = Picture("Highlight", go);
        return slot;
    }
    // The slots of one weapon type, in slot order.
    Ref<DM::EquippedView> Panel(DM::WeaponType type, const GameObjectRef& parent) {
        // The enum's number is part of the object's name, so a type with value 2 gives "Panel2"
        // and panels under one root can be told apart.
        auto go = Rect<Group>(("Panel" + std::to_string(static_cast<int>(type))).c_str(), parent);
        auto group = go->GetComponent<Group>();
        using DM::WeaponType;
        switch (type) {
            case WeaponType::Sword:
                // Each of the four slots takes a component type of its own, 0 to 3, so the index
                // stays 0 throughout.
                for (int i = 0; i < 4; ++i)
                    AddSlot<DM::SwordEquippedSlotView>(go, group, 0, "Slot")->slot = DM::SwordComponentType(i);
                break;
            case WeaponType::Hammer:
                for (int i = 0; i < 4; ++i)
                    AddSlot<DM::HammerEquippedSlotView>(go, group, 0, "Slot")->slot = DM::HammerComponentType(i);
                break;
            case WeaponType::Bow:
                // The first two slots have a type of their own, while the last two share type 2
                // and differ by index. For i from 0 to 3 the pairs of type and index are (0, 0),
                // (1, 0), (2, 0) and (2, 1).
                for (int i = 0; i < 4; ++i)
                    AddSlot<DM::BowEquippedSlotView>(go, group, i < 2 ? 0 : i - 2, "Slot")->slot =
                        DM::BowComponentType(i < 2 ? i : 2);
                break;
            case WeaponType::Dagger:
                // Laid out like the bow: types 0 and 1 once each, then type 2 twice with indexes 0
                // and 1.
                for (int i = 0; i < 4; ++i)
                    AddSlot<DM::DaggerEquippedSlotView>(go, group, i < 2 ? 0 : i - 2, "Slot")->slot =
                        DM::DaggerComponentType(i < 2 ? i : 2);
                break;
            case WeaponType::Spellbook:
                // Spellbook slots have no component type to set, so the index from 0 to 5 is all
                // that tells the six apart.
                for (int i = 0; i < 6; ++i) AddSlot<DM::SpellbookEquippedSlotView>(go, group, i, "Slot");
                break;
        }
        // The view comes last, when its slots are already children of the object. It is handed no
        // list of them here, so a slot added to the panel later might be missed.
        return go->AddComponent<DM::EquippedView>();
    }
    // The menu (inactive until shown) with one tab and panel per type, in the given order.
    WeaponMenu MakeWeaponMenu(std::vector<DM::WeaponType> types) {
        WeaponMenu made;
        auto root = Rect("Weapons");
        // Switched off before the first component is added; everything built below hangs under
        // this root and stays asleep until the menu is shown.
        root->SetActive(false);
        made.menu = root->AddComponent<DM::WeaponSelectMenuController>();
        auto navigation = Rect<Group>("Navigation", root);
        made.menu->cancelButton = Button("Cancel", navigation);
        made.menu->selectButton = Button("Select", navigation);
        auto list = Rect<Group>("List", root);
        // This one group serves as the menu's equipmentGroup, as the list view's toggleGroup and
        // as the group of the item buttons. They have to agree, or the menu would be focusing a
        // group that the items are not in.
        made.listGroup = list->GetComponent<Group>();
        made.listGroup->axis = Group::Axis::Vertical;
        made.menu->equipmentGroup = made.listGroup;
        auto listView = list->AddComponent<DM::Homebase::WeaponSelect::InventoryListView>();
        listView->toggleGroup = made.listGroup;
        listView->equipmentViewPool = Pool<DM::InventoryEquipmentView>("Items", list, [&](const GameObjectRef& t) {
            auto item = t->AddComponent<DM::InventoryEquipmentView>();
            item->nameLabel = Label("Name", t);
            item->equippedIndicator = Rect("Equipped", t);
            item->button = Button("Button", t);
            item->button->group(Ref<Engine::ToggleGroup>(made.listGroup));
            // Each item has room for two abilities; both lines are made without a tooltip prefab.
            item->abilityViews = {AbilityLine("First", t), AbilityLine("Second", t)};
            return item;
        });
        // Tooltips are full detail panels, filled by the same function as DetailPanel, so they
        // know the same triggers and keywords.
        listView->tooltipViewPool =
            Pool<DM::PlayerAbilityDetailView>("Tooltips", list, [&](const GameObjectRef& t) { return FillDetailPanel(t); });
        made.menu->equipmentListView = listView;
        for (DM::WeaponType type : types) {
            auto tabObject = Rect(("Tab" + std::to_string(static_cast<int>(type))).c_str(), root);
            auto tab = tabObject->AddComponent<DM::WeaponTabView>();
            tab->normalLabel = Picture("Normal", tabObject);
            tab->lockedLabel = Picture("Locked", tabObject);
            tab->tabToggle = Button("Toggle", tabObject);
            tab->weapon = type;
            auto panel = Panel(type, root);
            // The menu finds a tab's panel through this pair. The lists in `made` are filled in
            // the same pass, which keeps their positions in step with weaponData.
            made.menu->weaponData.push_back({tab, panel});
            made.tabs.push_back(tab);
            made.panels.push_back(panel);
        }
        return made;
    }
    // The shown items of the weapon list, in order.
    static std::vector<Ref<DM::InventoryEquipmentView>> Items(const WeaponMenu& m) {
        return m.menu->equipmentListView->equipmentViews;
    }
    // Gives the first item showing exactly this weapon object, not one with an equal name. When
    // there is none the test is marked as failed but goes on, and the result is null, so callers
    // must check it. The weapon itself must not be null, as the failure message reads its name.
    static Ref<DM::InventoryEquipmentView> ItemOf(const WeaponMenu& m, const Ref<DM::Weapon>& weapon) {
        for (const auto& item : Items(m))
            if (item->weapon() == weapon) return item;
        ADD_FAILURE() << "no list item shows " << weapon->name().str();
        return {};
    }
    // Confirms the list item of the weapon, as its button would.
    static void Click(const WeaponMenu& m, const Ref<DM::Weapon>& weapon) {
        // A missing item has already been reported by ItemOf, so it is skipped here and the test
        // can run on to its other checks.
        if (auto item = ItemOf(m, weapon)) item->button->onClicked.Invoke();
    }
    // Confirms slot `i` of the shown panel.
    static void ClickSlot(const WeaponMenu& m, size_t i) {
        const DM::WeaponUIData* shown = m.menu->currentWeaponData();
        // A failed assertion leaves only this helper, not the test that called it. Slots are
        // counted from 0, so a four-slot panel takes 0 to 3.
        ASSERT_NE(shown, nullptr);
        ASSERT_LT(i, shown->equippedView->slots().size());
        shown->equippedView->slots()[i]->button()->onClicked.Invoke();
    }
    // The shown panel's slots: the weapon's name or "-", "*" when lit.
    static std::string Slots(const WeaponMenu& m) {
        std::string out;
        const DM::WeaponUIData* shown = m.menu->currentWeaponData();
        if (!shown) return "no panel";
        for (const auto& slot : shown->equippedView->slots()) {
            if (!out.empty()) out += "|";
            out += slot->weapon() ? slot->weapon()->name().str() : "-";
            if (slot->highlight->enabled()) out += "*";
        }
        return out;
    }

    // --- armour ---------------------------------------------------------

    Ref<DM::ArmorSetData> ArmorSet(const char* name, int32_t slots, bool owned = true) {
        auto set = Make<DM::ArmorSetData>(name);
        set->displayName = String(name);
        set->description = String(std::string(name) + " description");
        set->snailSlots = slots;
        if (owned) equipment().AddToArmorInventory(set);
        return set;
    }
    // Works like ArmorSet, but the charm goes into the snail inventory. A charm named "Moss" is
    // described as "Moss description", so a tooltip's two texts can be told apart.
    Ref<DM::SnailCharmData> Charm(const char* name, bool owned = true) {
        auto charm = Make<DM::SnailCharmData>(name);
        charm->displayName = String(name);
        charm->description = String(std::string(name) + " description");
        if (owned) equipment().AddToSnailInventory(charm);
        return charm;
    }
    Ref<DM::ArmorItemTooltipView> Tooltip(const GameObjectRef& parent) {
        auto go = Rect("Tooltip", parent);
        auto tooltip = go->AddComponent<DM::ArmorItemTooltipView>();
        tooltip->nameText = Label("Name", go);
        tooltip->descriptionText = Label("Description", go);
        return tooltip;
    }
    // Line may be any view with these four fields, which lets the armour set line and the charm
    // lines be built alike. The object needs to be inactive, or under an inactive root, so that
    // the view wakes with its fields set.
    template <class Line>
    Ref<Line> FillEquippedLine(const GameObjectRef& go, const char* empty, const Ref<DM::ArmorItemTooltipView>& tooltip) {
        go->AddComponent<Engine::Image>();
        auto button = go->AddComponent<Kelmo::ToggleButton>();
        auto line = go->AddComponent<Line>();
        line->nameText = Label("Name", go);
        line->emptySlotString = empty;
        line->tooltipView = tooltip;
        line->toggleButton = button;
        return line;
    }
    // The lines all write to the tooltip passed in and do not own one each. The empty text differs
    // from the "No armour" of the set line, so a test can see which kind of slot is empty.
    Ref<Kelmo::PrefabPool> CharmLinePool(const GameObjectRef& parent, const Ref<DM::ArmorItemTooltipView>& tooltip) {
        return Pool<DM::EquippedSnailCharmView>("CharmLines", parent, [&](const GameObjectRef& t) {
            return FillEquippedLine<DM::EquippedSnailCharmView>(t, "Empty charm slot", tooltip);
        });
    }

    struct ArmorMenu {
        Ref<DM::ArmorSelectMenuController> menu;
        Ref<DM::Homebase::ArmorSelect::InventoryListView> list;
        Ref<DM::EquippedArmorItemsView> worn;
        Ref<DM::ArmorItemTooltipView> tooltip;
    };
    ArmorMenu MakeArmorMenu() {
        ArmorMenu made;
        auto root = Rect("Armor");
        root->SetActive(false);
        made.menu = root->AddComponent<DM::ArmorSelectMenuController>();
        auto navigation = Rect<Group>("Navigation", root);
        made.menu->cancelButton = Button("Cancel", navigation);
        made.menu->selectButton = Button("Select", navigation);
        // One tooltip is shared by the item list and the worn lines, so it shows whatever was
        // written last, and a test has only one place to look.
        made.tooltip = Tooltip(root);
        auto listObject = Rect<Group>("List", root);
        auto group = listObject->GetComponent<Group>();
        group->axis = Group::Axis::Vertical;
        auto tabs = Rect("Tabs", root);
        auto setTab = Button("SetsTab", tabs);
        auto charmTab = Button("CharmsTab", tabs);
        made.list = listObject->AddComponent<DM::Homebase::ArmorSelect::InventoryListView>();
        made.list->armorSetTabToggle = setTab;
        made.list->snailCharmTabToggle = charmTab;
        made.list->equipmentGroup = group;
        made.list->tooltipView = made.tooltip;
        // The two item views have the same fields but different types, so the type is passed in
        // through a pointer argument. The pointer is always null and only its type is used; it
        // must never be dereferenced. For an InventoryArmorSetView pointer, View becomes
        // InventoryArmorSetView.
        auto item = [&](auto* tag, const GameObjectRef& t) {
            using View = std::remove_pointer_t<decltype(tag)>;
            auto view = t->AddComponent<View>();
            view->nameLabel = Label("Name", t);
            view->equippedIndicator = Rect("Worn", t);
            view->button = Button("Button", t);
            view->button->group(Ref<Engine::ToggleGroup>(group));
            return view;
        };
        made.list->armorSetViewPool = Pool<DM::InventoryArmorSetView>(
            "Sets", listObject, [&](const GameObjectRef& t) { return item((DM::InventoryArmorSetView*)nullptr, t); });
        made.list->snailCharmViewPool = Pool<DM::InventorySnailCharmView>(
            "Charms", listObject, [&](const GameObjectRef& t) { return item((DM::InventorySnailCharmView*)nullptr, t); });
        made.menu->inventoryListView = made.list;
        auto wornObject = Rect("Worn", root);
        made.worn = wornObject->AddComponent<DM::EquippedArmorItemsView>();
        // The set line is a single fixed object, because one armour set is worn at a time, while
        // the charm lines come from a pool as their number can change.
        made.worn->armorSetView =
            FillEquippedLine<DM::EquippedArmorSetView>(Rect("SetLine", wornObject), "No armour", made.tooltip);
        made.worn->snailCharmViewPool = CharmLinePool(wornObject, made.tooltip);
        made.menu->equippedArmorItemsView = made.worn;
        return made;
    }
    // Reads the text each line shows, in the order the pool returns the lines. An unfilled slot
    // appears as "Empty charm slot", so the list's length also tells how many slots are on view.
    static std::vector<std::string> CharmLines(const Ref<Kelmo::PrefabPool>& pool) {
        std::vector<std::string> lines;
        for (const auto& line : pool->GetAll<DM::EquippedSnailCharmView>()) lines.push_back(Shown(line->nameText).str());
        return lines;
    }

    // --- the expedition details -----------------------------------------

    struct DetailsMenu {
        Ref<DM::ExpeditionDetailsMenuController> menu;
        Ref<DM::ArmorDetailsPanelView> armor;
        Ref<DM::WeaponDetailsPanelView> weapon;
        Ref<DM::CompanionsDetailsPanelView> companions;
        Ref<Group> navigation;
    };
    // P may be any details panel with a swapButton and a lockIcon; what is special to one panel is
    // added by the caller. The swap button gets a group of its own inside the panel, apart from
    // the menu's navigation group.
    template <class P>
    Ref<P> DetailsPanel(const char* name, const GameObjectRef& parent) {
        auto go = Rect(name, parent);
        auto panel = go->AddComponent<P>();
        auto buttons = Rect<Group>("Buttons", go);
        panel->swapButton = Button("Swap", buttons);
        panel->swapButton->group(Ref<Engine::ToggleGroup>(buttons->GetComponent<Group>()));
        panel->lockIcon = Rect("Lock", go);
        return panel;
    }
    // Makes the menu with its three panels under an inactive root and connects them at the end.
    // Nothing is filled with equipment here: the texts and pools stay as built until the menu is
    // shown.
    DetailsMenu MakeDetailsMenu() {
        DetailsMenu made;
        auto root = Rect("Details");
        root->SetActive(false);
        made.menu = root->AddComponent<DM::ExpeditionDetailsMenuController>();
        made.menu->beastNameText = Label("Beast", root);
        made.menu->locationNameText = Label("Location", root);
        auto nav = Rect<Group>("Navigation", root);
        made.navigation = nav->GetComponent<Group>();
        made.menu->goBackButton = Button("Back", nav);
        made.menu->departButton = Button("Depart", nav);
        // Both buttons are put into the navigation group by hand, so the group returned in `made`
        // is sure to be the one they belong to.
        made.menu->goBackButton->group(Ref<Engine::ToggleGroup>(made.navigation));
        made.menu->departButton->group(Ref<Engine::ToggleGroup>(made.navigation));
        auto tooltip = Tooltip(root);
        made.armor = DetailsPanel<DM::ArmorDetailsPanelView>("ArmorPanel", root);
        made.armor->armorSetView =
            FillEquippedLine<DM::EquippedArmorSetView>(Rect("SetLine", made.armor->gameObject()), "No armour", tooltip);
        // The charm lines and the armour set line share the tooltip made above, as in the armour
        // menu.
        made.armor->snailCharmViewPool = CharmLinePool(made.armor->gameObject(), tooltip);
        made.weapon = DetailsPanel<DM::WeaponDetailsPanelView>("WeaponPanel", root);
        made.weapon->weaponNameText = Label("WeaponName", made.weapon->gameObject());
        made.weapon->abilityViewPool = Pool<DM::EquipmentAbilityView>(
            "Abilities", made.weapon->gameObject(), [&](const GameObjectRef& t) {
                // These lines carry only a name. They have no tooltip prefab or attach point,
                // unlike those made by AbilityLine.
                auto line = t->AddComponent<DM::EquipmentAbilityView>();
                line->nameLabel = Label("Name", t);
                return line;
            });
        // Each weapon type has a word of its own, so the text shown in weaponNameText tells which
        // type the panel took.
        made.weapon->swordString = "Sword";
        made.weapon->bowString = "Bow";
        made.weapon->hammerString = "Hammer";
        made.weapon->daggerString = "Dagger";
        made.weapon->spellbookString = "Spellbook";
        made.companions = DetailsPanel<DM::CompanionsDetailsPanelView>("CompanionPanel", root);
        made.companions->companionViewPool = Pool<DM::CompanionDetailsView>(
            "Companions", made.companions->gameObject(), [&](const GameObjectRef& t) {
                auto line = t->AddComponent<DM::CompanionDetailsView>();
                line->nameText = Label("Name", t);
                line->descriptionText = Label("Description", t);
                return line;
            });
        made.menu->armorDetailsPanelView = made.armor;
        made.menu->weaponDetailsPanelView = made.weapon;
        made.menu->companionsDetailsPanelView = made.companions;
        return made;
    }

    // Copies the pool's views into a vector, so tests can index and count the trigger lines in the
    // pool's order.
    static std::vector<Ref<DM::PlayerAbilityTriggerView>> Lines(const Ref<DM::PlayerAbilityDetailView>& view) {
        auto all = view->triggerViewPool->GetAll<DM::PlayerAbilityTriggerView>();
        return {all.items().begin(), all.items().end()};
    }
    // Gives the names as shown on the labels and not from the keyword data, so a view that was
    // never filled would be noticed.
    static std::vector<std::string> Keywords(const Ref<DM::PlayerAbilityDetailView>& view) {
        std::vector<std::string> names;
        for (const auto& k : view->keywordViewPool->GetAll<DM::PlayerAbilityKeywordView>())
            names.push_back(Shown(k->nameText).str());
        return names;
    }

    // These three are null until the first detail panel is filled. MakeWeaponMenu may fill one
    // through its tooltip pool, but a test that needs them for certain should call DetailPanel
    // first.
    Ref<Engine::Sprite> fireIcon;
    Ref<DM::AbilityKeywordData> burn;
    Ref<DM::AbilityKeywordData> chill;

private:
    std::vector<std::shared_ptr<Engine::Sprite>> sprites_;
    bool wasGamepad_ = false;
    bool wasMouse_ = false;
};

} // namespace SelectTesting
