// The expeditions on offer: the order and number of random draws of one
// expedition, its level and reward, pins shared by every biome, and which
// biomes, entries and expeditions are passed over.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/data/QuestData.h"
#include "HomeBaseFixture.h"

namespace HomeBaseTesting {
namespace {

using namespace DM;
using Engine::Random;
using Engine::Ref;
using Engine::String;

// Tests call the bootstrapper's generation directly, with no scene data or frames in between, so
// what they see depends only on the seed, the tables, the avatar and the biomes they build.
class GenerationTest : public HomeBaseTest {
protected:
    void SetUp() override {
        HomeBaseTest::SetUp();
        boot = Engine::GameObject::New("Entry")->AddComponent<HomeBaseSceneBootstrapper>();
        // A value between two rows takes the row below it: renown 0 and 1 give level 1, 2 and 3
        // give level 2, and from 4 on the level is 3.
        boot->beastLevelTable = Table("RenownBeastLevel", "renownLevel,beastLevel\n0,1\n2,2\n4,3\n");
        // Levels 0 and 4 have no row of their own. Level 0 lies below the first row and yields 0,
        // while level 4 falls back to the row for 3 and yields 220.
        boot->renownRewardTable = Table("BeastLevelRenownReward", "beastLevel,renownReward\n1,100\n2,150\n3,220\n5,400\n");
        drake = Identity("Drake");
        stag = Identity("Stag");
        avatar->renownLevel = 1;
    }

    // The first index whose running weight sum exceeds one draw over the total (-1 for none).
    static int Weighted(std::initializer_list<int> weights) {
        int total = 0;
        for (int w : weights) total += w;
        // The upper bound is excluded, so r runs from 0 to total - 1. A single positive weight
        // still costs one draw although its result is certain, and the expected draw counts rely
        // on that.
        const int r = Random::Range(0, total);
        int sum = 0;
        int index = 0;
        for (int w : weights) {
            sum += w;
            // With weights 1 and 3, r = 0 gives index 0 and r = 1, 2 or 3 gives index 1. The
            // strict comparison means an index of weight 0 is never picked, since it does not
            // raise the sum.
            if (r < sum) return index;
            ++index;
        }
        return -1;
    }

    Ref<HomeBaseSceneBootstrapper> boot;
    Ref<BeastIdentity> drake;
    Ref<BeastIdentity> stag;
};

// The expected values come from repeating the draws by hand with the same seed. A change in the
// order, ranges or number of draws in GenerateExpedition therefore breaks this test even if the
// results still look plausible.
TEST_F(GenerationTest, OneExpeditionDrawsEntrySpeciesLevelColourPinAndLocationInThatOrder) {
    BiomeBeastData first = Entry(drake, 1);
    BiomeBeastData second = Entry(stag, 3);
    // The drake now sits in both entries, so the species alone does not tell which entry was
    // drawn. The stag appears only for entry 1 with slot 0.
    second.secondIdentity = drake;
    second.secondWeight = 2;
    auto biome = Biome("Forest", 5, {first, second}, 3, {"Hollow", "Ridge", "Ford", "Marsh"});
    auto taken = std::make_shared<ExpeditionData>();
    // This takes pin 2 out of the middle of the biome's five, so the free pins are no longer a
    // plain run of numbers and an index into them differs from the pin itself.
    taken->pinIndex = 2;
    avatar->expeditions.Add(taken);
    avatar->renownLevel = 3;  // the level table gives 2

    for (int32_t seed : {1, 7, 48, 1000, 65537}) {
        SCOPED_TRACE(seed);
        // Replay the draws by hand ...
        Random::InitState(seed);
        // The calls from here to the location must stay in this order, because each takes the next
        // number of the same stream.
        const int entry = Weighted({1, 3});
        // The second draw depends on the first: entry 0 holds one identity, entry 1 holds two with
        // weights 1 and 2. The zeros stand for the unused slots.
        const int slot = entry == 0 ? Weighted({1, 0, 0, 0}) : Weighted({1, 2, 0, 0});
        const int offset = Random::Range(-1, 2);
        const int colour = Random::Range(0, 6);
        const std::vector<int> freePins{0, 1, 3, 4};
        // The draw picks a place in the list of free pins and not a pin number: a draw of 2 gives
        // pin 3.
        const int pin = freePins[static_cast<std::size_t>(Random::Range(0, 4))];
        const int location = Random::Range(0, 4);
        // The state is copied before the reseeding below wipes it. Comparing it afterwards also
        // catches a draw whose result is never used.
        const auto replayed = Random::state();

        // ... then let the generation make them.
        Random::InitState(seed);
        std::shared_ptr<ExpeditionData> made = boot->GenerateExpedition(biome, false, -1);
        ASSERT_TRUE(made);
        // InitState starts the count anew, so the six replayed draws above are not included.
        EXPECT_EQ(Random::drawCount(), 6) << "two weighted draws, level, colour, pin, location";
        EXPECT_TRUE(Random::state() == replayed);
        const Ref<BeastIdentity> expected = (entry == 1 && slot == 0) ? stag : drake;
        EXPECT_EQ(made->beast()->identity, expected);
        EXPECT_EQ(made->beast()->level, 2 + offset);
        EXPECT_EQ(made->pinColor, HomeBaseSceneBootstrapper::PinColors()[static_cast<std::size_t>(colour)]);
        EXPECT_EQ(made->pinIndex, pin);
        EXPECT_EQ(made->locationName, biome->locationNames[static_cast<std::size_t>(location)]);
        EXPECT_EQ(made->biome(), biome);
        EXPECT_FALSE(made->hasQuest());
        EXPECT_EQ(made->description(), made->locationName + HomeBaseSceneBootstrapper::DescriptionSuffix);
        EXPECT_EQ(made->displayName(), expected->displayName + HomeBaseSceneBootstrapper::DisplayNameSuffix);
        EXPECT_EQ(made->renownReward, boot->renownRewardTable->GetValue(made->beast()->level));
        EXPECT_EQ(avatar->expeditions.Count(), 1) << "generating offers nothing by itself";
    }
}

// The draw count tells how far the generation got before it gave up. Stopping early matters
// because further draws would shift the random numbers of the expeditions made after it.
TEST_F(GenerationTest, DrawsStopWhereTheExpeditionFails) {
    struct Case {
        const char* what;
        std::function<Ref<BiomeData>()> biome;
        int64_t draws;
        // Null means that no warning at all may be logged, not merely that its text is left open.
        const char* warning;
    };
    // The counts follow the order entry, species, level, colour, pin, location. A biome with no
    // pins stops after 4, as the colour is already drawn, and one with no location name stops
    // after 5. An entry that needs renown 2 is out of reach at the avatar's 1, so nothing is
    // drawn.
    const std::vector<Case> cases{
        {"no entry at the renown level", [&] { return Biome("A", 4, {Entry(drake, 1, 2)}); }, 0, nullptr},
        {"every entry weighs 0", [&] { return Biome("B", 4, {Entry(drake, 0), Entry(stag, 0)}); }, 0, nullptr},
        {"every identity weighs 0",
         [&] {
             BiomeBeastData entry = Entry(drake);
             // The entry itself keeps its weight and is drawn, but its identities now add up to 0,
             // so the species draw is not made.
             entry.shardWeight = 0;
             return Biome("C", 4, {entry});
         },
         1, nullptr},
        {"the drawn slot is empty", [&] { return Biome("D", 4, {Entry(Ref<BeastIdentity>())}); }, 2, nullptr},
        {"no free pin", [&] { return Biome("E", 0, {Entry(drake)}); }, 4, "no free map pin"},
        {"no location name", [&] { return Biome("F", 4, {Entry(drake)}, 3, {}); }, 5, "no location names"},
        {"nothing missing", [&] { return Biome("G", 4, {Entry(drake)}); }, 6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        Ref<BiomeData> biome = c.biome();
        // Seeding comes after the biome is built, so the count covers the generation alone.
        Random::InitState(3);
        std::shared_ptr<ExpeditionData> made = boot->GenerateExpedition(biome, false, -1);
        EXPECT_EQ(Random::drawCount(), c.draws);
        EXPECT_EQ(made != nullptr, c.draws == 6);
        if (c.warning) EXPECT_EQ(log.CountContaining(Engine::LogType::Warning, c.warning), 1);
        else EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);
    }
}

TEST_F(GenerationTest, LevelsFollowTheRenownTableTheCapAndTheArgument) {
    // The last argument is the biome's level cap, 2 here. The hundred pins keep a pin shortage out
    // of the picture.
    auto biome = Biome("Forest", 100, {Entry(drake)}, 2);
    struct Case {
        int32_t renown;
        bool harder;
        int32_t level;
        // The full set of levels that must turn up over the seeds, which is the base level and its
        // two neighbours.
        std::set<int32_t> levels;
    } cases[] = {
        {1, false, -1, {0, 1, 2}},   // the table gives 1
        {3, false, -1, {1, 2, 3}},   // 2, under the cap
        {5, false, -1, {1, 2, 3}},   // 3, capped at 2
        {5, true, -1, {3, 4, 5}},    // the harder one passes the cap by 2
        {5, false, 7, {6, 7, 8}},    // a given level is the base, uncapped
        {5, true, 7, {6, 7, 8}},     // and not raised
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.renown << (c.harder ? " harder " : " ") << c.level);
        avatar->renownLevel = c.renown;
        std::set<int32_t> seen;
        // Forty seeds are enough to meet the three offsets, and as they are fixed the outcome is
        // the same in each run.
        for (int32_t seed = 1; seed <= 40; ++seed) {
            Random::InitState(seed);
            std::shared_ptr<ExpeditionData> made = boot->GenerateExpedition(biome, c.harder, c.level);
            ASSERT_TRUE(made);
            seen.insert(made->beast()->level);
            EXPECT_EQ(made->renownReward, boot->renownRewardTable->GetValue(made->beast()->level));
        }
        // Equality works both ways: a level outside the set fails, and so does an expected level
        // that never came up. For renown 5 with the harder flag, 3 is capped to 2 and raised to 4,
        // giving 3 to 5.
        EXPECT_EQ(seen, c.levels);
    }
    // The reward table read at the drawn level: none below its first row, the last row reached above.
    EXPECT_EQ(boot->renownRewardTable->GetValue(0), 0);
    EXPECT_EQ(boot->renownRewardTable->GetValue(4), 220);
}

TEST_F(GenerationTest, ARegenerationKeepsQuestsAndOffersEachBiomeItsShareWithPinsNeverShared) {
    auto quest = Make<QuestData>("FirstHunt");
    auto questExpedition = std::make_shared<ExpeditionData>();
    questExpedition->quest = quest;
    questExpedition->cluesFound = 1;
    auto stale = std::make_shared<ExpeditionData>();
    // The old free expedition holds pin 0. The five new ones need the five pins, so they fit only
    // if it is removed before the pins are handed out.
    stale->pinIndex = 0;
    avatar->expeditions.Add(stale);
    avatar->expeditions.Add(questExpedition);

    auto forest = Biome("Forest", 5, {Entry(drake)}, 2);
    auto marsh = Biome("Marsh", 5, {Entry(stag)}, 3);
    auto quiet = Biome("Quiet", 5, {Entry(drake)});
    quiet->generatesExpeditions = false;
    // This entry needs renown 9 while the avatar has 3, so the biome is unlocked but yields
    // nothing, and without a pin being used.
    auto late = Biome("Late", 5, {Entry(stag, 1, 9)});
    auto beaten = Biome("Beaten", 5, {Entry(drake)}, 4);
    auto beatenQuiet = Biome("BeatenQuiet", 5, {Entry(drake)});
    beatenQuiet->generatesExpeditions = false;
    // The two biomes that yield nothing stand between forest and marsh, so the expected order also
    // shows that passing one over does not end the loop.
    for (auto b : {forest, quiet, late, marsh}) avatar->unlockedBiomes.Add(b);
    for (auto b : {beaten, beatenQuiet}) avatar->beatenBiomes.Add(b);
    avatar->renownLevel = 3;

    // Each round works on the offer the last one left, so it also checks that five earlier free
    // expeditions are cleared and their pins released.
    for (int32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        boot->GenerateAvailableExpeditions();
        const auto& offered = avatar->expeditions;
        // One quest expedition, a normal and a harder one for both forest and marsh, and a single
        // one for the beaten biome: 1 + 2 + 2 + 1 = 6.
        ASSERT_EQ(offered.Count(), 6);
        EXPECT_EQ(offered[0], questExpedition) << "quest expeditions stay, with their clues";
        EXPECT_EQ(offered[0]->cluesFound, 1);
        const std::vector<Ref<BiomeData>> biomes{forest, forest, marsh, marsh, beaten};
        std::set<int32_t> pins;
        for (int i = 1; i < 6; ++i) {
            EXPECT_EQ(offered[i]->biome(), biomes[static_cast<std::size_t>(i - 1)]) << i;
            EXPECT_FALSE(offered[i]->hasQuest());
            pins.insert(offered[i]->pinIndex);
            EXPECT_GE(offered[i]->pinIndex, 0);
            EXPECT_LT(offered[i]->pinIndex, 5);
        }
        EXPECT_EQ(pins.size(), 5u) << "five free expeditions, five different pins over all biomes";
        EXPECT_LE(offered[1]->beast()->level, 3) << "normal: 2 plus -1, 0 or 1";
        EXPECT_GE(offered[2]->beast()->level, 3) << "harder: 4 plus -1, 0 or 1";
        // Renown 3 gives level 2 in the table, which could lead to level 1. A lower bound of 3
        // thus shows that a beaten biome starts from its cap.
        EXPECT_GE(offered[5]->beast()->level, 3) << "beaten: its cap 4 plus -1, 0 or 1";
        EXPECT_LE(offered[5]->beast()->level, 5);
    }
}

TEST_F(GenerationTest, AnExpeditionWithoutAFreePinIsSkippedWithAWarningAndTheOthersGoOn) {
    // Two biomes whose pins cover three of their four free expeditions.
    auto forest = Biome("Forest", 3, {Entry(drake)});
    // Both biomes have the same pin numbers 0 to 2. The forest uses two of them and the marsh's
    // normal expedition the third, which leaves none for its harder one.
    auto marsh = Biome("Marsh", 3, {Entry(stag)});
    avatar->unlockedBiomes.Add(forest);
    avatar->unlockedBiomes.Add(marsh);
    // No seed is set, because the checks hold whatever is drawn: only which expedition gets which
    // pin varies.
    boot->GenerateAvailableExpeditions();
    ASSERT_EQ(avatar->expeditions.Count(), 3);
    EXPECT_EQ(avatar->expeditions[2]->biome(), marsh) << "the marsh's normal one took the last pin";
    EXPECT_EQ(log.CountContaining(Engine::LogType::Warning, "Marsh has no free map pin"), 1);
    std::set<int32_t> pins;
    for (const auto& e : avatar->expeditions) pins.insert(e->pinIndex);
    EXPECT_EQ(pins, (std::set<int32_t>{0, 1, 2}));
}

TEST_F(GenerationTest, QuestExpeditionsHoldNoPinAndBlockNone) {
    auto quest = Make<QuestData>("FirstHunt");
    for (int i = 0; i < 3; ++i) {
        auto e = std::make_shared<ExpeditionData>();
        // The pin index is left as ExpeditionData starts it, so the quest alone must keep these
        // three from taking part in the pin count.
        e->quest = quest;
        avatar->expeditions.Add(e);
    }
    // Two pins for two free expeditions leave no slack: one pin blocked by a quest expedition
    // would already cost an expedition and log a warning.
    auto forest = Biome("Forest", 2, {Entry(drake)});
    avatar->unlockedBiomes.Add(forest);
    boot->GenerateAvailableExpeditions();
    ASSERT_EQ(avatar->expeditions.Count(), 5);
    // The quest expeditions keep the places 0 to 2 and the new ones follow. Which of them gets
    // which pin is random, hence the set.
    std::set<int32_t> pins{avatar->expeditions[3]->pinIndex, avatar->expeditions[4]->pinIndex};
    EXPECT_EQ(pins, (std::set<int32_t>{0, 1}));
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);
}

} // namespace
} // namespace HomeBaseTesting
