// What the avatar carries: status effects and their duplicate rules, the
// essence, consumables and companions.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Exceptions.h"
#include "game/battle/ability/ConsumableAbility.h"
#include "game/battle/avatar/BattleCompanion.h"
#include "game/battle/avatar/Consumable.h"
#include "game/battle/avatar/DazedStatus.h"
#include "game/battle/avatar/Essence.h"
#include "game/battle/avatar/StatusEffect.h"
#include "game/data/ConsumableData.h"
#include "support/LogCapture.h"
#include "AvatarFixture.h"

namespace AvatarTests {
namespace {

using DM::DuplicateBehavior;
using DM::StatusEffect;

// A status that counts how often it was hooked in and out.
class MarkStatus : public StatusEffect {
public:
    // The counts live on the component itself, so a test reads them through As<MarkStatus>(), or
    // through a held shared_ptr once the object has been destroyed.
    int32_t starts = 0;
    int32_t stops = 0;
    void StartListeners() override { ++starts; }
    void StopListeners() override { ++stops; }
};
// A status of another type derived from the first.
class StrongMarkStatus : public MarkStatus {};

// A protection: every newly added negative status is removed on arrival.
class GuardStatus : public StatusEffect {
public:
    void StartListeners() override {
        // The handler is described by the object and the method, not kept in a field.
        // StopListeners builds the same pair again to take it out, so the two expressions must
        // stay identical.
        avatar->onStatusEffectAdded->Add(Avatar::StatusEffectEvent::AsyncHandler(this, &GuardStatus::OnStatusEffectAdded));
    }
    void StopListeners() override {
        // The link to the avatar can be empty by the time the listeners stop, and there is then no
        // event to leave. Without this check the line below would go through a null Ref.
        if (avatar)
            avatar->onStatusEffectAdded->Remove(
                Avatar::StatusEffectEvent::AsyncHandler(this, &GuardStatus::OnStatusEffectAdded));
    }
    // Runs inside the announcement of the new status, so the removal and its own event are nested
    // in the AddStatusEffect call that is still under way. It does all its work before returning a
    // completed task, so nobody has to wait for it.
    Task<> OnStatusEffectAdded(Ref<StatusEffect> added) {
        if (added->effectType == DM::EffectType::Negative) avatar->RemoveStatusEffect(added);
        return Engine::CompletedTask();
    }
};

class AvatarItemsTest : public AvatarTest {
protected:
    // Builds a status asset whose merge rule and effect type are set on the prefab, before the
    // avatar copies it. The defaults make a Positive status that keeps the higher amount, so a
    // test names just what matters to it.
    template <class T>
    Ref<T> StatusPrefab(const char* name, DuplicateBehavior behavior = DuplicateBehavior::KeepHigher,
                        DM::EffectType type = DM::EffectType::Positive) {
        std::shared_ptr<GameObject> prefab = GameObject::NewAsset<T>(name);
        // The fixture's list holds the shared pointer beyond this call, while the caller receives
        // just a Ref to the component.
        prefabs.push_back(prefab);
        Ref<T> status = prefab->GetComponent<T>();
        status->duplicateBehavior = behavior;
        status->effectType = type;
        return status;
    }
    // Records the avatar's status events as "added <name>" and "removed <name>".
    void WatchStatuses(const Ref<Avatar>& avatar) {
        // Both handlers write into the one list, so a test can check the order of adds and
        // removals against each other and not merely their number. Both are synchronous, so the
        // list is up to date as soon as the avatar's call returns.
        avatar->onStatusEffectAdded->Add(Avatar::StatusEffectEvent::SyncHandler::Bind(
            &events, [this](Ref<StatusEffect> e) { events.push_back("added " + e->name().str()); }));
        avatar->onStatusEffectRemoved->Add(Avatar::StatusEffectEvent::SyncHandler::Bind(
            &events + 1, [this](Ref<StatusEffect> e) { events.push_back("removed " + e->name().str()); }));
    }

    std::vector<std::string> events;
};

// Follows one add from prefab to announcement with no Step in between, so everything checked here
// has to happen inside AddStatusEffect itself.
TEST_F(AvatarItemsTest, ANewStatusIsMadeUnderTheAvatarInitialisedListedAndAnnounced) {
    Ref<Avatar> avatar = JoinedAvatar();
    WatchStatuses(avatar);
    Ref<MarkStatus> prefab = StatusPrefab<MarkStatus>("Haste");
    Ref<StatusEffect> made = avatar->AddStatusEffect(prefab, 3);
    ASSERT_TRUE(made);
    // The avatar must work on a copy. If the prefab itself were listed, its amount and listeners
    // would be shared by everyone using the asset.
    EXPECT_NE(made, prefab);
    EXPECT_EQ(made->transform()->parent(), avatar->transform());
    EXPECT_EQ(made->avatar, avatar);
    EXPECT_EQ(made->value()->amount(), 3);
    EXPECT_EQ(made->value()->max(), -1);
    EXPECT_EQ(made.As<MarkStatus>()->starts, 1) << "initialising starts its listeners";
    ASSERT_EQ(avatar->statusEffects.Count(), 1);
    EXPECT_EQ(avatar->statusEffects[0], made);
    // Comparing the whole list also rules out a second announcement or a stray removal. The
    // "(Clone)" suffix shows that the event carries the copy and not the prefab.
    EXPECT_EQ(events, (std::vector<std::string>{"added Haste (Clone)"}));
}

// Each case adds the same prefab twice, first with 3 and then with the case's amount. KeepHigher
// takes the larger of the two, so 3 and 5 give 5 while 3 and 2 stay at 3. Add sums them, so 3 and
// 2 give 5. A value outside the known rules leaves the 3 alone.
TEST_F(AvatarItemsTest, ASecondStatusOfTheSameTypeMergesByTheExistingOnesRule) {
    struct Case {
        const char* name;
        DuplicateBehavior behavior;
        int32_t amount;
        // The amount on the surviving first status after the merge, not the amount of a second
        // one.
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"keep higher, smaller", DuplicateBehavior::KeepHigher, 2, 3},
        {"keep higher, equal", DuplicateBehavior::KeepHigher, 3, 3},
        {"keep higher, larger", DuplicateBehavior::KeepHigher, 5, 5},
        {"add", DuplicateBehavior::Add, 2, 5},
        {"an unknown rule ignores it", static_cast<DuplicateBehavior>(7), 5, 3},
    };
    for (const Case& c : cases) {
        // The list belongs to the fixture and outlives a pass of the loop. Left uncleared, the
        // "added" entry of the case before would break the exact comparison below.
        events.clear();
        Ref<Avatar> avatar = JoinedAvatar();
        WatchStatuses(avatar);
        Ref<MarkStatus> prefab = StatusPrefab<MarkStatus>("Strength", c.behavior);
        Ref<StatusEffect> first = avatar->AddStatusEffect(prefab, 3);
        // Counted after the first add, which brings its own child object, so an unchanged count
        // proves that the merge made no second one.
        const int32_t children = avatar->transform()->childCount();
        Ref<StatusEffect> second = avatar->AddStatusEffect(prefab, c.amount);
        EXPECT_EQ(second, first) << c.name << ": the existing status is returned";
        EXPECT_EQ(first->value()->amount(), c.expected) << c.name;
        EXPECT_EQ(avatar->statusEffects.Count(), 1) << c.name;
        EXPECT_EQ(avatar->transform()->childCount(), children) << c.name << ": no new object";
        EXPECT_EQ(first.As<MarkStatus>()->starts, 1) << c.name;
        EXPECT_EQ(events, (std::vector<std::string>{"added Strength (Clone)"})) << c.name << ": announced once";
        // Takes the whole avatar away at once, without waiting for a Step, so that the next case
        // starts with one that carries no status yet.
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(avatar->gameObject()));
    }
}

// StrongMarkStatus derives from MarkStatus, which makes the pair a probe for the lookup. A
// cast-based search would find the subclass when asked for the base, and the second add would then
// merge into it instead of making a new status.
TEST_F(AvatarItemsTest, StatusTypesMatchExactly) {
    Ref<Avatar> avatar = JoinedAvatar();
    Ref<StatusEffect> strong = avatar->AddStatusEffect(StatusPrefab<StrongMarkStatus>("Strong"), 1);
    EXPECT_FALSE(avatar->GetStatusEffectOfType(Engine::TypeOf<MarkStatus>())) << "a base type finds no subclass";
    EXPECT_EQ(avatar->GetStatusEffectOfType<StrongMarkStatus>(), strong);
    // Asked before a dazed status exists, so the lookup has to give an empty Ref. The same
    // question is put again at the end, once one has been added.
    EXPECT_FALSE(avatar->GetStatusEffectOfType<DM::DazedStatus>());

    Ref<StatusEffect> plain = avatar->AddStatusEffect(StatusPrefab<MarkStatus>("Plain"), 1);
    EXPECT_NE(plain, strong) << "the base type is a status of its own";
    EXPECT_EQ(avatar->statusEffects.Count(), 2);
    Ref<StatusEffect> dazed = avatar->AddStatusEffect(StatusPrefab<DM::DazedStatus>("Dazed"), 1);
    EXPECT_EQ(avatar->GetStatusEffectOfType<DM::DazedStatus>(), dazed);
}

// Removal has two stages. The list and the event change within the call, while the object goes and
// its listeners stop by the next Step.
TEST_F(AvatarItemsTest, RemovingAStatusAnnouncesItAndDestroysItsObject) {
    Ref<Avatar> avatar = JoinedAvatar();
    WatchStatuses(avatar);
    Ref<StatusEffect> made = avatar->AddStatusEffect(StatusPrefab<MarkStatus>("Toxin"), 2);
    avatar->RemoveStatusEffect(made);
    EXPECT_EQ(avatar->statusEffects.Count(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"added Toxin (Clone)", "removed Toxin (Clone)"}));
    // The Ref turns false once the object is destroyed, so a shared pointer is taken first. It
    // keeps the component's memory readable for the checks on its counters and its avatar link.
    std::shared_ptr<MarkStatus> mark = made.As<MarkStatus>().lock();
    Step();
    EXPECT_FALSE(made);
    EXPECT_EQ(mark->stops, 1) << "destruction stops its listeners";
    EXPECT_FALSE(mark->avatar);
    // An empty Ref is refused with an exception by both calls rather than being ignored, so
    // callers have to check what they pass in.
    EXPECT_THROW(avatar->RemoveStatusEffect(Ref<StatusEffect>()), Engine::ArgumentNullException);
    EXPECT_THROW(avatar->AddStatusEffect(Ref<StatusEffect>(), 1), Engine::ArgumentNullException);
}

TEST_F(AvatarItemsTest, AProtectionRemovesANewNegativeStatusDuringItsAnnouncement) {
    Ref<Avatar> avatar = JoinedAvatar();
    // This one uses StrongMarkStatus because the poison added later is a MarkStatus. With the same
    // type for both, the second add would merge into the first and there would be no new status to
    // remove.
    Ref<StatusEffect> alreadyThere =
        avatar->AddStatusEffect(StatusPrefab<StrongMarkStatus>("Old poison", DuplicateBehavior::KeepHigher,
                                                               DM::EffectType::Negative),
                                1);
    // A status is initialised before it is announced, so the protection is already listening when
    // its own arrival is raised. It stays because StatusPrefab makes it Positive unless told
    // otherwise.
    avatar->AddStatusEffect(StatusPrefab<GuardStatus>("Protection"), 2);
    // Watching starts after the setup, which keeps the arrival of the old poison and of the
    // protection out of the recorded events.
    WatchStatuses(avatar);

    Ref<StatusEffect> poison = avatar->AddStatusEffect(
        StatusPrefab<MarkStatus>("Poison", DuplicateBehavior::KeepHigher, DM::EffectType::Negative), 3);
    // The Ref still holds here because the object is not destroyed until the Step at the end of
    // the test. Callers may therefore receive a status that is no longer in the avatar's list.
    ASSERT_TRUE(poison) << "the new effect is returned, though on its way out";
    EXPECT_EQ(poison.As<MarkStatus>()->starts, 1) << "it was initialised before the announcement";
    // The protection hooked in first, yet "added" is recorded before "removed": the synchronous
    // watcher hears the arrival before the protection's asynchronous handler acts on it. A change
    // in that order would show here as a swapped pair.
    EXPECT_EQ(events, (std::vector<std::string>{"added Poison (Clone)", "removed Poison (Clone)"}))
        << "the protection's handler removes it while the announcement runs";
    EXPECT_FALSE(avatar->GetStatusEffectOfType<MarkStatus>());
    EXPECT_EQ(avatar->GetStatusEffectOfType<StrongMarkStatus>(), alreadyThere)
        << "statuses present before the protection stay";

    // DazedStatus serves as a third type that cannot merge with those already present. It counts
    // as positive because StatusPrefab sets the effect type, whatever the name of the class
    // suggests.
    Ref<StatusEffect> boon = avatar->AddStatusEffect(StatusPrefab<DM::DazedStatus>("Boon"), 1);
    EXPECT_EQ(avatar->GetStatusEffectOfType<DM::DazedStatus>(), boon) << "positive statuses pass";
    Step();
    EXPECT_FALSE(poison);
}

// One handler never finishes during the add and the other throws during the removal. Neither may
// hold up or break the avatar's own bookkeeping, so the list is checked after each call.
TEST_F(AvatarItemsTest, AnnouncementsAreNotAwaitedAndTheirFaultsStayWithThem) {
    Ref<Avatar> avatar = JoinedAvatar();
    Engine::TaskCompletionSource<> slow;
    int tag = 0;
    // Hands out a task that stays open until SetResult is called below. Were the announcement
    // awaited, the add could not be relied on to go on.
    avatar->onStatusEffectAdded->Add(
        Avatar::StatusEffectEvent::AsyncHandler::Bind(&tag, [&slow](Ref<StatusEffect>) { return slow.GetTask(); }));
    // Throws straight from the call instead of returning a failed task, which is the harsher case:
    // the exception must still not come out of RemoveStatusEffect.
    avatar->onStatusEffectRemoved->Add(Avatar::StatusEffectEvent::AsyncHandler::Bind(
        &tag, [](Ref<StatusEffect>) -> Task<> { throw Engine::InvalidOperationException("a view failed"); }));
    Testing::LogCapture log;
    Ref<StatusEffect> made = avatar->AddStatusEffect(StatusPrefab<MarkStatus>("Slow"), 1);
    EXPECT_EQ(avatar->statusEffects.Count(), 1) << "the add goes on while a handler waits";
    EXPECT_NO_THROW(avatar->RemoveStatusEffect(made));
    EXPECT_EQ(avatar->statusEffects.Count(), 0);
    // Finishing the waiting handler and then stepping gives late continuations their chance to
    // run, so the empty log below covers them as well.
    slow.SetResult();
    Step();
    EXPECT_EQ(log.ErrorCount(), 0) << "dropped faults are not reported";
}

// An essence that counts the avatar's ability starts and ends it hears.
class CountingEssence : public DM::Essence {
public:
    int32_t starts = 0;
    int32_t ends = 0;
    // Returning a completed task keeps the essence from delaying the avatar's start, so the tests
    // can read the count right after the call.
    Task<> OnAbilityStart(Ref<PlayerAbility>) override {
        ++starts;
        return Engine::CompletedTask();
    }
    Task<> OnAbilityEnd(Ref<PlayerAbility>) override {
        ++ends;
        return Engine::CompletedTask();
    }
};

// Goes through the three changes an essence slot can see: from empty to one, from one to another,
// and back to empty. The handler notes each, with "none" for the empty Ref.
TEST_F(AvatarItemsTest, SettingTheEssenceReplacesAndRebindsIt) {
    Ref<Avatar> avatar = JoinedAvatar();
    avatar->transform()->position(Vector3(40.0f, 20.0f, 0.0f));
    std::vector<std::string> changes;
    avatar->onEssenceChanged.Add(Engine::Action<Ref<DM::Essence>>::Handler::Bind(
        &changes, [&changes](Ref<DM::Essence> e) { changes.push_back(e ? e->name().str() : "none"); }));

    Ref<CountingEssence> fire = GameObject::New<CountingEssence>("Fire")->GetComponent<CountingEssence>();
    // Starts far from the avatar, so that the check for (40, 20) can pass only if SetEssence
    // really moved it.
    fire->transform()->position(Vector3(500.0f, 500.0f, 0.0f));
    avatar->SetEssence(fire);
    EXPECT_EQ(avatar->essence(), fire);
    EXPECT_EQ(fire->avatar, avatar);
    EXPECT_EQ(fire->transform()->parent(), avatar->transform());
    // Compares x and y alone, which leaves the depth of the essence open.
    EXPECT_EQ(Vector2(fire->transform()->position().x, fire->transform()->position().y), Vector2(40.0f, 20.0f))
        << "moved under the avatar, at its position";
    // This test readies no ability of its own, yet the start and the end still have to reach the
    // essence.
    Task<> started = avatar->StartAbility();
    Task<> ended = avatar->EndAbility();
    EXPECT_EQ(fire->starts, 1);
    EXPECT_EQ(fire->ends, 1);

    // Locked before the replacement, because the Ref called fire is false after the Step while the
    // count of the old essence is still needed. It must stay at 1 when the avatar starts again.
    std::shared_ptr<CountingEssence> replaced = fire.lock();
    Ref<CountingEssence> acid = GameObject::New<CountingEssence>("Acid")->GetComponent<CountingEssence>();
    avatar->SetEssence(acid);
    Step();
    EXPECT_FALSE(fire) << "the old essence is destroyed";
    Task<> again = avatar->StartAbility();
    EXPECT_EQ(acid->starts, 1);
    EXPECT_EQ(replaced->starts, 1) << "a destroyed essence no longer follows the avatar";

    // An empty Ref is a valid argument here, unlike in AddStatusEffect: it clears the slot and
    // raises the change with an empty essence.
    avatar->SetEssence(Ref<DM::Essence>());
    EXPECT_FALSE(avatar->essence());
    EXPECT_EQ(changes, (std::vector<std::string>{"Fire", "Acid", "none"}));
}

class ConsumableTest : public AvatarItemsTest {
protected:
    // A consumable prefab of `uses` uses with its ability on a child object.
    Ref<DM::Consumable> ConsumablePrefab(const char* name, int32_t uses, int32_t range) {
        auto data = Engine::ScriptableObject::CreateInstance<DM::ConsumableData>();
        data->uses = uses;
        data->range = range;
        // The fixture keeps the shared pointer to the data, since the consumable below stores just
        // a Ref.
        assets.push_back(data);
        std::shared_ptr<GameObject> prefab = GameObject::NewAsset<DM::Consumable>(name);
        prefabs.push_back(prefab);
        std::shared_ptr<GameObject> child = GameObject::NewAsset<DM::ConsumableAbility>("Ability");
        // The ability has to sit below the prefab's own object, so that copying the prefab brings
        // the ability along.
        child->transform()->SetParent(prefab->transform());
        Ref<DM::Consumable> consumable = prefab->GetComponent<DM::Consumable>();
        consumable->data = Ref<DM::ConsumableData>(data);
        Ref<DM::ConsumableAbility> ability = child->GetComponent<DM::ConsumableAbility>();
        ability->movementType = AbilityMovementType::None;
        // This points at the prefab's child. In the avatar's copy the link must lead to the copied
        // child instead, which the test below checks through the ability's parent.
        consumable->ability = ability;
        return consumable;
    }
};

// Covers a consumable's whole life: the copy is made, its ability is bound to the avatar, both
// uses are spent and it leaves by itself.
TEST_F(ConsumableTest, AConsumableJoinsTheAvatarAndLeavesWhenItsUsesRunOut) {
    Ref<Avatar> avatar = JoinedAvatar();
    std::vector<std::string> seen;
    int tag = 0;
    avatar->onConsumableAdded->Add(Avatar::ConsumableEvent::SyncHandler::Bind(
        &tag, [&seen](Ref<DM::Consumable> c) { seen.push_back("added " + c->name().str()); }));
    avatar->onConsumableRemoved->Add(Avatar::ConsumableEvent::SyncHandler::Bind(
        &tag, [&seen](Ref<DM::Consumable> c) { seen.push_back("removed " + c->name().str()); }));

    avatar->AddConsumable(ConsumablePrefab("Bomb", 2, 4));
    ASSERT_EQ(avatar->consumables.Count(), 1);
    Ref<DM::Consumable> bomb = avatar->consumables[0];
    EXPECT_EQ(bomb->transform()->parent(), avatar->transform());
    EXPECT_EQ(bomb->uses()->amount(), 2);
    EXPECT_EQ(bomb->uses()->max(), 2);
    Ref<PlayerAbility> ability = bomb->ability;
    ASSERT_TRUE(ability);
    EXPECT_EQ(ability->gameObject()->transform()->parent(), bomb->transform()) << "the copy's own ability";
    EXPECT_EQ(ability->targetAvatar(), avatar);
    EXPECT_FALSE(ability->isUpgraded());
    EXPECT_EQ(ability.As<DM::ConsumableAbility>()->consumable, bomb);
    EXPECT_EQ(ability->steps().value, 4) << "the consumable's range";

    // Plays the complete cycle twice, and ending the ability costs one use: 2 becomes 1, then 0.
    // In the second pass the ability is thus unreadied after its consumable has already left the
    // list.
    for (int use = 0; use < 2; ++use) {
        Task<> readied = avatar->ReadyAbility(ability);
        Task<> started = avatar->StartAbility();
        Task<> ended = avatar->EndAbility();
        Task<> unreadied = avatar->UnreadyAbility(ability);
    }
    EXPECT_EQ(avatar->consumables.Count(), 0) << "the second end spent the last use";
    EXPECT_EQ(seen, (std::vector<std::string>{"added Bomb (Clone)", "removed Bomb (Clone)"}));
    Step();
    EXPECT_FALSE(bomb);
}

TEST_F(ConsumableTest, RemovingAConsumableUnhooksItsUses) {
    Ref<Avatar> avatar = JoinedAvatar();
    avatar->AddConsumable(ConsumablePrefab("Flask", 1, 0));
    Ref<DM::Consumable> flask = avatar->consumables[0];
    // Held separately so that the uses can still be drained after the consumable has been taken
    // away.
    std::shared_ptr<DM::Resource> uses = flask->uses();
    avatar->RemoveConsumable(flask);
    EXPECT_EQ(avatar->consumables.Count(), 0);
    // Goes from 1 to 0, the very change that makes a listed consumable leave. After the removal it
    // has to be an ordinary loss that completes without a second attempt to remove anything.
    Task<bool> spent = uses->Lose(1);
    EXPECT_TRUE(spent.IsCompletedSuccessfully()) << "its becoming empty reaches the avatar no more";
    EXPECT_EQ(avatar->consumables.Count(), 0);
}

TEST_F(AvatarItemsTest, CompanionsAreListedInOrder) {
    Ref<Avatar> avatar = JoinedAvatar();
    Ref<DM::BattleCompanion> owl = GameObject::New<DM::BattleCompanion>("Owl")->GetComponent<DM::BattleCompanion>();
    Ref<DM::BattleCompanion> mole = GameObject::New<DM::BattleCompanion>("Mole")->GetComponent<DM::BattleCompanion>();
    // Companions are passed as live objects rather than prefabs, and the same objects are listed,
    // unlike statuses and consumables, which are copied.
    avatar->AddCompanion(owl);
    avatar->AddCompanion(mole);
    ASSERT_EQ(avatar->companions.Count(), 2);
    EXPECT_EQ(avatar->companions[0], owl);
    EXPECT_EQ(avatar->companions[1], mole);
}

} // namespace
} // namespace AvatarTests
