/*
 * Builds the world a menu test runs in and gives short helpers for filling it. SetUp adds an input
 * service on top of the home-base fixture, and TearDown unloads the asset groups before that
 * fixture goes. Data helpers make an asset and, through Register, put it in the asset database, so
 * a menu that loads by address gets the very object the test holds. UI helpers build on Rect and
 * return components already wired together, with Pool and SparkList assembling inactive templates
 * first. The counting helpers read the log and the input service, so a test can compare them
 * before and after an action.
 */
#pragma once
// The crafting, upgrading and recycling menu tests' kit: the home-base game
// state (avatar, logging dialogue manager, quest manager, a save folder),
// the input service (its disable count shows the loading guard), data assets
// made in code and loadable by address, and the UI pieces the three menus
// are built from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"
#include "game/data/AbilityData.h"
#include "game/data/ArmorSetData.h"
#include "game/data/SparkData.h"
#include "game/homebase/HomeBaseFixture.h"
#include "game/homebase/InventoryView.h"
#include "game/homebase/SparkInventoryView.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/PlayerInput.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace CraftingTesting {

class MenuTest : public HomeBaseTesting::HomeBaseTest {
protected:
    using GameObjectRef = Engine::Ref<Engine::GameObject>;

    void SetUp() override {
        // The base goes first: it sets up the game state that helpers such as Hold and Autosaves
        // work on.
        HomeBaseTest::SetUp();
        // The names in this text are referred to by string further down: the map "UI" by the
        // default action map and "Cancel" by the navigation scheme. Renaming one here means
        // renaming it there.
        actions = Engine::InputActionAsset::FromJson(R"({"actionMaps": [{"name": "UI", "actions": [
            {"name": "Cancel", "type": "Button", "bindings": [{"path": "<Keyboard>/escape"}]},
            {"name": "Submit", "type": "Button", "bindings": [{"path": "<Keyboard>/enter"}]},
            {"name": "Click", "type": "Button", "bindings": [{"path": "<Keyboard>/space"}]},
            {"name": "Pause", "type": "Button", "bindings": [{"path": "<Keyboard>/p"}]}]}]})");
        auto go = Engine::GameObject::New("Input");
        auto player = go->AddComponent<Engine::PlayerInput>();
        player->defaultActionMap("UI");
        player->actions(Engine::Ref<Engine::InputActionAsset>(actions));
        // Sits on the same object as the PlayerInput, which already has its map and actions by the
        // time this component is added.
        input = go->AddComponent<Kelmo::KelmoInput>();
        input->logDebug = false;
        Kelmo::NavigationScheme scheme;
        // Named after the default group context, so groups that set no context of their own find a
        // scheme whose cancel action exists.
        scheme.name = Group::DefaultContext;
        scheme.cancelAction = "Cancel";
        input->navigationSchemes = {scheme};
    }
    void TearDown() override {
        // The groups are released while the base fixture is still up. The asset manager is a
        // singleton, so what a menu loaded would otherwise stay loaded into the next test.
        DM::AssetManager::I()->Unload(DM::AssetGroup::HomeBase);
        DM::AssetManager::I()->Unload(DM::AssetGroup::Global);
        HomeBaseTest::TearDown();
    }

    // --- data -----------------------------------------------------------

    // A data asset carrying `address`, loadable by it.
    template <class T>
    Engine::Ref<T> Register(const char* name, const std::string& address) {
        Engine::Ref<T> made = Make<T>(name);
        // Only types with an address setter are given their address; for the others this line
        // compiles to nothing and the catalogue entry alone carries it.
        if constexpr (requires { made->address(Engine::String()); }) made->address(Engine::String(address));
        // The factory captures this shared pointer and returns it on each call instead of making a
        // copy. A loaded asset is thus the same object as the returned Ref, comparisons between
        // the two hold, and the entry keeps the asset alive.
        std::shared_ptr<Engine::Object> held = made.lock();
        Engine::CatalogueEntry entry;
        entry.address = Engine::String(address);
        entry.type = Engine::TypeOf<T>().FullName();
        entry.factory = [held] { return held; };
        Engine::AssetDatabase::AddAsset(entry);
        return made;
    }
    // The name feeds everything else: Spark("Ember") is loadable at "Sparks/Ember", displays
    // "Ember" and has a sprite named "Ember icon". Two sparks with one name would claim the same
    // address.
    Engine::Ref<DM::SparkData> Spark(const char* name) {
        auto spark = Register<DM::SparkData>(name, std::string("Sparks/") + name);
        spark->displayName = Engine::String(name);
        spark->icon = Sprite((std::string(name) + " icon").c_str());
        return spark;
    }
    Engine::Ref<DM::ArmorSetData> Armor(const char* name) {
        auto armor = Register<DM::ArmorSetData>(name, std::string("Equipment/Armor/") + name);
        armor->displayName = Engine::String(name);
        armor->description = Engine::String(std::string(name) + " description");
        return armor;
    }
    template <class W>
    Engine::Ref<W> Weapon(const char* name, std::vector<Engine::Ref<DM::AbilityData>> abilities = {}) {
        auto weapon = Register<W>(name, std::string("Equipment/Weapons/") + name);
        weapon->displayName = Engine::String(name);
        // Abilities go into the slots in order: two of them fill slots 0 and 1 and leave slot 2 as
        // it was, and a fourth would be ignored. A weapon type without these slots compiles too,
        // but drops the list.
        if constexpr (requires { weapon->slot0Ability; }) {
            if (abilities.size() > 0) weapon->slot0Ability = abilities[0];
            if (abilities.size() > 1) weapon->slot1Ability = abilities[1];
            if (abilities.size() > 2) weapon->slot2Ability = abilities[2];
        }
        return weapon;
    }
    Engine::Ref<DM::AbilityData> Ability(const char* name) {
        // Made but not registered, so unlike a spark or a weapon it cannot be loaded by address;
        // it is reached through the weapon that holds it.
        auto ability = Make<DM::AbilityData>(name);
        ability->displayName = Engine::String(name);
        return ability;
    }
    Engine::Ref<Engine::Sprite> Sprite(const char* name) {
        auto sprite = std::make_shared<Engine::Sprite>();
        sprite->name(Engine::String(name));
        // The list keeps a strong pointer, so the sprite lives as long as the fixture and does not
        // depend on the returned Ref to own it.
        sprites_.push_back(sprite);
        return Engine::Ref<Engine::Sprite>(sprite);
    }
    void Hold(const Engine::Ref<DM::SparkData>& spark, int32_t count) {
        // Sets an absolute count through an interface that takes changes: with 5 held, Hold(spark,
        // 2) passes -3, and with none held it passes 2. Repeating the call passes 0.
        avatar->sparkData->ModifySparkCount(spark, count - avatar->sparkData->GetSparkCount(spark));
    }
    int32_t Count(const Engine::Ref<DM::SparkData>& spark) { return avatar->sparkData->GetSparkCount(spark); }
    int DisableRequests() const { return input->disableRequestCount; }
    int Autosaves() const {
        int count = 0;
        // The whole line must match, so rewording the autosave message makes this count 0 without
        // any error. The comparison adds 1 or 0 per line.
        for (const std::string& line : log.Conditions()) count += line == "Autosaving the game.";
        return count;
    }
    int Errors() const {
        // Counts errors and exceptions together, as they are separate log types; warnings and
        // plain lines are left out.
        int count = 0;
        for (const Testing::LogEntry& entry : log.entries())
            count += entry.type == Engine::LogType::Error || entry.type == Engine::LogType::Exception;
        return count;
    }

    // --- UI pieces --------------------------------------------------------

    template <class... C>
    static GameObjectRef Rect(const char* name, const GameObjectRef& parent = {}) {
        // The object is created with a RectTransform from the start, and the listed components are
        // then added from left to right, so one that relies on another must come after it. An
        // empty parent leaves the object at the root.
        auto go = Engine::GameObject::New<Engine::RectTransform>(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        (go->AddComponent<C>(), ...);
        return go;
    }
    static Engine::Ref<Kelmo::LocalizedText> Label(const char* name, const GameObjectRef& parent) {
        // The text component is listed first so that it exists before the LocalizedText on the
        // same object, whose text field is then pointed at it. Shown reads the result back through
        // that field.
        auto go = Rect<Engine::TextMeshProUGUI, Kelmo::LocalizedText>(name, parent);
        auto localized = go->GetComponent<Kelmo::LocalizedText>();
        localized->text = go->GetComponent<Engine::TextMeshProUGUI>();
        return localized;
    }
    static Engine::String Shown(const Engine::Ref<Kelmo::LocalizedText>& label) { return label->text->text(); }
    static Engine::Ref<Engine::TMP_Text> Text(const char* name, const GameObjectRef& parent) {
        return Rect<Engine::TextMeshProUGUI>(name, parent)->GetComponent<Engine::TextMeshProUGUI>();
    }
    static Engine::Ref<Engine::Image> Picture(const char* name, const GameObjectRef& parent) {
        return Rect<Engine::Image>(name, parent)->GetComponent<Engine::Image>();
    }
    // A push button; in `group` when given.
    static Engine::Ref<Kelmo::ToggleButton> Button(const char* name, const GameObjectRef& parent,
                                                   const Engine::Ref<Kelmo::ToggleButtonGroup>& group = {}) {
        auto go = Rect(name, parent);
        go->AddComponent<Engine::Image>();
        auto button = go->AddComponent<Kelmo::ToggleButton>();
        // Without a group the button stands alone. The group is passed as its base type, which is
        // what the setter takes.
        if (group) button->group(Engine::Ref<Engine::ToggleGroup>(group));
        return button;
    }
    // A focus group of push buttons (none of them needs to stay on).
    static Engine::Ref<Kelmo::ToggleButtonGroup> GroupOn(const char* name, const GameObjectRef& parent) {
        auto group = Rect(name, parent)->AddComponent<Kelmo::ToggleButtonGroup>();
        group->allowSwitchOff(true);
        return group;
    }
    // A pool under `parent` whose template (made by `build` on an inactive
    // object under the pool) is a scene object.
    template <class T, class Build>
    static Engine::Ref<Kelmo::PrefabPool> Pool(const char* name, const GameObjectRef& parent, Build build) {
        auto poolObject = Rect(name, parent);
        // The pool is switched off before its component is added and switched on only once the
        // prefab is set, so it never wakes up without a template. Moving the activation up would
        // break that.
        poolObject->SetActive(false);
        auto pool = poolObject->AddComponent<Kelmo::PrefabPool>();
        auto templ = Rect((std::string(name) + "Template").c_str(), poolObject);
        // Also switched off by itself: the pool object becomes active at the end, and the template
        // under it must not come on with it and act as a live entry.
        templ->SetActive(false);
        // The builder fills the template and returns the component that serves as the prefab. For
        // SparkList that is the entry view, so the pool's copies carry the icon, fill, texts and
        // button wired here.
        Engine::Ref<T> component = build(templ);
        pool->prefab = component;
        poolObject->SetActive(true);
        return pool;
    }
    // The spark list, its entries carrying every piece they fill, in `group`.
    static Engine::Ref<DM::InventoryView> SparkList(const Engine::Ref<Kelmo::ToggleButtonGroup>& group) {
        auto go = Rect("SparkList", group->gameObject());
        auto list = go->AddComponent<DM::InventoryView>();
        // Capturing the group by reference is enough because Pool calls the builder before it
        // returns and does not keep it.
        list->sparkPool = Pool<DM::SparkInventoryView>("Sparks", go, [&group](const GameObjectRef& t) {
            auto entry = t->AddComponent<DM::SparkInventoryView>();
            entry->icon = Picture("Icon", t);
            entry->countFill = Picture("Fill", t);
            entry->countText = Text("Count", t);
            entry->text = Label("Name", t);
            entry->moteCountString = "{0}/{1}";
            // The button goes on the template's own object, not on a child, and joins the group
            // the list was made for, so its entries take part in that group's focus.
            entry->button = t->AddComponent<Kelmo::ToggleButton>();
            entry->button->group(Engine::Ref<Engine::ToggleGroup>(group));
            return entry;
        });
        return list;
    }
    // The entry of the spark list showing `spark`, or none.
    static Engine::Ref<DM::SparkInventoryView> EntryOf(const Engine::Ref<DM::InventoryView>& list,
                                                       const Engine::Ref<DM::SparkData>& spark) {
        // Compares spark references and returns the first match. Callers should check the result
        // before using it, as a spark that is not listed gives an empty one.
        for (const auto& view : list->sparkViews())
            if (view->spark() == spark) return view;
        return {};
    }

    // Keeps the owning pointer to the input actions, since the PlayerInput is only handed a Ref
    // made from it.
    std::shared_ptr<Engine::InputActionAsset> actions;
    Engine::Ref<Kelmo::KelmoInput> input;

private:
    std::vector<std::shared_ptr<Engine::Sprite>> sprites_;
};

} // namespace CraftingTesting
