/*
 * Sets up the world that the panel tests run in and takes it down again. SetUp joins one scene
 * controller, biome, expedition and avatar to the global game data, while a region exists only
 * once a test calls MakeRegion. Item builders make data assets and register their icons by
 * address, so views load those icons over a frame as they do in play. Scene builders make live
 * objects that can wake at once, and asset builders make prefab parts that keep_ owns. MakeWindow
 * uses both kinds, then wakes the finished window and hands it to the scene controller. TearDown
 * turns logged errors into failures before it releases anything.
 */
#pragma once
// The region scene's panels as the tests see them: a scene controller with its
// reaction tree and region, the selected expedition with a biome whose
// settlements offer essences and consumables (icons as sprite assets made in
// code), the avatar, and builders for the views in code: labels, counters,
// item views and the settlement crafting window with its recipe slots.
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ReactionTree.h"
#include "game/core/ResourceLabelView.h"
#include "game/data/AvatarData.h"
#include "game/data/BiomeData.h"
#include "game/data/ConsumableData.h"
#include "game/data/EssenceData.h"
#include "game/data/ExpeditionData.h"
#include "game/dialogue/DialogueManager.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionViewController.h"
#include "game/expedition/TrackingConsumableView.h"
#include "game/expedition/TrackingEssenceView.h"
#include "game/expedition/TrackingRecipeDetailsView.h"
#include "game/expedition/TrackingRecipeView.h"
#include "game/expedition/TrackingRecipesViewController.h"
#include "game/state/GlobalGameData.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace PanelTests {

using Engine::GameObject;
using Engine::Ref;
using Engine::String;

// Makes a cell position from two axes and derives the third so that the three sum to zero: C(1, 2)
// gives (1, 2, -3).
inline Engine::Vector3Int C(int32_t x, int32_t y) { return {x, y, -x - y}; }

class PanelScene : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Screen, Random and the three toggle group collections are reached through static calls,
        // so whatever an earlier test left in them would carry over. The fixed seed gives each
        // test the same random sequence.
        Engine::Screen::Reset();
        Engine::Random::InitState(45);
        Kelmo::ToggleButtonGroup::focusedGroup().Clear();
        Kelmo::ToggleButtonGroup::pendingFocusGroups().Clear();
        Kelmo::ToggleButtonGroup::minimumFocusPriority().Clear();

        GameObject::New<Engine::EventSystem>("EventSystem");
        controller = GameObject::New("RegionScene")->AddComponent<DM::RegionViewController>();
        biome = Engine::ScriptableObject::CreateInstance<DM::BiomeData>();
        materialIcon = NewSprite("material");
        // The recipe slot test compares a slot's material icon with this same sprite, so the biome
        // must carry it before a slot is filled.
        biome->trackingData.materialIcon = Ref<Engine::Sprite>(materialIcon);
        expedition = std::make_shared<DM::ExpeditionData>();
        expedition->biome(Ref<DM::BiomeData>(biome));
        // The controller and the global data below get the same expedition object, so a change a
        // test makes through `expedition` is seen through either of them.
        controller->expeditionData(expedition);

        game = DM::GlobalGameData::I();
        avatar = std::make_shared<DM::AvatarData>();
        game->avatarData(avatar);
        game->selectedExpedition(expedition);
        game->dialogueManager(std::make_shared<DM::DialogueManager>());
    }
    void TearDown() override {
        // The check runs before the region and the scene are dropped, so only entries logged up to
        // this point count. Any entry type other than Log and Warning is a failure.
        if (!allowErrors) {
            for (const auto& entry : sceneLog.entries())
                if (entry.type != Engine::LogType::Log && entry.type != Engine::LogType::Warning)
                    ADD_FAILURE() << "logged: " << entry.condition;
        }
        region.reset();
        EngineTest::TearDown();
        // Each entry's factory holds a sprite, so clearing the catalogue lets the sprites go and
        // stops addresses such as "Sprites/Ember" from reaching the next test.
        Engine::AssetDatabase::Clear();
    }

    // Every error or exception logged during a test fails it, unless the test expects one.
    Testing::LogCapture sceneLog;
    // Setting this switches the teardown check off for the entire test, not just for one expected
    // message.
    bool allowErrors = false;

    // Puts a new region in both the fixture and the scene controller, replacing the previous one
    // in each. A size of 1 gives seven cells, the number of cell views that the cell prefab test
    // counts.
    std::shared_ptr<DM::Region> MakeRegion(int32_t size) {
        region = std::make_shared<DM::Region>(size);
        controller->region(region);
        return region;
    }
    // Needs MakeRegion first: the region is null until then, and it is dereferenced without a
    // check. SetMaterials has the same precondition.
    std::shared_ptr<DM::RegionStats> stats() const { return region->stats(); }
    void SetMaterials(int32_t amount) { stats()->materials()->amount(amount); }

    // A sprite asset made in code, known to the catalogue by `address`.
    std::shared_ptr<Engine::Sprite> NewSprite(const std::string& address) {
        auto sprite = std::make_shared<Engine::Sprite>();
        sprite->name(address);
        // Essence and Consumable ignore the returned pointer, so this copy keeps the sprite owned
        // for the rest of the test.
        keep_.push_back(sprite);
        Engine::CatalogueEntry entry;
        // The prefix belongs to the address only: NewSprite("Ember") is found at "Sprites/Ember",
        // while the sprite's own name stays "Ember", which is what the item view tests compare.
        entry.address = "Sprites/" + address;
        entry.type = "Engine.Sprite";
        // The factory hands out this one sprite at each call and makes no copy.
        entry.factory = [sprite] { return std::static_pointer_cast<Engine::Object>(sprite); };
        Engine::AssetDatabase::AddAsset(entry);
        return sprite;
    }
    // The one name also gives the display name, the texts, the sound path and the icon address. An
    // essence and a consumable with the same name would therefore register the same sprite
    // address, so use distinct names within a test.
    Ref<DM::EssenceData> Essence(const std::string& name, int32_t cost, bool upgraded = false) {
        auto essence = Engine::ScriptableObject::CreateInstance<DM::EssenceData>();
        essence->name(name);
        essence->displayName = name;
        essence->description = name + " description";
        essence->flavorText = name + " flavour";
        essence->craftCost = cost;
        essence->isUpgraded = upgraded;
        essence->craftSound.Path = "event:/Craft/" + name;
        NewSprite(name);
        // The reference holds an address, not the sprite, so a view has to load it. Tests step a
        // frame before they expect the icon to show.
        essence->icon = Engine::AssetReferenceT<Engine::Sprite>("Sprites/" + name);
        // The fixture owns the asset, so a test needs to hold no more than the returned Ref.
        keep_.push_back(essence);
        return Ref<DM::EssenceData>(essence);
    }
    // Works as Essence does. `uses` is the number that a consumable view's counter shows, so
    // Consumable("Salve", 2, 3) reads "3", while the 2 is the cost of crafting it.
    Ref<DM::ConsumableData> Consumable(const std::string& name, int32_t cost, int32_t uses = 1,
                                       bool needsConditions = false) {
        auto consumable = Engine::ScriptableObject::CreateInstance<DM::ConsumableData>();
        consumable->name(name);
        consumable->displayName = name;
        consumable->effectDescription = name + " effect";
        consumable->flavorText = name + " flavour";
        consumable->craftCost = cost;
        consumable->uses = uses;
        consumable->requiresConditionsUnlock = needsConditions;
        consumable->craftSound.Path = "event:/Craft/" + name;
        NewSprite(name);
        consumable->icon = Engine::AssetReferenceT<Engine::Sprite>("Sprites/" + name);
        keep_.push_back(consumable);
        return Ref<DM::ConsumableData>(consumable);
    }

    // ---- views built in code

    // The components are added once the object is under its parent, so they
    // wake with it (not at all under an inactive parent).
    template <class... C>
    static Ref<GameObject> Rect(const char* name, const Ref<GameObject>& parent = {}) {
        // The fold below adds the components from left to right, so Rect<TextMeshProUGUI,
        // LocalizedText> has its text component before the localized text is added. Without a
        // parent the object becomes a root of the scene.
        auto go = GameObject::New<Engine::RectTransform>(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        (static_cast<void>(go->AddComponent<C>()), ...);
        return go;
    }
    // The counterpart of Rect for prefab parts. The component types are given when the object is
    // made, and keep_ owns the result, which is why this one is not static. A null parent makes
    // the root of a prefab.
    template <class... C>
    std::shared_ptr<GameObject> AssetRect(const char* name, const std::shared_ptr<GameObject>& parent) {
        auto go = GameObject::NewAsset(name, {&Engine::TypeOf<Engine::RectTransform>(), &Engine::TypeOf<C>()...});
        if (parent) go->transform()->SetParent(parent->transform(), false);
        keep_.push_back(go);
        return go;
    }
    static Ref<Kelmo::LocalizedText> Label(const char* name, const Ref<GameObject>& parent) {
        auto go = Rect<Engine::TextMeshProUGUI, Kelmo::LocalizedText>(name, parent);
        auto localized = go->GetComponent<Kelmo::LocalizedText>();
        // The link has to be set by hand. Shown reads through it, so a label without it cannot be
        // checked.
        localized->text = go->GetComponent<Engine::TextMeshProUGUI>();
        return localized;
    }
    // Reads the string that the text component ends up with, after any placeholder is filled:
    // "Clue found: Scorched Scale" and not "Clue found: {0}".
    static String Shown(const Ref<Kelmo::LocalizedText>& label) { return label->text->text(); }

    // A counter label showing the amount alone ("?" for an unknown amount).
    template <class MakeObject>
    static Ref<DM::ResourceLabelView> Counter(MakeObject make) {
        // `make` may build a scene object or just return a prefab part that exists already, so one
        // piece of wiring serves both. The object must carry a ResourceLabelView, a text component
        // and a LocalizedText.
        Ref<GameObject> go = make();
        auto label = go->template GetComponent<DM::ResourceLabelView>();
        label->textComponent = go->template GetComponent<Engine::TMP_Text>();
        label->localizedText = go->template GetComponent<Kelmo::LocalizedText>();
        label->localizedText->text = label->textComponent;
        label->format = "{0}";
        return label;
    }
    static Ref<DM::ResourceLabelView> SceneCounter(const char* name, const Ref<GameObject>& parent) {
        return Counter([&] {
            return Rect<Engine::TextMeshProUGUI, Kelmo::LocalizedText, DM::ResourceLabelView>(name, parent);
        });
    }
    static String CounterText(const Ref<DM::ResourceLabelView>& view) { return view->textComponent->text(); }

    // An essence view (icon and upgraded overlay) under `parent`.
    static Ref<DM::TrackingEssenceView> EssenceView(const char* name, const Ref<GameObject>& parent) {
        // Under an active parent the view has already woken when its two images are assigned, so a
        // view built here cannot count on them in its Awake.
        auto go = Rect<DM::TrackingEssenceView>(name, parent);
        auto view = go->GetComponent<DM::TrackingEssenceView>();
        view->icon = Rect<Engine::Image>("Icon", go)->GetComponent<Engine::Image>();
        view->upgradedOverlay = Rect<Engine::Image>("Upgraded", go)->GetComponent<Engine::Image>();
        return view;
    }
    // A consumable view (icon and counter) under `parent`.
    static Ref<DM::TrackingConsumableView> ConsumableView(const char* name, const Ref<GameObject>& parent) {
        auto go = Rect<DM::TrackingConsumableView>(name, parent);
        auto view = go->GetComponent<DM::TrackingConsumableView>();
        view->icon = Rect<Engine::Image>("Icon", go)->GetComponent<Engine::Image>();
        view->countView = SceneCounter("Count", go);
        return view;
    }

    // ---- the settlement crafting window

    struct Window {
        // This is the recipes controller of the window, not the scene controller that the fixture
        // holds under the same name.
        Ref<DM::TrackingRecipesViewController> controller;
        Ref<Kelmo::ToggleButtonGroup> group;
        Ref<DM::TrackingRecipeDetailsView> details;
        Ref<GameObject> costWarning, settlementWarning, inventoryFullWarning, craftPrompt;
        Ref<Kelmo::ToggleButton> craftButton, backButton;
        Ref<Engine::Button> background;

        // The prompt shown, by name ("" for none; several joined with '+').
        std::string Prompt() const {
            std::string shown;
            const std::pair<const char*, Ref<GameObject>> prompts[] = {{"cost", costWarning},
                                                                       {"settlement", settlementWarning},
                                                                       {"full", inventoryFullWarning},
                                                                       {"craft", craftPrompt}};
            for (const auto& [name, object] : prompts) {
                // Reads the prompt's own flag and not its state in the hierarchy, so the answer is
                // the same when the window around it is inactive. Names come in the table's order:
                // cost and craft both on give "cost+craft".
                if (!object->activeSelf()) continue;
                if (!shown.empty()) shown += "+";
                shown += name;
            }
            return shown;
        }
    };

    // A recipe slot asset: button, dimming group, material icon and cost,
    // consumable and essence views; the button belongs to `group`.
    Ref<DM::TrackingRecipeView> RecipeSlotPrefab(const char* name, const Ref<Kelmo::ToggleButtonGroup>& group) {
        auto slot = AssetRect<Kelmo::ToggleButton>(name, nullptr);
        slot->AddComponent<Engine::CanvasGroup>();
        auto view = slot->AddComponent<DM::TrackingRecipeView>();
        view->toggleButton = slot->GetComponent<Kelmo::ToggleButton>();
        // The prefab points at a group that lives in the scene, so that group must exist before
        // the prefab is built. MakeWindow makes it first.
        view->toggleButton->group(Ref<Engine::ToggleGroup>(group));
        view->canvasGroup = slot->GetComponent<Engine::CanvasGroup>();
        auto icon = AssetRect<Engine::Image>("MaterialIcon", slot);
        view->materialIcon = icon->GetComponent<Engine::Image>();
        auto cost = AssetRect<Engine::TextMeshProUGUI>("Cost", slot);
        cost->AddComponent<Kelmo::LocalizedText>();
        cost->AddComponent<DM::ResourceLabelView>();
        // The lambda only wraps the cost object made above, since Counter needs an object to wire
        // and does not care where it comes from.
        view->materialCost = Counter([&] { return Ref<GameObject>(cost); });
        view->grayscaleMaterial = Ref<Engine::Material>(grayscale_);

        auto consumable = AssetRect<DM::TrackingConsumableView>("Consumable", slot);
        auto consumableView = consumable->GetComponent<DM::TrackingConsumableView>();
        consumableView->icon = AssetRect<Engine::Image>("Icon", consumable)->GetComponent<Engine::Image>();
        auto count = AssetRect<Engine::TextMeshProUGUI>("Count", consumable);
        count->AddComponent<Kelmo::LocalizedText>();
        count->AddComponent<DM::ResourceLabelView>();
        consumableView->countView = Counter([&] { return Ref<GameObject>(count); });
        view->consumableView = consumableView;

        auto essence = AssetRect<DM::TrackingEssenceView>("Essence", slot);
        auto essenceView = essence->GetComponent<DM::TrackingEssenceView>();
        essenceView->icon = AssetRect<Engine::Image>("Icon", essence)->GetComponent<Engine::Image>();
        essenceView->upgradedOverlay = AssetRect<Engine::Image>("Upgraded", essence)->GetComponent<Engine::Image>();
        view->essenceView = essenceView;
        // These are the parts that SetContentsVisible switches. The slot root with its button and
        // canvas group is not among them, so hiding the contents leaves the slot itself in place.
        view->contents = {Ref<GameObject>(icon), Ref<GameObject>(cost), Ref<GameObject>(consumable),
                          Ref<GameObject>(essence)};
        return view;
    }

    // The window as the scene holds it: built inactive, then woken once (its
    // Awake closes it). The scene controller knows it.
    Window MakeWindow(int32_t essenceSlots = 6, int32_t consumableSlots = 10) {
        // Must come before the two RecipeSlotPrefab calls, which copy a reference to it into each
        // prefab. Until then grayscale_ is empty.
        grayscale_ = std::make_shared<Engine::Material>();
        Window w;
        auto root = Rect<Engine::CanvasGroup>("Recipes");
        root->SetActive(false);
        // Added while the root is inactive, so Awake waits for SetActive(true) at the end, when
        // the references below are filled in.
        w.controller = root->AddComponent<DM::TrackingRecipesViewController>();
        w.controller->canvasGroup = root->GetComponent<Engine::CanvasGroup>();
        w.controller->essenceViewMax = essenceSlots;
        w.controller->consumableViewMax = consumableSlots;

        auto slots = Rect<Kelmo::ToggleButtonGroup>("Slots", root);
        w.group = slots->GetComponent<Kelmo::ToggleButtonGroup>();
        w.group->axis = Kelmo::ToggleButtonGroup::Axis::Vertical;
        w.controller->toggleButtonGroup = w.group;
        auto essences = Rect<Kelmo::PrefabPool>("Essences", slots)->GetComponent<Kelmo::PrefabPool>();
        // The pool's prefab is an asset made by RecipeSlotPrefab and not an object placed in the
        // scene.
        essences->prefabInScene = false;
        // Essence and consumable slots come from separate prefabs and pools but join the same
        // toggle group. The craft and back buttons below are not put in it.
        essences->prefab = RecipeSlotPrefab("EssenceSlot", w.group);
        auto consumables = Rect<Kelmo::PrefabPool>("Consumables", slots)->GetComponent<Kelmo::PrefabPool>();
        consumables->prefabInScene = false;
        consumables->prefab = RecipeSlotPrefab("ConsumableSlot", w.group);
        w.controller->essenceViewPool = essences;
        w.controller->consumableViewPool = consumables;

        // The window struct and the controller get the same four objects, so Prompt() reports what
        // the controller switches.
        w.costWarning = Rect("CostWarning", root);
        w.settlementWarning = Rect("SettlementWarning", root);
        w.inventoryFullWarning = Rect("InventoryFullWarning", root);
        w.craftPrompt = Rect("CraftPrompt", root);
        w.controller->costWarning = w.costWarning;
        w.controller->settlementWarning = w.settlementWarning;
        w.controller->inventoryFullWarning = w.inventoryFullWarning;
        w.controller->craftPrompt = w.craftPrompt;

        w.craftButton = Rect<Kelmo::ToggleButton>("Craft", root)->GetComponent<Kelmo::ToggleButton>();
        w.backButton = Rect<Kelmo::ToggleButton>("Back", root)->GetComponent<Kelmo::ToggleButton>();
        w.background = Rect<Engine::Button>("Backdrop", root)->GetComponent<Engine::Button>();
        w.controller->craftButton = w.craftButton;
        w.controller->backButton = w.backButton;
        w.controller->backgroundButton = w.background;

        auto details = Rect<DM::TrackingRecipeDetailsView, Engine::Image>("Details", root);
        w.details = details->GetComponent<DM::TrackingRecipeDetailsView>();
        w.details->nameText = Label("Name", details);
        w.details->descriptionText = Label("Description", details);
        w.details->flavorText = Label("Flavour", details);
        w.details->consumableView = ConsumableView("Consumable", details);
        w.details->essenceView = EssenceView("Essence", details);
        // The details object carries the background image itself, next to the view, so there is no
        // child to look for.
        w.details->iconBg = details->GetComponent<Engine::Image>();
        w.controller->detailsView = w.details;

        auto rod = Rect<Kelmo::ToggleButton>("DiviningRod", root);
        auto rodView = rod->AddComponent<DM::TrackingRecipeView>();
        // The rod is a single scene object outside both pools. Only its button and contents are
        // set; the cost, the canvas group and the item views stay empty.
        rodView->toggleButton = rod->GetComponent<Kelmo::ToggleButton>();
        rodView->contents = {Rect("RodContents", rod)};
        w.controller->diviningRodView = rodView;

        root->SetActive(true);  // the scene wakes it: Awake closes it
        controller->recipesViewController = w.controller;
        return w;
    }

    Ref<DM::RegionViewController> controller;
    Ref<DM::GlobalGameData> game;
    std::shared_ptr<DM::AvatarData> avatar;
    std::shared_ptr<DM::BiomeData> biome;
    std::shared_ptr<DM::ExpeditionData> expedition;
    std::shared_ptr<Engine::Sprite> materialIcon;
    // Null until MakeRegion. TearDown releases it before the engine is taken down.
    std::shared_ptr<DM::Region> region;

private:
    std::shared_ptr<Engine::Material> grayscale_;
    // Owns the sprites, items and prefab parts made in code until the fixture is destroyed.
    std::vector<std::shared_ptr<Engine::Object>> keep_;
};

} // namespace PanelTests
