// The expedition menu: the list's sort and headers, the panels' locks and
// rewards, the map's pin binding and scale, the choice and the navigation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/Vector3.h"
#include "game/data/MoteDataLookup.h"
#include "game/homebase/BiomeHeaderView.h"
#include "game/homebase/ClueView.h"
#include "game/homebase/ExpeditionListView.h"
#include "game/homebase/ExpeditionMapBiomeView.h"
#include "game/homebase/ExpeditionMapView.h"
#include "game/homebase/ExpeditionMenuView.h"
#include "game/homebase/ExpeditionPanelView.h"
#include "game/homebase/MapPinView.h"
#include "game/homebase/SparkView.h"

namespace HomeBaseMenusTesting {
namespace {

using DM::ExpeditionData;
using DM::MapPinView;
using Engine::Color;
using Engine::Ref;
using Engine::String;
using Engine::Vector2;
using ExpeditionPtr = std::shared_ptr<ExpeditionData>;

// Three distinct colours, so the tint of a pin's image alone tells whether the pin was drawn as a
// free hunt, a quest or locked.
const Color kFree{0.0f, 1.0f, 0.0f, 1.0f};
const Color kQuest{0.0f, 0.0f, 1.0f, 1.0f};
const Color kLocked{0.5f, 0.5f, 0.5f, 1.0f};
// Serves both as the name of an animator state and as the result of Look.
constexpr const char* kLit = "Lit";
constexpr const char* kDark = "Dark";

// Tests the expedition menu with its list, panels and map built in code. SetUp prepares biomes, a
// beast, drop rates and the avatar's renown, then BuildMenu wires the views to them. A test makes
// expeditions with FreeHunt, QuestOf and OfQuest, hands them to Offer and shows the menu, which
// builds the panels from that offer and binds them to the map pins. The helpers Listed, Headers,
// PanelOf and Look read the result back. Since the views are built on showing, a changed offer
// needs another Hide and Show.
class ExpeditionMenuTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        pinController = Engine::AnimatorController::New("pin");
        pinController->AddParameter(MapPinView::HighlightTrigger, Engine::AnimatorControllerParameterType::Trigger);
        pinController->AddParameter(MapPinView::NormalTrigger, Engine::AnimatorControllerParameterType::Trigger);
        // The pin's state tells the last trigger it took.
        auto& layer = pinController->AddLayer("Base Layer");
        layer.AddState("Idle");
        layer.AddState(kLit);
        layer.AddState(kDark);
        // The transitions start from any state, so a pin can go from lit to dark and back without
        // a transition for each pair of states.
        layer.AddAnyStateTransition(kLit).AddCondition(Engine::AnimatorConditionMode::If, 0.0f,
                                                       MapPinView::HighlightTrigger);
        layer.AddAnyStateTransition(kDark).AddCondition(Engine::AnimatorConditionMode::If, 0.0f,
                                                        MapPinView::NormalTrigger);

        // The number is the list order: the marsh with 1 comes before the forest with 2, against
        // the alphabet and the order of creation here.
        forest = Biome("Forest", 2);
        // The drop rates are looked up by this value and the beast's species, so both must agree
        // with the rates set up below.
        forest->biome = DM::Biome::Forest;
        marsh = Biome("Marsh", 1);
        marsh->biome = DM::Biome::Marsh;
        drake = Identity("Drake");
        drake->species = DM::BeastSpecies::Drake;
        ember = Make<DM::SparkData>("Ember");
        bloom = Make<DM::SparkData>("Bloom");
        auto rates = Make<DM::MoteDropRatesData>("Rates");
        DM::MoteDropRate forestDrake;
        forestDrake.biome = DM::Biome::Forest;
        forestDrake.species = DM::BeastSpecies::Drake;
        // Bloom stands before Ember here but after it in the lookup's list, so a test can tell
        // drop order from lookup order.
        forestDrake.motes = {DM::Mote::Bloom, DM::Mote::Ember};
        // Copied to keep the species; the biome and the motes are replaced, which leaves the marsh
        // drake with Ember alone.
        DM::MoteDropRate marshDrake = forestDrake;
        marshDrake.biome = DM::Biome::Marsh;
        marshDrake.motes = {DM::Mote::Ember};
        rates->dropRates = {forestDrake, marshDrake};
        lookup = Make<DM::MoteDataLookup>("Lookup");
        lookup->moteDropRatesData = rates;
        DM::MoteAndData emberEntry;
        emberEntry.mote = DM::Mote::Ember;
        emberEntry.data = ember;
        DM::MoteAndData bloomEntry;
        bloomEntry.mote = DM::Mote::Bloom;
        bloomEntry.data = bloom;
        lookup->motes = {emberEntry, bloomEntry};
        // The lock tests count on this level: a quest asking for 2 is open, one asking for 3 is
        // locked.
        avatar->renownLevel = 2;
        // Comes last because the map and the list take the biomes, the lookup and the pin
        // controller made above.
        BuildMenu();
    }

    // The beast is a drake, the one species with drop rates here, so a free hunt in either biome
    // has motes to show.
    ExpeditionPtr FreeHunt(const Ref<DM::BiomeData>& biome, int32_t pin, const char* title) {
        auto e = Free(biome, pin, title);
        e->beast(std::make_shared<DM::BeastData>(drake, 1));
        return e;
    }
    // With the defaults a quest asks for neither renown nor clues and is therefore unlocked.
    Ref<DM::QuestData> QuestOf(const char* name, const Ref<DM::BiomeData>& biome, int32_t renown = 0,
                               int32_t clues = 0) {
        auto quest = Quest(name, biome, renown, clues, clues);
        quest->beastIdentity = drake;
        quest->beastLevel = 2;
        return quest;
    }

    // Builds one pin with its own image and animator. The map pins and the panels' icons both come
    // from here; staticIcon marks the latter, which do not react to the pointer.
    Ref<MapPinView> MakePin(const char* name, const GameObjectRef& parent, Vector2 position, bool staticIcon) {
        auto go = Rect<Engine::Image>(name, parent);
        // The scale test works out its expected values from these positions.
        go->GetComponent<Engine::RectTransform>()->anchoredPosition(position);
        auto animator = go->AddComponent<Engine::Animator>();
        animator->runtimeAnimatorController(Ref<Engine::RuntimeAnimatorController>(pinController));
        auto pin = go->AddComponent<MapPinView>();
        pin->animator = animator;
        pin->isStaticIcon = staticIcon;
        pin->graphics = {go->GetComponent<Engine::Image>()};
        pin->freeColor = kFree;
        pin->questColor = kQuest;
        pin->lockedColor = kLocked;
        return pin;
    }

    void BuildMenu() {
        root = Rect("ExpeditionMenu");
        // Held inactive until Show, so the menu does not come up while its map, list and pools are
        // still unset.
        root->SetActive(false);
        menu = root->AddComponent<DM::ExpeditionMenuView>();
        menu->backButton = Button("Back", root);

        auto mapObject = Rect<DM::ExpeditionMapView>("Map", root);
        // The 800 by 300 size and the 100 by 50 margin are the figures behind the expected scales
        // in the scale test.
        mapObject->GetComponent<Engine::RectTransform>()->sizeDelta(Vector2(800.0f, 300.0f));
        map = mapObject->GetComponent<DM::ExpeditionMapView>();
        map->margin = Vector2(100.0f, 50.0f);
        auto content = Rect("Content", mapObject);
        map->content = content->GetComponent<Engine::RectTransform>();
        // The pins are children of a map tied to one biome, which is how both biomes can have a
        // Pin0 without being confused.
        auto forestMap = Rect<DM::ExpeditionMapBiomeView>("ForestMap", content);
        forestMap->GetComponent<DM::ExpeditionMapBiomeView>()->biome = forest;
        forestPins = {MakePin("Pin0", forestMap, Vector2(100.0f, 50.0f), false),
                      MakePin("Pin1", forestMap, Vector2(300.0f, 20.0f), false),
                      MakePin("Pin2", forestMap, Vector2(50.0f, 150.0f), false)};
        // A quest pin is matched by its object name, so in these tests it belongs to a quest whose
        // asset is called QuestA.
        questPin = MakePin("QuestA", forestMap, Vector2(200.0f, 100.0f), false);
        questPin->isQuestPin = true;
        auto marshMap = Rect<DM::ExpeditionMapBiomeView>("MarshMap", content);
        // Pin1 of this map lies at x = 700, farther right than any forest pin, and so sets the
        // width in the far pin case of the scale test.
        marshMap->GetComponent<DM::ExpeditionMapBiomeView>()->biome = marsh;
        marshPins = {MakePin("Pin0", marshMap, Vector2(10.0f, 10.0f), false),
                     MakePin("Pin1", marshMap, Vector2(700.0f, 10.0f), false)};

        auto listObject = Rect<DM::ExpeditionListView, Kelmo::ToggleButtonGroup>("List", root);
        list = listObject->GetComponent<DM::ExpeditionListView>();
        list->toggleButtonGroup = listObject->GetComponent<Kelmo::ToggleButtonGroup>();
        list->moteDataLookup = lookup;
        // The list needs the map to give each panel its pin, so the map is built first.
        list->mapView = map;
        list->biomeHeaderPool = Pool<DM::BiomeHeaderView>("Headers", listObject, [](const GameObjectRef& t) {
            auto header = t->AddComponent<DM::BiomeHeaderView>();
            header->text = Label("Text", t);
            return header;
        });
        // The function captures this because it calls MakePin, which uses the fixture's animator
        // controller.
        list->expeditionPanelPool = Pool<DM::ExpeditionPanelView>("Panels", listObject, [this](const GameObjectRef& t) {
            t->AddComponent<Engine::Image>();
            auto panel = t->AddComponent<DM::ExpeditionPanelView>();
            panel->button = t->AddComponent<Kelmo::ToggleButton>();
            panel->titleText = Label("Title", t);
            panel->descriptionText = Label("Description", t);
            panel->pinView = MakePin("Icon", t, Vector2(0.0f, 0.0f), true);
            panel->renownContainer = Rect("Renown", t);
            panel->notEnoughRenownText = Label("RenownText", panel->renownContainer);
            // The placeholder takes the renown the quest asks for, so a quest that needs 3 reads
            // "Needs renown 3".
            panel->notEnoughRenownText->baseString = "Needs renown {0}";
            panel->clueContainer = Rect("Clues", t);
            // Every panel gets its own clue and reward pools, so the active counts in the tests
            // are those of a single panel.
            panel->cluePool = Pool<DM::ClueView>("CluePool", panel->clueContainer, [](const GameObjectRef& c) {
                auto clue = c->AddComponent<DM::ClueView>();
                clue->image = c->AddComponent<Engine::Image>();
                return clue;
            });
            panel->rewardContainer = Rect("Rewards", t);
            panel->moteRewardPool = Pool<DM::SparkView>("RewardPool", panel->rewardContainer, [](const GameObjectRef& s) {
                auto spark = s->AddComponent<DM::SparkView>();
                spark->image = s->AddComponent<Engine::Image>();
                return spark;
            });
            return panel;
        });
        menu->expeditionMap = map;
        menu->expeditionList = list;
    }

    // Replaces the avatar's whole offer. The menu does not follow the change until it is shown
    // again.
    void Offer(std::vector<ExpeditionPtr> expeditions) {
        avatar->expeditions.Clear();
        for (const ExpeditionPtr& e : expeditions) avatar->expeditions.Add(e);
    }

    std::vector<ExpeditionPtr> Listed() const {
        std::vector<ExpeditionPtr> listed;
        for (const auto& panel : list->panels) listed.push_back(panel->expedition());
        return listed;
    }
    std::vector<String> Headers() const {
        std::vector<String> headers;
        for (const auto& header : list->biomeHeaderPool->GetAll<DM::BiomeHeaderView>()) headers.push_back(Shown(header->text));
        return headers;
    }
    // Gives a null reference when no panel holds the expedition. It reads the list's current
    // panels, so a panel fetched before a rebuild should be fetched anew.
    Ref<DM::ExpeditionPanelView> PanelOf(const ExpeditionPtr& e) const {
        for (const auto& panel : list->panels)
            if (panel->expedition() == e) return panel;
        return {};
    }
    // "Lit" after a highlight, "Dark" after the normal trigger, once a frame has run.
    static std::string Look(const Ref<MapPinView>& pin) {
        // The animator takes up a trigger when a frame runs, so a Step has to come between the
        // trigger and this call.
        const Engine::AnimatorStateInfo state = pin->animator->GetCurrentAnimatorStateInfo(0);
        for (const char* name : {kLit, kDark, "Idle"})
            if (state.IsName(name)) return name;
        return "?";
    }

    // The fixture owns the controller and the two sprites; the pins and sparks hold plain Refs,
    // which do not keep an object alive.
    std::shared_ptr<Engine::AnimatorController> pinController;
    std::shared_ptr<Engine::Sprite> emberIcon = std::make_shared<Engine::Sprite>();
    std::shared_ptr<Engine::Sprite> bloomIcon = std::make_shared<Engine::Sprite>();
    Ref<DM::BiomeData> forest, marsh;
    Ref<DM::BeastIdentity> drake;
    Ref<DM::SparkData> ember, bloom;
    Ref<DM::MoteDataLookup> lookup;
    GameObjectRef root;
    Ref<DM::ExpeditionMenuView> menu;
    Ref<DM::ExpeditionMapView> map;
    Ref<DM::ExpeditionListView> list;
    std::vector<Ref<MapPinView>> forestPins, marshPins;
    Ref<MapPinView> questPin;
};

// --- sort and headers -----------------------------------------------------------

TEST_F(ExpeditionMenuTest, ListSortsByBiomeOrderThenQuestsByNameBeforeFreeHuntsWithAHeaderPerBiome) {
    auto freeForest = FreeHunt(forest, 0, "Forest hunt");
    auto freeMarsh = FreeHunt(marsh, 1, "Marsh hunt");
    auto questBeta = OfQuest(QuestOf("QuestBeta", forest));
    auto questAlpha = OfQuest(QuestOf("QuestAlpha", forest));
    auto questMarsh = OfQuest(QuestOf("QuestZeta", marsh));
    // The offer mixes biomes and kinds. The marsh entries come first by list order, and within
    // each biome the quests precede the free hunt, with QuestAlpha ahead of QuestBeta.
    Offer({freeForest, questBeta, freeMarsh, questAlpha, questMarsh});

    menu->Show();

    EXPECT_EQ(Listed(), (std::vector<ExpeditionPtr>{questMarsh, freeMarsh, questAlpha, questBeta, freeForest}));
    EXPECT_EQ(Headers(), (std::vector<String>{"Marsh", "Forest"}));
    // The sort must work on a copy, because the avatar's list is the game's data and not the
    // menu's.
    EXPECT_EQ(avatar->expeditions[0], freeForest) << "the offer itself is not reordered";
}

TEST_F(ExpeditionMenuTest, AHeaderIsSpawnedWheneverTheBiomeChangesFromThePreviousEntry) {
    // Equal list orders: quests first (by name) across both biomes, so the
    // biome changes three times.
    marsh->listOrder = forest->listOrder;
    auto questForest = OfQuest(QuestOf("QuestA", forest));
    auto questMarsh = OfQuest(QuestOf("QuestB", marsh));
    auto freeForest = FreeHunt(forest, 0, "Forest hunt");
    Offer({freeForest, questMarsh, questForest});

    menu->Show();

    // With equal list orders the quest rule decides next, so the free forest hunt ends up behind
    // the marsh quest and the forest needs a second header.
    EXPECT_EQ(Listed(), (std::vector<ExpeditionPtr>{questForest, questMarsh, freeForest}));
    EXPECT_EQ(Headers(), (std::vector<String>{"Forest", "Marsh", "Forest"}));
}

TEST_F(ExpeditionMenuTest, ShowingAgainRebuildsThePanelsAndHeadersFromTheCurrentOffer) {
    Offer({FreeHunt(forest, 0, "One"), FreeHunt(marsh, 1, "Two")});
    menu->Show();
    menu->Hide();
    auto only = FreeHunt(forest, 2, "Three");
    Offer({only});
    menu->Show();

    EXPECT_EQ(Listed(), (std::vector<ExpeditionPtr>{only}));
    EXPECT_EQ(Headers(), (std::vector<String>{"Forest"}));
    // The first showing used two panels. Had they not gone back to the pool, this count would be
    // 3.
    EXPECT_EQ(list->expeditionPanelPool->active.Count(), 1);
}

TEST_F(ExpeditionMenuTest, ComparisonTable) {
    auto freeForest = FreeHunt(forest, 0, "F");
    auto freeMarsh = FreeHunt(marsh, 1, "M");
    auto questA = OfQuest(QuestOf("QuestA", forest));
    auto questB = OfQuest(QuestOf("QuestB", forest));
    // Three pairs appear in both directions, since a sorting comparison must not claim both a
    // before b and b before a. The pair of freeForest with itself must give false for the same
    // reason.
    struct Row {
        ExpeditionPtr a, b;
        bool before;
    } rows[] = {
        {freeMarsh, freeForest, true},   // lower list order first
        {freeForest, freeMarsh, false},
        {questA, freeForest, true},      // quests before free hunts
        {freeForest, questA, false},
        {questA, questB, true},          // quests by asset name
        {questB, questA, false},
        {freeForest, freeForest, false}, // equal pairs are not ordered
        {freeMarsh, questA, true},       // list order decides before the quest rule
    };
    for (const Row& row : rows)
        EXPECT_EQ(DM::ExpeditionListView::ComesBefore(row.a, row.b), row.before)
            << row.a->displayName().str() << " vs " << row.b->displayName().str();
}

// --- panels: locks, descriptions, rewards ---------------------------------------------

TEST_F(ExpeditionMenuTest, PanelLockTable) {
    auto freeHunt = FreeHunt(forest, 0, "Free");
    // Both clues are found, so the missing renown alone, 3 against the avatar's 2, locks this one.
    auto renownShort = OfQuest(QuestOf("QuestRenown", forest, 3, 2), 2);
    // The renown is sufficient here, and one clue of two is found, so the clues alone lock it.
    auto cluesShort = OfQuest(QuestOf("QuestClues", forest, 1, 2), 1);
    // Both requirements are met exactly, 2 of 2 each, which shows that reaching the number is
    // enough.
    auto cluesEnough = OfQuest(QuestOf("QuestFound", forest, 2, 2), 2);
    auto plainQuest = OfQuest(QuestOf("QuestPlain", forest, 0, 0));
    Offer({freeHunt, renownShort, cluesShort, cluesEnough, plainQuest});
    menu->Show();

    // Missing renown hides the clues and the description as well, while missing clues replace the
    // description with the clue's text. Quests show no rewards, whether locked or open.
    struct Row {
        ExpeditionPtr e;
        bool locked, renown, clues, rewards, description;
        String shownDescription;
        Color iconColor;
        int32_t rewardCount;
    } rows[] = {
        {freeHunt, false, false, false, true, true, "Free description", kFree, 2},
        {renownShort, true, true, false, false, false, "", kLocked, 0},
        {cluesShort, true, false, true, false, true, "QuestClues clue", kLocked, 0},
        {cluesEnough, false, false, true, false, true, "QuestFound description", kQuest, 0},
        {plainQuest, false, false, false, false, true, "QuestPlain description", kQuest, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.e->displayName().str());
        auto panel = PanelOf(row.e);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->locked(), row.locked);
        EXPECT_EQ(panel->renownContainer->activeSelf(), row.renown);
        EXPECT_EQ(panel->clueContainer->activeSelf(), row.clues);
        EXPECT_EQ(panel->rewardContainer->activeSelf(), row.rewards);
        EXPECT_EQ(panel->descriptionText->gameObject()->activeSelf(), row.description);
        // The text is compared only where it is shown; a hidden label's content does not matter.
        if (row.description) {
            EXPECT_EQ(Shown(panel->descriptionText), row.shownDescription);
        }
        EXPECT_EQ(Shown(panel->titleText), row.e->displayName());
        EXPECT_TRUE(panel->pinView->gameObject()->activeSelf()) << "the panel's icon shows even a locked quest";
        // The panel's icon uses the same three colours as the map pins, with the locked colour
        // taking precedence over the quest colour.
        EXPECT_EQ(panel->pinView->GetComponent<Engine::Image>()->color(), row.iconColor);
        // The free forest hunt has two rewards, Bloom and Ember.
        if (row.rewards) {
            EXPECT_EQ(panel->moteRewardPool->active.Count(), row.rewardCount);
        }
    }
    EXPECT_EQ(Shown(PanelOf(renownShort)->notEnoughRenownText), "Needs renown 3");
}

TEST_F(ExpeditionMenuTest, FreeHuntsListTheirDroppedMotesAsSparksInDropOrder) {
    auto freeForest = FreeHunt(forest, 0, "Forest");
    auto freeMarsh = FreeHunt(marsh, 1, "Marsh");
    auto quest = OfQuest(QuestOf("QuestPlain", forest));
    Offer({freeForest, freeMarsh, quest});
    // Set before Show, because that is when the spark views take their icons.
    ember->icon = Ref<Engine::Sprite>(emberIcon);
    bloom->icon = Ref<Engine::Sprite>(bloomIcon);
    menu->Show();

    EXPECT_EQ(PanelOf(freeForest)->motes(), (std::vector<Ref<DM::SparkData>>{bloom, ember}));
    auto sparks = PanelOf(freeForest)->moteRewardPool->GetAll<DM::SparkView>();
    ASSERT_EQ(sparks.Count(), 2);
    EXPECT_EQ(sparks[0]->image->sprite(), bloom->icon);
    EXPECT_EQ(sparks[1]->image->sprite(), ember->icon);
    // The marsh rates list a single mote, so the same beast yields one spark there.
    EXPECT_EQ(PanelOf(freeMarsh)->moteRewardPool->active.Count(), 1);
    // A quest's drops are known but not shown.
    EXPECT_FALSE(PanelOf(quest)->rewardContainer->activeSelf());
    EXPECT_EQ(PanelOf(quest)->moteRewardPool->active.Count(), 0);
}

TEST_F(ExpeditionMenuTest, CluesShowTheFoundOnesAndUnlockTheQuestOnceEnoughAreFound) {
    auto quest = QuestOf("QuestClues", forest, 0, 3);
    auto e = OfQuest(quest, 1);
    Offer({e});
    menu->Show();
    auto panel = PanelOf(e);
    auto clues = panel->cluePool->GetAll<DM::ClueView>();
    // There is a view for each clue the quest needs, found or not, so the player can see how many
    // are still missing.
    ASSERT_EQ(clues.Count(), 3);
    EXPECT_TRUE(clues[0]->image->enabled());
    EXPECT_EQ(clues[0]->image->sprite(), quest->clues->icons[0]);
    // A clue not yet found keeps its place but has its image switched off.
    EXPECT_FALSE(clues[1]->image->enabled());
    EXPECT_FALSE(clues[2]->image->enabled());
    EXPECT_TRUE(panel->locked());
    // The fixture's quest pin is named QuestA, so it has no expedition bound in this test and
    // stays hidden.
    EXPECT_FALSE(questPin->gameObject()->activeSelf());

    // Changing the expedition does not touch the panel already shown; the Hide and Show below
    // rebuild it with three of three clues found.
    e->cluesFound = 3;
    menu->Hide();
    menu->Show();
    // Fetched again because the rebuild may hand the expedition to a different pooled panel.
    panel = PanelOf(e);
    EXPECT_FALSE(panel->locked());
    EXPECT_EQ(Shown(panel->descriptionText), "QuestClues description");
    EXPECT_EQ(panel->cluePool->active.Count(), 3) << "the clue views are rebuilt, not added to";
}

// --- choosing and navigation ------------------------------------------------------------

TEST_F(ExpeditionMenuTest, ChoosingAnUnlockedPanelFiresTheTriggerThenRaisesTheChoice) {
    auto freeHunt = FreeHunt(forest, 0, "Free");
    // Needs renown 5 while the avatar has 2.
    auto locked = OfQuest(QuestOf("QuestRenown", forest, 5));
    Offer({freeHunt, locked});
    menu->Show();
    std::vector<ExpeditionPtr> chosen;
    std::vector<std::string> triggersAtChoice;
    Engine::Action<ExpeditionPtr>::Handler record = Engine::Action<ExpeditionPtr>::Handler::Bind(
        &chosen, [&](ExpeditionPtr e) {
            chosen.push_back(e);
            // The log is captured inside the handler, so the trigger can be in it only if it was
            // fired before the choice was raised.
            triggersAtChoice = Triggers(log);
        });
    menu->onChooseExpedition += record;

    PanelOf(locked)->button->onClicked.Invoke();
    EXPECT_TRUE(chosen.empty()) << "a locked panel ignores clicks";
    // A refused click must not fire the trigger either, since the trigger announces a choice.
    EXPECT_TRUE(Triggers(log).empty());

    PanelOf(freeHunt)->button->onClicked.Invoke();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], freeHunt);
    EXPECT_EQ(triggersAtChoice, (std::vector<std::string>{"ExpeditionChosen"}));

    menu->Hide();
    // The list still holds its panels after Hide, so the button can be pressed here, but the click
    // no longer leads to a choice.
    PanelOf(freeHunt)->button->onClicked.Invoke();
    EXPECT_EQ(chosen.size(), 1u) << "a hidden menu reports no choice";
}

TEST_F(ExpeditionMenuTest, TheBackButtonLeadsBackAndTheListWaitsForFocusWhileEnabled) {
    Offer({FreeHunt(forest, 0, "Free")});
    int back = 0;
    Engine::Action<>::Handler count = Engine::Action<>::Handler::Bind(&back, [&] { ++back; });
    menu->onNavigateBack += count;
    menu->Show();
    // While the menu is shown, the list's group is registered as waiting for focus. Hiding must
    // withdraw it, or a hidden list could still be given the focus.
    EXPECT_TRUE(Group::IsRegisteredPendingFocus(list->toggleButtonGroup));
    menu->backButton->onClicked.Invoke();
    EXPECT_EQ(back, 1);
    menu->Hide();
    EXPECT_FALSE(Group::IsRegisteredPendingFocus(list->toggleButtonGroup));
    menu->backButton->onClicked.Invoke();
    EXPECT_EQ(back, 1);
}

// --- map: binding and scale -------------------------------------------------------------

TEST_F(ExpeditionMenuTest, PinsBindByIndexWithinTheirOwnBiomeAndQuestPinsByName) {
    // The two hunts use index 1 in the forest and index 0 in the marsh, so binding by index alone
    // would put the marsh hunt on a forest pin.
    auto forestHunt = FreeHunt(forest, 1, "Forest");
    auto marshHunt = FreeHunt(marsh, 0, "Marsh");
    auto questA = OfQuest(QuestOf("QuestA", forest));
    auto questElsewhere = OfQuest(QuestOf("QuestNoPin", forest));
    Offer({forestHunt, marshHunt, questA, questElsewhere});
    menu->Show();

    EXPECT_EQ(forestPins[1]->expedition(), forestHunt);
    EXPECT_EQ(marshPins[0]->expedition(), marshHunt) << "pin 0 of the marsh, not of the forest";
    EXPECT_EQ(forestPins[0]->expedition(), nullptr);
    // A pin without an expedition is hidden, so the map shows nothing that cannot be found in the
    // list.
    EXPECT_FALSE(forestPins[0]->gameObject()->activeSelf());
    EXPECT_FALSE(marshPins[1]->gameObject()->activeSelf());
    EXPECT_EQ(questPin->expedition(), questA);
    EXPECT_EQ(forestPins[1]->GetComponent<Engine::Image>()->color(), kFree);
    EXPECT_EQ(questPin->GetComponent<Engine::Image>()->color(), kQuest);

    const auto& pins = map->pinDictionary();
    // Three of the four expeditions have a pin: forestHunt, marshHunt and questA.
    EXPECT_EQ(pins.size(), 3u);
    EXPECT_EQ(pins.count(questElsewhere), 0u) << "a quest without a pin named after it shows in the list only";
    EXPECT_EQ(PanelOf(forestHunt)->mapPin(), forestPins[1]);
    EXPECT_EQ(PanelOf(questA)->mapPin(), questPin);
    EXPECT_FALSE(PanelOf(questElsewhere)->mapPin());
}

TEST_F(ExpeditionMenuTest, ContentScalesSoTheFarthestShownPinPlusTheMarginFits) {
    // The farthest extent is taken for each axis on its own. In the first row x = 300 comes from
    // Pin1 and y = 150 from Pin2; in the second, x = 700 comes from the marsh and y = 50 from the
    // forest's Pin0. The smaller of the two ratios is used so that both axes fit.
    struct Row {
        const char* name;
        std::vector<int32_t> forestPinsShown;
        bool marshFar;
        float scale;
    } rows[] = {
        // farthest (300, 150) + margin (100, 50) = (400, 200): min(800/400, 300/200)
        {"three forest pins", {0, 1, 2}, false, 1.5f},
        // farthest (700, 50) + margin = (800, 100): min(800/800, 300/100)
        {"far marsh pin", {0}, true, 1.0f},
        // no pin: the margin alone, min(800/100, 300/50)
        {"no pin", {}, false, 6.0f},
    };
    // The rows share one menu, so going from 1.5 to 1.0 also shows that the scale is set afresh
    // and not multiplied onto the last one.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<ExpeditionPtr> offer;
        for (int32_t pin : row.forestPinsShown) offer.push_back(FreeHunt(forest, pin, "F"));
        if (row.marshFar) offer.push_back(FreeHunt(marsh, 1, "M"));
        Offer(offer);
        menu->Show();
        const Engine::Vector3 scale = map->content->localScale();
        // All three axes get the same factor, which keeps the map's proportions.
        EXPECT_FLOAT_EQ(scale.x, row.scale);
        EXPECT_FLOAT_EQ(scale.y, row.scale);
        EXPECT_FLOAT_EQ(scale.z, row.scale);
        menu->Hide();
    }
}

TEST_F(ExpeditionMenuTest, WithoutExtentTheContentKeepsItsScale) {
    // With no margin and no pins shown the extent is zero on both axes, leaving nothing to divide
    // by.
    map->margin = Vector2(0.0f, 0.0f);
    Offer({});
    // A value other than 1 tells a scale left alone from one reset to the default.
    map->content->localScale(Engine::Vector3(2.0f, 2.0f, 2.0f));
    menu->Show();
    EXPECT_FLOAT_EQ(map->content->localScale().x, 2.0f) << "no division by a zero extent";
}

TEST_F(ExpeditionMenuTest, ALockedQuestHidesItsMapPinWhileThePanelIconShowsItLocked) {
    auto locked = OfQuest(QuestOf("QuestA", forest, 9));
    Offer({locked});
    menu->Show();
    EXPECT_FALSE(questPin->gameObject()->activeSelf());
    // The lock state is bound even though the pin's object is hidden.
    EXPECT_TRUE(questPin->locked());
    auto panel = PanelOf(locked);
    EXPECT_TRUE(panel->pinView->locked());
    EXPECT_EQ(panel->pinView->GetComponent<Engine::Image>()->color(), kLocked);
    // A locked pin is never highlighted.
    Step();
    // Select would light an unlocked pin. The frame before it lets the pin settle into its normal
    // state, so the check reads the outcome of this call.
    panel->pinView->Select();
    Step();
    EXPECT_EQ(Look(panel->pinView), kDark);
}

// --- highlight between panel and pin -------------------------------------------------------

TEST_F(ExpeditionMenuTest, PanelAndPinHighlightEachOther) {
    auto hunt = FreeHunt(forest, 2, "Hunt");
    Offer({hunt});
    menu->Show();
    // Runs the frame in which the animators take up the normal trigger set by the refresh.
    Step();
    auto panel = PanelOf(hunt);
    auto pin = forestPins[2];
    ASSERT_EQ(Look(pin), kDark) << "a refresh puts the pin to normal";

    // From the map to the list: the pin lights itself and tells the panel bound to it, which
    // lights its own icon.
    pin->OnPointerEnter();
    Step();
    EXPECT_EQ(Look(pin), kLit);
    EXPECT_EQ(Look(panel->pinView), kLit) << "the pin's panel highlights its icon";

    pin->OnPointerExit();
    Step();
    EXPECT_EQ(Look(pin), kDark);
    EXPECT_EQ(Look(panel->pinView), kDark);

    // The other direction: the panel passes the pointer's entry and exit on to the pin it is bound
    // to.
    panel->OnPointerEnter();
    Step();
    EXPECT_EQ(Look(pin), kLit) << "pointing at the panel highlights its map pin";
    panel->OnPointerExit();
    Step();
    EXPECT_EQ(Look(pin), kDark);
    // Selection through the button group must light the pin as well, so the map also follows a
    // player who moves through the list without a pointer.
    panel->button->onSelected.Invoke();
    Step();
    EXPECT_EQ(Look(pin), kLit) << "selecting the panel highlights its map pin";
    panel->button->onDeselected.Invoke();
    Step();
    EXPECT_EQ(Look(pin), kDark);

    // A static icon ignores the pointer.
    panel->pinView->OnPointerEnter();
    // Without this frame the icon would still read dark even if it had taken a highlight trigger.
    Step();
    EXPECT_EQ(Look(panel->pinView), kDark);
}

TEST_F(ExpeditionMenuTest, APinReportsOnlyToThePanelThatBoundItLast) {
    auto first = FreeHunt(forest, 2, "First");
    Offer({first});
    menu->Show();
    menu->Hide();
    // Uses the same pin index as the first hunt, so the pin passes from one expedition to the
    // other.
    auto second = FreeHunt(forest, 2, "Second");
    Offer({second});
    menu->Show();
    auto pin = forestPins[2];
    ASSERT_EQ(pin->expedition(), second);

    int entered = 0;
    // The callback is a single delegate and not a list of subscribers, so this assignment
    // displaces the panel's own callback.
    pin->onPointerEntered = Engine::Delegate<void()>::Bind(&entered, [&] { ++entered; });
    pin->OnPointerEnter();
    EXPECT_EQ(entered, 1) << "assigned, so only the last callback runs";

    // Rebinding replaces the test's callback: the panel's own highlight runs instead.
    menu->Hide();
    // Showing binds the pins again, which puts the panel's callback back in place of the one set
    // above.
    menu->Show();
    Step();
    pin->OnPointerEnter();
    Step();
    // Still 1 from the first entry, so the replaced callback did not run a second time.
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(Look(PanelOf(second)->pinView), kLit);
}

} // namespace
} // namespace HomeBaseMenusTesting
