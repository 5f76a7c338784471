// The rigged shark's plans, its scales armed from setup to resolve with the
// avatar's reward, and the stun that disarms them; the shark that only moves
// its chomp target.
#include <functional>
#include <string>
#include <vector>

#include "BrainFixture.h"
#include "game/battle/beast/BeastCondition.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TriggerTile.h"
#include "game/battle/beast/brains/RiggedSharkBrain.h"
#include "game/battle/beast/brains/SharkBrain.h"
#include "game/battle/fight/VisualSettings.h"
#include "game/core/FlipConstraint.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "support/battle/IndicatorViewDouble.h"

namespace BrainTests {
namespace {

// Fixture for the rigged shark: three scales that can be armed, the three cores they belong to, a
// flip constraint on the beast's root, and an avatar that has joined the fight. Parts and flip are
// assigned before Ready, and the helpers below read the results from the tiles and the constraint
// rather than from the brain's own bookkeeping.
class RiggedSharkTest : public BrainTest<DM::RiggedSharkBrain> {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the next lines already use brain and b.
        BrainTest::SetUp();
        brain->flip = b->root->AddComponent<DM::FlipConstraint>();
        brain->dorsalScale1 = Part("Dorsal1");
        brain->coreBody1 = Part("Body1");
        brain->tailScale1 = Part("Tail1");
        brain->coreTail = Part("Tail");
        brain->dorsalScale2 = Part("Dorsal2");
        brain->coreBody2 = Part("Body2");
        Ready();
        // The same material object goes into the shared visual settings and into this field.
        // Highlighted compares pointers, so a second material made here would make it report false
        // for a lit scale.
        glow = std::make_shared<Engine::Material>();
        DM::VisualSettings::I()->triggerTileMaterial = Ref<Engine::Material>(glow);
        // The scales' own look, which a removed highlight gives back.
        face = std::make_shared<Engine::Material>();
        for (const auto& tile : {brain->dorsalScale1, brain->dorsalScale2, brain->tailScale1})
            Renderer(tile)->sharedMaterial(Ref<Engine::Material>(face));
        avatar->indicator = avatar->gameObject()->AddComponent<Testing::IndicatorViewDouble>();
        avatar->JoinFight();
    }

    // Asks for the trigger on the tile itself, so a scale counts as armed whichever plan armed it.
    static bool Armed(const Ref<DM::TileData>& tile) { return DM::BeastBrain::HasTrigger(tile); }
    static Ref<Engine::MeshRenderer> Renderer(const Ref<DM::TileData>& tile) {
        return tile->GetComponent<DM::Tile>()->innerTile->GetComponent<Engine::MeshRenderer>();
    }
    // An identity test against glow. A scale wearing face, or no material at all, counts as not
    // highlighted.
    bool Highlighted(const Ref<DM::TileData>& tile) const {
        return Renderer(tile)->sharedMaterial().get() == glow.get();
    }

    bool FlipH() const { return brain->flip->data().flipHorizontally; }
    bool FlipV() const { return brain->flip->data().flipVertically; }

    std::shared_ptr<Engine::Material> glow;
    std::shared_ptr<Engine::Material> face;
};

// The avatar's spot picks the core that matters, and that core's death turns the plan into
// SharkIdle. At Centre the core is body 2: alive it gives SharkBody2, dead it gives SharkIdle,
// though body 1 and the tail still live.
TEST_F(RiggedSharkTest, PlanTable) {
    struct Row {
        Spot spot;
        // Read by index in the loop, so a row must give three values in this order.
        std::vector<bool> alive;  // body 1, body 2, tail cores
        const char* plan;
    };
    const Row rows[] = {
        {Spot::Centre, {true, true, true}, BeastPlanNames::SharkBody2},
        {Spot::Centre, {true, false, true}, BeastPlanNames::SharkIdle},
        {Spot::Bottom, {true, true, true}, BeastPlanNames::SharkBody1},
        {Spot::RightLow, {false, true, true}, BeastPlanNames::SharkIdle},
        {Spot::Top, {true, true, true}, BeastPlanNames::SharkTail},
        {Spot::Left, {true, true, false}, BeastPlanNames::SharkIdle},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(NameOf(row.spot));
        // All three cores are set again for each row, so a core killed by one row does not stay
        // dead in the next.
        SetAlive(brain->coreBody1, row.alive[0]);
        SetAlive(brain->coreBody2, row.alive[1]);
        SetAlive(brain->coreTail, row.alive[2]);
        Place(row.spot);
        EXPECT_EQ(Plan(), row.plan);
    }
}

// Runs the setup of a given plan and checks its animation trigger, both flips, and which scale is
// armed, alive and lit. The plan is assigned directly and not chosen by Plan, so a row can pair a
// plan with a dead core: the second row runs SharkBody1 that way.
TEST_F(RiggedSharkTest, SetupTable) {
    struct Row {
        const char* plan;
        Spot spot;
        // Also the expected life of the armed scale after setup. It has no effect in the idle
        // rows, which name neither core nor scale.
        bool coreAlive;  // of the plan's own core
        const char* trigger;
        bool flipH;
        bool flipV;
        // A pointer to a member lets a row name a field of the brain before any row runs. Null
        // differs from all three scale members, so an idle row expects every scale to be unarmed.
        Ref<DM::TileData> DM::RiggedSharkBrain::*scale;  // armed; null: nothing
        Ref<DM::TileData> DM::RiggedSharkBrain::*core;
    };
    using S = DM::RiggedSharkBrain;
    const std::vector<Row> rows = {
        {BeastPlanNames::SharkBody1, Spot::RightLow, true, BeastPlanNames::SharkBody1Trigger, true, false,
         &S::dorsalScale1, &S::coreBody1},
        {BeastPlanNames::SharkBody1, Spot::BottomLeft, false, BeastPlanNames::SharkBody1Trigger, false, false,
         &S::dorsalScale1, &S::coreBody1},
        {BeastPlanNames::SharkBody2, Spot::Right, true, BeastPlanNames::SharkBody2Trigger, false, false,
         &S::dorsalScale2, &S::coreBody2},
        {BeastPlanNames::SharkTail, Spot::Left, true, BeastPlanNames::SharkTailTrigger, true, false, &S::tailScale1,
         &S::coreTail},
        {BeastPlanNames::SharkTail, Spot::Top, false, BeastPlanNames::SharkTailTrigger, false, false, &S::tailScale1,
         &S::coreTail},
        {BeastPlanNames::SharkIdle, Spot::TopLeft, true, BeastPlanNames::SharkIdleTrigger, false, true, nullptr,
         nullptr},
        {BeastPlanNames::SharkIdle, Spot::LeftLow, true, BeastPlanNames::SharkIdleTrigger, true, false, nullptr,
         nullptr},
        {BeastPlanNames::SharkIdle, Spot::Right, true, BeastPlanNames::SharkIdleTrigger, true, false, nullptr,
         nullptr},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        // The row before may have left a scale armed on the Died condition, and the scales are
        // killed just below. The triggers are taken off first and a frame passes, so that an old
        // trigger plays no part in this row.
        brain->RemoveAllTriggers();
        Step(1);
        // With all scales dead beforehand, a scale found alive after the setup must have been
        // regrown by it.
        for (const auto& tile : {brain->dorsalScale1, brain->dorsalScale2, brain->tailScale1}) SetAlive(tile, false);
        if (row.core) SetAlive(brain.get()->*row.core, row.coreAlive);
        // Both flips start on, so a row that expects false passes only if the setup really
        // switched that flip off.
        brain->flip->data().flipHorizontally = true;
        brain->flip->data().flipVertically = true;
        Place(row.spot);
        brain->plan(row.plan);
        // Comparing whole lists demands exactly one trigger: an extra one fails the row as surely
        // as a missing one.
        EXPECT_EQ(RunSetup(), std::vector<std::string>{row.trigger});
        EXPECT_EQ(FlipH(), row.flipH);
        EXPECT_EQ(FlipV(), row.flipV);
        for (auto member : {&S::dorsalScale1, &S::dorsalScale2, &S::tailScale1}) {
            // Arming and regrowing are separate. In the second row the core is dead, so
            // dorsalScale1 must be armed yet still not alive, while the other two scales must be
            // neither.
            const bool mine = member == row.scale;
            Ref<DM::TileData> scale = brain.get()->*member;
            EXPECT_EQ(Armed(scale), mine);
            // The scale regrows first only while its core lives.
            EXPECT_EQ(scale->entity()->isAlive(), mine && row.coreAlive);
            // The checks that follow read the TriggerTile component, which is expected just on the
            // armed scale.
            if (!mine) continue;
            Ref<DM::TriggerTile> trigger = scale->entity()->GetComponent<DM::TriggerTile>();
            EXPECT_EQ(trigger->condition, DM::TriggerCondition::Died);
            EXPECT_TRUE(Highlighted(scale));
        }
    }
}

// Kills the armed scale of each plan and checks two moments: what has happened when Die returns
// its task, and what holds once that task has finished.
TEST_F(RiggedSharkTest, KillingTheArmedScaleRewardsTheAvatarAndDisarmsIt) {
    struct Case {
        const char* plan;
        Spot spot;
        Ref<DM::TileData> DM::RiggedSharkBrain::*scale;
        const char* reward;
        // The vertical flip expected after the reward. SharkBody2 alone expects it on.
        bool flipV;
    };
    using S = DM::RiggedSharkBrain;
    const Case cases[] = {
        {BeastPlanNames::SharkBody1, Spot::Bottom, &S::dorsalScale1, BeastPlanNames::SharkRewardTrigger, false},
        {BeastPlanNames::SharkBody2, Spot::Centre, &S::dorsalScale2, BeastPlanNames::SharkRewardTrigger, true},
        {BeastPlanNames::SharkTail, Spot::Top, &S::tailScale1, BeastPlanNames::SharkTailRewardTrigger, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        Ref<DM::TileData> scale = brain.get()->*c.scale;
        // Both resources are emptied and the changes finished before the kill, so the amount of 1
        // found later can come only from the reward.
        Engine::Task<> spent = avatar->ammo()->SetAmount(0);
        Engine::Task<> used = avatar->actions()->SetAmount(0);
        Finish(spent);
        Finish(used);
        Place(c.spot);
        brain->plan(c.plan);
        RunSetup();
        // Without an armed scale the kill would earn nothing, so the test stops here and not at a
        // less telling check further down.
        ASSERT_TRUE(Armed(scale));

        // Opened after RunSetup, which keeps the setup's own animation trigger out of the list
        // compared below.
        Testing::LogCapture log;
        // The task is kept and not yet finished, so the next checks see the state while the death
        // is still being played.
        Engine::Task<> died = scale->entity()->Die({}, false, false, true, nullptr);
        // The reward comes at once, before the triggered animation plays out.
        EXPECT_EQ(Triggers(log), std::vector<std::string>{c.reward});
        EXPECT_EQ(FlipV(), c.flipV);
        EXPECT_EQ(avatar->ammo()->amount(), 1);
        EXPECT_EQ(avatar->actions()->amount(), 1);
        // The highlight is already gone here, whereas the trigger's removal is checked only after
        // the task has ended.
        EXPECT_FALSE(Highlighted(scale));
        // No animation runs to its end in this test, so the beast's current animation is set to
        // None by hand before the rest of the task is stepped through.
        b->beast->currentAnimation = DM::Battle::BeastAnimation::None;
        Finish(died);
        // A task that ended in an exception is finished too, so finishing alone would not prove
        // that the death went well.
        EXPECT_FALSE(died.IsFaulted());
        EXPECT_FALSE(Armed(scale));
    }
}

// Arms the scales plan by plan, then disarms them either by resolving the turn or by a stun, and
// expects no trigger and no highlight on any of the three. A last part shows that a different
// condition does not disarm.
TEST_F(RiggedSharkTest, ResolveAndStunDisarmEveryScale) {
    struct Case {
        const char* name;
        std::function<void()> disarm;
    };
    const Case cases[] = {
        {"resolve",
         [this] {
             Engine::Task<> resolved = brain->ResolveTurn();
             // Resolving must be complete on return: the test gives it no frames to run in.
             EXPECT_TRUE(resolved.IsCompleted());
         }},
        {"stun",
         [this] {
             Ref<DM::StunCondition> stun = b->root->AddComponent<DM::StunCondition>();
             // The condition is handed straight to the brain, so this covers the brain's answer to
             // a stun and not how a stun is gained.
             brain->OnGainCondition(Ref<DM::BeastCondition>(stun));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One setup arms one scale, so all three plans are run to give each scale its turn.
        for (const char* plan : {BeastPlanNames::SharkBody1, BeastPlanNames::SharkBody2, BeastPlanNames::SharkTail}) {
            brain->plan(plan);
            RunSetup();
        }
        c.disarm();
        // A frame passes between the removal and the checks, as it does after RemoveAllTriggers in
        // the setup table.
        Step(1);
        for (const auto& tile : {brain->dorsalScale1, brain->dorsalScale2, brain->tailScale1}) {
            EXPECT_FALSE(Armed(tile));
            EXPECT_FALSE(Highlighted(tile));
        }
    }
    // Another condition leaves the triggers.
    brain->plan(BeastPlanNames::SharkTail);
    RunSetup();
    brain->OnGainCondition(Ref<DM::BeastCondition>(b->root->AddComponent<DM::WeakCondition>()));
    Step(1);
    EXPECT_TRUE(Armed(brain->tailScale1));
}

using SharkTest = BrainTest<DM::SharkBrain>;

// The plain shark keeps the plan it was given, and its setup fires no animation trigger. Its
// pending chomp target becomes the active one after setup in the three chomp states, and the
// active one is dropped again before resolve.
TEST_F(SharkTest, KeepsItsPlanAndMovesTheChompTargetOnlyInAnAttackingState) {
    Ready();
    brain->plan(DM::FightManager::kStandardOpeningPlan);
    EXPECT_EQ(Plan(), DM::FightManager::kStandardOpeningPlan);
    EXPECT_TRUE(RunSetup().empty());

    Ref<GameObject> target = GameObject::New("Chomp");
    using State = DM::SharkBrain::AttackState;
    struct Row {
        State state;
        bool moved;
    };
    const Row rows[] = {{State::Idle, false},
                        {State::ChompTop, true},
                        {State::ChompSide, true},
                        {State::ChompBottom, true},
                        {State::Recovering, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.state));
        brain->attackState = row.state;
        // Both targets are reset for each row, so a target made active by one state cannot pass
        // for the next state's result.
        brain->activeChompTarget = {};
        brain->pendingChompTarget = target;
        // The move hangs on the beast's event, and the result is read without stepping a frame, so
        // the handler has to do it during Invoke.
        Engine::Task<> posted = b->beast->onPostSetup->Invoke();
        EXPECT_EQ(brain->activeChompTarget, row.moved ? target : Ref<GameObject>());
        Engine::Task<> resolving = b->beast->onPreResolve->Invoke();
        EXPECT_FALSE(brain->activeChompTarget);
        // Clearing the active target must leave the pending one alone, in the states that moved it
        // and in those that did not.
        EXPECT_EQ(brain->pendingChompTarget, target);
    }
}

} // namespace
} // namespace BrainTests
