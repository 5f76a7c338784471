// The presentation effects: the avatar animation trigger, the fixed sound,
// the camera shake, the pause between effects, and the impact sound chosen
// by weapon, element and what was hit.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Time.h"
#include "game/battle/ability/AbilityStartEvent.h"
#include "game/battle/ability/PlayAvatarAnimationEffect.h"
#include "game/battle/ability/PlayImpactSoundEffect.h"
#include "game/battle/ability/PlaySoundEffect.h"
#include "game/battle/ability/ShakeEffect.h"
#include "game/battle/ability/WaitEffect.h"
#include "game/battle/avatar/AvatarView.h"
#include "game/battle/beast/BeastBarrier.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/fight/GameManager.h"
#include "game/battle/fight/SettingsManager.h"
#include "game/battle/fight/WeaponSoundSettings.h"
#include "game/core/KeShake.h"
#include "game/core/WorldCamera.h"
#include "game/data/BeastElement.h"
#include "game/data/BeastIdentity.h"
#include "game/data/HammerWeapon.h"
#include "game/data/SwordWeapon.h"
#include "game/data/VariableReference.h"
#include "PresentationFixture.h"
#include "support/battle/BeastBuilder.h"
#include "support/battle/WeaponViewControllerDouble.h"

namespace PresentationTests {
namespace {

using Mode = DM::PlayerAvatarAnimationMode;
using Trace = std::vector<std::string>;

// Effects on an ability-start event of the ability, run by raising the avatar's event.
class EffectTest : public PresentationTest {
protected:
    // The ability is initialized while the event has no effects yet. Tests add theirs afterwards,
    // which is why the helpers below initialize again before they run anything.
    void SetUp() override {
        PresentationTest::SetUp();
        event = AddEvent<DM::AbilityStartEvent>();
        ability->Initialize(avatar, false);
    }
    template <class E>
    Ref<E> AddEffect() {
        return event->gameObject()->AddComponent<E>();
    }
    // The event's whole dispatch to the effects on its object.
    Task<> Raise() {
        // Initializing the event again lets it pick up the effects added since SetUp. The returned
        // task ends when the whole chain has run, so a test can watch it while an effect holds the
        // chain back.
        event->Initialize(ability);
        return event->OnAbilityStart(ability);
    }
    // One effect alone, as the event would run it.
    Task<> Run(const Ref<DM::UniversalPlayerAbilityEffect>& effect) {
        // Hands the effect its event, through which it reaches the ability, and calls its handler
        // directly. Other effects on the same object stay out of it, so a case sees the result of
        // this one alone.
        effect->Initialize(event);
        return effect->OnAbilityStart();
    }

    Ref<DM::AbilityStartEvent> event;
};

TEST_F(EffectTest, TheAnimationTriggerFollowsTheModeAndFacingAndAlwaysCancelsTheSquash) {
    struct Case {
        const char* name;
        Mode mode;
        float viewScaleX;
        std::vector<std::string> expected;  // the state the set trigger leads to
    };
    const std::vector<std::string> states = {"Idle", "Cast", "CastLeft", "CastRight"};
    // The view's x scale of -1 stands for right and +1 for left. A mode outside the known two sets
    // no trigger, yet the squash checks further down apply to it as well.
    for (const Case& c : {Case{"fixed trigger", Mode::Trigger, 1.0f, {"Cast"}},
                         Case{"mirrored view faces right", Mode::TriggerBasedOnFacing, -1.0f, {"CastRight"}},
                         Case{"plain view faces left", Mode::TriggerBasedOnFacing, 1.0f, {"CastLeft"}},
                         Case{"unknown mode", static_cast<Mode>(2), -1.0f, {}}}) {
        auto controller = TriggerController({"Cast", "CastLeft", "CastRight"});
        Ref<DM::AvatarView> view = avatar->view();
        view->animator->runtimeAnimatorController(Ref<Engine::RuntimeAnimatorController>(controller));
        Ref<GameObject> body = GameObject::New("Body");
        body->transform()->SetParent(view->transform());
        view->body = body->transform();
        // The body's scale matches a squash of 0.5: 1 + 0.5 wide and 1 - 0.5 high. Cancelling the
        // squash has to bring it back to 1 at once, not merely clear the number.
        body->transform()->localScale(Vector3(1.5f, 0.5f, 1.0f));
        view->squash = 0.5f;
        view->squashVelocity = 3.0f;
        view->transform()->localScale(Vector3(c.viewScaleX, 1.0f, 1.0f));

        Ref<DM::PlayAvatarAnimationEffect> effect = AddEffect<DM::PlayAvatarAnimationEffect>();
        effect->mode = c.mode;
        effect->trigger = "Cast";
        effect->leftTrigger = "CastLeft";
        effect->rightTrigger = "CastRight";
        Task<> raised = Run(effect);

        EXPECT_TRUE(raised.IsCompletedSuccessfully()) << c.name << ": " << Fault(raised);
        EXPECT_EQ(TakeTriggers(view->animator, states), c.expected) << c.name;
        EXPECT_EQ(view->squash, 0.0f) << c.name;
        // The cancel resets the displacement and leaves the velocity at 3, so the spring carries
        // on from rest with the speed it had.
        EXPECT_EQ(view->squashVelocity, 3.0f) << c.name;
        EXPECT_EQ(body->transform()->localScale(), Vector3(1.0f, 1.0f, 1.0f)) << c.name;
        // The effect and the body are removed right away, so the next case starts with just its
        // own effect on the event and its own body under the view.
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(effect));
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(body));
    }
}

TEST_F(EffectTest, ASoundEffectPlaysItsPathOnceAndAnEmptyPathOnlyWarns) {
    Testing::LogCapture logs;
    Ref<DM::PlaySoundEffect> sound = AddEffect<DM::PlaySoundEffect>();
    sound->eventPath = "event:/Battle/Swing";
    Ref<DM::PlaySoundEffect> silent = AddEffect<DM::PlaySoundEffect>();
    // An empty path is reported with a warning and skipped: the task still completes, so a sound
    // left unset does not stop the effects after it. The single warning below also shows that the
    // valid path logged none.
    silent->eventPath = "";

    Task<> played = Run(sound);
    Task<> skipped = Run(silent);

    EXPECT_TRUE(played.IsCompletedSuccessfully());
    EXPECT_TRUE(skipped.IsCompletedSuccessfully());
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"event:/Battle/Swing"});
    EXPECT_EQ(logs.Count(Engine::LogType::Warning), 1);
}

// A world camera with a shake under it, and a game manager that reaches it.
class ShakeTest : public EffectTest {
protected:
    // The effect finds the shake by way of the game manager and the world camera, so both must
    // exist and the shake must hang under the camera. The plain effect tests leave them out, and
    // there the shake effect fails.
    void SetUp() override {
        EffectTest::SetUp();
        GameObject::New<DM::GameManager>("Game");
        Ref<GameObject> camera = GameObject::New<DM::WorldCamera>("Camera");
        Ref<GameObject> rig = GameObject::New<DM::KeShake>("Shake");
        rig->transform()->SetParent(camera->transform());
        shake = rig->GetComponent<DM::KeShake>();
        definition = Engine::ScriptableObject::CreateInstance<DM::ShakeDefinition>();
        definition->duration = 0.0f;  // one offset this frame
        definition->amplitude = 1.0f;
        // With a frequency of 1, the time plus the seed set below comes to half of pi, where the
        // sine is 1. That holds for the present frame alone, so the offset must be read before
        // time moves on.
        definition->frequency = 1.0f;
        // The sine stands at its peak now, so the offset is the intensity.
        shake->seedX = 1.5707964f - Engine::Time::time();
    }

    Ref<DM::KeShake> shake;
    std::shared_ptr<DM::ShakeDefinition> definition;
};

TEST_F(ShakeTest, TheShakeIntensityIsTheEffectsIntensityTimesTheResolvedAmount) {
    struct Case {
        const char* name;
        std::shared_ptr<DM::VariableReference> amount;
        float intensity;
        float expected;
    };
    // The offset is the amount times the intensity: 4 times 0.5 gives 2, the ability's variable
    // worth 7 times 1 gives 7, and an amount left at its default counts as 1, so 1.5 stays 1.5.
    for (const Case& c : {Case{"fixed amount", std::make_shared<DM::VariableReference>(4), 0.5f, 2.0f},
                          Case{"ability variable", std::make_shared<DM::VariableReference>(Engine::String("plain")),
                               1.0f, 7.0f},
                          Case{"default amount", nullptr, 1.5f, 1.5f}}) {
        // No frame runs between the cases, so the offset of the previous case would still be in
        // the list and spoil the count of one.
        shake->offsets.clear();
        Ref<DM::ShakeEffect> effect = AddEffect<DM::ShakeEffect>();
        effect->shakeDefinition = Ref<DM::ShakeDefinition>(definition);
        // A null entry in the table means that the effect keeps the amount it was created with;
        // the null is not assigned to it.
        if (c.amount) effect->amount = c.amount;
        effect->intensity = c.intensity;

        Task<> raised = Run(effect);

        EXPECT_TRUE(raised.IsCompletedSuccessfully()) << c.name << ": " << Fault(raised);
        ASSERT_EQ(shake->offsets.size(), 1u) << c.name;
        EXPECT_NEAR(shake->offsets[0].x, c.expected, 1e-4f) << c.name;
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(effect));
    }
}

TEST_F(ShakeTest, ATimedShakeRunsOnWithoutHoldingTheEvent) {
    definition->duration = 0.5f;
    Ref<DM::ShakeEffect> effect = AddEffect<DM::ShakeEffect>();
    effect->shakeDefinition = Ref<DM::ShakeDefinition>(definition);

    Task<> raised = Run(effect);

    // The task is done at once although the shake lasts half a second, so effects that follow on
    // the event do not wait for it.
    EXPECT_TRUE(raised.IsCompletedSuccessfully()) << Fault(raised);
    EXPECT_EQ(shake->offsets.size(), 1u);
    Step(3);
    // Three frames are 0.05 s, well within the shake. The list is emptied and filled again each
    // frame; if offsets piled up, there would be more than one by now.
    EXPECT_EQ(shake->offsets.size(), 1u) << "a new offset each frame while the shake runs";
}

TEST_F(EffectTest, WithoutTheFightsPiecesTheEffectFails) {
    Ref<DM::PlayAvatarAnimationEffect> animation = AddEffect<DM::PlayAvatarAnimationEffect>();
    Ref<DM::ShakeEffect> shaking = AddEffect<DM::ShakeEffect>();
    // The avatar is taken away after the effects were added but before they run, so the failure
    // arises while running. Both errors come back in the tasks and are not thrown at the caller.
    fight->avatar({});

    Task<> animated = Run(animation);
    Task<> shaken = Run(shaking);  // no game manager

    EXPECT_TRUE(animated.IsFaulted());
    EXPECT_TRUE(shaken.IsFaulted());
}

TEST_F(EffectTest, AWaitHoldsBackTheNextEffectForItsEngineSeconds) {
    // The event runs its effects in the order they were added and awaits each one. With the wait
    // between two recorders, the trace shows which side of it has been reached.
    AddRecorder(event, "first");
    AddEffect<DM::WaitEffect>()->seconds = 0.5f;
    AddRecorder(event, "second");

    Task<> raised = Raise();

    // The first recorder has already finished inside the call, before a frame has passed, and the
    // second has not begun. Half a second at 60 frames per second then makes the 30 frames counted
    // next.
    EXPECT_EQ(*trace, (Trace{"first begin", "first end"}));
    // Half a second of 1/60 s frames.
    EXPECT_EQ(StepUntil([&] { return raised.IsCompleted(); }, 100), 30);
    EXPECT_TRUE(raised.IsCompletedSuccessfully());
    EXPECT_EQ(*trace, (Trace{"first begin", "first end", "second begin", "second end"}));
}

// A fight beast with a core, a barrier and a scale, an element set per case,
// the hammer's weapon controller on the avatar, and a sound table.
class ImpactSoundTest : public PresentationTest {
protected:
    // Assembles what the effect looks up when it plays: the fight's beast with its element, the
    // weapon on the avatar's controller, and the sound table in the settings. Tests change one of
    // these at a time.
    void SetUp() override {
        PresentationTest::SetUp();
        beast = std::make_unique<Testing::BeastBuilder>();
        Ref<GameObject> bone = beast->Bone("Spine");
        core = beast->AddTile<DM::BeastCore>(bone, "Heart")->GetComponent<Entity>();
        barrier = beast->AddTile<DM::BeastBarrier>(bone, "Wall")->GetComponent<Entity>();
        scale = beast->AddTile<DM::BeastScale>(bone, "Scale")->GetComponent<Entity>();
        element = Engine::ScriptableObject::CreateInstance<DM::BeastElement>();
        identity = Engine::ScriptableObject::CreateInstance<DM::BeastIdentity>();
        identity->element = Ref<DM::BeastElement>(element);
        beast->beast->identity = Ref<DM::BeastIdentity>(identity);
        fight->beast(beast->beast);

        hammer = Engine::ScriptableObject::CreateInstance<DM::HammerKit>();
        Ref<GameObject> controllerObject = GameObject::New<Testing::WeaponViewControllerDouble>("Hammer Controller");
        Ref<DM::WeaponViewController> controller = controllerObject->GetComponent<Testing::WeaponViewControllerDouble>();
        // The weapon type is taken from the controller's equipment, so the hammer must be in this
        // list; being the avatar's controller is not enough.
        controller->equipment.Add(Ref<DM::Weapon>(hammer));
        avatar->weapon(controller);

        sounds = Engine::ScriptableObject::CreateInstance<DM::WeaponSoundSettings>();
        // Only the hammer's table is filled: a path names its element class and tile kind.
        const std::vector<std::shared_ptr<DM::WeaponSoundSettings::BeastType>> classes = {
            sounds->hammerImpact->element0, sounds->hammerImpact->element1, sounds->hammerImpact->element2,
            sounds->hammerImpact->element3};
        // Each entry gets a path made of its own indices, so the path that was played names the
        // very entry that was chosen. The other weapons' tables stay unfilled, which the sword
        // test relies on.
        for (size_t i = 0; i < classes.size(); ++i) {
            classes[i]->scale = "hammer/" + std::to_string(i) + "/scale";
            classes[i]->core = "hammer/" + std::to_string(i) + "/core";
            classes[i]->barrier = "hammer/" + std::to_string(i) + "/barrier";
        }
        DM::SettingsManager::I()->weaponSoundSettings = Ref<DM::WeaponSoundSettings>(sounds);
        effect = GameObject::New<DM::PlayImpactSoundEffect>("Impact Sound")->GetComponent<DM::PlayImpactSoundEffect>();
    }
    void TearDown() override {
        // The settings manager is a singleton that outlives the test, while the sound table
        // belongs to this fixture. Clearing the reference keeps later tests from finding a table
        // that is gone.
        DM::SettingsManager::I()->weaponSoundSettings = {};
        PresentationTest::TearDown();
    }

    std::unique_ptr<Testing::BeastBuilder> beast;
    Ref<Entity> core, barrier, scale;
    std::shared_ptr<DM::BeastElement> element;
    std::shared_ptr<DM::BeastIdentity> identity;
    std::shared_ptr<DM::HammerKit> hammer;
    std::shared_ptr<DM::WeaponSoundSettings> sounds;
    Ref<DM::PlayImpactSoundEffect> effect;
};

// Element numbers 1 to 4 lead to classes 0 to 3, and 5 starts again at class 0. The tile kind
// comes from the first entity hit, so a scale before a core sounds like a scale. An entity that is
// no beast part gets the scale sound too.
TEST_F(ImpactSoundTest, TheSoundFollowsTheElementClassAndWhatWasHitFirst) {
    Ref<Entity> stray = MakeTarget("Stray", 1);
    struct Case {
        const char* name;
        int32_t elementNumber;
        Ref<Entity> first;
        Ref<Entity> second;
        const char* expected;
    };
    for (const Case& c : {Case{"core of element 3", 3, core, {}, "hammer/2/core"},
                          Case{"element 1 is class 0", 1, core, {}, "hammer/0/core"},
                          Case{"element 5 is class 0", 5, barrier, {}, "hammer/0/barrier"},
                          Case{"element 2, a scale", 2, scale, core, "hammer/1/scale"},
                          Case{"element 4, a barrier before a core", 4, barrier, core, "hammer/3/barrier"},
                          Case{"an entity that is no beast part", 4, stray, core, "hammer/3/scale"}}) {
        // The sound log is shared by the cases, so it is emptied first; the comparison below is
        // with the complete list and also catches a sound played twice.
        DM::SoundController::I().log.clear();
        element->elementType = static_cast<DM::BeastElementType>(c.elementNumber);
        auto impact = MakeImpact(MakeShot(), {c.first});
        // Added after the first entity, so it stands second in the hit list and must have no
        // influence on the sound.
        if (c.second) impact->AddEntity(c.second);

        effect->Play(impact);

        EXPECT_EQ(PlayedSounds(), std::vector<std::string>{c.expected}) << c.name;
    }
}

TEST_F(ImpactSoundTest, EachOfTheThreeHandlersPlaysItsImpact) {
    Ref<DM::Projectile> shot = MakeShot();
    auto impact = MakeImpact(shot, {core});
    element->elementType = DM::BeastElementType::Fire;

    // The three handlers lead to the same sound when given the same impact. Their calls are
    // counted together: three entries mean that each played exactly once.
    Task<> hit = effect->OnProjectileImpact(shot, impact, nullptr);
    Task<> pierced = effect->OnProjectilePierce(shot, impact, nullptr);
    Task<> overlapped = effect->OnProjectileAoeOverlap(shot, impact);

    EXPECT_TRUE(hit.IsCompletedSuccessfully() && pierced.IsCompletedSuccessfully() &&
                overlapped.IsCompletedSuccessfully());
    EXPECT_EQ(PlayedSounds(), (std::vector<std::string>{"hammer/0/core", "hammer/0/core", "hammer/0/core"}));
}

TEST_F(ImpactSoundTest, NothingHitIsSilentAndAMissingSoundWarnsWithTheThreeValues) {
    Testing::LogCapture logs;
    element->elementType = DM::BeastElementType::Earth;

    // An impact with an empty hit list ends before any sound is looked up, so not even a warning
    // is logged. This has to be checked first, as the capture goes on to collect the warning of
    // the second half.
    effect->Play(MakeImpact(MakeShot(), {}));
    EXPECT_TRUE(PlayedSounds().empty());
    EXPECT_TRUE(logs.empty()) << "an area that touched nothing is no fault";

    // Blanks the one entry that the next impact leads to. The warning names the values used for
    // the lookup: 2 for the hammer, 2 for this element's class and 1 for the core.
    sounds->hammerImpact->element2->core = "";
    effect->Play(MakeImpact(MakeShot(), {core}));
    EXPECT_TRUE(PlayedSounds().empty());
    ASSERT_EQ(logs.Count(Engine::LogType::Warning), 1);
    EXPECT_EQ(logs.Conditions()[0], "No impact sound for weapon type 2, element class 2, tile class 1.");
    EXPECT_EQ(logs.ErrorCount(), 0);
}

TEST_F(ImpactSoundTest, TheWeaponIsTheFightControllersNotTheSavedSelection) {
    // The controller now runs the sword; nothing of the sword's table is filled.
    Ref<DM::WeaponViewController> controller = avatar->weapon();
    // The hammer has to leave the list before the sword goes in, so that the controller holds a
    // single weapon.
    controller->equipment.Clear();
    auto sword = Engine::ScriptableObject::CreateInstance<DM::SwordShieldKit>();
    controller->equipment.Add(Ref<DM::Weapon>(sword));
    Testing::LogCapture logs;

    effect->Play(MakeImpact(MakeShot(), {core}));

    // The hammer's table is still filled, so a lookup that went on using the hammer would play a
    // path here. Silence together with a warning about weapon type 0 shows that the sword's table
    // was asked.
    EXPECT_TRUE(PlayedSounds().empty());
    EXPECT_EQ(logs.CountContaining("weapon type 0"), 1);
}

} // namespace
} // namespace PresentationTests
