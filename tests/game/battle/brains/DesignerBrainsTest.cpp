// The brains that carry only designer data: registered with their fields, and
// keeping whatever plan they are given (the beast then plays an opening plan
// itself every round) without setting anything up.
#include <string>
#include <vector>

#include "BrainFixture.h"
#include "engine/core/TypeInfo.h"
#include "game/battle/beast/brains/BeetleBrain.h"
#include "game/battle/beast/brains/DiamondBrain.h"
#include "game/battle/beast/brains/GunTurtleBrain.h"
#include "game/battle/beast/brains/MiniBeastBrain.h"
#include "game/battle/beast/brains/RoughDraftBrain.h"

namespace BrainTests {
namespace {

// Adds nothing to BrainTest; it gives the typed suite its own one-parameter template to
// instantiate for each brain in the list.
template <class Brain>
class DesignerBrainTest : public BrainTest<Brain> {};

using Brains = ::testing::Types<DM::BeetleBrain, DM::DiamondBrain, DM::GunTurtleBrain, DM::MiniBeastBrain,
                                DM::RoughDraftBrain>;
// Has to precede the TYPED_TEST below, which is then run once for each listed type.
TYPED_TEST_SUITE(DesignerBrainTest, Brains);

// The body is compiled as a member of a template with a dependent base, hence `this->` before the
// fixture's members.
TYPED_TEST(DesignerBrainTest, KeepsTheOpeningPlanAndSetsNothing) {
    this->Ready();
    EXPECT_TRUE(Engine::TypeOf<TypeParam>().Is(Engine::TypeOf<DM::BeastBrain>()));
    this->brain->plan(DM::FightManager::kAdvantageOpeningPlan);
    // The plan is written once, before the loop, so the second round also shows that set-up and
    // resolve left it unchanged.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(this->Plan(), DM::FightManager::kAdvantageOpeningPlan);
        EXPECT_TRUE(this->RunSetup().empty());
        Engine::Task<> resolved = this->brain->ResolveTurn();
        // No frames are stepped for this task: resolving must complete within the call itself.
        EXPECT_TRUE(resolved.IsCompleted());
    }
}

using DesignerFieldsTest = BrainTest<DM::MiniBeastBrain>;

// MiniBeastBrain only serves to build the fixture; the rows read type information, not the
// fixture's brain.
TEST_F(DesignerFieldsTest, AreRegisteredInOrderWithTheirDefaults) {
    struct Row {
        const Engine::TypeInfo& type;
        std::vector<std::string> fields;
    };
    const Row rows[] = {
        {Engine::TypeOf<DM::BeetleBrain>(),
         {"frontArea", "backArea", "sideArea", "torsoCore", "hornCore", "doSpawnBeast", "miniBeastPrefab",
          "doSpawnTest", "spawnTestCount"}},
        {Engine::TypeOf<DM::DiamondBrain>(), {"facetCores", "roundsBetweenBursts"}},
        {Engine::TypeOf<DM::GunTurtleBrain>(), {"gunCore", "shotsPerVolley"}},
        {Engine::TypeOf<DM::MiniBeastBrain>(), {}},
        {Engine::TypeOf<DM::RoughDraftBrain>(), {"draftNotes", "mainCore", "nearArea", "farArea", "roundsPerCycle"}},
    };
    // Comparing whole lists makes a missing, added or reordered field fail. MiniBeastBrain expects
    // none of its own.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type.Name().str());
        std::vector<std::string> own;
        for (const Engine::FieldInfo& field : row.type.OwnFields()) own.push_back(field.name.str());
        EXPECT_EQ(own, row.fields);
    }
    // Freshly added components still hold their initial values, which is what the next three lines
    // compare.
    Ref<GameObject> go = GameObject::New("Designs");
    EXPECT_EQ(go->AddComponent<DM::BeetleBrain>()->spawnTestCount, 3);
    EXPECT_EQ(go->AddComponent<DM::DiamondBrain>()->roundsBetweenBursts, 3);
    EXPECT_EQ(go->AddComponent<DM::GunTurtleBrain>()->shotsPerVolley, 5);
}

} // namespace
} // namespace BrainTests
