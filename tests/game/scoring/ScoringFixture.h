/*
 * Builds a results screen object by object and offers two ways to drive it. ScoringTest makes the
 * input, game state and requirement table, builds a screen on request and hands data straight to
 * its controller. ScoringSceneTest registers the same build as a scene, so the data arrives
 * through a real transition instead. Both keep the current screen in one member, which is empty
 * until a build has run, so the helpers that read it need a built screen first. Builders wire all
 * references under an inactive root and activate it last.
 */
#pragma once
// The results screen built in code: the controller with its panels (faders of
// 1 s, lists with pooled lines, the motes panel with pooled counters and
// their pings, the return button in its focus group), the game state (an
// avatar, a dialogue manager, a quest manager), the renown requirement table,
// spark types and statistics made in code, and an input service on a
// keyboard (made first, so it updates before the screen). Frames run at 1/60 s.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PlayerInput.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ISceneDataReceiver.h"
#include "game/core/LoadingOverlayView.h"
#include "game/core/ResourceLabelView.h"
#include "game/core/SceneData.h"
#include "game/core/SceneID.h"
#include "game/core/SceneTransitioner.h"
#include "game/data/AvatarData.h"
#include "game/data/AvatarSparkData.h"
#include "game/data/BeastIdentity.h"
#include "game/data/ExpeditionData.h"
#include "game/data/LinearTable.h"
#include "game/data/ScoringStatData.h"
#include "game/data/SparkData.h"
#include "game/data/StatData.h"
#include "game/dialogue/DialogueManager.h"
#include "game/scoring/CanvasGroupFader.h"
#include "game/scoring/CollectedMotesView.h"
#include "game/scoring/MoteView.h"
#include "game/scoring/PingView.h"
#include "game/scoring/ScoringScreenViewController.h"
#include "game/scoring/StatView.h"
#include "game/scoring/StatsListView.h"
#include "game/scoring/TotalRenownView.h"
#include "game/state/BattleEndData.h"
#include "game/state/GlobalGameData.h"
#include "game/state/QuestManager.h"
#include "game/state/TrackingData.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/OpenCloseView.h"
#include "kelmo/ui/ToggleButtonGroup.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace ScoringTesting {

using Engine::Ref;

// The map and action names are matched by string in SetUp: "UI" is the default map, "Confirm" and
// "Cancel" go into the navigation scheme. Renaming one here means renaming it there.
inline const char* const kUiActions = R"({
  "actionMaps": [
    { "name": "UI", "actions": [
        { "name": "Confirm", "type": "Button", "bindings": [ { "path": "<Keyboard>/enter" } ] },
        { "name": "Cancel", "type": "Button", "bindings": [ { "path": "<Keyboard>/escape" } ] } ] }
  ]
})";

// A UI object under `parent` (inactive in the hierarchy while its root is).
inline Ref<Engine::GameObject> UiChild(const char* name, Engine::Transform* parent) {
    Ref<Engine::GameObject> go = Engine::GameObject::New(name, {&Engine::TypeOf<Engine::RectTransform>()});
    // With a null parent the object stays a root of its own.
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

// A localized text with its text component on a new child.
inline Ref<Kelmo::LocalizedText> TextChild(const char* name, Engine::Transform* parent, const char* baseString = "") {
    Ref<Engine::GameObject> go = UiChild(name, parent);
    auto tmp = go->AddComponent<Engine::TextMeshProUGUI>();
    auto text = go->AddComponent<Kelmo::LocalizedText>();
    text->text = tmp;
    text->baseString = baseString;
    return text;
}

// A label showing a resource's amount, on a new child with a fader.
inline Ref<DM::ResourceLabelView> LabelChild(const char* name, Engine::Transform* parent) {
    Ref<Kelmo::LocalizedText> text = TextChild(name, parent);
    auto label = text->gameObject()->AddComponent<DM::ResourceLabelView>();
    label->textComponent = text->text;
    label->localizedText = text;
    // Shows the bare amount: 7 appears as "7".
    label->format = "{0}";
    return label;
}

// The parts of one statistics list.
struct ListParts {
    // Handles into one list, so that a test can look at the title, separator and pool without
    // searching the hierarchy.
    Ref<DM::StatsListView> list;
    Ref<DM::CanvasGroupFader> title;
    Ref<Engine::Image> separator;
    Ref<Kelmo::PrefabPool> pool;
};

// The list, its title and its separator are siblings' parents and children in one small tree: the
// pool sits on "Lines", and the line template is a child of the pool's object.
inline ListParts BuildList(const char* name, Engine::Transform* parent) {
    ListParts parts;
    Ref<Engine::GameObject> go = UiChild(name, parent);
    parts.list = go->AddComponent<DM::StatsListView>();
    parts.title = UiChild("Title", go->transform())->AddComponent<DM::CanvasGroupFader>();
    parts.separator = UiChild("Separator", go->transform())->AddComponent<Engine::Image>();
    Ref<Engine::GameObject> lines = UiChild("Lines", go->transform());
    parts.pool = lines->AddComponent<Kelmo::PrefabPool>();
    Ref<Engine::GameObject> line = UiChild("StatLine", lines->transform());
    // The template is switched off itself, so it stays hidden when the root is activated at the
    // end of the build.
    line->SetActive(false);
    auto view = line->AddComponent<DM::StatView>();
    view->fader = line->AddComponent<DM::CanvasGroupFader>();
    view->nameText = TextChild("Name", line->transform());
    view->amountText = TextChild("Amount", line->transform(), "{0}");
    // The amount is shown as it is and the renown with sign and percent: 5 reads "5" in one and
    // "+5%" in the other.
    view->renownText = TextChild("Renown", line->transform(), "+{0}%");
    // The pool takes the view component as its prefab, not the game object.
    parts.pool->prefab = view;
    parts.list->statViewPool = parts.pool;
    parts.list->titleFader = parts.title;
    parts.list->separator = parts.separator;
    return parts;
}

// The motes panel with a counter template holding a ping template.
struct MotesParts {
    Ref<DM::CollectedMotesView> view;
    Ref<Kelmo::PrefabPool> pool;
};

// The counter is a template that contains a second pool with a template of its own, one for pings.
// Both templates are inactive in their own right, so neither appears as a live counter or ping
// when the screen wakes.
inline Ref<DM::MoteView> BuildMoteCounterTemplate(Engine::Transform* parent) {
    Ref<Engine::GameObject> counter = UiChild("MoteCounter", parent);
    counter->SetActive(false);
    auto mote = counter->AddComponent<DM::MoteView>();
    mote->fader = counter->AddComponent<DM::CanvasGroupFader>();
    mote->icon = UiChild("Icon", counter->transform())->AddComponent<Engine::Image>();
    mote->moteCountFill = UiChild("Fill", counter->transform())->AddComponent<Engine::Image>();
    mote->sparkCount = LabelChild("SparkCount", counter->transform());
    Ref<Engine::GameObject> pings = UiChild("Pings", counter->transform());
    auto pingPool = pings->AddComponent<Kelmo::PrefabPool>();
    Ref<Engine::GameObject> ping = UiChild("Ping", pings->transform());
    ping->SetActive(false);
    auto pingView = ping->AddComponent<DM::PingView>();
    // Pool and ping refer to each other. The pool needs the ping as its prefab, and the ping needs
    // to know the pool it belongs to, so both links are set by hand.
    pingView->parentPool = pingPool;
    pingPool->prefab = pingView;
    mote->pingsPool = pingPool;
    return mote;
}

inline MotesParts BuildMotes(Engine::Transform* parent) {
    MotesParts parts;
    Ref<Engine::GameObject> go = UiChild("CollectedMotes", parent);
    parts.view = go->AddComponent<DM::CollectedMotesView>();
    parts.view->fader = go->AddComponent<DM::CanvasGroupFader>();
    Ref<Engine::GameObject> counters = UiChild("Counters", go->transform());
    parts.pool = counters->AddComponent<Kelmo::PrefabPool>();
    // The template is built under the object that carries the pool, as for the statistics lines.
    parts.pool->prefab = BuildMoteCounterTemplate(counters->transform());
    parts.view->moteViewPool = parts.pool;
    return parts;
}

// Everything of the screen a test looks at.
struct Screen {
    // Plain handles to the parts. BuildScreen gives the same references to the controller, so a
    // test that reads a part here sees what the controller works on.
    Ref<Engine::GameObject> root;
    Ref<DM::ScoringScreenViewController> controller;
    Ref<DM::CanvasGroupFader> title, died, fled, companion, returnFader;
    Ref<Kelmo::LocalizedText> titleText;
    Ref<Engine::GameObject> meter;
    Ref<DM::TotalRenownView> renown;
    // In the order of the labels: total, level, next level, bar.
    std::vector<Ref<DM::CanvasGroupFader>> renownFaders;
    ListParts tracking, battle;
    MotesParts motes;
    Ref<Kelmo::ToggleButton> button;
    Ref<Kelmo::ToggleButtonGroup> group;
};

// Builds the screen in the scene being built (or the active scene) and wakes it.
inline Screen BuildScreen(const Ref<DM::LinearTable>& table) {
    Screen s;
    s.root = Engine::GameObject::New("Results", {&Engine::TypeOf<Engine::RectTransform>()});
    // Must come before any component is added. Parts under an inactive root do not wake yet, so
    // none of them runs with its references still unset.
    s.root->SetActive(false);
    Engine::Transform* root = s.root->transform();
    s.controller = s.root->AddComponent<DM::ScoringScreenViewController>();
    auto& c = *s.controller;
    c.renownLevelRequirementsTable = table;
    // Each ending has its own wording, so a test can tell from the title which one was chosen.
    // With "Mirewyrm" filled in, the second reads "Mirewyrm fled".
    c.titlePlayerDiedString = "{0} won";
    c.titleBeastFleeString = "{0} fled";
    c.titleBeastDefeatedString = "{0} fell";

    Ref<Engine::GameObject> title = UiChild("Title", root);
    s.title = title->AddComponent<DM::CanvasGroupFader>();
    s.titleText = TextChild("TitleText", title->transform());
    s.died = UiChild("Died", root)->AddComponent<DM::CanvasGroupFader>();
    s.fled = UiChild("Fled", root)->AddComponent<DM::CanvasGroupFader>();

    s.meter = UiChild("RenownMeter", root);
    Ref<Engine::GameObject> renown = UiChild("TotalRenown", s.meter->transform());
    s.renown = renown->AddComponent<DM::TotalRenownView>();
    // The order counts: the labels are handed to the renown view by index below, and the faders
    // are collected in the same order.
    const char* names[] = {"Total", "Level", "NextLevel", "Bar"};
    std::vector<Ref<DM::ResourceLabelView>> labels;
    for (const char* name : names) {
        Ref<DM::ResourceLabelView> label = LabelChild(name, renown->transform());
        labels.push_back(label);
        // LabelChild adds no fader, so each renown label gets one here, on the same object.
        s.renownFaders.push_back(label->gameObject()->AddComponent<DM::CanvasGroupFader>());
    }
    s.renown->faders = s.renownFaders;
    s.renown->totalRenownView = labels[0];
    s.renown->levelView = labels[1];
    s.renown->nextLevelView = labels[2];
    s.renown->renownBarView = labels[3];

    s.tracking = BuildList("TrackingStats", root);
    s.battle = BuildList("BattleStats", root);
    s.motes = BuildMotes(root);
    s.companion = UiChild("Companion", root)->AddComponent<DM::CanvasGroupFader>();

    Ref<Engine::GameObject> home = UiChild("ReturnHome", root);
    s.returnFader = home->AddComponent<DM::CanvasGroupFader>();
    s.group = home->AddComponent<Kelmo::ToggleButtonGroup>();
    // Lets the group stand with no toggle selected, so the button need not be on from the start.
    s.group->allowSwitchOff(true);
    Ref<Engine::GameObject> buttonObject = UiChild("ReturnHomeButton", home->transform());
    s.button = buttonObject->AddComponent<Kelmo::ToggleButton>();
    // Makes the toggle act as a push button, which is how Click uses it.
    s.button->behavior = Kelmo::ToggleButton::Behavior::Button;
    s.button->group(Ref<Engine::ToggleGroup>(s.group));

    // From here on the controller receives its parts. A part added to the screen must be assigned
    // before the activation below, or the controller wakes without it.
    c.titleText = s.titleText;
    c.titleFader = s.title;
    c.playerDiedTextFader = s.died;
    c.beastRampagedTextFader = s.fled;
    c.totalRenownView = s.renown;
    c.renownMeter = s.meter;
    c.trackingStats = s.tracking.list;
    c.battleStats = s.battle.list;
    c.collectedMotesView = s.motes.view;
    c.companionFader = s.companion;
    c.returnHomeButton = s.button;
    c.returnHomeFader = s.returnFader;
    // The whole tree wakes here, with all references in place.
    s.root->SetActive(true);
    return s;
}

// The renown state the screen shows.
struct RenownState {
    // A snapshot of the five numbers as one value, so a test can compare the whole state in a
    // single expectation. The field order is the one Renown() fills in and the order a test writes
    // its expected values.
    int32_t total, level, requirement, exp, expMax;
    bool operator==(const RenownState&) const = default;
};
// GoogleTest uses this operator to print both sides of a failed comparison. Without it the message
// would show raw bytes.
inline std::ostream& operator<<(std::ostream& os, const RenownState& s) {
    return os << "{total " << s.total << ", level " << s.level << ", requirement " << s.requirement << ", exp "
              << s.exp << "/" << s.expMax << "}";
}

class ScoringTest : public Testing::EngineTest {
protected:
    using Controller = DM::ScoringScreenViewController;
    using Harness = Engine::InputTestHarness;

    void SetUp() override {
        EngineTest::SetUp();
        // The focus state lives in statics of the group class, so what an earlier test left there
        // would otherwise decide which group holds the focus in this one.
        Kelmo::ToggleButtonGroup::focusedGroup().Clear();
        Kelmo::ToggleButtonGroup::pendingFocusGroups().Clear();
        Kelmo::ToggleButtonGroup::minimumFocusPriority().Clear();
        keyboard = Harness::AddDevice<Engine::Keyboard>();
        actions = Engine::InputActionAsset::FromJson(kUiActions);
        auto inputObject = Engine::GameObject::New("Input");
        auto player = inputObject->AddComponent<Engine::PlayerInput>();
        player->defaultActionMap("UI");
        player->actions(Ref<Engine::InputActionAsset>(actions));
        input = inputObject->AddComponent<Kelmo::KelmoInput>();
        Kelmo::NavigationScheme scheme;
        // The scheme carries the groups' default context name, and its action names are those of
        // the JSON above.
        scheme.name = Kelmo::ToggleButtonGroup::DefaultContext;
        scheme.confirmAction = "Confirm";
        scheme.cancelAction = "Cancel";
        scheme.navigationType = Kelmo::NavigationType::Buttons;
        input->navigationSchemes = {scheme};
        input->logDebug = false;
        auto events = Engine::GameObject::New("Events");
        events->AddComponent<Engine::EventSystem>();
        // Both outlive the scene changes of the transition tests.
        Engine::Object::DontDestroyOnLoad(Ref<Engine::Object>(inputObject));
        Engine::Object::DontDestroyOnLoad(Ref<Engine::Object>(events));

        auto global = DM::GlobalGameData::I();
        avatar = std::make_shared<DM::AvatarData>();
        // The global state and the fixture share this one avatar, so what a test changes through
        // the member is what the game code reads.
        global->avatarData(avatar);
        global->dialogueManager(std::make_shared<DM::DialogueManager>());
        global->questManager(std::make_shared<DM::QuestManager>());
        // Two rows, level 0 at 1000 and level 2 at 2000, which leave level 1 without a row of its
        // own. A test that needs other numbers calls SetTable again.
        SetTable("level,requirement\n0,1000\n2,2000\n");
        Step();  // the input service starts watching its actions
    }

    // The requirement table: a header line, then "level,requirement" rows.
    void SetTable(const std::string& csv) {
        // Call this before Build, because the screen takes its reference to the table when it is
        // built. A later call makes a new table, drops the fixture's hold on the former one and
        // leaves the built screen without the new rows.
        tableText = std::make_shared<Engine::TextAsset>(Engine::String(csv));
        table = Engine::ScriptableObject::CreateInstance<DM::LinearTable>();
        table->name("Requirements");
        table->csvSource = Ref<Engine::TextAsset>(tableText);
    }

    Screen& Build() {
        // Replaces the previous handles. The returned reference is to the member, so after another
        // build it shows the newer screen.
        screen = BuildScreen(Ref<DM::LinearTable>(table));
        return screen;
    }

    Ref<DM::SparkData> Spark(const char* name, int32_t motesPerSpark = 12) {
        auto spark = Engine::ScriptableObject::CreateInstance<DM::SparkData>();
        spark->name(name);
        spark->displayName = name;
        spark->motesPerSpark = motesPerSpark;
        // The caller gets a plain reference, so the fixture holds the owning pointer until the
        // test ends.
        keep.push_back(spark);
        return Ref<DM::SparkData>(spark);
    }
    Ref<DM::ScoringStatData> Stat(const char* name, DM::CalculationMethod method, float reward, bool shown = true) {
        auto stat = Engine::ScriptableObject::CreateInstance<DM::ScoringStatData>();
        stat->name(name);
        stat->displayName = name;
        stat->method = method;
        stat->reward = reward;
        stat->showInList = shown;
        keep.push_back(stat);
        return Ref<DM::ScoringStatData>(stat);
    }
    // A percentage statistic whose every unit is worth `reward` of the base renown.
    std::shared_ptr<DM::StatData> Value(int32_t id, float reward, int32_t amount, bool shown = true) {
        // Each call makes a new statistic type, even for equal arguments, and all of them are
        // named "stat". Tests have to tell values apart by id, amount or reward.
        return std::make_shared<DM::StatData>(id, Stat("stat", DM::CalculationMethod::Percentage, reward, shown), amount);
    }

    // The three records travel together. They are filled in through the members first and wrapped
    // by Data() when they are handed over.
    struct HandOver {
        std::shared_ptr<DM::ExpeditionData> expedition = std::make_shared<DM::ExpeditionData>();
        std::shared_ptr<DM::TrackingData> tracking = std::make_shared<DM::TrackingData>();
        std::shared_ptr<DM::BattleEndData> battleEnd = std::make_shared<DM::BattleEndData>();
        // Every call wraps the same three records in a new SceneData, so two calls give different
        // wrappers around shared content.
        std::shared_ptr<DM::SceneData> Data() const { return std::make_shared<DM::SceneData>(expedition, tracking, battleEnd); }
    };
    HandOver MakeHandOver(int32_t endCondition, int32_t reward) {
        HandOver h;
        h.expedition->renownReward = reward;
        auto beast = Engine::ScriptableObject::CreateInstance<DM::BeastIdentity>();
        beast->displayName = "Mirewyrm";
        // The tracking data takes a plain reference to the beast, so the owner has to be stored
        // here to outlive this function.
        keep.push_back(beast);
        h.tracking->beast = Ref<DM::BeastIdentity>(beast);
        h.battleEnd->endCondition = endCondition;
        return h;
    }

    // Hands the data over directly (no transitioner: the scene counts as set up at once).
    void Enter(const HandOver& h) { screen.controller->OnReceivedData(h.Data()); }

    RenownState Renown() const {
        const Controller& c = *screen.controller;
        // Reads the controller's live resources at the moment of the call. During a reveal two
        // calls may therefore differ, and the screen must have been built and given its data.
        return {c.totalRenown->amount(), c.renownLevel->amount(), c.renownRequirement->amount(), c.renownExp->amount(),
                c.renownExp->max()};
    }
    // The controller holds a cancellation for as long as its reveal runs, so the presence of that
    // value serves as the running flag.
    bool RevealRunning() const { return screen.controller->animationCancellation.has_value(); }
    // Steps until the reveal has run and closed; returns the frames stepped.
    int StepToRevealEnd(int limit = 3000) {
        // Both conditions are needed, because a reveal that has not started has no cancellation
        // either. The controller being disabled is what tells the end from the beginning. At 1/60
        // s a frame the default limit is 50 s.
        return StepUntil([&] { return !RevealRunning() && !screen.controller->enabled(); }, limit);
    }
    // Seconds stepped.
    static int Frames(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

    void Tap(Engine::ButtonControl& key) {
        Harness::Press(key);
        Step();
        // No frame runs after the release, so the caller has to step once more before components
        // update with the key up.
        Harness::Release(key);
    }
    std::vector<std::shared_ptr<DM::MoteData>> MoteRecords() const {
        std::vector<std::shared_ptr<DM::MoteData>> records;
        // The records come in the order of the counters, and they are the views' own data, not
        // copies.
        for (const auto& view : screen.motes.view->moteViews.items()) records.push_back(view->data);
        return records;
    }
    // The button is interactable and its group holds the focus on it.
    bool ButtonFocused() const {
        // The three can differ: a button may be selected in a group that lacks the focus, or
        // focused while it cannot be used yet. Only all three together mean that a confirm would
        // reach it.
        return screen.button->interactable() && screen.group->isFocused() && screen.group->selectedToggle() == screen.button;
    }

    // Presses the return button as a click does.
    void Click() { screen.button->isOn(true); }

    std::shared_ptr<DM::AvatarData> avatar;
    std::shared_ptr<Engine::TextAsset> tableText;
    std::shared_ptr<DM::LinearTable> table;
    // Owners of the objects made in code. The game data refers to them through plain references,
    // so this list is what keeps them alive through the test.
    std::vector<std::shared_ptr<Engine::Object>> keep;
    std::shared_ptr<Engine::Keyboard> keyboard;
    std::shared_ptr<Engine::InputActionAsset> actions;
    Ref<Kelmo::KelmoInput> input;
    Screen screen;
};

// Finishes the loading overlay's open and close `delay` frames after they begin.
class DelayedSignal : public Engine::MonoBehaviour {
public:
    // Shared by all instances, so a test can set it before or after the overlay exists. SetUp of
    // the scene tests puts it back to 1.
    static inline int delay = 1;

protected:
    void Update() override {
        auto view = GetComponent<DM::LoadingOverlayView>();
        if (!view || !view->isAnimating()) {
            // Starts the count afresh for each animation, so frames from one that ended early do
            // not shorten the next.
            waited_ = 0;
            return;
        }
        // With a delay of 3 the count reaches 1 and 2 and returns, and the third frame signals.
        // With a delay of 1 the first update that sees the animation ends it.
        if (++waited_ < delay) return;
        // Cleared before the signal, because the signal may start the next animation at once, and
        // that one must count from zero.
        waited_ = 0;
        view->Signal_OnAnimationComplete();
    }

private:
    int waited_ = 0;
};

// Every scene but the results: records its hand-over and reports itself set up.
class StandInScene : public Engine::MonoBehaviour, public DM::ISceneDataReceiver {
public:
    // Static, so that a test can read the hand-overs after the scene that got them is gone. The
    // newest is last.
    static inline std::vector<std::shared_ptr<DM::SceneData>> received;
    void OnReceivedData(std::shared_ptr<DM::SceneData> data) override {
        received.push_back(data);
        // The report's task lasts until the overlay has closed, so the receiver lets it run
        // instead of waiting for it inside the hand-out.
        Engine::FireAndForget(DM::SceneTransitioner::I()->MarkSceneAsSetUp(true));
    }
};

// The screen as scene 4 behind the persistent transitioner and its overlay;
// every other scene a stand-in.
class ScoringSceneTest : public ScoringTest {
protected:
    void SetUp() override {
        ScoringTest::SetUp();
        // Statics outlast a test, so they are reset before any scene can load.
        StandInScene::received.clear();
        DelayedSignal::delay = 1;
        for (int i = 1; i <= 6; ++i) {
            const auto id = static_cast<DM::SceneID>(i);
            // Registers the scene under the names the transitioner itself uses, so that its loads
            // find these builders.
            Engine::SceneManager::Register({DM::SceneTransitioner::GetActiveSceneName(id), -1,
                                            DM::SceneTransitioner::GetSceneName(id), [this, id](Engine::Scene) {
                                                if (id == DM::SceneID::Scoring) {
                                                    // Runs while the scene is being loaded, so the
                                                    // screen member is empty until then and is replaced
                                                    // on every further load of the results.
                                                    Build();
                                                    ++builtScreens;
                                                } else {
                                                    Engine::GameObject::New("StandIn")->AddComponent<StandInScene>();
                                                }
                                            }});
        }
        auto root = Engine::GameObject::New("Transitioner");
        auto overlayObject = Engine::GameObject::New("Overlay");
        // As a child of the transitioner's object the overlay survives scene changes along with
        // it.
        overlayObject->transform()->SetParent(root->transform());
        overlay = overlayObject->AddComponent<DM::LoadingOverlayView>();
        // The controller has the parameters the overlay sets but a single idle state, so no
        // animation would ever report its end. DelayedSignal does that in its place.
        animator = Engine::AnimatorController::New("overlay");
        animator->AddParameter(Kelmo::OpenCloseView::ParameterOpen, Engine::AnimatorControllerParameterType::Bool);
        animator->AddParameter(Kelmo::OpenCloseView::ParameterInstant, Engine::AnimatorControllerParameterType::Float);
        animator->AddLayer("Base Layer").AddState("Idle");
        // No animator is added in this function. It comes with the overlay view, which is why the
        // view has to be added first.
        overlayObject->GetComponent<Engine::Animator>()->runtimeAnimatorController(
            Ref<Engine::RuntimeAnimatorController>(animator));
        overlayObject->AddComponent<DelayedSignal>();
        // Puts the overlay into a known closed state before the transitioner exists, so the first
        // transition has something to open.
        overlay->CloseInstantly();
        transitioner = root->AddComponent<DM::SceneTransitioner>();
        // Set after the component has woken, so no transition may be requested before this line.
        transitioner->loadingOverlay = overlay;
    }
    void TearDown() override {
        ScoringTest::TearDown();
        // Releases the hand-overs, which the static list would otherwise hold beyond the test.
        StandInScene::received.clear();
    }

    // Starts the transition into the results screen and steps until the
    // screen has its data.
    void StartEntering(const HandOver& h) {
        transitioner->TransitionToScene(DM::SceneID::Scoring, h.Data(), false);
        // The controller exists from the moment the scene is built but has no data until the
        // hand-out, so both are checked, in that order.
        StepUntil([&] { return screen.controller && screen.controller->sceneData; }, 300);
        // Catches a wait that ran into its limit. A failed ASSERT leaves this helper but not the
        // test that called it.
        ASSERT_TRUE(screen.controller && screen.controller->sceneData);
    }
    // Enters and steps until the reveal runs.
    void EnterResults(const HandOver& h) {
        StartEntering(h);
        // The data arrives before the reveal begins, so this is a second wait and not part of the
        // first.
        StepUntil([&] { return RevealRunning(); }, 300);
        ASSERT_TRUE(RevealRunning());
    }
    // Steps until the home base stand-in got its hand-over.
    bool StepUntilHome() {
        StepUntil([&] { return !StandInScene::received.empty() && transitioner->isSceneSetUp; }, 300);
        return !StandInScene::received.empty();
    }

    // The animator component gets a plain reference, so the fixture owns the controller.
    std::shared_ptr<Engine::AnimatorController> animator;
    Ref<DM::LoadingOverlayView> overlay;
    Ref<DM::SceneTransitioner> transitioner;
    // Counts loads of the results scene, so a test can show that it was built once and not again.
    int builtScreens = 0;
};

} // namespace ScoringTesting
