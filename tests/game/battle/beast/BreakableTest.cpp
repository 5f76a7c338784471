// Breakable parts: the regrowth veto, the tile-modifier bookkeeping with the
// beast's first-arrival and last-departure events, and the floating damage
// number.
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Random.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/AvatarView.h"
#include "game/battle/avatar/PickupCollector.h"
#include "game/battle/avatar/TileModifier.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/SettingsManager.h"
#include "game/battle/fight/VisualSettings.h"
#include "game/core/KeStamp.h"
#include "game/core/KeStampManager.h"
#include "support/LogCapture.h"
#include "support/battle/IndicatorViewDouble.h"
#include "support/battle/ProjectileDouble.h"
#include "BeastFixture.h"

namespace BeastTests {
namespace {

using Engine::Task;
using Engine::TaskCompletionSource;

// Two modifier kinds: the bookkeeping goes by runtime type.
class FrostModifier : public DM::TileModifier {};
class ThornModifier : public DM::TileModifier {};

// ---- TryRegrow ----

class TryRegrowTest : public BeastTest {
protected:
    void SetUp() override {
        BeastTest::SetUp();
        part = AddTile<DM::BeastScale>(Bone("Bone"), "Scale");
    }
    // A veto answering through `source`, recording when it started.
    void Veto(std::shared_ptr<TaskCompletionSource<bool>> source) {
        // The callback holds its own shared copies of the list and the source, so it does not
        // depend on the fixture being alive.
        auto order = started;
        // Taken before the push, so the first veto records 0, the second 1 and so on.
        const int index = static_cast<int>(sources.size());
        sources.push_back(source);
        // The source's address identifies the handler and differs for each veto.
        part->onTryRegrow.Add(DM::BeastBreakable::RegrowVeto::Bind(source.get(), [source, order, index]() {
            order->push_back(index);
            return source->GetTask();
        }));
    }
    Ref<DM::BeastScale> part;
    std::vector<std::shared_ptr<TaskCompletionSource<bool>>> sources;
    std::shared_ptr<std::vector<int>> started = std::make_shared<std::vector<int>>();
};

// With no subscriber the answer is there at once, without a frame or a wait.
TEST_F(TryRegrowTest, NoVetoMeansYes) {
    Task<bool> answer = part->TryRegrow();
    ASSERT_TRUE(answer.IsCompletedSuccessfully());
    EXPECT_TRUE(answer.Result());
}

// The answers are given in the order in which the vetoes subscribed.
struct VetoCase {
    std::vector<bool> answers;
    bool result;
};

class VetoTableTest : public TryRegrowTest, public ::testing::WithParamInterface<VetoCase> {};

// The sources are answered one at a time. Before each answer the task must still be open, even
// after an earlier false: in the row {false, true, true} the no is known after the first answer,
// yet the other two are still awaited.
TEST_P(VetoTableTest, AnyNoVetoesWhateverTheOrder) {
    for (size_t i = 0; i < GetParam().answers.size(); ++i) Veto(std::make_shared<TaskCompletionSource<bool>>());
    Task<bool> answer = part->TryRegrow();
    for (size_t i = 0; i < sources.size(); ++i) {
        EXPECT_FALSE(answer.IsCompleted()) << "waits for every veto";
        sources[i]->SetResult(GetParam().answers[i]);
    }
    ASSERT_TRUE(answer.IsCompletedSuccessfully());
    EXPECT_EQ(answer.Result(), GetParam().result);
}

// The single false stands first, last and in the middle, so a rule that looked only at one end
// would fail a row.
INSTANTIATE_TEST_SUITE_P(Table, VetoTableTest,
                         ::testing::Values(VetoCase{{false, true, true}, false}, VetoCase{{true, true, false}, false},
                                           VetoCase{{true, true, true}, true}, VetoCase{{true, false, true}, false}));

// All three vetoes have started while none has answered, so they run side by side. Waiting for
// each before starting the next would leave only 0 in the list.
TEST_F(TryRegrowTest, VetoesStartInSubscriptionOrderBeforeAnyIsAwaited) {
    for (int i = 0; i < 3; ++i) Veto(std::make_shared<TaskCompletionSource<bool>>());
    Task<bool> answer = part->TryRegrow();
    EXPECT_EQ(*started, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(answer.IsCompleted());
    for (auto& s : sources) s->SetResult(true);
    EXPECT_TRUE(answer.Result());
}

// One veto says no and the other throws. The failure wins over the no, so the caller gets the
// exception and not false.
TEST_F(TryRegrowTest, AFailingVetoFaultsTheAnswer) {
    Veto(std::make_shared<TaskCompletionSource<bool>>());
    Veto(std::make_shared<TaskCompletionSource<bool>>());
    Task<bool> answer = part->TryRegrow();
    sources[0]->SetResult(false);
    sources[1]->SetException(std::runtime_error("veto broke"));
    ASSERT_TRUE(answer.IsFaulted());
    EXPECT_THROW(answer.Result(), std::runtime_error);
}

// ---- tile modifiers ----

class TileModifierTest : public BeastTest {
protected:
    void SetUp() override {
        BeastTest::SetUp();
        Ref<GameObject> bone = Bone("Bone");
        first = AddTile<DM::BeastScale>(bone, "First");
        second = AddTile<DM::BeastScale>(bone, "Second");
        // The two handlers only collect what the beast reports. The pointers given to Bind, this
        // and this + 1, serve as two different identities; the lambdas work through their own
        // captured this.
        beast->onTileModifierAdded->Add(ModifierHandler::Bind(this, [this](Ref<DM::TileModifier> m) {
            added.push_back(m);
            return pending->GetTask();  // never awaited by the bookkeeping
        }));
        beast->onTileModifierRemoved->Add(ModifierHandler::Bind(this + 1, [this](Ref<DM::TileModifier> m) {
            removed.push_back(m);
            return pending->GetTask();
        }));
    }
    template <class M>
    Ref<M> Make(const std::string& name) {
        return GameObject::New(name)->AddComponent<M>();
    }
    using ModifierHandler = Engine::Delegate<Task<>(Ref<DM::TileModifier>)>;

    Ref<DM::BeastScale> first;
    Ref<DM::BeastScale> second;
    // Nothing completes this source, so code that awaited the handlers would hang here.
    std::shared_ptr<TaskCompletionSource<>> pending = std::make_shared<TaskCompletionSource<>>();
    std::vector<Ref<DM::TileModifier>> added;
    std::vector<Ref<DM::TileModifier>> removed;
};

// Follows two frosts and a thorn over two scales. The beast reports frost A as it arrives, stays
// silent for frost B on the other scale, and reports the thorn as a new type. Removing frost A is
// silent while B remains; removing B is the last departure.
TEST_F(TileModifierTest, TheBeastMarksTheFirstArrivalAndTheLastDepartureOfAType) {
    std::vector<std::string> partEvents;
    first->onTileModifierAdded += Engine::Action<Ref<DM::TileModifier>>::Handler::Bind(
        this, [&](Ref<DM::TileModifier> m) { partEvents.push_back("added " + m->name().str()); });

    auto frostA = Make<FrostModifier>("Frost A");
    first->AddTileModifier(frostA);
    // The part binds itself to the modifier when it accepts it, which the refusal test below
    // relies on.
    EXPECT_EQ(frostA->beastPart.identity(), first.identity());
    EXPECT_TRUE(first->HasTileModifier<FrostModifier>());
    EXPECT_EQ(added.size(), 1u) << "first arrival, started though its handler never ends";

    auto frostB = Make<FrostModifier>("Frost B");
    second->AddTileModifier(frostB);
    auto thorn = Make<ThornModifier>("Thorn");
    second->AddTileModifier(thorn);
    ASSERT_EQ(added.size(), 2u) << "a second frost is no first arrival; the thorn is";
    EXPECT_EQ(added[1].identity(), thorn.identity());
    // The part's own event concerns only that part: what is added to the second scale does not
    // appear here.
    EXPECT_EQ(partEvents, (std::vector<std::string>{"added Frost A"}));

    first->RemoveTileModifier(frostA);
    EXPECT_TRUE(removed.empty()) << "another frost remains on the beast";
    EXPECT_FALSE(first->HasTileModifier<FrostModifier>());
    // Removal also works by type, without the instance, because a part holds at most one modifier
    // of each type.
    second->RemoveTileModifier(std::type_index(typeid(FrostModifier)));
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].identity(), frostB.identity());
    // The object is destroyed by the time the next frame has run, so the references are tested
    // after a step.
    Step();
    EXPECT_FALSE(frostA) << "a removed modifier's object is destroyed";
    EXPECT_TRUE(thorn);
    EXPECT_EQ(second->tileModifierCount(), 1);
}

// The refused spare changes nothing: the count stays 1, the beast raises no event and the spare
// gets no part. The caller still has the object to deal with.
TEST_F(TileModifierTest, ASecondModifierOfAHeldTypeIsLeftToTheCaller) {
    auto kept = Make<FrostModifier>("Kept");
    auto spare = Make<FrostModifier>("Spare");
    first->AddTileModifier(kept);
    first->AddTileModifier(spare);
    EXPECT_EQ(first->tileModifierCount(), 1);
    EXPECT_EQ(added.size(), 1u);
    EXPECT_FALSE(spare->beastPart) << "the refused modifier is not bound to the part";
    first->RemoveTileModifier(std::type_index(typeid(ThornModifier)));  // not held: nothing
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(first->tileModifierCount(), 1);
}

// ---- damage number ----

class DamageNumberTest : public BeastTest {
protected:
    void SetUp() override {
        BeastTest::SetUp();
        // A fixed seed makes the random placement of the number the same on every run.
        Engine::Random::InitState(5);
        // The member keeps the settings alive for the test, while the manager gets a reference to
        // the same object.
        visuals = Engine::ScriptableObject::CreateInstance<DM::VisualSettings>();
        DM::SettingsManager::I()->visuals = Ref<DM::VisualSettings>(visuals);
        Ref<GameObject> go = GameObject::New("Fight");
        fight = go->AddComponent<DM::FightManager>();
        fight->arena = go->AddComponent<DM::Arena>();
        // Wide enough that a number 50 units from a hit near the middle is not moved by the
        // arena's limits.
        fight->arena->size(1000.0f);
        bone = Bone("Bone");
    }
    // Searches the stamps from the back and skips empty or idle entries. The empty result means
    // that no number is showing, which the tests below use as their negative check.
    Ref<DM::KeStamp> LastStamp() const {
        auto& stamps = DM::KeStampManager::I()->stamps;
        for (auto it = stamps.rbegin(); it != stamps.rend(); ++it)
            if (*it && (*it)->inUse) return *it;
        return {};
    }
    // Only the position matters to these tests. The record has no projectile and the directions
    // are fixed.
    std::shared_ptr<DM::ImpactRecord> ImpactAt(Engine::Vector2 at) {
        return std::make_shared<DM::ImpactRecord>(Ref<DM::Projectile>(), at, Engine::Vector2(1.0f, 0.0f),
                                                  Engine::Vector2(-1.0f, 0.0f), Engine::Vector2(-1.0f, 0.0f), 1,
                                                  false, false, false);
    }
    std::shared_ptr<DM::VisualSettings> visuals;
    Ref<DM::FightManager> fight;
    Ref<GameObject> bone;
};

TEST_F(DamageNumberTest, AHitShowsTheDamageInRedNearTheImpact) {
    auto part = AddTile<DM::BeastBreakable>(bone, "Part", 5);
    Setup();
    Task<std::shared_ptr<DM::DamageRecord>> hit = part->entity()->Damage(2, {}, ImpactAt({30.0f, 20.0f}), false, 0);
    Ref<DM::KeStamp> stamp = LastStamp();
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->text()->text(), "-2");
    EXPECT_EQ(stamp->text()->color(), Engine::Color::red());
    const Engine::Vector3 at = stamp->transform()->position();
    // The direction is random but the distance is not: for the impact at (30, 20), both (80, 20)
    // and (30, 70) would pass.
    EXPECT_NEAR(std::hypot(at.x - 30.0f, at.y - 20.0f), 50.0f, 0.01f) << "a random spot 50 units from the impact";
}

TEST_F(DamageNumberTest, AFullyBlockedHitShowsTheWhiteText) {
    auto part = AddTile<DM::BeastBreakable>(bone, "Part", 5);
    Setup();
    // The block of 10 is gained before the hit and takes all 2 points, so the number shown is the
    // 0 that got through.
    Task<bool> gained = part->entity()->block()->Gain(10);
    Task<std::shared_ptr<DM::DamageRecord>> hit = part->entity()->Damage(2, {}, ImpactAt({0.0f, 0.0f}), false, 0);
    Ref<DM::KeStamp> stamp = LastStamp();
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->text()->text(), "0");
    EXPECT_EQ(stamp->text()->color(), Engine::Color::white());
}

TEST_F(DamageNumberTest, NoNumberForInvulnerableOrDeadParts) {
    auto shielded = AddTile<DM::BeastBreakable>(bone, "Shielded", 5);
    auto dead = AddTile<DM::BeastBreakable>(bone, "Dead", 3);
    Setup();
    shielded->entity()->isInvulnerable = true;
    Task<> killed = dead->entity()->Die({}, false, true, false, nullptr);
    // A record made by hand, with health going from 3 to 1, lets OnDamaged be called directly. The
    // entity's own handling of damage is left out and only the display rule decides.
    auto record = [](const Ref<DM::BeastBreakable>& part) {
        auto r = std::make_shared<DM::DamageRecord>(nullptr, part->entity(), nullptr, 0);
        r->healthBefore = 3;
        r->healthAfter = 1;
        return r;
    };
    Task<> a = shielded->OnDamaged(record(shielded));
    Task<> b = dead->OnDamaged(record(dead));
    EXPECT_FALSE(LastStamp());
    // The record still names the shielded entity, yet the number shows. The rule therefore looks
    // at the part that was called and not at the entity in the record.
    Task<> c = AddTile<DM::BeastBreakable>(bone, "Plain", 5)->OnDamaged(record(shielded));
    EXPECT_TRUE(LastStamp()) << "the same record on a living part shows";
}

// The counterpart of the next test: one health alone does not hide the number, an avatar must also
// be resolving its turn.
TEST_F(DamageNumberTest, AOneHealthPartShowsANumberWhileNoAvatarResolves) {
    auto part = AddTile<DM::BeastBreakable>(bone, "Part", 1);
    Setup();
    // Keep it alive through the hit so only the display rule decides.
    Task<bool> gained = part->entity()->block()->Gain(1);
    Task<std::shared_ptr<DM::DamageRecord>> hit = part->entity()->Damage(1, {}, ImpactAt({0.0f, 0.0f}), false, 0);
    EXPECT_TRUE(LastStamp());
}

TEST_F(DamageNumberTest, AOneHealthPartHitDuringThePlayersShotShowsNoNumber) {
    Ref<GameObject> go = GameObject::New<DM::Entity, Testing::ProjectileDouble, DM::AvatarView, DM::PickupCollector,
                                         DM::Avatar>("Avatar");
    Ref<DM::Avatar> avatar = go->GetComponent<DM::Avatar>();
    avatar->indicator = GameObject::New<Testing::IndicatorViewDouble>("Indicator")->GetComponent<Testing::IndicatorViewDouble>();
    Task<> shot = avatar->ResolveTurn();  // no weapon: the turn fails but the avatar stays resolving
    // Without a resolving avatar the first check below would test nothing, so the test stops here
    // if that fails.
    ASSERT_TRUE(avatar->isResolvingTurn());
    auto onePoint = AddTile<DM::BeastBreakable>(bone, "OnePoint", 1);
    auto sturdy = AddTile<DM::BeastBreakable>(bone, "Sturdy", 2);
    Setup();
    auto record = [](const Ref<DM::BeastBreakable>& part) {
        return std::make_shared<DM::DamageRecord>(nullptr, part->entity(), nullptr, 0);
    };
    // The two parts get matching records and differ only in health, 1 against 2, which puts the
    // limit between those values.
    Task<> a = onePoint->OnDamaged(record(onePoint));
    EXPECT_FALSE(LastStamp());
    Task<> b = sturdy->OnDamaged(record(sturdy));
    EXPECT_TRUE(LastStamp()) << "a part of two or more health always shows";
    // The list is static and outlives the test, so it is emptied to keep this avatar out of later
    // ones.
    DM::Avatar::enabledAvatars().Clear();
}

TEST_F(DamageNumberTest, TheNumberStaysInsideTheArena) {
    auto part = AddTile<DM::BeastBreakable>(bone, "Part", 5);
    Setup();
    const Engine::Rect area = fight->arena->bounds();
    // 400 units past both upper edges. The 50 units of random offset cannot bring the number back
    // inside, so only the limiting to the arena can.
    const Engine::Vector2 outside(area.xMax() + 400.0f, area.yMax() + 400.0f);
    Task<std::shared_ptr<DM::DamageRecord>> hit = part->entity()->Damage(1, {}, ImpactAt(outside), false, 0);
    Ref<DM::KeStamp> stamp = LastStamp();
    ASSERT_TRUE(stamp);
    // The position is read after a few frames, so the number must also stay inside once it has
    // begun to update.
    Step(3);
    const Engine::Vector3 at = stamp->transform()->position();
    // Taking the larger and smaller of the two edges keeps the check right even for a rectangle
    // with a negative width or height.
    EXPECT_LE(at.x, std::max(area.xMin(), area.xMax()));
    EXPECT_GE(at.x, std::min(area.xMin(), area.xMax()));
    EXPECT_LE(at.y, std::max(area.yMin(), area.yMax()));
    EXPECT_GE(at.y, std::min(area.yMin(), area.yMax()));
}

} // namespace
} // namespace BeastTests
