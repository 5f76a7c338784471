/*
 * Supplies the stage on which the overlay tests run. SetUp puts two catalogue entries per actor
 * into the asset database, and a playing conversation follows them from the actor data to the
 * prefab it refers to. Every prefab built here takes its animator controllers from the one
 * Controllers member, so clip lengths are the same in each copy. A test calls MakeOverlay first,
 * since it fills the player, view and box that Actor, AdvanceThrough and Letters work on. Time
 * moves only when a test steps frames, directly or through InFrame, StepTo and AdvanceThrough.
 */
#pragma once
// A conversation overlay built in code, with animators whose clip lengths the
// tests know, two actors behind the catalogue (data and prefab), keyboard and
// mouse, and helpers to write conversations and step frames.
//
// Timing at 60 frames a second: an animation waits 0.01 s (1 frame) and then
// its clip less 0.01 s, so a 0.25 s clip ends 1 + 15 frames after its trigger.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/PlayerInput.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SoundController.h"
#include "game/data/DialogueData.h"
#include "game/dialogue/DialogueActor.h"
#include "game/dialogue/DialogueBox.h"
#include "game/dialogue/DialogueOverlayController.h"
#include "game/dialogue/DialogueOverlayView.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/platform/PlatformState.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace OverlayTests {

using DM::DialogueActor;
using DM::DialogueBox;
using DM::DialogueData;
using DM::DialogueLineData;
using DM::DialogueLineType;
using DM::DialogueOverlayController;
using DM::DialogueOverlayView;
using DM::DialogueSideOfScreen;
using Engine::GameObject;
using Engine::Ref;
using Engine::String;
using Engine::Task;

// Clip lengths of the test animators, in seconds.
constexpr float kOverlayClip = 0.25f;
// By the timing rule above, a box animation takes 1 + 12 frames: 0.19 s is 11.4 frames, rounded
// up.
constexpr float kBoxClip = 0.2f;
// An actor animation takes 1 + 18 frames: 0.29 s is 17.4 frames, rounded up.
constexpr float kActorClip = 0.3f;
// Set as the box's text tone and looked up again by Letters(), so both sides must use this one
// constant.
constexpr const char* kTone = "event:/Test/Letter";

// Frames a seconds wait started between two frames takes at 60 frames a
// second (due at the first frame whose elapsed time reaches it, never the
// next frame's own).
inline int FramesFor(float seconds, double frameTime = 1.0 / 60.0) {
    // The small amount taken off absorbs float rounding. 0.1f widened to double is slightly more
    // than 0.1, so at 60 frames a second the plain quotient is just over 6 and would round up to
    // 7; with 0.00001 s removed it is 5.9994 and gives 6.
    const int frames = static_cast<int>(std::ceil((static_cast<double>(seconds) - 1e-5) / frameTime));
    // A wait of zero or less still costs one frame.
    return frames < 1 ? 1 : frames;
}

inline DialogueLineData Line(DialogueLineType type, const char* actor, const char* expression = "",
                             DialogueSideOfScreen side = DialogueSideOfScreen::None, const char* text = "") {
    // Only the actor is checked for null, and a null one becomes a default String. The shorter
    // helpers below all end here, so a new field needs its default set in this one place.
    DialogueLineData line;
    line.type = type;
    line.actor = actor ? String(actor) : String();
    line.expression = expression;
    line.side = side;
    line.text = text;
    return line;
}
inline DialogueLineData Speak(const char* actor, const char* text, const char* expression = "",
                              DialogueSideOfScreen side = DialogueSideOfScreen::None) {
    return Line(DialogueLineType::SpeakLine, actor, expression, side, text);
}
inline DialogueLineData Join(const char* actor, DialogueSideOfScreen side, const char* text = "",
                             const char* expression = "Neutral") {
    // The side comes before the text in Join's parameters, the reverse of Speak. Without a text
    // the join is silent, and the default expression is one of the three that the test controllers
    // have a state for.
    return Line(DialogueLineType::JoinConversation, actor, expression, side, text);
}
inline DialogueLineData Leave(const char* actor) { return Line(DialogueLineType::LeaveConversation, actor); }
inline DialogueLineData Change(const char* actor, const char* expression) {
    return Line(DialogueLineType::ChangeExpression, actor, expression);
}
inline std::shared_ptr<DialogueData> Conversation(std::vector<DialogueLineData> lines) {
    auto data = std::make_shared<DialogueData>();
    // An empty list still gives a vector, so `lines` is never a null pointer in conversations made
    // here.
    data->lines = std::make_shared<std::vector<DialogueLineData>>(std::move(lines));
    return data;
}

// Animator controllers with one state per trigger, each playing a clip of a known length.
struct Controllers {
    // Holds a strong reference to each clip made by Clip() for as long as the controllers exist.
    std::vector<std::shared_ptr<Engine::AnimationClip>> clips;
    std::shared_ptr<Engine::AnimatorController> overlay;
    std::shared_ptr<Engine::AnimatorController> box;
    std::shared_ptr<Engine::AnimatorController> actor;
    std::shared_ptr<Engine::AnimatorController> expressions;

    std::shared_ptr<Engine::AnimationClip> Clip(const char* name, float length) {
        auto clip = Engine::AnimationClip::New(name);
        clip->length(length);
        clips.push_back(clip);
        return clip;
    }

    // Idle states without clips; each trigger plays its state's clip, then goes to `rest`.
    std::shared_ptr<Engine::AnimatorController> Triggered(
        const char* name, std::vector<std::pair<const char*, const char*>> triggersAndRest, float length,
        std::vector<const char*> bools = {}) {
        using Engine::AnimatorConditionMode;
        using Engine::AnimatorControllerParameterType;
        // For {"Open", "Rest"} this makes a trigger and a state both called Open: setting the
        // trigger enters the state from wherever the layer is, the clip plays once, and the layer
        // moves on to Rest by itself.
        auto made = Engine::AnimatorController::New(name);
        auto& layer = made->AddLayer("Base Layer");
        layer.AddState("Idle");
        layer.AddState("Rest");
        for (const auto& [trigger, rest] : triggersAndRest) {
            made->AddParameter(trigger, AnimatorControllerParameterType::Trigger);
            // The state is named after its trigger.
            auto& state = layer.AddState(trigger, Clip(trigger, length));
            // The way back has no condition. It is taken on exit time alone, and 1.0 is the end of
            // the clip in normalized time, so the state lasts as long as its clip.
            auto& back = state.AddTransition(rest);
            back.hasExitTime = true;
            back.exitTime = 1.0f;
            // Starting from any state lets a trigger cut into a clip that is still playing, such
            // as a Close during an Open. A trigger set again while its own state plays does not
            // restart the clip.
            layer.AddAnyStateTransition(trigger)
                .AddCondition(AnimatorConditionMode::If, 0.0f, trigger)
                .canTransitionToSelf = false;
        }
        // The bools get a parameter but no transition, so game code can set them without moving
        // the layer to another state.
        for (const char* b : bools) made->AddParameter(b, AnimatorControllerParameterType::Bool);
        return made;
    }

    Controllers() {
        // Open comes to rest in Rest and Close in Idle, so a test can tell a finished opening from
        // a finished closing by the state name.
        overlay = Triggered("Overlay", {{"Open", "Rest"}, {"Close", "Idle"}}, kOverlayClip);
        box = Triggered("Box", {{"Open", "Rest"}, {"Close", "Idle"}}, kBoxClip, {"Waiting"});
        // The three ways of coming on screen end in Rest, the three ways of going off end in Idle.
        // All six share one clip length, so actors triggered in the same frame also finish in the
        // same frame.
        actor = Triggered("Actor",
                          {{"Start", "Rest"}, {"Join", "Rest"}, {"SwapIn", "Rest"}, {"SwapOut", "Idle"},
                           {"Leave", "Idle"}, {"End", "Idle"}},
                          kActorClip);
        // Expressions: a state per expression, no clips.
        using Engine::AnimatorConditionMode;
        using Engine::AnimatorControllerParameterType;
        // These states have no exit transition: an expression stays until another expression's
        // trigger, or the fallback trigger, replaces it.
        expressions = Engine::AnimatorController::New("Expressions");
        auto& layer = expressions->AddLayer("Base Layer");
        // Declared so that it can be set; no transition here reads it.
        expressions->AddParameter(DialogueActor::FacingRightBool, AnimatorControllerParameterType::Bool);
        expressions->AddParameter(DialogueActor::FallbackExpressionTrigger, AnimatorControllerParameterType::Trigger);
        layer.AddState("Default");
        layer.AddAnyStateTransition("Default")
            .AddCondition(AnimatorConditionMode::If, 0.0f, DialogueActor::FallbackExpressionTrigger);
        // An expression outside these three has no trigger of its own in the test controller. A
        // test that needs another one must add it here.
        for (const char* e : {"Neutral", "Smile", "Worried"}) {
            expressions->AddParameter(e, AnimatorControllerParameterType::Trigger);
            layer.AddState(e);
            layer.AddAnyStateTransition(e).AddCondition(AnimatorConditionMode::If, 0.0f, e);
        }
    }
};

// A game object of an asset tree with a RectTransform, under `parent`.
inline std::shared_ptr<GameObject> AssetChild(const char* name, const std::shared_ptr<GameObject>& parent,
                                              std::initializer_list<const Engine::TypeInfo*> components = {}) {
    // Passing null for the parent makes a root. Components are added in the order of the list,
    // after the RectTransform and before the object is parented, so one that looks for a sibling
    // as it is added finds only those listed before it.
    auto made = GameObject::NewAsset(name, {&Engine::TypeOf<Engine::RectTransform>()});
    for (const Engine::TypeInfo* type : components) made->AddComponent(*type);
    if (parent) made->transform()->SetParent(parent->transform(), false);
    return made;
}

template <class T>
Ref<T> Get(const std::shared_ptr<GameObject>& go) {
    return go->GetComponent<T>();
}

// Runs queued calls in its Update (loop step 4), as game code calls from inside a frame.
class FrameCaller : public Engine::MonoBehaviour {
public:
    // Filled by InFrame and emptied by the next Update.
    std::vector<std::function<void()>> pending;

protected:
    void Update() override {
        // The list is taken out before any call runs, so a call that queues another neither
        // disturbs this loop nor runs in this frame; the new one waits for the next Update. A
        // moved-from vector has no promised content, hence the explicit clear.
        auto calls = std::move(pending);
        pending.clear();
        for (auto& call : calls) call();
    }
};

// Base of the overlay tests. SetUp registers actors but makes no overlay, so player, view and box
// stay null until MakeOverlay runs.
class OverlayTest : public Testing::EngineTest {
protected:
    using Harness = Engine::InputTestHarness;

    void SetUp() override {
        // The database is shared by all tests in the process, so it is emptied before this test
        // adds its own entries.
        Engine::AssetDatabase::Clear();
        EngineTest::SetUp();
        Engine::Screen::Reset();
        // The frame counts that tests expect are worked out for this step. A test may change it,
        // and TearDown puts it back.
        Engine::Time::frameTime(1.0 / 60.0);
        keyboard = Harness::AddDevice<Engine::Keyboard>();
        mouse = Harness::AddDevice<Engine::Mouse>();
        // Letters() counts entries in this log, so tones left from an earlier test would be
        // counted too.
        DM::SoundController::I().log.clear();
        AddActor("Elder", "The Elder", 1.0f);
        AddActor("Smith", "The Smith", 1.0f);
        AddActor("Giant", "The Giant", 2.0f);
    }
    // Frame time, platform flags and catalogue are static and outlive the fixture, so each is put
    // back here for the next test.
    void TearDown() override {
        EngineTest::TearDown();
        // The entries' factories point at this fixture's `controllers`, so they must be gone
        // before the fixture is destroyed.
        Engine::AssetDatabase::Clear();
        Engine::Time::frameTime(1.0 / 60.0);
        Kelmo::PlatformState::isUsingMouse(false);
        Kelmo::PlatformState::isUsingGamepad(false);
    }

    // The one place where the prefab address is formed. The catalogue entry, the actor data's
    // reference and a test that injects a load failure must all agree on it.
    static String ActorPrefabKey(const char* name) { return String("Test/ActorPrefabs/") + name; }

    // Actor data at the player's address, with a prefab of its own.
    void AddActor(const char* name, const char* displayName, float height) {
        // The factories run later, when something loads the address. They own copies of the names
        // but only point at the controllers, which therefore have to outlive the catalogue
        // entries.
        Controllers* anim = &controllers;
        Engine::CatalogueEntry prefab;
        prefab.address = ActorPrefabKey(name);
        prefab.type = "Engine.GameObject";
        // Each call builds a new tree, so no two loads share objects; only the animator
        // controllers are common to them.
        prefab.factory = [anim, name = std::string(name)] {
            return std::shared_ptr<Engine::Object>(MakeActorPrefab(*anim, name.c_str()));
        };
        Engine::AssetDatabase::AddAsset(prefab);

        Engine::CatalogueEntry data;
        // Built from the player's own prefix, so the test data stays reachable if that prefix
        // changes.
        data.address = String(DialogueOverlayController::ActorDataAddressPrefix) + name;
        data.type = "DM.DialogueActorData";
        data.factory = [name = std::string(name), display = std::string(displayName), height] {
            auto made = Engine::ScriptableObject::CreateInstance<DM::DialogueActorData>();
            // Elder's data is called "ElderData". The player's tests find loaded actors in the
            // scene by this name, not by the plain "Elder".
            made->name(String(name + "Data"));
            made->displayName = String(display);
            made->actorHeight = height;
            // Links the two entries: the data names the prefab by address, so each of the two
            // loads can be made to fail on its own.
            made->actorPrefab = Engine::AssetReferenceGameObject(ActorPrefabKey(name.c_str()));
            return std::shared_ptr<Engine::Object>(made);
        };
        Engine::AssetDatabase::AddAsset(data);
    }

    static std::shared_ptr<GameObject> MakeActorPrefab(Controllers& anim, const char* name) {
        // An actor has two animators. The root's plays the timed movements such as Join and End,
        // and the one on the inner figure switches expressions, so a change of face does not
        // interrupt a movement.
        auto root = AssetChild(name, nullptr, {&Engine::TypeOf<Engine::Animator>(), &Engine::TypeOf<DialogueActor>()});
        Get<Engine::Animator>(root)->runtimeAnimatorController(Ref<Engine::RuntimeAnimatorController>(anim.actor));
        auto offset = AssetChild("Offset", root);
        auto figure = AssetChild("Actor", offset, {&Engine::TypeOf<Engine::Animator>()});
        Get<Engine::Animator>(figure)->runtimeAnimatorController(
            Ref<Engine::RuntimeAnimatorController>(anim.expressions));
        auto actor = Get<DialogueActor>(root);
        // A prefab made in an editor would have these references serialized; here they are wired
        // by hand, and to objects of this same tree.
        actor->offset = Ref<Engine::Transform>(offset->transform());
        actor->actor = Ref<Engine::Component>(figure->transform());
        return root;
    }

    // The overlay as a prefab asset tree (the catalogue's factory makes one per load).
    static std::shared_ptr<GameObject> MakeOverlayPrefab(Controllers& anim) {
        // Every reference set below points inside this tree, so an instantiated copy can have them
        // all mapped to its own objects.
        auto root = AssetChild("Overlay", nullptr,
                               {&Engine::TypeOf<Engine::Animator>(), &Engine::TypeOf<Engine::CanvasScaler>(),
                                &Engine::TypeOf<DialogueOverlayView>(), &Engine::TypeOf<DialogueOverlayController>()});
        Get<Engine::Animator>(root)->runtimeAnimatorController(Ref<Engine::RuntimeAnimatorController>(anim.overlay));
        auto view = Get<DialogueOverlayView>(root);
        // Parents for the actors. Tests walk the children of the left side to count the copies of
        // an actor.
        view->leftSide = Ref<Engine::Transform>(AssetChild("LeftSide", root)->transform());
        view->rightSide = Ref<Engine::Transform>(AssetChild("RightSide", root)->transform());

        auto boxObject = AssetChild("Box", root, {&Engine::TypeOf<Engine::Animator>(), &Engine::TypeOf<DialogueBox>()});
        auto boxRect = Get<Engine::RectTransform>(boxObject);
        // With both anchors on the same point, sizeDelta is the size itself, so the box is 400 by
        // 100 whatever its parent measures.
        boxRect->anchorMin({0.5f, 0.5f});
        boxRect->anchorMax({0.5f, 0.5f});
        boxRect->sizeDelta({400.0f, 100.0f});
        Get<Engine::Animator>(boxObject)->runtimeAnimatorController(Ref<Engine::RuntimeAnimatorController>(anim.box));
        auto box = Get<DialogueBox>(boxObject);
        box->textTone = kTone;
        auto text = AssetChild("Text", boxObject, {&Engine::TypeOf<Engine::TextMeshProUGUI>()});
        auto textRect = Get<Engine::RectTransform>(text);
        // Anchors at opposite corners with a zero sizeDelta make the text fill the box, so it also
        // measures 400 by 100.
        textRect->anchorMin({0.0f, 0.0f});
        textRect->anchorMax({1.0f, 1.0f});
        textRect->sizeDelta({0.0f, 0.0f});
        box->dialogueText = Get<Engine::TextMeshProUGUI>(text);
        box->dialogueText->fontSize(10.0f);
        for (bool right : {false, true}) {
            auto plate = AssetChild(right ? "RightName" : "LeftName", boxObject);
            // Name plates start hidden, so one that is visible in a test was switched on by the
            // code under test.
            plate->SetActive(false);
            auto label = AssetChild("Label", plate, {&Engine::TypeOf<Engine::TextMeshProUGUI>()});
            (right ? box->rightSpeakerName : box->leftSpeakerName) = Ref<GameObject>(plate);
            (right ? box->rightSpeakerNameText : box->leftSpeakerNameText) = Get<Engine::TextMeshProUGUI>(label);
        }

        auto skip = AssetChild("Skip", root,
                               {&Engine::TypeOf<Engine::TextMeshProUGUI>(), &Engine::TypeOf<Kelmo::LocalizedText>()});
        Get<Kelmo::LocalizedText>(skip)->text = Get<Engine::TextMeshProUGUI>(skip);
        Get<Kelmo::LocalizedText>(skip)->baseString = "Skip";
        view->skipText = Get<Engine::TextMeshProUGUI>(skip);
        view->dialogueBox = box;
        auto button = AssetChild("Continue", root, {&Engine::TypeOf<Engine::Image>(), &Engine::TypeOf<Engine::Button>()});
        view->continueButton = Get<Engine::Button>(button);
        return root;
    }

    // An overlay in the scene, copied from a fresh prefab.
    Ref<DialogueOverlayController> MakeOverlay() {
        // A new prefab each time, so nothing one overlay does to its asset tree can reach another.
        auto prefab = MakeOverlayPrefab(controllers);
        // Keeps the prefab tree alive until the fixture goes; the local pointer ends with this
        // function.
        prefabs.push_back(prefab);
        Ref<GameObject> made = Engine::Object::Instantiate(Ref<GameObject>(prefab));
        // The members point into the copy, not into the prefab. A second call moves all three to
        // the newer overlay, and the helpers follow it.
        player = made->GetComponent<DialogueOverlayController>();
        view = made->GetComponent<DialogueOverlayView>();
        box = view->dialogueBox;
        return player;
    }

    // Registers the overlay prefab in the catalogue.
    void AddOverlayPrefab(const char* address) {
        // The same lifetime rule as in AddActor: the entry points at this fixture's controllers.
        Controllers* anim = &controllers;
        Engine::CatalogueEntry entry;
        entry.address = address;
        entry.type = "Engine.GameObject";
        entry.factory = [anim] { return std::shared_ptr<Engine::Object>(MakeOverlayPrefab(*anim)); };
        Engine::AssetDatabase::AddAsset(entry);
    }

    // The studio input service, on an action asset of its own.
    Ref<Kelmo::KelmoInput> MakeInputService() {
        // Click and LeftClick are separate actions on the same button, so one left press drives
        // both.
        serviceActions = Engine::InputActionAsset::FromJson(R"({ "actionMaps": [ { "name": "UI", "actions": [
            { "name": "Click", "type": "Button", "bindings": [ { "path": "<Mouse>/leftButton" } ] },
            { "name": "LeftClick", "type": "Button", "bindings": [ { "path": "<Mouse>/leftButton" } ] },
            { "name": "RightClick", "type": "Button", "bindings": [ { "path": "<Mouse>/rightButton" } ] } ] } ] })");
        auto go = GameObject::New("InputService");
        // The object is inactive while it is put together, so its components are not enabled
        // before they have their action asset and settings. Switching it on at the end starts them
        // fully configured.
        go->SetActive(false);
        auto playerInput = go->AddComponent<Engine::PlayerInput>();
        playerInput->actions(Ref<Engine::InputActionAsset>(serviceActions));
        auto service = go->AddComponent<Kelmo::KelmoInput>();
        service->logDebug = false;
        go->SetActive(true);
        return service;
    }

    // True when the animator's layer 0 plays the state of that name.
    static bool Plays(const Ref<Engine::Animator>& animator, const char* state) {
        return animator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }

    Ref<DialogueActor> Actor(const char* name) const {
        // Stays null when no actor of that name is loaded, which lets tests use this as a "loaded
        // yet?" check while they step.
        Ref<DialogueActor> actor;
        player->loadedActors.TryGetValue(String(name), actor);
        return actor;
    }

    // Runs `call` inside the next frame (step 4, before the animators take
    // their triggers), as game code does, and steps that frame. A call made
    // between frames counts as made after the previous frame's animators, so
    // an animation wait started there reads the state before the trigger.
    void InFrame(std::function<void()> call) {
        // Made on first use and kept for later calls. The queued call has run by the time InFrame
        // returns, so a lambda may capture the test's locals by reference.
        if (!caller) caller = GameObject::New("FrameCaller")->AddComponent<FrameCaller>();
        caller->pending.push_back(std::move(call));
        Step();
    }

    // Tests follow this and Cancel() with a Step() so that the player gets a frame in which to
    // react.
    void Submit() { Harness::PressAndRelease("<Keyboard>/enter"); }
    void Cancel() { Harness::PressAndRelease("<Keyboard>/escape"); }

    // Steps until `done`, failing past `limit` frames; returns the frames run.
    int StepTo(const std::function<bool()>& done, int limit = 600) {
        const int ran = StepUntil(done, limit);
        // The failure is not fatal, so the test goes on after a timeout. `done` is asked once more
        // here, so a predicate that changes state must give the same answer when asked twice.
        EXPECT_TRUE(done()) << "not reached within " << limit << " frames";
        return ran;
    }
    // Presses Submit each time the box waits to advance, until `task` ends.
    int AdvanceThrough(const Task<>& task, int limit = 3000) {
        int presses = 0;
        int frames = 0;
        while (!task.IsCompleted() && frames < limit) {
            // Pressing only while the box waits means that every line is revealed in full, since a
            // press during the reveal would cut it short. A failed conversation also completes its
            // task, so the caller still has to check how it ended.
            if (box && box->isWaitingToAdvance()) {
                Submit();
                ++presses;
            }
            Step();
            ++frames;
        }
        EXPECT_TRUE(task.IsCompleted()) << "the conversation did not end within " << limit << " frames";
        return presses;
    }

    // Letter tones played (the box's own tone).
    int Letters() const {
        // The total runs from SetUp, so a test about one line compares two readings. Without an
        // overlay the tone is taken from the constant.
        const String tone = box ? box->textTone : String(kTone);
        int count = 0;
        for (const auto& entry : DM::SoundController::I().log) count += entry.text == tone ? 1 : 0;
        return count;
    }

    Ref<FrameCaller> caller;
    // Declared before `prefabs`, and members are destroyed in reverse order, so the prefab trees
    // go before the controllers they use.
    Controllers controllers;
    std::vector<std::shared_ptr<GameObject>> prefabs;
    // Holds the action asset for as long as the service made from it may be in use.
    std::shared_ptr<Engine::InputActionAsset> serviceActions;
    std::shared_ptr<Engine::Keyboard> keyboard;
    std::shared_ptr<Engine::Mouse> mouse;
    Ref<DialogueOverlayController> player;
    Ref<DialogueOverlayView> view;
    Ref<DialogueBox> box;
};

} // namespace OverlayTests
