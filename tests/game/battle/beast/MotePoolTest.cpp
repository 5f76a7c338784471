// The mote pool hands out the fight's motes at its Start: the amount by the
// beast's level, the kinds by the fight's biome and the beast's identity,
// shared over the droppers by weight with each share rounded on its own.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Random.h"
#include "game/battle/avatar/MoteDropper.h"
#include "game/battle/beast/BeastMotePool.h"
#include "game/battle/fight/FightManager.h"
#include "game/data/BiomeData.h"
#include "game/data/LinearTable.h"
#include "game/data/MoteDataLookup.h"
#include "support/LogCapture.h"
#include "BeastFixture.h"

namespace BeastTests {
namespace {

using DM::Mote;
using Engine::ScriptableObject;

// Supplies everything the pool reads at its Start: a beast identity, a biome, one matching drop
// rate and an amount table, reached through the fight's lookup. A test calls Amounts(), then
// Droppers(), then HandOut(), which adds the pool last so that its Start finds the level, tables
// and weights in place. The shared pointers hold the data for the length of the test, while the
// beast and the fight are given Refs made from them.
class MotePoolTest : public BeastTest {
protected:
    void SetUp() override {
        BeastTest::SetUp();
        // A fixed seed makes the shuffles repeat from run to run.
        Engine::Random::InitState(7);
        identity = ScriptableObject::CreateInstance<DM::BeastIdentity>();
        identity->species = DM::BeastSpecies::Drake;
        beast->identity = Ref<DM::BeastIdentity>(identity);
        biome = ScriptableObject::CreateInstance<DM::BiomeData>();
        biome->biome = DM::Biome::Forest;
        rates = ScriptableObject::CreateInstance<DM::MoteDropRatesData>();
        DM::MoteDropRate rate;
        // Biome and species must equal those of the fight and the beast set above and below; this
        // is the only rate in the table, so a mismatch would leave no entry for them.
        rate.biome = DM::Biome::Forest;
        rate.species = DM::BeastSpecies::Drake;
        rate.motes = {Mote::Ember, Mote::Frost};
        rates->dropRates.push_back(rate);
        amounts = ScriptableObject::CreateInstance<DM::LinearTable>();
        lookup = ScriptableObject::CreateInstance<DM::MoteDataLookup>();
        lookup->moteDropRatesData = Ref<DM::MoteDropRatesData>(rates);
        lookup->moteDropAmountTable = Ref<DM::LinearTable>(amounts);
        fight = GameObject::New("Fight")->AddComponent<DM::FightManager>();
        fight->moteDataLookup = Ref<DM::MoteDataLookup>(lookup);
        fight->biome(Ref<DM::BiomeData>(biome));
    }

    // Levels below 5 drop `low` motes, from 5 on `high`.
    void Amounts(int low, int high) {
        // A row holds from its level up to the next row, without blending. With Amounts(2, 5),
        // level 4 gives 2; interpolating between the rows would give 4.4.
        amounts->table = std::make_shared<std::vector<DM::LinearTable::Row>>(
            std::vector<DM::LinearTable::Row>{{0, low}, {5, high}});
    }

    // Puts every dropper on a scale of one bone and returns them in the order of the weights, so
    // that index i means the same dropper in weights, results and expected shares.
    std::vector<Ref<DM::MoteDropper>> Droppers(const std::vector<float>& weights) {
        Ref<GameObject> bone = Bone("Bone");
        std::vector<Ref<DM::MoteDropper>> droppers;
        for (float weight : weights) {
            auto part = AddTile<DM::BeastScale>(bone, "Scale " + std::to_string(droppers.size()));
            droppers.push_back(part->gameObject()->AddComponent<DM::MoteDropper>());
            droppers.back()->weight = weight;
        }
        return droppers;
    }

    // Adds the pool and runs its Start.
    void HandOut(int level) {
        // The level is the first argument. The stats are set before the pool exists because its
        // Start looks the amount up by level.
        beast->stats(std::make_shared<DM::BeastStats>(level, 1, 1, 1));
        root->AddComponent<DM::BeastMotePool>();
        // One frame lets the new component's Start run; adding it alone hands nothing out.
        Step();
    }

    std::shared_ptr<DM::BeastIdentity> identity;
    std::shared_ptr<DM::BiomeData> biome;
    std::shared_ptr<DM::MoteDropRatesData> rates;
    std::shared_ptr<DM::LinearTable> amounts;
    std::shared_ptr<DM::MoteDataLookup> lookup;
    Ref<DM::FightManager> fight;
};

// shares needs one entry for each weight, since the test indexes it by dropper.
struct ShareCase {
    std::vector<float> weights;
    int amount;
    std::vector<int> shares;
};

class MoteShareTest : public MotePoolTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(MoteShareTest, EachDropperGetsItsOwnRoundedShare) {
    const ShareCase& row = GetParam();
    // The row's amount sits in the entry from level 5 on, and the hand-out below runs at level 5,
    // so the pool gets exactly that amount.
    Amounts(0, row.amount);
    auto droppers = Droppers(row.weights);
    HandOut(5);
    for (size_t i = 0; i < droppers.size(); ++i) {
        // A share is amount times weight over the sum of weights, rounded: 8 with weights 1 and 3
        // gives 2 and 6.
        EXPECT_EQ(static_cast<int>(droppers[i]->moteDrops.size()), row.shares[i]) << "dropper " << i;
        // A share of zero is not the same as being switched off. With amount 1 over two equal
        // weights both get nothing, yet neither has its drops prevented.
        EXPECT_FALSE(droppers[i]->preventDrops);
    }
}

// Halves round to the even number, and the shares need not add up to the amount: 5 over three
// equal weights is 1.67 each, so 6 motes go out, while 1 over two is 0.5 each, so none do.
INSTANTIATE_TEST_SUITE_P(Table, MoteShareTest,
                         ::testing::Values(ShareCase{{1.0f, 3.0f}, 8, {2, 6}},
                                           ShareCase{{1.0f, 1.0f, 1.0f}, 5, {2, 2, 2}},
                                           ShareCase{{1.0f, 1.0f}, 1, {0, 0}},
                                           ShareCase{{1.0f, 1.0f}, 3, {2, 2}},   // 1.5 rounds to 2
                                           ShareCase{{1.0f, 3.0f}, 2, {0, 2}})); // 0.5 to 0, 1.5 to 2

TEST_F(MotePoolTest, TheAmountFollowsTheBeastsLevelAndTheKindsTakeTurns) {
    Amounts(2, 5);
    auto low = Droppers({1.0f});
    HandOut(4);
    EXPECT_EQ(low[0]->moteDrops.size(), 2u);

    // At level 5: kinds A, B with 5 needed are A, B, A, B, A, shuffled.
    for (auto& d : low) d->moteDrops.clear();
    // Start has already run for this pool, so the second amount goes through the pool's own
    // HandOut(), which takes the amount and kinds directly. The lists are emptied first so that
    // the sizes count this call alone.
    auto pool = root->GetComponent<DM::BeastMotePool>();
    pool->HandOut(lookup->GetMoteDropAmount(5), {Mote::Ember, Mote::Frost});
    const auto& drops = low[0]->moteDrops;
    ASSERT_EQ(drops.size(), 5u);
    // Five motes over two kinds leave one over, which goes to the first kind in the list. The
    // shuffle makes the order unpredictable here, so only the counts are compared.
    EXPECT_EQ(std::count(drops.begin(), drops.end(), Mote::Ember), 3);
    EXPECT_EQ(std::count(drops.begin(), drops.end(), Mote::Frost), 2);
}

// Weights 1 and 2 split 12 motes into 4 and 8, and both lists are joined so that the comparison
// covers the whole shuffled sequence. The second run passes the amount and kinds that Start worked
// out for itself, in the same order.
TEST_F(MotePoolTest, OneSeedGivesOneShuffle) {
    Amounts(0, 12);
    auto first = Droppers({1.0f, 2.0f});
    // The seed is set right before each run. Any other draw from Engine::Random between here and
    // the shuffle, even during the frame stepped by HandOut(), would make the two runs differ.
    Engine::Random::InitState(3);
    HandOut(5);
    std::vector<Mote> a = first[0]->moteDrops;
    a.insert(a.end(), first[1]->moteDrops.begin(), first[1]->moteDrops.end());
    for (auto& d : first) d->moteDrops.clear();
    Engine::Random::InitState(3);
    root->GetComponent<DM::BeastMotePool>()->HandOut(12, {Mote::Ember, Mote::Frost});
    std::vector<Mote> b = first[0]->moteDrops;
    b.insert(b.end(), first[1]->moteDrops.begin(), first[1]->moteDrops.end());
    EXPECT_EQ(a, b);
}

TEST_F(MotePoolTest, ABeastThatDropsNoMotesSwitchesEveryDropperOff) {
    Amounts(0, 8);
    // The amount and the weights are both usable, so this flag alone is what switches the droppers
    // off.
    identity->dropsMotes = false;
    auto droppers = Droppers({1.0f, 5.0f});
    HandOut(5);
    for (const auto& d : droppers) {
        EXPECT_TRUE(d->preventDrops);
        EXPECT_TRUE(d->moteDrops.empty());
    }
}

TEST_F(MotePoolTest, WeightlessDroppersAreSwitchedOffWithAWarning) {
    Amounts(0, 8);
    // The weights add up to zero, so no share can be computed by dividing by their sum. One
    // warning is expected for the whole pool, not one for each dropper.
    auto droppers = Droppers({0.0f, 0.0f});
    Testing::LogCapture log;
    HandOut(5);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
    for (const auto& d : droppers) EXPECT_TRUE(d->preventDrops);
}

// Droppers() is never called here. An empty list must end Start with a warning, not with an error
// or an exception.
TEST_F(MotePoolTest, ABeastWithoutDroppersOnlyWarns) {
    Amounts(0, 8);
    Testing::LogCapture log;
    HandOut(5);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(MotePoolTest, WithoutTheFightsMoteTableTheStartFailsClearly) {
    Amounts(0, 8);
    // Takes back the lookup that SetUp() gave the fight, before the pool's Start can read it.
    fight->moteDataLookup = {};
    auto droppers = Droppers({1.0f});
    Testing::LogCapture log;
    HandOut(5);
    // The failure does not reach the caller of HandOut(); it shows up in the log, so the test
    // looks for a part of the message there.
    EXPECT_TRUE(log.Contains("mote table"));
    EXPECT_TRUE(droppers[0]->moteDrops.empty());
}

} // namespace
} // namespace BeastTests
