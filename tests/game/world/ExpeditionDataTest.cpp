// Beasts, biomes and expeditions: a biome's appearance per element, and how a
// quest-backed expedition takes over biome, names, beast and clue rules.
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/data/AvatarData.h"
#include "game/data/BiomeData.h"
#include "game/data/DataTestSupport.h"
#include "game/data/ExpeditionData.h"

namespace WorldTests {
namespace {

using namespace DM;
using Engine::Ref;

// Checks what an expedition answers for biome, names, beast, clue icon and departure, first on its
// own values and then with a quest behind it. SetUp gives the quest one biome and a level 3 wolf,
// while the other biome and the drake serve as the expedition's own values, so an answer shows by
// itself which source it came from. Tests change the shared quest after handing it to the
// expedition and expect the next call to follow, so answers have to be derived from the quest's
// current state.
class ExpeditionDataTest : public DataTests::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        questBiome = Make<BiomeData>("QuestBiome");
        ownBiome = Make<BiomeData>("OwnBiome");
        wolf = Make<BeastIdentity>("Wolf");
        drake = Make<BeastIdentity>("Drake");
        quest = Make<QuestData>("HuntTheWolf");
        quest->biome = questBiome;
        quest->beastIdentity = wolf;
        quest->beastLevel = 3;
        quest->displayName = "Hunt the wolf";
        quest->description = "A wolf prowls.";
        quest->renownRequired = 2;
    }

    Ref<BiomeData> questBiome, ownBiome;
    Ref<BeastIdentity> wolf, drake;
    Ref<QuestData> quest;
    // Holds a shared owner of the sprites a test makes, so they live past the loop that creates
    // them and the icon Refs stay good until the fixture ends.
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
};

TEST_F(ExpeditionDataTest, ABiomeAnswersItsFourAppearancesByElementAndNothingElse) {
    auto biome = Make<BiomeData>("Biome");
    Ref<BeastAppearanceData> looks[4] = {Make<BeastAppearanceData>("A1"), Make<BeastAppearanceData>("A2"),
                                         Make<BeastAppearanceData>("A3"), Make<BeastAppearanceData>("A4")};
    biome->beastAppearance1 = looks[0];
    biome->beastAppearance2 = looks[1];
    biome->beastAppearance3 = looks[2];
    biome->beastAppearance4 = looks[3];
    for (int32_t element = 1; element <= 4; ++element) {
        // Elements count from 1 and the array from 0, so element 3 has to give looks[2], the third
        // appearance.
        EXPECT_EQ(biome->GetBeastAppearance(static_cast<BeastElementType>(element)), looks[element - 1]) << element;
    }
    // 0 and 5 lie just outside the range 1 to 4; both give null instead of falling back to the
    // nearest appearance.
    EXPECT_EQ(biome->GetBeastAppearance(static_cast<BeastElementType>(0)), nullptr);
    EXPECT_EQ(biome->GetBeastAppearance(static_cast<BeastElementType>(5)), nullptr);
}

TEST_F(ExpeditionDataTest, AFreeExpeditionReturnsItsOwnValues) {
    ExpeditionData free;
    auto beast = std::make_shared<BeastData>(drake, 7);
    free.biome(ownBiome);
    free.displayName("Own name");
    free.description("Own text");
    free.beast(beast);
    EXPECT_FALSE(free.hasQuest());
    EXPECT_EQ(free.biome(), ownBiome);
    EXPECT_EQ(free.displayName(), "Own name");
    EXPECT_EQ(free.description(), "Own text");
    EXPECT_EQ(free.beast(), beast);
    EXPECT_EQ(free.pinIndex, -1);
    EXPECT_EQ(free.nextClueIcon(), nullptr);
    // Without a quest there is no renown or clue demand, so even a newly made avatar may depart.
    EXPECT_TRUE(free.CanDepartOnExpedition(std::make_shared<AvatarData>()));
}

TEST_F(ExpeditionDataTest, AQuestHidesTheOwnValuesTheSettersStore) {
    ExpeditionData expedition;
    expedition.quest = quest;
    // The setters run after the quest is set, so this also shows that a later own value neither
    // wins over the quest nor writes through into it.
    expedition.biome(ownBiome);
    expedition.displayName("Own name");
    expedition.description("Own text");
    EXPECT_TRUE(expedition.hasQuest());
    EXPECT_EQ(expedition.biome(), questBiome);
    EXPECT_EQ(expedition.displayName(), "Hunt the wolf");
    EXPECT_EQ(expedition.description(), "A wolf prowls.");
}

TEST_F(ExpeditionDataTest, AQuestBeastIsBuiltKeptAndRebuiltWhenItNoLongerMatches) {
    ExpeditionData expedition;
    expedition.quest = quest;
    // No beast was set, so this first read builds one from the quest's identity and level.
    std::shared_ptr<BeastData> first = expedition.beast();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->identity, wolf);
    EXPECT_EQ(first->level, 3);
    EXPECT_EQ(first->displayName(), wolf->displayName);
    EXPECT_EQ(expedition.beast(), first) << "the same beast while the quest does not change";

    // The kept beast still has level 3, so it no longer matches and the next read replaces it with
    // a new object.
    quest->beastLevel = 4;
    std::shared_ptr<BeastData> relevelled = expedition.beast();
    EXPECT_NE(relevelled, first);
    EXPECT_EQ(relevelled->level, 4);

    // The level matches the quest's 4 here, so the identity alone must be enough to reject the
    // drake.
    expedition.beast(std::make_shared<BeastData>(drake, 4));
    std::shared_ptr<BeastData> reidentified = expedition.beast();
    EXPECT_EQ(reidentified->identity, wolf);
    EXPECT_EQ(reidentified->level, 4);

    auto matching = std::make_shared<BeastData>(wolf, 4);
    expedition.beast(matching);
    EXPECT_EQ(expedition.beast(), matching) << "an own beast of the quest's identity and level is kept";
}

TEST_F(ExpeditionDataTest, TheNextClueIconFollowsTheCluesFoundAndStopsAtTheLast) {
    ExpeditionData expedition;
    expedition.quest = quest;
    EXPECT_EQ(expedition.nextClueIcon(), nullptr) << "no clues";
    Ref<Engine::Sprite> icons[3];
    for (auto& icon : icons) {
        auto sprite = std::make_shared<Engine::Sprite>();
        sprites.push_back(sprite);
        icon = sprite;
    }
    quest->clues->clueCount = 3;
    EXPECT_EQ(expedition.nextClueIcon(), nullptr) << "no icons";
    quest->clues->icons.assign(std::begin(icons), std::end(icons));
    struct Case {
        int32_t found;
        // The index is the number of clues found, capped at the last of the three icons: 1 found
        // gives icon 1, while 3 and 5 both give icon 2.
        int expected;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {5, 2}};
    for (const Case& c : cases) {
        expedition.cluesFound = c.found;
        EXPECT_EQ(expedition.nextClueIcon(), icons[c.expected]) << c.found;
    }
    // The icons are still in place and cluesFound is still 5, so the null comes from the count
    // alone.
    quest->clues->clueCount = 0;
    EXPECT_EQ(expedition.nextClueIcon(), nullptr) << "a clue count of 0";
}

TEST_F(ExpeditionDataTest, DepartingNeedsTheRenownAndTheClues) {
    ExpeditionData expedition;
    expedition.quest = quest;
    quest->clues->clueCount = 2;
    auto avatar = std::make_shared<AvatarData>();
    avatar->renownLevel = 1;
    // Both clues are found already, so the refusal can only come from renown 1 against the 2 that
    // SetUp requires.
    expedition.cluesFound = 2;
    EXPECT_FALSE(expedition.HasEnoughRenown(avatar));
    EXPECT_FALSE(expedition.CanDepartOnExpedition(avatar));
    avatar->renownLevel = 2;
    EXPECT_TRUE(expedition.HasEnoughRenown(avatar));
    EXPECT_TRUE(expedition.CanDepartOnExpedition(avatar));
    // Renown is now sufficient, which leaves the missing clue, 1 of 2, as the only reason to
    // refuse.
    expedition.cluesFound = 1;
    EXPECT_FALSE(expedition.HasFoundEnoughClues());
    EXPECT_FALSE(expedition.CanDepartOnExpedition(avatar));

    // hasClues copes with a null clue object, but HasFoundEnoughClues reads through it and throws,
    // so a caller has to ask hasClues first.
    quest->clues = nullptr;
    EXPECT_FALSE(quest->hasClues());
    EXPECT_THROW(expedition.HasFoundEnoughClues(), Engine::NullReferenceException);
}

} // namespace
} // namespace WorldTests
