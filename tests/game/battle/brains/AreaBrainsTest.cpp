// The brains that choose from the avatar's area and part liveness alone: each
// decision list as a table (area, parts alive, plan before, plan after, side
// flag), then the setup's trigger and side bool for that plan.
#include <functional>
#include <string>
#include <vector>

#include "BrainFixture.h"
#include "game/battle/beast/brains/BirdBrain.h"
#include "game/battle/beast/brains/RiggedBoarBrain.h"
#include "game/battle/beast/brains/RiggedFrogBrain.h"
#include "game/battle/beast/brains/StarterBrain.h"
#include "game/battle/beast/brains/TestBrain.h"
#include "game/battle/beast/brains/TigerBrain.h"
#include "game/battle/beast/brains/TutorialBrain.h"

namespace BrainTests {
namespace {

// One case of a decision list. `alive` needs one entry for each part passed to Check, and stays
// empty for brains that read no parts. `side` is the value expected both in the brain's own flag
// and in the animator bool, where each of these exists.
struct Row {
    Spot spot;
    std::vector<bool> alive;  // the brain's parts, in the order the test names them
    const char* before;       // the plan left from the last round (null: none)
    const char* plan;
    bool side;
};

// Plans and sets up each row in turn on one brain: the plan, the side flag
// (`sideFlag`, when the brain keeps one), the trigger of the plan and the
// side bool written to `sideParameter`.
template <class Brain>
class AreaBrainTest : public BrainTest<Brain> {
protected:
    // All rows run on the same brain, so each row first writes its whole input: part liveness, the
    // avatar's spot and the last plan. Only then does it plan, and set-up follows because it acts
    // on the plan just chosen. `triggerOf` maps the expected plan to the trigger expected from
    // set-up. A null `sideParameter` leaves the animator bool unread.
    void Check(const std::vector<Ref<DM::TileData>>& parts, const std::vector<Row>& rows, const char* sideParameter,
               const std::function<std::string(const std::string&)>& triggerOf) {
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            SCOPED_TRACE("row " + std::to_string(i) + " at " + NameOf(row.spot));
            // Guards the indexing below: a row with too few entries would read past the end of
            // `alive`. A failed assert leaves Check only, so the calling test still runs on after
            // it.
            ASSERT_EQ(row.alive.size(), parts.size());
            // Written in both directions: a part killed by one row is resurrected by the next row
            // that lists it as true.
            for (size_t p = 0; p < parts.size(); ++p) this->SetAlive(parts[p], row.alive[p]);
            this->Place(row.spot);
            // Overwrites the plan the previous row produced, so rows can be reordered or added
            // without affecting each other through it.
            this->brain->plan(row.before);
            EXPECT_EQ(this->Plan(), row.plan);
            // Decided at compile time for each Brain: a brain without a `sideFlag` member drops
            // this check instead of failing to compile.
            if constexpr (requires { this->brain->sideFlag; }) {
                EXPECT_EQ(this->brain->sideFlag, row.side);
            }
            // The list must hold exactly this one trigger, so a missing trigger or an additional
            // one fails the row as well as a wrong name.
            EXPECT_EQ(this->RunSetup(), std::vector<std::string>{triggerOf(row.plan)});
            if (sideParameter) {
                EXPECT_EQ(this->Side(sideParameter), row.side);
            }
        }
    }
    // The mapping for brains whose trigger carries the same name as the plan.
    static std::string Same(const std::string& plan) { return plan; }
};

using BirdTest = AreaBrainTest<DM::BirdBrain>;
using BoarTest = AreaBrainTest<DM::RiggedBoarBrain>;
using TestBrainTest = AreaBrainTest<DM::TestBrain>;
using TigerTest = AreaBrainTest<DM::TigerBrain>;
using TutorialTest = AreaBrainTest<DM::TutorialBrain>;
using StarterTest = AreaBrainTest<DM::StarterBrain>;
using RiggedFrogTest = AreaBrainTest<DM::RiggedFrogBrain>;

// At the centre either lower leg is enough: a dead right leg still gives Centre, and only with
// both dead does the row fall to BirdFallback. CentreLeft lies in the centre too, but with both
// legs dead its left wedge gives Sweep. In the top and bottom wedges the right leg decides alone,
// so {false, true} at Bottom ends in BirdFallback. The side is true on the right for Sweep, and
// true at the top for the leg plans.
TEST_F(BirdTest, CentreNeedsALowerLegThenSidesThenTheRightLegThenFallback) {
    brain->coreLegBotR = Part("LegBotR");
    brain->coreLegBotL = Part("LegBotL");
    Ready();
    // Parts: right leg, left leg.
    Check({brain->coreLegBotR, brain->coreLegBotL},
          {
              {Spot::Centre, {true, true}, nullptr, BeastPlanNames::Centre, true},
              {Spot::Centre, {false, true}, nullptr, BeastPlanNames::Centre, true},
              {Spot::Centre, {false, false}, nullptr, BeastPlanNames::BirdFallback, true},
              {Spot::CentreLeft, {false, false}, nullptr, BeastPlanNames::Sweep, false},
              {Spot::Left, {true, true}, BeastPlanNames::Centre, BeastPlanNames::Sweep, false},
              {Spot::Right, {true, true}, nullptr, BeastPlanNames::Sweep, true},
              {Spot::Top, {true, false}, nullptr, BeastPlanNames::BirdLeg, true},
              {Spot::Bottom, {true, true}, nullptr, BeastPlanNames::BirdLeg, false},
              {Spot::Bottom, {false, true}, nullptr, BeastPlanNames::BirdFallback, false},
          },
          BeastPlanNames::SecondSideParameter, Same);
}

// This brain is given no parts, so the rows leave `alive` empty. The side changes meaning with the
// plan: for BoarSide it is true on the right, for BoarFar it is true at the bottom, and BoarCentre
// expects false.
TEST_F(BoarTest, AreasDecideUnlessTheFixedPlanIsSet) {
    Ready();
    Check({},
          {
              {Spot::Centre, {}, nullptr, BeastPlanNames::BoarCentre, false},
              {Spot::RightLow, {}, nullptr, BeastPlanNames::BoarSide, true},
              {Spot::Left, {}, nullptr, BeastPlanNames::BoarSide, false},
              {Spot::Bottom, {}, nullptr, BeastPlanNames::BoarFar, true},
              {Spot::Top, {}, nullptr, BeastPlanNames::BoarFar, false},
          },
          BeastPlanNames::FirstSideParameter, Same);

    // The fixed plan leaves the side flag at its last value.
    Place(Spot::Right);
    // Planning from the right first makes the flag true, since the last table row, at Top, left it
    // false.
    EXPECT_EQ(Plan(), BeastPlanNames::BoarSide);
    EXPECT_TRUE(brain->sideFlag);
    brain->useFixedPlan = true;
    Place(Spot::Left);
    EXPECT_EQ(Plan(), BeastPlanNames::BoarFixed);
    // BoarSide from Left would have written false here, so a flag that is still true shows the
    // fixed plan did not touch it.
    EXPECT_TRUE(brain->sideFlag);
}

// The trigger is built by joining the prefix and the plan name, so a renamed plan changes its
// expected trigger too. The side is true on the right for Basic and true at the top for TestFar;
// Centre expects true.
TEST_F(TestBrainTest, TriggersArePrefixedPlans) {
    Ready();
    Check({},
          {
              {Spot::Centre, {}, nullptr, BeastPlanNames::Centre, true},
              {Spot::Right, {}, nullptr, BeastPlanNames::Basic, true},
              {Spot::LeftLow, {}, nullptr, BeastPlanNames::Basic, false},
              {Spot::Top, {}, nullptr, BeastPlanNames::TestFar, true},
              {Spot::Bottom, {}, nullptr, BeastPlanNames::TestFar, false},
          },
          BeastPlanNames::FirstSideParameter,
          [](const std::string& plan) { return BeastPlanNames::TestTriggerPrefix + plan; });
}

// The centre spot lies in the top and right halves, yet both centre rows expect false, so the side
// there does not come from the position. The pelvis matters at the centre only: with it dead,
// Right still gives TigerSide.
TEST_F(TigerTest, TheCentreClearsTheSideAndNeedsThePelvisForItsFullAttack) {
    brain->corePelvis = Part("Pelvis");
    Ready();
    Check({brain->corePelvis},
          {
              {Spot::Centre, {true}, nullptr, BeastPlanNames::TigerCentre, false},
              {Spot::Centre, {false}, nullptr, BeastPlanNames::TigerCentreWithoutPelvis, false},
              {Spot::Right, {false}, nullptr, BeastPlanNames::TigerSide, true},
              {Spot::Left, {true}, nullptr, BeastPlanNames::TigerSide, false},
              {Spot::Top, {true}, nullptr, BeastPlanNames::TigerFar, true},
              {Spot::BottomLeft, {true}, nullptr, BeastPlanNames::TigerFar, false},
          },
          BeastPlanNames::FirstSideParameter, Same);
}

// The head core picks between the normal and the weak pair of plans, while the area picks side or
// front within the pair. The side is true on the right for the side plans, but true at the bottom
// for the front plans, so Bottom gives true and Top gives false.
TEST_F(TutorialTest, TheHeadCoresDeathWeakensBothPlans) {
    brain->headCore = Part("Head");
    Ready();
    Check({brain->headCore},
          {
              {Spot::Right, {true}, nullptr, BeastPlanNames::TutorialSide, true},
              {Spot::Left, {true}, nullptr, BeastPlanNames::TutorialSide, false},
              {Spot::Bottom, {true}, nullptr, BeastPlanNames::TutorialFront, true},
              {Spot::Centre, {true}, nullptr, BeastPlanNames::TutorialFront, false},
              {Spot::RightLow, {false}, nullptr, BeastPlanNames::TutorialWeakSide, true},
              {Spot::Top, {false}, nullptr, BeastPlanNames::TutorialWeakFront, false},
          },
          BeastPlanNames::SecondSideParameter, Same);
}

// The second row starts from a different plan, Centre, to show that planning replaces it. No side
// parameter is passed, so the animator bools are not read.
TEST_F(StarterTest, AlwaysItsOnePlan) {
    Ready();
    Check({},
          {
              {Spot::Centre, {}, nullptr, BeastPlanNames::Basic, false},
              {Spot::Left, {}, BeastPlanNames::Centre, BeastPlanNames::Basic, false},
          },
          nullptr, Same);
}

// Plan and trigger have different names here, so the mapping ignores its argument and returns the
// attack trigger.
TEST_F(RiggedFrogTest, ItsPlanSetsTheAttackTriggerAndAnyOtherPlanNothing) {
    Ready();
    Check({}, {{Spot::Right, {}, nullptr, BeastPlanNames::RiggedFrogPlan, false}}, nullptr,
          [](const std::string&) { return std::string(BeastPlanNames::RiggedFrogAttackTrigger); });
    // Written straight to the brain with no planning afterwards, so that SetupTurn meets a plan
    // other than the brain's own.
    brain->plan(DM::FightManager::kStandardOpeningPlan);
    EXPECT_TRUE(RunSetup().empty());
}

} // namespace
} // namespace BrainTests
