// The weapon abilities: their weapon resources, the bow's ammo cost, the
// dagger's count and thrown daggers, the hammer's Inertia and the consumable's
// uses.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/TaskCompletionSource.h"
#include "game/battle/ability/BowAbility.h"
#include "game/battle/ability/ConsumableAbility.h"
#include "game/battle/ability/DaggerAbility.h"
#include "game/battle/ability/HammerAbility.h"
#include "game/battle/ability/PlayerAbilityEvent.h"
#include "game/battle/ability/SpellbookAbility.h"
#include "game/battle/ability/SwordShieldAbility.h"
#include "game/battle/avatar/Consumable.h"
#include "game/battle/avatar/DaggerItem.h"
#include "game/data/ConsumableData.h"
#include "support/LogCapture.h"
#include "AvatarFixture.h"

namespace AvatarTests {
namespace {

using DM::DaggerAbility;
using DM::DaggerItem;
using DM::HammerAbility;

// Shared base for the weapon tests. Its helper covers abilities that need no set-up between
// creation and Initialize; tests that must set a field in between, such as baseCount, build the
// ability by hand.
class WeaponAbilityTest : public AvatarTest {
protected:
    template <class T>
    Ref<T> Equipped(const Ref<Avatar>& avatar, AbilityMovementType movement = AbilityMovementType::Projectile,
                    std::initializer_list<VariableSpec> variables = {}) {
        // Creation and Initialize run back to back, and the ability is not readied. Fields a
        // caller sets on the result take effect only if the ability reads them later, as the bow
        // does with its cost fields.
        Ref<T> ability = MakeAbility<T>(MakeData(variables), movement);
        ability->Initialize(avatar, false);
        return ability;
    }
};

// The amounts 2, 4, 5 and 11 differ, so an ability that counted the wrong resource would show up.
// Hammer and sword share 5 because both count actions.
TEST_F(WeaponAbilityTest, EachWeaponCountsItsOwnResource) {
    Ref<Avatar> avatar = JoinedAvatar();
    // The tasks are held but not awaited; the amounts are read straight afterwards, so each change
    // must be in place when its call returns.
    Task<bool> actions = avatar->actions()->Gain(3);    // 5
    Task<bool> ammo = avatar->ammo()->Lose(1);          // 2
    Task<bool> charge = avatar->charge()->Gain(11);     // 11
    Ref<DaggerAbility> dagger = MakeAbility<DaggerAbility>(MakeData({}), AbilityMovementType::Projectile);
    // Set before Initialize, after which the count reads 4. Left unset, the ability has no count
    // at all, as a later test shows.
    dagger->baseCount = 4;
    dagger->Initialize(avatar, false);
    EXPECT_EQ(Equipped<DM::BowAbility>(avatar)->GetWeaponResourceCount(), 2) << "bow: ammo";
    EXPECT_EQ(dagger->GetWeaponResourceCount(), 4) << "dagger: daggers in hand";
    EXPECT_EQ(Equipped<HammerAbility>(avatar)->GetWeaponResourceCount(), 5) << "hammer: actions";
    EXPECT_EQ(Equipped<DM::SpellbookAbility>(avatar)->GetWeaponResourceCount(), 11) << "spellbook: charge";
    EXPECT_EQ(Equipped<DM::SwordShieldAbility>(avatar)->GetWeaponResourceCount(), 5) << "sword and shield: actions";
}

TEST_F(WeaponAbilityTest, TheBowsAmmoCostFollowsItsType) {
    struct Case {
        const char* name;
        DM::AmmoCostType type;
        int32_t baseAmmoCost;
        int32_t ammo;
        int32_t expected;
    };
    // For AllAmmo the base cost of 2 is ignored: 4 ammo costs 4. The cost never drops below 1
    // there, so with no ammo it is higher than what the avatar holds.
    const std::vector<Case> cases = {
        {"fixed", DM::AmmoCostType::Fixed, 2, 3, 2},
        {"all ammo", DM::AmmoCostType::AllAmmo, 2, 4, 4},
        {"all of no ammo costs 1", DM::AmmoCostType::AllAmmo, 2, 0, 1},
        {"an unknown type costs nothing", static_cast<DM::AmmoCostType>(4), 2, 3, 0},
    };
    for (const Case& c : cases) {
        Ref<Avatar> avatar = JoinedAvatar();
        Task<> set = avatar->ammo()->SetAmount(c.ammo);
        Ref<DM::BowAbility> bow = Equipped<DM::BowAbility>(avatar);
        // Equipped has already run Initialize, so the cost must be worked out from these fields
        // and the current ammo at the time of the call.
        bow->ammoCostType = c.type;
        bow->baseAmmoCost = c.baseAmmoCost;
        EXPECT_EQ(bow->GetAmmoCost(), c.expected) << c.name;
        EXPECT_EQ(bow->ammoCost(), c.expected) << c.name;
    }
}

TEST_F(WeaponAbilityTest, ADaggerAbilityWithoutACountSpawnsNothingByItsResource) {
    Ref<Avatar> avatar = JoinedAvatar();
    Ref<DaggerAbility> dagger = MakeAbility<DaggerAbility>(MakeData({}), AbilityMovementType::Projectile);
    // With a valid prefab in place, the missing count is the only reason left for nothing to
    // spawn.
    dagger->projectileData->projectilePrefab = MakeProjectilePrefab();
    dagger->projectileData->repeatMode = DM::ProjectileRepeatMode::WeaponResource;
    dagger->Initialize(avatar, false);
    EXPECT_FALSE(dagger->hasCount());
    // Without a count the resource object still exists, so callers may read it: it holds 0 and has
    // no maximum.
    EXPECT_EQ(dagger->count()->amount(), 0);
    EXPECT_FALSE(dagger->count()->hasMax());
    // Created after Initialize, so that only warnings from readying are counted. The repeat count
    // comes from the weapon resource, here 0, which spawns no copy and warns once.
    Testing::LogCapture log;
    Task<> readied = avatar->ReadyAbility(dagger);
    EXPECT_EQ(dagger->projectiles().Count(), 0);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
}

// Fixture with an initialized dagger ability that spawns two copies. Handlers on the ability's
// three dagger events write to one shared list, so tests can check both which events were passed
// on from an item and in what order.
class ThrownDaggerTest : public WeaponAbilityTest {
protected:
    void SetUp() override {
        WeaponAbilityTest::SetUp();
        avatar = JoinedAvatar();
        // Each spawned copy must carry a DaggerItem, because ThrowOne fetches one from every
        // projectile.
        std::shared_ptr<GameObject> prefab = GameObject::NewAsset<DM::Entity, ProjectileDouble, DaggerItem>("Dagger");
        // The local pointer ends with SetUp, so the list keeps the prefab owned while the tests
        // spawn from it.
        prefabs.push_back(prefab);
        dagger = MakeAbility<DaggerAbility>(MakeData({}), AbilityMovementType::Projectile, "Daggers");
        dagger->baseCount = 2;
        dagger->projectileData->projectilePrefab = prefab->GetComponent<ProjectileDouble>();
        // A fixed repeat makes the number of copies independent of the dagger count, even though
        // both are 2 here.
        dagger->projectileData->repeatMode = DM::ProjectileRepeatMode::Fixed;
        dagger->projectileData->repeatCount = 2;
        dagger->projectileData->destroyAfterUse = false;
        dagger->Initialize(avatar, false);
        dagger->onDaggerPickup->Add(
            DaggerAbility::PickupEvent::SyncHandler::Bind(&seen, [this] { seen.push_back("pickup"); }));
        dagger->onDaggerAttach->Add(DaggerAbility::EntityEvent::SyncHandler::Bind(
            &seen, [this](Ref<DM::Entity> e) { seen.push_back("attach " + e->name().str()); }));
        dagger->onDaggerDetach->Add(DaggerAbility::EntityEvent::SyncHandler::Bind(
            &seen, [this](Ref<DM::Entity> e) { seen.push_back("detach " + e->name().str()); }));
    }

    // Readies the dagger ability, marks the first copy as thrown and unreadies it.
    std::vector<Ref<DaggerItem>> ThrowOne() {
        Task<> readied = avatar->ReadyAbility(dagger);
        std::vector<Ref<DaggerItem>> items;
        // Collected before the unready, while projectiles() still lists both copies.
        for (const Ref<Projectile>& copy : dagger->projectiles()) items.push_back(copy->GetComponent<DaggerItem>());
        // The shooter is what makes a copy count as thrown. Only the first one gets it, so
        // items[0] survives the unready and items[1] does not.
        dagger->projectiles()[0]->shooter = avatar->entity();
        Task<> unreadied = avatar->UnreadyAbility(dagger);
        return items;
    }

    Ref<Avatar> avatar;
    Ref<DaggerAbility> dagger;
    std::vector<std::string> seen;
};

TEST_F(ThrownDaggerTest, AThrownDaggerReportsToItsAbilityAfterTheUnready) {
    std::vector<Ref<DaggerItem>> items = ThrowOne();
    // An assertion rather than an expectation, because the items are indexed below.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->ability(), dagger) << "the item knows who threw it";
    // A step passes before survival is checked, so a destruction put off until then is seen too.
    Step();
    ASSERT_TRUE(items[0]) << "a thrown dagger survives the unready";
    EXPECT_FALSE(items[1]) << "one never thrown is destroyed";

    // Another ability is readied meanwhile; the dagger ability does not listen to the avatar.
    Ref<DM::SwordShieldAbility> sword = Equipped<DM::SwordShieldAbility>(avatar, AbilityMovementType::Player);
    Task<> other = avatar->ReadyAbility(sword);

    Ref<DM::Entity> scale = GameObject::New<DM::Entity>("Scale")->GetComponent<DM::Entity>();
    // The item's own events are invoked directly; the entries in seen prove that the ability still
    // listens to this item after its unready and passes the events on.
    Task<> attached = items[0]->onAttached->Invoke(scale);
    Task<> detached = items[0]->onDetached->Invoke(scale);
    Task<> picked = items[0]->onPickedUp->Invoke();
    EXPECT_TRUE(picked.IsCompletedSuccessfully());
    EXPECT_EQ(seen, (std::vector<std::string>{"attach Scale", "detach Scale", "pickup"}));
    // The count starts at baseCount 2 and ThrowOne takes nothing from it, so one pickup makes 3.
    EXPECT_EQ(dagger->count()->amount(), 3) << "a pickup gives a dagger back";
}

TEST_F(ThrownDaggerTest, AnUnthrownDaggerIsUnhookedAtTheUnready) {
    Task<> readied = avatar->ReadyAbility(dagger);
    Ref<DaggerItem> item = dagger->projectiles()[1]->GetComponent<DaggerItem>();
    // The shared pointer keeps the component's memory alive past the unready, so its event lists
    // can still be inspected.
    std::shared_ptr<DaggerItem> keep = item.lock();
    Task<> unreadied = avatar->UnreadyAbility(dagger);
    // Removal is read from the flag on each slot still in the list; a list already emptied passes
    // as well.
    for (const auto& slot : keep->onPickedUp->callbacks) EXPECT_TRUE(slot.isRemoved());
    for (const auto& slot : keep->onAttached->callbacks) EXPECT_TRUE(slot.isRemoved());
    for (const auto& slot : keep->onDetached->callbacks) EXPECT_TRUE(slot.isRemoved());
}

TEST_F(ThrownDaggerTest, APickupGainsItsDaggerWithoutWaitingThenRunsItsEffects) {
    std::vector<Ref<DaggerItem>> items = ThrowOne();
    Engine::TaskCompletionSource<> slowGain;
    // This handler's task stays open until SetResult is called, so a pickup that awaited the gain
    // would stop here, before its effects and without completing.
    dagger->count()->onGain->Add(DM::Resource::ChangeEvent::AsyncHandler::Bind(
        &slowGain, [&slowGain](std::shared_ptr<DM::ResourceChangeRecord>) { return slowGain.GetTask(); }));
    Task<> picked = items[0]->onPickedUp->Invoke();
    EXPECT_EQ(dagger->count()->amount(), 3) << "the count rises at once";
    EXPECT_EQ(seen, (std::vector<std::string>{"pickup"})) << "the effects run while the gain's events wait";
    EXPECT_TRUE(picked.IsCompletedSuccessfully());
    // Completes the open task, so that the gain can finish while slowGain still exists.
    slowGain.SetResult();
}

// The value is baseSteps + Inertia * multiplier if baseSteps is above 0, with Inertia capped at 5.
// So 3 + 2 * 2 = 7, while 9 Inertia counts as 5 and gives 3 + 5 * 1 = 8. A base of 0 stays 0.
TEST_F(WeaponAbilityTest, HammerInertiaLengthensAPositiveRange) {
    struct Case {
        const char* name;
        int32_t baseSteps;
        int32_t inertia;
        int32_t multiplier;
        int32_t value;
        int32_t shownBase;
    };
    const std::vector<Case> cases = {
        {"3 steps, Inertia 2, 2 a point", 3, 2, 2, 7, 3},
        {"no Inertia", 3, 0, 2, 3, 3},
        {"0 steps gain nothing", 0, 2, 2, 0, 0},
        {"Inertia stops at 5", 3, 9, 1, 8, 3},
    };
    for (const Case& c : cases) {
        Ref<Avatar> avatar = JoinedAvatar();
        Ref<HammerAbility> hammer = MakeAbility<HammerAbility>(MakeData({{"steps", c.baseSteps, -1, VariableType::Steps}}),
                                                               AbilityMovementType::Player);
        hammer->extraStepsMultiplier = c.multiplier;
        hammer->Initialize(avatar, false);
        EXPECT_EQ(hammer->combo()->amount(), 0) << c.name;
        EXPECT_EQ(hammer->combo()->max(), 5) << c.name;
        // The combo resource holds the Inertia. It starts at 0, so this gain sets it to the row's
        // value, cut to the maximum of 5.
        Task<bool> gained = hammer->combo()->Gain(c.inertia);
        // Read after the gain, because the bonus depends on the Inertia held at the time of the
        // call.
        DM::Variable steps = hammer->steps();
        EXPECT_EQ(steps.value, c.value) << c.name;
        EXPECT_EQ(steps.baseValue, c.shownBase) << c.name << ": the base is still shown";
    }
}

// Notes the ability's clean-up, which the base end runs.
class CleanupNote : public DM::PlayerAbilityEvent {
public:
    // Not owned, and it must be set before Cleanup can run, since Cleanup uses it without a null
    // check.
    std::vector<std::string>* seen = nullptr;
    void Cleanup() override { seen->push_back("ability end"); }
};

TEST_F(WeaponAbilityTest, AConsumableAbilitySpendsAUseAfterItsOwnEnd) {
    Ref<Avatar> avatar = JoinedAvatar();
    auto data = Engine::ScriptableObject::CreateInstance<DM::ConsumableData>();
    data->uses = 3;
    data->range = 2;
    assets.push_back(data);
    Ref<GameObject> holder = GameObject::New("Bomb");
    // The holder stays inactive until the data, the child ability and its note are all in place.
    // Once it is activated, uses() exists with the data's 3 uses and the ability has found its
    // consumable.
    holder->SetActive(false);
    Ref<DM::Consumable> consumable = holder->AddComponent<DM::Consumable>();
    consumable->data = Ref<DM::ConsumableData>(data);
    Ref<GameObject> below = GameObject::New("Ability");
    // This parent link is how the ability finds its consumable.
    below->transform()->SetParent(holder->transform());
    Ref<DM::ConsumableAbility> ability = below->AddComponent<DM::ConsumableAbility>();
    std::vector<std::string> seen;
    below->AddComponent<CleanupNote>()->seen = &seen;
    holder->SetActive(true);
    ASSERT_TRUE(consumable->uses());
    EXPECT_EQ(consumable->uses()->amount(), 3);
    EXPECT_EQ(ability->consumable, consumable) << "found among its parents";

    ability->movementType = AbilityMovementType::None;
    ability->projectileData->repeatMode = DM::ProjectileRepeatMode::WeaponResource;
    ability->Initialize(avatar, false);
    // The consumable has 3 uses, yet the weapon resource count is 0: uses are not a weapon
    // resource. Repeating by weapon resource therefore spawns nothing and logs one warning.
    EXPECT_EQ(ability->GetWeaponResourceCount(), 0);
    EXPECT_EQ(ability->steps().value, 2) << "the consumable's range";
    EXPECT_EQ(ability->steps().baseValue, 2);
    Testing::LogCapture log;
    EXPECT_EQ(ability->SpawnProjectiles(ability->projectileData, Vector2(0, 0)), 0) << "nothing to repeat over";
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);

    // Writes to the same list as CleanupNote, which makes the order of the clean-up and the spent
    // use visible.
    consumable->uses()->onLose->Add(DM::Resource::ChangeEvent::SyncHandler::Bind(
        &seen, [&seen](std::shared_ptr<DM::ResourceChangeRecord>) { seen.push_back("use spent"); }));
    Task<> readied = avatar->ReadyAbility(ability);
    Task<> started = avatar->StartAbility();
    // Ending runs the ability's own clean-up first and then takes one use, 3 - 1 = 2. The order
    // matters to any clean-up that reads the remaining uses: it still sees the old amount.
    Task<> ended = avatar->EndAbility();
    EXPECT_EQ(seen, (std::vector<std::string>{"ability end", "use spent"}));
    EXPECT_EQ(consumable->uses()->amount(), 2);
}

} // namespace
} // namespace AvatarTests
