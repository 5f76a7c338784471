// Condition buildup turning into condition components, their effects, their
// two-turn life on the beast's turn ends, and the stun's animation and push.
#include <string>
#include <vector>

#include "BeastTurnsFixture.h"
#include "engine/core/LayerMask.h"
#include "game/battle/beast/BeastCondition.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastScale.h"

namespace BeastTurnTests {
namespace {

using DM::AsyncCallback;
using DM::BeastCondition;
using DM::BeastConditionType;
using DM::Resource;
using DM::Battle::BeastAnimation;
using ConditionHandler = AsyncCallback<Ref<BeastCondition>>::SyncHandler;

// SetUp builds the beast but leaves its Setup to the tests, which can then choose the stats and
// add tiles first. One attack is active and one is not, so that effects on attacks can be checked
// on both.
class ConditionTest : public BeastTurnsTest {
protected:
    void SetUp() override {
        BeastTurnsTest::SetUp();
        b = &NewBeast();
        bone = b->Bone("Spine");
        core = b->AddTile<DM::BeastCore>(bone, "Heart");
        claw = b->AddAttack(Testing::BeastTurnsBuilder::kAttack);
        hidden = b->AddAttack("Sleeping", /*active*/ false);
        beast = b->beast;
        // The type is copied out as a number when the event fires, so later checks do not depend
        // on a condition component that may be gone by then.
        beast->onLoseCondition->Add(ConditionHandler::Bind(&lost, [this](Ref<BeastCondition> c) {
            lost.push_back(static_cast<int>(c->conditionType()));
        }));
    }

    // Level 10 (every maximum 10), with these stats.
    void Setup(int aggro = 3, int strength = 3, int defense = 5) { b->Setup(10, aggro, strength, defense); }

    // A failed ASSERT in this helper leaves only the helper; the calling test carries on.
    void Gain(BeastConditionType type, int amount) {
        Engine::Task<> gained = beast->AddConditionBuildup(type, amount);
        Finish(gained);
        ASSERT_TRUE(gained.IsCompleted());
    }
    void EndTurn() {
        Engine::Task<> ended = beast->EndTurn();
        Finish(ended);
        ASSERT_TRUE(ended.IsCompleted());
    }
    int Amount(BeastConditionType type) const { return beast->GetConditionBuildup(type)->amount(); }
    template <class C>
    bool Has() const {
        // A removed condition still counts as present until the frame has run, so tests step once
        // before expecting false.
        return static_cast<bool>(beast->GetComponent<C>());
    }

    Testing::BeastTurnsBuilder* b = nullptr;
    Ref<GameObject> bone;
    Ref<DM::BeastCore> core;
    Ref<Testing::AttackDouble> claw;
    Ref<Testing::AttackDouble> hidden;
    Ref<DM::Battle::Beast> beast;
    std::vector<int> lost;
};

// Pins the order of a gain: the counter fills, the component appears, the event fires, and only
// then does the effect land. The handler sees aggro at 3, and after the gain it is 4.
TEST_F(ConditionTest, AFullCounterAddsTheConditionAnnouncesItThenAppliesIt) {
    Setup(/*aggro*/ 3);
    // Starting at -1 tells a handler that never ran apart from one that read a real aggro value.
    int aggroWhenAnnounced = -1;
    beast->onGainCondition->Add(ConditionHandler::Bind(&aggroWhenAnnounced, [&](Ref<BeastCondition> c) {
        aggroWhenAnnounced = beast->stats()->aggro()->amount();
        EXPECT_EQ(c->duration()->amount(), 2);
    }));
    // 8 of 10 is not full, so no condition yet. The next 5 would make 13, but the counter stops at
    // its maximum of 10 and the condition is added.
    Gain(BeastConditionType::Anger, 8);
    EXPECT_FALSE(Has<DM::AngerCondition>());
    Gain(BeastConditionType::Anger, 5);
    EXPECT_EQ(Amount(BeastConditionType::Anger), 10);
    ASSERT_TRUE(Has<DM::AngerCondition>());
    EXPECT_EQ(aggroWhenAnnounced, 3);
    EXPECT_EQ(beast->stats()->aggro()->amount(), 4);
    EXPECT_EQ(b->brain->calls, std::vector<std::string>{"OnGainCondition:0"});

    // Absorbed while it lasts.
    Gain(BeastConditionType::Anger, 3);
    EXPECT_EQ(beast->stats()->aggro()->amount(), 4);
    EXPECT_EQ(beast->GetComponents<DM::AngerCondition>().size(), 1u);
    // A type without a counter does nothing.
    Gain(static_cast<BeastConditionType>(99), 50);
}

// The duration starts at 2. The first turn end leaves the condition fading but in force; the
// second resets the counter, raises the loss event and removes the component.
TEST_F(ConditionTest, AConditionLastsTwoTurnEndsThenResetsItsCounterAndGoes) {
    Setup(/*aggro*/ 3);
    Gain(BeastConditionType::Anger, 10);
    Ref<DM::AngerCondition> anger = beast->GetComponent<DM::AngerCondition>();
    EXPECT_FALSE(anger->isFading());
    EXPECT_TRUE(beast->isAngry());

    EndTurn();
    EXPECT_TRUE(anger->isFading());
    EXPECT_TRUE(beast->IsConditionFading(BeastConditionType::Anger));
    EXPECT_TRUE(beast->isAngry());
    EXPECT_TRUE(lost.empty());

    EndTurn();
    // The reset and the event happen inside the turn end itself, while the component is gone only
    // after the frame stepped below.
    EXPECT_EQ(Amount(BeastConditionType::Anger), 0);
    EXPECT_EQ(lost, std::vector<int>{0});
    Step(1);
    EXPECT_FALSE(Has<DM::AngerCondition>());
    // Gone for good: a later turn end ticks nothing.
    EndTurn();
    EXPECT_EQ(lost.size(), 1u);

    // Anger gained again raises aggro again.
    Gain(BeastConditionType::Anger, 10);
    // The first anger raised aggro from 3 to 4 and its end did not take that back, so the second
    // raises it to 5.
    EXPECT_EQ(beast->stats()->aggro()->amount(), 5);
}

// Two conditions run out in the same turn end, so removing one must not make the loop skip the
// other.
TEST_F(ConditionTest, ConditionsGainedTogetherEndTogetherNewestFirstEachWithItsOwnCounter) {
    Setup();
    Gain(BeastConditionType::Anger, 10);
    Gain(BeastConditionType::Slow, 10);
    Gain(BeastConditionType::Scar, 4);
    EndTurn();
    EndTurn();
    // Slow is 2 and anger is 0: slow was gained later and is lost first.
    EXPECT_EQ(lost, (std::vector<int>{2, 0}));
    // Scar stood at 4 of 10 and never became a condition, so the turn ends leave its counter
    // alone.
    EXPECT_EQ(Amount(BeastConditionType::Scar), 4);
    Step(1);
    EXPECT_FALSE(Has<DM::AngerCondition>());
    EXPECT_FALSE(Has<DM::SlowCondition>());
}

struct StatCase {
    const char* name;
    BeastConditionType type;
    int aggro, strength, defense;          // before
    int aggroAfter, strengthAfter, defenseAfter;
};

// Each row gains one condition, lets it run out and compares all three stats. Scar takes defense
// from 5 to 4 but leaves a defense of 1 at 1, weak does the same to strength, and slow touches
// none of them.
TEST_F(ConditionTest, StatChangesStopAtOneAndOutlastTheCondition) {
    const StatCase cases[] = {
        {"anger", BeastConditionType::Anger, 3, 3, 5, 4, 3, 5},
        {"scar", BeastConditionType::Scar, 3, 3, 5, 3, 3, 4},
        {"scar at defense 1", BeastConditionType::Scar, 3, 3, 1, 3, 3, 1},
        {"weak", BeastConditionType::Weak, 3, 3, 5, 3, 2, 5},
        {"weak at strength 1", BeastConditionType::Weak, 3, 1, 5, 3, 1, 5},
        {"slow", BeastConditionType::Slow, 3, 3, 5, 3, 3, 5},
    };
    for (const StatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one beast, so the counters left by the previous row are dropped before it
        // is set up again with new stats.
        beast->conditionBuildup.Clear();
        b->Setup(10, c.aggro, c.strength, c.defense);
        Gain(c.type, 10);
        EndTurn();
        EndTurn();
        // Lets the expired component go; otherwise the next row would begin with it still on the
        // beast.
        Step(1);
        const auto& stats = beast->stats();
        EXPECT_EQ(stats->aggro()->amount(), c.aggroAfter);
        EXPECT_EQ(stats->strength()->amount(), c.strengthAfter);
        EXPECT_EQ(stats->defense()->amount(), c.defenseAfter);
    }
}

TEST_F(ConditionTest, WeakHalvesEveryAttackWhileItLastsAndRestoresFullDamageAfter) {
    Setup();
    // An uneven start value shows how weakness works: it writes 0.5 instead of scaling 0.7 down to
    // 0.35, and its end writes 1.0 instead of bringing 0.7 back. The inactive attack is covered as
    // well.
    hidden->damageModifier(0.7f);
    Gain(BeastConditionType::Weak, 10);
    EXPECT_EQ(claw->damageModifier(), 0.5f);
    EXPECT_EQ(hidden->damageModifier(), 0.5f);
    EndTurn();
    EndTurn();
    EXPECT_EQ(claw->damageModifier(), 0.5f);  // removal waits for the end of the frame
    Step(1);
    EXPECT_EQ(claw->damageModifier(), 1.0f);
    EXPECT_EQ(hidden->damageModifier(), 1.0f);
}

// The attacks are hidden and the stun animation begins at once, but the avatar is pushed off the
// beast only after that animation has ended.
TEST_F(ConditionTest, AStunHidesTheAttacksPlaysTheStunThenPushesTheAvatarOut) {
    Ref<DM::BeastScale> scale = b->AddTile<DM::BeastScale>(bone, "Plate");
    Setup();
    Ref<GameObject> arenaObject = GameObject::New("Arena");
    manager->arena = arenaObject->AddComponent<DM::Arena>();
    manager->arena->size(2000.0f);
    DM::GameSettings::I()->avatarOverlapLayers = Engine::LayerMask(1 << 13);
    // The avatar stands on the scale.
    Ref<DM::Avatar> avatar = NewAvatar(scale->transform()->position().x, 0.0f);
    std::vector<std::string> order;
    avatar->onLeaveOverlapStart->Add(DM::AsyncCallback<>::SyncHandler::Bind(&order, [&] {
        order.push_back(beast->currentAnimation == BeastAnimation::None ? "leave after stun" : "leave during stun");
    }));
    // The claw has to be visible first, or finding it hidden after the stun would prove nothing.
    claw->Show();

    // Started directly instead of through Gain, which would run the stun to its end; the next
    // three checks need the moment before the first frame.
    Engine::Task<> gained = beast->AddConditionBuildup(BeastConditionType::Stun, 10);
    EXPECT_FALSE(claw->isShown());
    EXPECT_EQ(beast->currentAnimation, BeastAnimation::Stunned);
    EXPECT_TRUE(order.empty());
    Finish(gained);
    ASSERT_TRUE(gained.IsCompleted());
    EXPECT_FALSE(gained.IsFaulted());
    // The animator is still in the stunned state here, although `currentAnimation` was already
    // back to None when the avatar left.
    EXPECT_TRUE(b->animator->GetCurrentAnimatorStateInfo(0).IsName(DM::Battle::Beast::kStunnedTrigger));
    EXPECT_EQ(order, std::vector<std::string>{"leave after stun"});
    // No turn has ended since the stun was gained.
    EXPECT_TRUE(beast->isFirstStunTurn());
}

} // namespace
} // namespace BeastTurnTests
