// The fight screen: the camera fit, the damage flash, the HUD binding at the
// fight's start, the end alert, the projectile highlight and the debug text.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimationCurve.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/ArmorInfoListView.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/CompanionsView.h"
#include "game/battle/avatar/EssenceView.h"
#include "game/battle/avatar/StatusEffectListView.h"
#include "game/battle/avatar/TileModifierListView.h"
#include "game/battle/beast/BeastConditionView.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/DebugUI.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/FightOverView.h"
#include "game/battle/fight/FightView.h"
#include "game/battle/fight/FightViewController.h"
#include "game/battle/fight/ProjectileHighlight.h"
#include "game/battle/fight/TextAlertView.h"
#include "game/core/Resource.h"
#include "game/core/ResourceView.h"
#include "game/core/WorldCamera.h"
#include "game/data/BeastElement.h"
#include "game/data/BeastIdentity.h"
#include "game/dialogue/BeastElementView.h"
#include "game/dialogue/BeastStatsView.h"
#include "kelmo/helpers/ZeRereMath.h"
#include "kelmo/localization/LocalizedText.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "support/battle/BeastBuilder.h"
#include "support/battle/SettingsManagerAssets.h"
#include "support/battle/WorldReset.h"

namespace ScreenTests {
namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

// A resource view that remembers what it was given.
class ResourceViewDouble : public DM::ResourceView {
public:
    // Resources in the order they were handed over. Comparing the whole list with a single entry
    // also proves that the view was bound only once.
    std::vector<std::shared_ptr<DM::Resource>> given;
    void SetResource(std::shared_ptr<DM::Resource> value) override {
        // The copy is stored before the move below. In the other order the list would record an
        // emptied pointer.
        given.push_back(value);
        resource(std::move(value));
    }
    // Clearing leaves no entry in the list, so the list holds only what came through SetResource.
    void ClearResource() override { resource(nullptr); }
    void DisplayUnknown() override {}
};

// Without a parent the object stays a root, which is how the canvas itself is made.
Ref<GameObject> RectObject(const char* name, const Ref<GameObject>& parent = {}) {
    Ref<GameObject> go = GameObject::New<Engine::RectTransform>(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

// The localized text writes into the text mesh on the same object, so a case can read the shown
// string through label->text->text().
Ref<Kelmo::LocalizedText> Label(const char* name, const Ref<GameObject>& parent) {
    Ref<GameObject> go = GameObject::New<Engine::RectTransform, Engine::TextMeshProUGUI, Kelmo::LocalizedText>(name);
    go->transform()->SetParent(parent->transform(), false);
    Ref<Kelmo::LocalizedText> label = go->GetComponent<Kelmo::LocalizedText>();
    label->text = go->GetComponent<Engine::TextMeshProUGUI>();
    return label;
}

// The name matters to the caller: the fight-end case finds the expected alert by comparing object
// names. The object stays inactive, so an active one later means that the alert was shown.
Ref<DM::TextAlertView> Alert(const char* name, const Ref<GameObject>& parent) {
    Ref<GameObject> go = GameObject::New<Engine::RectTransform, Engine::TextMeshProUGUI>(name);
    go->transform()->SetParent(parent->transform(), false);
    go->SetActive(false);
    Ref<DM::TextAlertView> alert = go->AddComponent<DM::TextAlertView>();
    alert->text = go->GetComponent<Engine::TextMeshProUGUI>();
    // The size stays constant here because only visibility and timing are checked on this screen.
    // The wait is again shorter than the animation, so an alert is still visible when its task
    // completes.
    alert->sizeCurve = Engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    alert->alphaCurve = Engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    alert->awaitTime = 0.1f;  // 6 frames
    alert->animTime = 0.5f;
    return alert;
}

// Builds the smallest screen the controller can run on: a camera, a manager with an arena, a
// canvas with a playfield, the flash overlay and the end screen. Cases act by raising events on
// the arena, manager or avatar, then read the camera, overlay or views. The beast, the avatar and
// the HUD panels are added by the derived fixture.
class FightScreenTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        // Assets are cleared before the engine starts and again after it is torn down, so settings
        // registered by one case do not reach the next. The settings are added only after this
        // clear, which would otherwise remove them.
        Engine::AssetDatabase::Clear();
        EngineTest::SetUp();
        Testing::ResetWorldClock();
        Testing::AddAllSettingsAssets();

        Ref<GameObject> cameraObject = GameObject::New<Engine::Camera>("WorldCamera");
        // The position and the size of 5 match none of the fitted results, so a case can tell an
        // untouched camera from one that was aligned.
        cameraObject->transform()->position(Vector3(7.0f, 8.0f, -10.0f));
        camera = cameraObject->GetComponent<Engine::Camera>();
        camera->orthographic(true);
        camera->orthographicSize(5.0f);
        camera->aspect(16.0f / 9.0f);
        worldCamera = cameraObject->AddComponent<DM::WorldCamera>();
        worldCamera->camera = camera;

        Ref<GameObject> fight = GameObject::New("Fight");
        manager = fight->AddComponent<DM::FightManager>();
        Ref<GameObject> arenaObject = GameObject::New("Arena");
        // The walls are bare transforms for the arena to use. No size is set here, so the arena
        // has no width until a case calls SetArenaSize.
        arena = arenaObject->AddComponent<DM::Arena>();
        arena->topWall = GameObject::New("Top")->transform();
        arena->bottomWall = GameObject::New("Bottom")->transform();
        arena->leftWall = GameObject::New("Left")->transform();
        arena->rightWall = GameObject::New("Right")->transform();
        manager->arena = arena;

        Ref<GameObject> canvas = RectObject("Canvas");
        canvasRect = canvas->GetComponent<Engine::RectTransform>();
        canvasRect->sizeDelta(Vector2(1920.0f, 1080.0f));
        playfield = RectObject("Playfield", canvas)->GetComponent<Engine::RectTransform>();
        // The playfield starts at half the canvas width, so an arena fitted into it shows twice
        // its own width across the whole canvas.
        playfield->sizeDelta(Vector2(960.0f, 1080.0f));

        Ref<GameObject> flash = RectObject("DamageFlash", canvas);
        flashGroup = flash->AddComponent<Engine::CanvasGroup>();
        flashGroup->alpha(0.0f);

        // Active: its own Awake hides it.
        Ref<GameObject> over = RectObject("FightOver", canvas);
        over->AddComponent<Engine::CanvasGroup>();
        overView = over->AddComponent<DM::FightOverView>();
        overView->diedAlertView = Alert("Died", over);
        overView->rampageAlertView = Alert("Rampage", over);
        overView->beastDefeated = Alert("Defeated", over);

        // Inactive while its fields are set, as a scene document builds it.
        Ref<GameObject> hud = RectObject("FightView", canvas);
        hud->SetActive(false);
        controller = hud->AddComponent<DM::FightViewController>();
        Ref<DM::FightView> view = hud->AddComponent<DM::FightView>();
        view->playfield = playfield;
        controller->view = view;
        controller->canvasTransform = canvasRect;
        controller->damageFlashGroup = flashGroup;
        controller->worldCamera = worldCamera;
        controller->fightManager = manager;
        controller->fightOverView = overView;
        // Activation comes last so that the controller wakes with its camera, manager, arena and
        // overlay already in place. The panel views of the derived fixture are assigned later than
        // this, which works because they are bound at the fight's start.
        hud->SetActive(true);
    }

    void TearDown() override {
        Testing::ResetWorldClock();
        EngineTest::TearDown();
        Engine::AssetDatabase::Clear();
    }

    Ref<Engine::Camera> camera;
    Ref<DM::WorldCamera> worldCamera;
    Ref<DM::FightManager> manager;
    Ref<DM::Arena> arena;
    Ref<Engine::RectTransform> canvasRect;
    Ref<Engine::RectTransform> playfield;
    Ref<Engine::CanvasGroup> flashGroup;
    Ref<DM::FightOverView> overView;
    Ref<DM::FightViewController> controller;
};

// ---------------------------------------------------------------------------
// Camera fit

TEST_F(FightScreenTest, TheArenaFillsThePlayfield) {
    // The inputs are the arena's width and the playfield's size and anchored position. The outputs
    // are the half height the camera shows and its world position.
    struct Case {
        const char* name;
        float arenaWidth;
        Vector2 playfieldSize;
        Vector2 playfieldAt;
        float orthographicSize;
        Vector2 cameraAt;
    };
    // 1920 canvas units wide; the playfield's share sets the world width shown.
    const float perUnit = 10000.0f / 1920.0f;
    // An arena 5000 wide on 960 of 1920 canvas units shows 10000 world units across. At 16:9 that
    // is 5625 high, and half of it is 2812.5. A playfield 480 to the right moves the camera 480 *
    // 5.208 = 2500 to the left, and 100 down moves it about 521 up. In the last row one canvas
    // unit is one world unit, so the half height is 1080 / 2 = 540.
    const Case cases[] = {
        {"half the canvas, centred", 5000.0f, {960.0f, 1080.0f}, {0.0f, 0.0f}, 2812.5f, {0.0f, 0.0f}},
        {"half the canvas, off centre", 5000.0f, {960.0f, 1080.0f}, {480.0f, -100.0f}, 2812.5f,
         {-480.0f * perUnit, 100.0f * perUnit}},
        {"the whole canvas", 1920.0f, {1920.0f, 1080.0f}, {0.0f, 0.0f}, 540.0f, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The layout has to be in place before SetArenaSize, because the camera is fitted during
        // that call and would otherwise use the previous row's playfield.
        playfield->sizeDelta(c.playfieldSize);
        playfield->anchoredPosition(c.playfieldAt);
        arena->SetArenaSize(c.arenaWidth);  // raises the arena's set-up event
        EXPECT_NEAR(camera->orthographicSize(), c.orthographicSize, 1e-2f);
        EXPECT_NEAR(worldCamera->position().x, c.cameraAt.x, 1e-2f);
        EXPECT_NEAR(worldCamera->position().y, c.cameraAt.y, 1e-2f);
        EXPECT_FLOAT_EQ(camera->transform()->position().z, -10.0f) << "the camera keeps its depth";
    }
}

TEST_F(FightScreenTest, AnArenaOfNoWidthLeavesTheCameraAlone) {
    // Called directly, since no arena event has been raised yet. Fitting a width of 0 would shrink
    // the view to nothing, so the size and position from SetUp have to survive.
    controller->AlignCameraToArena();
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 5.0f);
    EXPECT_EQ(worldCamera->position(), Vector2(7.0f, 8.0f));
}

TEST_F(FightScreenTest, ADisabledScreenNoLongerFollowsTheArena) {
    controller->enabled(false);
    arena->SetArenaSize(5000.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 5.0f);
    controller->enabled(true);
    // The same width is set a second time on purpose: the first call was ignored while the
    // controller was disabled, and after re-enabling the camera must reach the fitted size.
    arena->SetArenaSize(5000.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 2812.5f);
}

// ---------------------------------------------------------------------------
// Damage flash, HUD binding and the end alert, with a beast and an avatar

class BoundScreenTest : public FightScreenTest {
protected:
    // Extends the base screen, so the base SetUp runs first to create the controller and manager
    // used below. The beast, flee counter and avatar go to the manager, and the views go to the
    // controller. Nothing is bound until a case calls StartFight, which leaves the order of the
    // view assignments free.
    void SetUp() override {
        FightScreenTest::SetUp();
        element = Engine::ScriptableObject::CreateInstance<DM::BeastElement>();
        element->displayName = "Fire";
        identity = Engine::ScriptableObject::CreateInstance<DM::BeastIdentity>();
        identity->displayName = "Ember Wyrm";
        identity->element = Ref<DM::BeastElement>(element);

        builder = std::make_unique<Testing::BeastBuilder>();
        builder->AddTile<DM::BeastCore>(builder->Bone("Spine"), "Heart");
        // The identity is attached before Setup, and the manager receives the beast only after
        // Setup has built it.
        builder->beast->identity = Ref<DM::BeastIdentity>(identity);
        builder->Setup(5, 3);
        manager->beast(builder->beast);
        manager->flee(std::make_shared<DM::Resource>(3, 3, false));

        Ref<GameObject> avatarObject = GameObject::New("Avatar");
        avatar = avatarObject->AddComponent<DM::Avatar>();
        manager->avatar(avatar);

        Ref<GameObject> hud = controller->gameObject();
        // The beast panel.
        Ref<GameObject> panel = RectObject("BeastPanel", hud);
        stats = panel->AddComponent<DM::BeastStatsView>();
        stats->nameField = Label("Name", panel);
        Ref<GameObject> elementObject = RectObject("Element", panel);
        Ref<DM::BeastElementView> elementView = elementObject->AddComponent<DM::BeastElementView>();
        elementView->nameStringEvent = Label("ElementName", elementObject);
        elementView->icon = RectObject("Icon", elementObject)->AddComponent<Engine::Image>();
        elementView->secondIcon = RectObject("SecondIcon", elementObject)->AddComponent<Engine::Image>();
        stats->elementView = elementView;
        // Doubles stand in for the resource views, so a case can check which resource object
        // arrived and not just the number drawn.
        stats->levelView = View("Level");
        stats->aggroView = View("Aggro");
        stats->strengthView = View("Strength");
        stats->defenseView = View("Defense");
        controller->beastView = stats;

        // The condition bars: one per child that has one.
        Ref<GameObject> bars = RectObject("Conditions", hud);
        Ref<GameObject> bar = RectObject("Scar", bars);
        scarBar = bar->AddComponent<DM::BeastConditionView>();
        scarBar->conditionType = DM::BeastConditionType::Scar;
        // The fill's rect and its image, added further down, sit on one object. The two text
        // fields each share an object with the localized text that writes to them.
        scarBar->fillRect = RectObject("Fill", bar)->GetComponent<Engine::RectTransform>();
        scarBar->textField = RectObject("Text", bar)->AddComponent<Engine::TextMeshProUGUI>();
        scarBar->textFieldEvent = scarBar->textField->gameObject()->AddComponent<Kelmo::LocalizedText>();
        scarBar->textFieldEvent->text = scarBar->textField;
        scarBar->subtextField = RectObject("Subtext", bar)->AddComponent<Engine::TextMeshProUGUI>();
        scarBar->subtextFieldEvent = scarBar->subtextField->gameObject()->AddComponent<Kelmo::LocalizedText>();
        scarBar->subtextFieldEvent->text = scarBar->subtextField;
        scarBar->frameImage = RectObject("Frame", bar)->AddComponent<Engine::Image>();
        scarBar->fillImage = scarBar->fillRect->gameObject()->AddComponent<Engine::Image>();
        scarBar->highlightImage = RectObject("Highlight", bar)->AddComponent<Engine::Image>();
        scarBar->buildupFormat = "{0}/{1}";
        RectObject("Title", bars);  // no bar: skipped
        controller->beastConditionViewParent = bars->transform();

        tileModifiers = RectObject("TileModifiers", hud)->AddComponent<DM::TileModifierListView>();
        controller->beastTileModifiersView = tileModifiers;
        essence = RectObject("Essence", hud)->AddComponent<DM::EssenceView>();
        controller->essenceView = essence;
        Ref<GameObject> companionsObject = RectObject("Companions", hud);
        companions = companionsObject->AddComponent<DM::CompanionsView>();
        // The header starts out active, so finding it inactive after the fight's start shows that
        // the binding hid it.
        companions->header = RectObject("Header", companionsObject);
        controller->companionsView = companions;
        statusEffects = RectObject("StatusEffects", hud)->AddComponent<DM::StatusEffectListView>();
        controller->statusEffectListView = statusEffects;
        controller->armorInfoListView = RectObject("Armor", hud)->AddComponent<DM::ArmorInfoListView>();

        controller->fleeView = View("Flee");
        controller->healthDisplay = View("Health");
        controller->healthDelayDisplay = View("HealthDelay");
        controller->blockDisplay = View("Block");
        controller->chargeDisplay = View("Charge");
    }

    void TearDown() override {
        // The builder goes first so that it is destroyed while the engine is still running; the
        // base call tears the engine down.
        builder.reset();
        FightScreenTest::TearDown();
    }

    // Parents the double to the controller's object and returns it typed, though the controller
    // stores it as a plain ResourceView.
    Ref<ResourceViewDouble> View(const char* name) {
        return RectObject(name, controller->gameObject())->AddComponent<ResourceViewDouble>();
    }
    // Gets back to the recorded list from the base type held by the controller or the stats panel.
    // It is meant only for views made by View.
    static Ref<ResourceViewDouble> Double(const Ref<DM::ResourceView>& view) { return view.As<ResourceViewDouble>(); }

    void StartFight() {
        // The task must be complete as soon as Invoke returns, so the HUD is bound before the
        // caller's next line without stepping a frame. An ASSERT inside a helper leaves only the
        // helper, and the calling case carries on after a failure.
        Engine::Task<> started = manager->onFightStart->Invoke();
        ASSERT_TRUE(started.IsCompletedSuccessfully());
    }
    // Raises the avatar's damaged event for a hit of `attempted` of which `blocked` was absorbed.
    void Hit(int32_t attempted, int32_t blocked) {
        // There is no dealer and no impact record; the avatar's entity is the target. The event is
        // raised directly with both amounts filled in, so a case chooses attempted and blocked
        // damage freely.
        auto record = std::make_shared<DM::DamageRecord>(Ref<DM::IDamageDealer>(), avatar->entity(),
                                                         std::shared_ptr<DM::ImpactRecord>(), 0);
        record->damage = attempted;
        record->blocked = blocked;
        Engine::Task<> raised = avatar->entity()->onDamaged->InvokeParallel(record);
        // The fade lasts 0.75 seconds, yet the event's task has to be done at once. A flash must
        // not hold up whoever raised the damage.
        ASSERT_TRUE(raised.IsCompletedSuccessfully());
    }

    std::shared_ptr<DM::BeastElement> element;
    std::shared_ptr<DM::BeastIdentity> identity;
    std::unique_ptr<Testing::BeastBuilder> builder;
    Ref<DM::Avatar> avatar;
    Ref<DM::BeastStatsView> stats;
    Ref<DM::BeastConditionView> scarBar;
    Ref<DM::TileModifierListView> tileModifiers;
    Ref<DM::EssenceView> essence;
    Ref<DM::CompanionsView> companions;
    Ref<DM::StatusEffectListView> statusEffects;
};

TEST_F(BoundScreenTest, TheFightStartBindsTheHud) {
    StartFight();
    EXPECT_EQ(scarBar->beast(), builder->beast);
    // The bar has to hold the beast's own buildup object for its condition type, so later changes
    // to that object concern the bar too.
    EXPECT_EQ(scarBar->conditionBuildup(), builder->beast->GetConditionBuildup(DM::BeastConditionType::Scar));
    EXPECT_EQ(stats->nameField->text->text(), "Ember Wyrm");
    EXPECT_EQ(stats->element(), Ref<DM::BeastElement>(element)) << "the panel is revealed whole";
    // Only the last entry is compared here, so the panel may set the level more than once. The
    // lists checked below must hold exactly one entry.
    EXPECT_EQ(Double(stats->levelView)->given.back(), builder->beast->stats()->level());

    const std::shared_ptr<DM::Resource> health = avatar->entity()->health();
    EXPECT_EQ(Double(controller->fleeView)->given, std::vector<std::shared_ptr<DM::Resource>>{manager->flee()});
    EXPECT_EQ(Double(controller->healthDisplay)->given, std::vector<std::shared_ptr<DM::Resource>>{health});
    // Both health displays receive the same resource object, so any lag between them has to come
    // from the view and not from separate data.
    EXPECT_EQ(Double(controller->healthDelayDisplay)->given, std::vector<std::shared_ptr<DM::Resource>>{health});
    EXPECT_EQ(Double(controller->blockDisplay)->given,
              std::vector<std::shared_ptr<DM::Resource>>{avatar->entity()->block()});
    EXPECT_EQ(Double(controller->chargeDisplay)->given, std::vector<std::shared_ptr<DM::Resource>>{avatar->charge()});

    EXPECT_EQ(tileModifiers->beast, builder->beast);
    EXPECT_EQ(statusEffects->avatar, avatar);
    EXPECT_EQ(essence->avatar, avatar);
    EXPECT_FALSE(companions->header->activeSelf()) << "no companions";
}

TEST_F(BoundScreenTest, TheFlashTestsTheAttemptedAmount) {
    struct Case {
        const char* name;
        int32_t attempted;
        int32_t blocked;
        bool flashes;
    };
    // The middle row decides the rule: 4 attempted and 4 blocked leaves no damage, but the overlay
    // still flashes. A test on the remaining damage would treat it like the last row.
    const Case cases[] = {
        {"a hit that gets through", 3, 0, true},
        {"a hit fully absorbed by block", 4, 4, true},
        {"nothing attempted", 0, 0, false},
    };
    StartFight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flashGroup->alpha(0.0f);
        // The counter grows by one for each flash started and is not reset between rows, so each
        // row compares with its own starting value.
        const int32_t before = controller->flashCounter;
        Hit(c.attempted, c.blocked);
        EXPECT_EQ(controller->flashCounter, before + (c.flashes ? 1 : 0));
        if (c.flashes) {
            // One frame of 1/60 second in a fade of 0.75 seconds gives t = 1/45. The overlay is
            // therefore already slightly below full when the event returns.
            const float t = Engine::Time::deltaTime() / 0.75f;
            EXPECT_FLOAT_EQ(flashGroup->alpha(), 1.0f - Kelmo::ZeRere::SmoothOut(t)) << "the first frame at once";
        } else {
            EXPECT_FLOAT_EQ(flashGroup->alpha(), 0.0f);
        }
        // The fade takes about 45 frames, so 60 let it finish. A fade left running would write
        // over the alpha that the next row resets.
        Step(60);
    }
}

TEST_F(BoundScreenTest, TheFlashFadesToNothingAndANewerOneRestartsIt) {
    StartFight();
    Hit(2, 0);
    // The first sample is the frame drawn by the hit itself, and 12 steps add 12 more. Each must
    // be strictly lower than the one before, so a stalled or repeated frame fails.
    std::vector<float> alphas{flashGroup->alpha()};
    for (int i = 0; i < 12; ++i) {  // 0.2 s
        Step();
        alphas.push_back(flashGroup->alpha());
    }
    for (size_t i = 1; i < alphas.size(); ++i) EXPECT_LT(alphas[i], alphas[i - 1]);
    // About 13 of 45 frames have been drawn, so the first fade is still running. The new hit must
    // replace it and begin again at t = 1/45.
    Hit(2, 0);
    EXPECT_FLOAT_EQ(flashGroup->alpha(), 1.0f - Kelmo::ZeRere::SmoothOut(Engine::Time::deltaTime() / 0.75f))
        << "restarted from full";
    const float restarted = flashGroup->alpha();
    Step();
    EXPECT_LT(flashGroup->alpha(), restarted) << "one run drives the overlay, not two";

    // The restarted fade has drawn 2 of about 45 frames, so it must reach 0 within 45 more. The
    // limit of 100 only stops the loop if it never does.
    const int frames = StepUntil([&] { return flashGroup->alpha() == 0.0f; }, 100);
    EXPECT_LE(frames, 45);
    // A value set by hand shows whether something still writes to the overlay. A surviving fade
    // would overwrite 0.5 during the next 5 frames.
    flashGroup->alpha(0.5f);
    Step(5);
    EXPECT_FLOAT_EQ(flashGroup->alpha(), 0.5f) << "the flash ended on alpha 0 and let go";
}

TEST_F(BoundScreenTest, AnInactiveScreenDoesNotFlash) {
    StartFight();
    // Disabled only after the fight has started, so the avatar is already bound. The hit must then
    // neither start a flash nor count one.
    controller->enabled(false);
    Hit(5, 0);
    EXPECT_EQ(controller->flashCounter, 0);
    EXPECT_FLOAT_EQ(flashGroup->alpha(), 0.0f);
}

TEST_F(BoundScreenTest, TheFightEndShowsItsAlertThenStopsFlashing) {
    struct Case {
        DM::EndCondition condition;
        const char* alert;  // null: no alert, an error
    };
    // The first three rows each name the object of the one alert they expect. None and the raw
    // value 1 have no alert and must take the error path.
    const Case cases[] = {
        {DM::EndCondition::PlayerDied, "Died"},
        {DM::EndCondition::BeastFled, "Rampage"},
        {DM::EndCondition::BeastDefeated, "Defeated"},
        {DM::EndCondition::None, nullptr},
        {static_cast<DM::EndCondition>(1), nullptr},
    };
    EXPECT_FLOAT_EQ(overView->canvasGroup->alpha(), 0.0f) << "hidden until shown";
    EXPECT_FALSE(overView->canvasGroup->blocksRaycasts());
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.condition));
        StartFight();
        // Created after StartFight and anew for each row, so the count covers only errors logged
        // from the fight's end onwards.
        Testing::LogCapture log;
        Engine::Task<> ended = manager->onFightEnd->Invoke(c.condition);
        EXPECT_TRUE(overView->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(overView->canvasGroup->alpha(), 1.0f);
        EXPECT_TRUE(overView->canvasGroup->blocksRaycasts());
        // Checks all three alerts, so a wrong extra one fails as well as a missing one. The null
        // test comes first because rows without an alert have no name to compare, and for them all
        // three must stay hidden.
        for (const Ref<DM::TextAlertView>& alert :
             {overView->diedAlertView, overView->rampageAlertView, overView->beastDefeated})
            EXPECT_EQ(alert->gameObject()->activeSelf(), c.alert && alert->name() == c.alert) << alert->name().str();
        if (c.alert) {
            EXPECT_FALSE(ended.IsCompleted()) << "waits for the alert";
            // The end task follows the alert's wait of 0.1 seconds, which is 6 frames, and not its
            // animation of 0.5 seconds. Whoever awaits the fight's end goes on while the text is
            // still fading.
            EXPECT_EQ(StepUntil([&] { return ended.IsCompleted(); }, 100), 6);
            EXPECT_EQ(log.ErrorCount(), 0);
        } else {
            // An unknown ending logs one error and shows no alert, but the task still completes,
            // and without a frame being stepped. The fight's end cannot hang on it.
            EXPECT_EQ(log.ErrorCount(), 1);
        }
        EXPECT_TRUE(ended.IsCompletedSuccessfully());

        const int32_t flashes = controller->flashCounter;
        Hit(5, 0);
        EXPECT_EQ(controller->flashCounter, flashes) << "no flash after the end";
        // Lets the alert's 30 frames run out, so its object is hidden again before the next row
        // checks which alert is active.
        Step(60);
    }
}

// ---------------------------------------------------------------------------
// Small views

TEST_F(FightScreenTest, TheHighlightHidesWhileItsProjectileFlies) {
    Ref<GameObject> shot = GameObject::New("Shot");
    Ref<DM::Projectile> projectile = shot->AddComponent<DM::Projectile>();
    Ref<GameObject> marker = GameObject::New("Highlight");
    // The marker is inactive while the projectile is assigned, so the highlight first wakes with a
    // projectile to listen to.
    marker->SetActive(false);
    Ref<DM::ProjectileHighlight> highlight = marker->AddComponent<DM::ProjectileHighlight>();
    highlight->projectile = projectile;
    marker->SetActive(true);
    // The highlight switches off its own object, so it must go on hearing the projectile while
    // inactive, or the end of the move could not bring it back. The second flight shows that
    // hiding and showing once does not lose the listener.
    for (int flight = 0; flight < 2; ++flight) {
        ASSERT_TRUE(projectile->onStartMove->Invoke(projectile).IsCompletedSuccessfully());
        EXPECT_FALSE(marker->activeSelf());
        ASSERT_TRUE(projectile->onEndMove->Invoke(projectile, nullptr).IsCompletedSuccessfully());
        EXPECT_TRUE(marker->activeSelf());
    }
    // Only the component is destroyed and the marker object stays active. If its listener
    // remained, the next start of a move would still hide the marker.
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(highlight));
    ASSERT_TRUE(projectile->onStartMove->Invoke(projectile).IsCompletedSuccessfully());
    EXPECT_TRUE(marker->activeSelf()) << "a removed highlight no longer listens";
}

TEST_F(FightScreenTest, TheDebugTextIsRewrittenEveryFrame) {
    Ref<GameObject> go = GameObject::New<Engine::RectTransform, Engine::TextMeshProUGUI>("Debug");
    Ref<DM::DebugUI> debug = go->AddComponent<DM::DebugUI>();
    debug->text = go->GetComponent<Engine::TextMeshProUGUI>();
    Step();
    EXPECT_EQ(debug->text->text(), DM::DebugUI::DebugText);
    // Overwriting the text separates a rewrite in each frame from a single write at the start,
    // which would leave this string in place.
    debug->text->text("something else");
    Step();
    EXPECT_EQ(debug->text->text(), DM::DebugUI::DebugText);
}

} // namespace
} // namespace ScreenTests
