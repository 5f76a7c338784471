// The avatar's ability cycle (ready, aim, start, shoot, end, unready) with a
// real ability and recording event components: the order in which the
// ability, its event components and the avatar act, and the shot join.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Exceptions.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbilityEvent.h"
#include "game/battle/ability/SwordShieldAbility.h"
#include "game/battle/avatar/PlayerStatModifier.h"
#include "game/battle/fight/MovePath.h"
#include "support/LogCapture.h"
#include "AvatarFixture.h"

namespace AvatarTests {
namespace {

using DM::SwordShieldAbility;

// An event component that notes in a shared trace when its ability drives it
// and what it sees when the avatar's start and end events and a projectile's
// impact reach it (as the effects on its object would).
class RecordingEvent : public DM::PlayerAbilityEvent {
public:
    // One list is shared by the recorders on the root and the child, so the order between them can
    // be read from it. It must be set before Initialize, because Note writes through it without a
    // null check.
    std::shared_ptr<Trace> trace;
    std::string label;

    void Initialize(Ref<PlayerAbility> owner) override {
        // The base call goes first because the later methods find the avatar and the ability's
        // data through ability().
        PlayerAbilityEvent::Initialize(owner);
        Note("initialise");
    }
    void StartListeners() override {
        Note("start listeners");
        Ref<Avatar> avatar = ability()->targetAvatar();
        // A handler is identified by the object and the method, so StopListeners can build an
        // equal one and remove this subscription without keeping it.
        avatar->onAbilityStart->Add(Avatar::AbilityEvent::AsyncHandler(this, &RecordingEvent::OnAbilityStart));
        avatar->onAbilityEnd->Add(Avatar::AbilityEvent::AsyncHandler(this, &RecordingEvent::OnAbilityEnd));
    }
    void StopListeners() override {
        Ref<Avatar> avatar = ability()->targetAvatar();
        avatar->onAbilityStart->Remove(Avatar::AbilityEvent::AsyncHandler(this, &RecordingEvent::OnAbilityStart));
        avatar->onAbilityEnd->Remove(Avatar::AbilityEvent::AsyncHandler(this, &RecordingEvent::OnAbilityEnd));
        Note("stop listeners");
    }
    void Cleanup() override { Note("cleanup"); }
    void OnProjectileAdded(Ref<Projectile> projectile) override {
        Note("projectile added");
        // Subscribed separately for each projectile handed over, and undone in OnProjectileRemoved
        // for the same projectile.
        projectile->onImpact->Add(Projectile::ImpactEvent::AsyncHandler(this, &RecordingEvent::OnImpact));
    }
    void OnProjectileRemoved(Ref<Projectile> projectile) override {
        projectile->onImpact->Remove(Projectile::ImpactEvent::AsyncHandler(this, &RecordingEvent::OnImpact));
        Note("projectile removed");
    }

    Task<> OnAbilityStart(Ref<PlayerAbility>) {
        Note("start effects, damage " + Damage());
        // Finishing at once keeps the avatar's cycle free of waits, so the tests can expect a
        // completed task without running a step.
        return Engine::CompletedTask();
    }
    Task<> OnAbilityEnd(Ref<PlayerAbility>) {
        // Reads the first counter and, through Damage, the first variable, so the ability's data
        // needs at least one of each.
        Note("end effects, damage " + Damage() + ", hits " + std::to_string(ability()->abilityData->counters[0]->value()));
        return Engine::CompletedTask();
    }
    Task<> OnImpact(Ref<Projectile> projectile, std::shared_ptr<DM::ImpactRecord>, std::shared_ptr<DM::MovePath>) {
        // The steps left tell whether the ability had already stopped the shot when this effect
        // ran.
        Note("impact effects, steps left " + std::to_string(projectile->stepsRemaining));
        return Engine::CompletedTask();
    }

private:
    void Note(const std::string& what) { trace->push_back(label + " " + what); }
    std::string Damage() const {
        // A variable has a frozen value only between the ability's start and its end; without one
        // the text is "live".
        const auto& frozen = ability()->abilityData->variables[0]->frozenValue();
        return frozen ? "frozen at " + std::to_string(*frozen) : "live";
    }
};

class AbilityCycleTest : public AvatarTest {
protected:
    // A projectile ability whose shots stop at their first impact, with a
    // recording event on its root object and one on a child object.
    Ref<SwordShieldAbility> MakeRecordedAbility(const Ref<Avatar>& avatar) {
        // The damage variable and the hits counter are the entries at index 0 that the recorders
        // read.
        auto data = MakeData({{"damage", 3, -1, VariableType::Damage}}, {{"hits", 0}});
        Ref<SwordShieldAbility> ability = MakeAbility<SwordShieldAbility>(data, AbilityMovementType::Projectile);
        ability->projectileData->projectilePrefab = MakeProjectilePrefab();
        ability->projectileData->continuesAfterImpact = false;
        // Both recorders have to be in place, trace included, before Initialize below, which finds
        // and initialises the event components of the whole tree.
        AddRecorder(ability->gameObject(), "root");
        Ref<GameObject> child = GameObject::New("Effects");
        child->transform()->SetParent(ability->transform());
        AddRecorder(child.get(), "child");
        ability->Initialize(avatar, false);
        return ability;
    }
    void AddRecorder(GameObject* go, const char* label) {
        Ref<RecordingEvent> recorder = go->AddComponent<RecordingEvent>();
        recorder->trace = trace;
        recorder->label = label;
    }

    // Tests clear it after each stage, so every comparison covers the calls of that stage alone.
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
};

TEST_F(AbilityCycleTest, HandlerOrderRunsTheAbilityBeforeItsEffectsAtEveryStage) {
    Ref<Avatar> avatar = JoinedAvatar();
    Ref<SwordShieldAbility> ability = MakeRecordedAbility(avatar);
    EXPECT_EQ(*trace, (Trace{"root initialise", "child initialise"})) << "events are initialised in tree order";
    trace->clear();

    // Nothing in the stage waits, so the task is complete on return. The same holds for each later
    // stage of this test.
    Task<> readied = avatar->ReadyAbility(ability);
    ASSERT_TRUE(readied.IsCompletedSuccessfully());
    EXPECT_EQ(*trace, (Trace{"root start listeners", "child start listeners", "root projectile added",
                             "child projectile added"}))
        << "the events listen before the ready event spawns the shot";
    trace->clear();

    // Raises the base damage of 3 to 5 before the start, which is the value the ability then
    // freezes.
    avatar->damage()->AddModifier(std::make_shared<DM::PlayerStatModifier>(2));
    Task<> started = avatar->StartAbility();
    ASSERT_TRUE(started.IsCompletedSuccessfully());
    avatar->damage()->AddModifier(std::make_shared<DM::PlayerStatModifier>(10));
    // The root subscribed first, yet the child is heard first. The awaited events run these
    // handlers in the reverse order of subscription, while direct calls such as clean-up go root
    // first.
    EXPECT_EQ(*trace, (Trace{"child start effects, damage frozen at 5", "root start effects, damage frozen at 5"}))
        << "the ability freezes its variables before the start effects run";
    trace->clear();

    ASSERT_EQ(avatar->aimedProjectiles.Count(), 1);
    Ref<Projectile> shot = avatar->aimedProjectiles[0];
    // A number other than 0, so that the 0 seen by the effects can only come from the ability
    // stopping the shot.
    shot->stepsRemaining = 4;
    // The impact is made by hand and sent through the projectile's event, so no flight or physics
    // is needed to reach the handlers.
    auto impact = std::make_shared<DM::ImpactRecord>(shot, Vector2(0, 0), Vector2(1, 0), Vector2(-1, 0), Vector2(-1, 0),
                                                     0, false, false, false);
    auto path = std::make_shared<DM::MovePath>(Vector2(0, 0), Vector2(1, 0));
    Task<> impacted = shot->onImpact->Invoke(shot, impact, path);
    ASSERT_TRUE(impacted.IsCompletedSuccessfully());
    EXPECT_EQ(*trace, (Trace{"child impact effects, steps left 0", "root impact effects, steps left 0"}))
        << "a shot that does not continue is stopped before the impact effects run";
    trace->clear();

    // Set away from its starting value of 0, so that "hits 0" in the end effects proves a reset
    // took place before them.
    ability->abilityData->counters[0]->value(7);
    Task<> ended = avatar->EndAbility();
    ASSERT_TRUE(ended.IsCompletedSuccessfully());
    EXPECT_EQ(*trace, (Trace{"root cleanup", "child cleanup", "child end effects, damage live, hits 0",
                             "root end effects, damage live, hits 0"}))
        << "clean-up, unfreezing and counter resets come before the end effects";
    trace->clear();

    Task<> unreadied = avatar->UnreadyAbility(ability);
    ASSERT_TRUE(unreadied.IsCompletedSuccessfully());
    // Releasing the shots comes first because the recorders take their impact handlers off in that
    // call, before they stop listening to the avatar.
    EXPECT_EQ(*trace, (Trace{"root projectile removed", "child projectile removed", "root stop listeners",
                             "child stop listeners"}))
        << "the unready event releases the shots while the ability still listens";
    EXPECT_EQ(avatar->currentAbility, nullptr);
}

TEST_F(AbilityCycleTest, TheAvatarsEventsCarryTheAbilityAndTheIndicatorHidesWhileItActs) {
    Ref<Avatar> avatar = JoinedAvatar();
    auto data = MakeData({{"steps", 2, -1, VariableType::Steps}});
    Ref<SwordShieldAbility> ability = MakeAbility<SwordShieldAbility>(data, AbilityMovementType::Player);
    ability->Initialize(avatar, false);
    std::vector<std::string> seen;
    // Its value is never used; only the address is, as the object the bound handlers belong to.
    int tag = 0;
    auto watch = [&](const char* what) {
        // The indicator is read inside the handler, so each entry holds its state at that very
        // event and not at the end of the cycle.
        return Avatar::AbilityEvent::SyncHandler::Bind(&tag, [&seen, &avatar, what](Ref<PlayerAbility> named) {
            seen.push_back(std::string(what) + (named ? " with ability" : " with none") +
                           (Indicator(avatar)->shown ? ", indicator shown" : ", indicator hidden"));
        });
    };
    avatar->onAbilityReady->Add(watch("ready"));
    avatar->onAbilityStart->Add(watch("start"));
    avatar->onAbilityEnd->Add(watch("end"));
    avatar->onAbilityUnready->Add(watch("unready"));

    // Shown beforehand, as otherwise "hidden" at the start event would say nothing about what the
    // avatar did.
    Indicator(avatar)->Show();
    // Items in a braced list are evaluated from left to right, so the four stages run in the order
    // written.
    Task<> cycle[] = {avatar->ReadyAbility(ability), avatar->StartAbility(), avatar->EndAbility(),
                      avatar->UnreadyAbility(ability)};
    for (const Task<>& step : cycle) EXPECT_TRUE(step.IsCompletedSuccessfully());
    // The unready event carries no ability, unlike the other three.
    EXPECT_EQ(seen, (std::vector<std::string>{"ready with ability, indicator shown", "start with ability, indicator hidden",
                                              "end with ability, indicator shown", "unready with none, indicator shown"}));
}

TEST_F(AbilityCycleTest, PlayerMovementAimsTheAvatarItselfAndLendsItTheArea) {
    Ref<Avatar> avatar = JoinedAvatar();
    auto data = MakeData({{"steps", 2, -1, VariableType::Steps}});
    Ref<SwordShieldAbility> ability = MakeAbility<SwordShieldAbility>(data, AbilityMovementType::Player);
    // None of these settings is on the avatar's own projectile yet. The test follows when each one
    // is lent, applied or taken back.
    ability->projectileData->isAoe = true;
    ability->projectileData->shootDelay = 0.3f;
    ability->projectileData->speedMultiplier = 2.0f;
    ability->projectileData->aoeData->scale = 3.0f;
    ability->Initialize(avatar, false);
    Ref<Projectile> own = avatar->projectile();
    // The avatar's view listens to its projectile from its wake.
    const int before = own->onImpact->callbacks.Count();

    Task<> readied = avatar->ReadyAbility(ability);
    EXPECT_EQ(avatar->aimedProjectiles.Count(), 1);
    EXPECT_EQ(avatar->aimedProjectiles[0], own);
    EXPECT_EQ(own->aoeData, ability->projectileData->aoeData) << "the ability lends its area to the avatar";
    EXPECT_EQ(own->onImpact->callbacks.Count(), before + 1) << "the avatar's own projectile is registered";

    // The delay and the speed reach the projectile here, at the start. The area was already lent
    // at ready, and its scale of 3 now drops back to 1.
    Task<> started = avatar->StartAbility();
    EXPECT_FLOAT_EQ(own->shootModifications->delay, 0.3f);
    EXPECT_FLOAT_EQ(own->speedMultiplier, 2.0f);
    EXPECT_FLOAT_EQ(ability->projectileData->aoeData->scale, 1.0f) << "every start resets the area's scale";

    Task<> ended = avatar->EndAbility();
    EXPECT_FLOAT_EQ(own->speedMultiplier, 1.0f) << "the end resets the avatar's speed";

    Task<> unreadied = avatar->UnreadyAbility(ability);
    EXPECT_EQ(own->aoeData, nullptr) << "the unready takes the area back";
    EXPECT_EQ(avatar->aimedProjectiles.Count(), 1);
    // A removed handler leaves its slot in the list, so the count stays one higher and the release
    // has to be read from the slot's own mark.
    ASSERT_EQ(own->onImpact->callbacks.Count(), before + 1);
    EXPECT_TRUE(own->onImpact->callbacks[before].isRemoved()) << "the avatar's own projectile is released";
}

TEST_F(AbilityCycleTest, UnreadyingAnotherAbilityChangesNothing) {
    Ref<Avatar> avatar = JoinedAvatar();
    auto data = MakeData({});
    Ref<SwordShieldAbility> readiedAbility = MakeAbility<SwordShieldAbility>(data, AbilityMovementType::None, "A");
    Ref<SwordShieldAbility> other = MakeAbility<SwordShieldAbility>(data, AbilityMovementType::None, "B");
    readiedAbility->Initialize(avatar, false);
    other->Initialize(avatar, false);
    int unreadies = 0;
    // Counts invocations of the event, because a refused unready still returns a task that
    // completed successfully.
    avatar->onAbilityUnready->Add(
        Avatar::AbilityEvent::SyncHandler::Bind(&unreadies, [&unreadies](Ref<PlayerAbility>) { ++unreadies; }));

    Task<> readied = avatar->ReadyAbility(readiedAbility);
    // Neither a different ability nor a null one matches the current ability, so both calls leave
    // the readied one in place and raise no event.
    Task<> wrong = avatar->UnreadyAbility(other);
    Task<> none = avatar->UnreadyAbility(Ref<PlayerAbility>());
    EXPECT_TRUE(wrong.IsCompletedSuccessfully());
    EXPECT_TRUE(none.IsCompletedSuccessfully());
    EXPECT_EQ(unreadies, 0);
    EXPECT_EQ(avatar->currentAbility, readiedAbility);
}

TEST_F(AbilityCycleTest, TheCollisionModifierJoinsTheAimedProjectilesWhileReadied) {
    Ref<Avatar> avatar = JoinedAvatar();
    auto data = MakeData({});
    Ref<SwordShieldAbility> ability = MakeAbility<SwordShieldAbility>(data, AbilityMovementType::Projectile);
    ability->projectileData->projectilePrefab = MakeProjectilePrefab();
    ability->projectileData->repeatMode = DM::ProjectileRepeatMode::Fixed;
    // A fixed repeat of 2 gives two aimed projectiles, enough to see that the modifier goes to
    // each of them.
    ability->projectileData->repeatCount = 2;
    ability->projectileData->doesModifyCollision = true;
    ability->projectileData->collisionModifier->layers = {DM::GameLayer::BeastScale};
    ability->Initialize(avatar, false);

    Task<> readied = avatar->ReadyAbility(ability);
    ASSERT_EQ(avatar->aimedProjectiles.Count(), 2);
    // Copied out of the avatar's list so that the same projectiles can still be checked after the
    // unready.
    std::vector<Ref<Projectile>> spawned(avatar->aimedProjectiles.begin(), avatar->aimedProjectiles.end());
    // Every projectile carries the settings' base collision first.
    for (const Ref<Projectile>& shot : spawned) {
        ASSERT_EQ(shot->collision->modifiers.Count(), 2);
        // Index 0 holds the base collision, so the ability's modifier comes second and is the very
        // object from its data, not a copy.
        EXPECT_EQ(shot->collision->modifiers[1], ability->projectileData->collisionModifier);
    }
    EXPECT_EQ(avatar->projectile()->collision->modifiers.Count(), 1) << "the avatar's own projectile is not aimed";

    Task<> unreadied = avatar->UnreadyAbility(ability);
    EXPECT_EQ(avatar->projectile()->collision->modifiers.Count(), 1);
    // The spawned objects are gone after a step, and references to destroyed objects then test as
    // false.
    Step();
    for (const Ref<Projectile>& shot : spawned) EXPECT_FALSE(shot) << "unfired copies are destroyed at unready";
}

TEST_F(AbilityCycleTest, AimingNeedsAReadiedAbilityAndHandsEachProjectileTheSteps) {
    Testing::LogCapture log;
    Ref<Avatar> avatar = JoinedAvatar();
    // Without a readied ability the call logs one error and completes normally. It neither throws
    // nor reaches the projectile.
    Task<> unready = avatar->AimProjectiles(Vector2(1, 0));
    EXPECT_TRUE(unready.IsCompletedSuccessfully());
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_FALSE(avatar->isAiming());
    EXPECT_TRUE(OwnProjectile(avatar)->aims.empty());

    auto data = MakeData({{"steps", 3, -1, VariableType::Steps}});
    Ref<SwordShieldAbility> ability = MakeAbility<SwordShieldAbility>(data, AbilityMovementType::Player);
    ability->Initialize(avatar, false);
    // The variable's 3 steps and this modifier of 1 make the 4 that the projectile is handed when
    // aiming.
    avatar->avatarSteps()->AddModifier(std::make_shared<DM::PlayerStatModifier>(1));
    Task<> readied = avatar->ReadyAbility(ability);
    Task<> aimed = avatar->AimProjectiles(Vector2(0, 1));
    EXPECT_TRUE(aimed.IsCompletedSuccessfully());
    ASSERT_EQ(OwnProjectile(avatar)->aims.size(), 1u);
    EXPECT_EQ(OwnProjectile(avatar)->aims[0].stepsRemaining, 4) << "the steps after the avatar's step stat";
    EXPECT_EQ(OwnProjectile(avatar)->aims[0].ability, ability);
    EXPECT_TRUE(avatar->isAiming());

    Task<> stopped = avatar->StopAiming();
    EXPECT_EQ(OwnProjectile(avatar)->stopAimingCalls, 1);
    EXPECT_FALSE(avatar->isAiming());
}

TEST_F(AbilityCycleTest, ResolveShootWaitsForShotsLaunchedDuringShotsThenLeavesOverlaps) {
    Ref<Avatar> avatar = JoinedAvatar();
    auto data = MakeData({});
    Ref<SwordShieldAbility> ability = MakeAbility<SwordShieldAbility>(data, AbilityMovementType::Player);
    ability->Initialize(avatar, false);
    Task<> readied = avatar->ReadyAbility(ability);

    // Two tasks finished by hand stand for the shots, so the test decides which lands first and
    // can look in between.
    Engine::TaskCompletionSource<> first;
    Engine::TaskCompletionSource<> spawned;
    // Captures first by reference, so the source has to outlive the shoot.
    OwnProjectile(avatar)->shootBehaviour = [&](ProjectileDouble&) { return first.GetTask(); };
    Task<> shooting = avatar->ResolveShoot(1.0f);
    EXPECT_EQ(OwnProjectile(avatar)->shooter, avatar->entity());
    EXPECT_FLOAT_EQ(OwnProjectile(avatar)->lastSpeedBoost, 1.0f);
    EXPECT_EQ(avatar->phase(), DM::AvatarPhase::Idle);

    avatar->AddShootTask(spawned.GetTask());  // an effect launches a further shot mid-flight
    // The first shot has landed, but the task added during its flight joins the same wait and
    // keeps the shoot open.
    first.SetResult();
    EXPECT_FALSE(shooting.IsCompleted());
    EXPECT_EQ(avatar->phase(), DM::AvatarPhase::Idle) << "still waiting for the spawned shot";
    spawned.SetResult();
    EXPECT_EQ(avatar->phase(), DM::AvatarPhase::LeavingOverlap) << "the push-out starts once every shot landed";
    // Leaving overlaps takes a step, and only after it does the shoot complete and the phase
    // return to idle.
    Step();
    EXPECT_TRUE(shooting.IsCompletedSuccessfully());
    EXPECT_EQ(avatar->phase(), DM::AvatarPhase::Idle);
}

TEST_F(AbilityCycleTest, AFaultedShotFailsTheShootAtTheJoin) {
    struct Case {
        const char* name;
        // Chooses between a task that has already failed when the shot returns it and one that
        // fails while the shoot is waiting for it.
        bool failsAtOnce;
    };
    for (const Case c : {Case{"a shot that fails at once", true}, Case{"a shot that fails later", false}}) {
        Ref<Avatar> avatar = JoinedAvatar();
        Engine::TaskCompletionSource<> later;
        OwnProjectile(avatar)->shootBehaviour = [&](ProjectileDouble&) -> Task<> {
            if (c.failsAtOnce) return Engine::FromException(Engine::InvalidOperationException("blocked"));
            return later.GetTask();
        };
        // Made anew for each case, so the expected count of one error starts from zero every time.
        Testing::LogCapture log;
        Task<> shooting = avatar->ResolveShoot(1.0f);
        // Set after ResolveShoot has returned, so the failure reaches a join that is already
        // waiting.
        if (!c.failsAtOnce) later.SetException(std::make_exception_ptr(Engine::InvalidOperationException("blocked")));
        ASSERT_TRUE(shooting.IsFaulted()) << c.name;
        // Reading the result throws the shot's own exception again, so its type survives the join.
        EXPECT_THROW(shooting.Result(), Engine::InvalidOperationException) << c.name;
        EXPECT_EQ(avatar->phase(), DM::AvatarPhase::Idle) << c.name << ": no push-out after a failed shot";
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1) << c.name << ": shooting without an ability is reported";
        // Removes this case's avatar at once, so that the next case does not share the scene with
        // it.
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(avatar->gameObject()));
    }
}

} // namespace
} // namespace AvatarTests
