// The spark entry and spark icon, the biome header and the clue views.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "engine/async/Task.h"
#include "game/homebase/BiomeHeaderView.h"
#include "game/homebase/ClueView.h"
#include "game/homebase/SparkInventoryView.h"
#include "game/homebase/SparkView.h"

namespace HomeBaseMenusTesting {
namespace {

using Engine::Ref;
using Engine::String;

// Builds one spark entry by hand, with each child picture, label and button wired by reference, so
// every test can drive Refresh and read the result straight from the children.
class SparkViewsTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        auto go = Rect("Entry");
        entry = go->AddComponent<DM::SparkInventoryView>();
        entry->icon = Picture("Icon", go);
        entry->countFill = Picture("Fill", go);
        entry->countText = Rect<Engine::TextMeshProUGUI>("Count", go)->GetComponent<Engine::TextMeshProUGUI>();
        entry->text = Label("Text", go);
        // The entry fills {0} with the motes held and {1} with the motes one spark takes, so 6
        // motes of 12 read "6/12 motes".
        entry->moteCountString = "{0}/{1} motes";
        entry->button = Button("Button", go);
        // The button was added after the entry woke: subscribe as enabling would.
        go->SetActive(false);
        go->SetActive(true);
        // No motesPerSpark is set here, so the tests that expect "6/12 motes" and a half fill rest
        // on SparkData's own default of 12. Changing that default breaks them.
        spark = Make<DM::SparkData>("Ember");
        spark->displayName = "Ember";
        spark->icon = Ref<Engine::Sprite>(icon);
    }

    static DM::SparkAmounts Amounts(int32_t sparks, int32_t motes) {
        DM::SparkAmounts amounts;
        amounts.sparks = sparks;
        amounts.motes = motes;
        return amounts;
    }

    // Kept as a member so that the sprite lives as long as the fixture, and the tests can compare
    // the shown sprite with spark->icon by identity.
    std::shared_ptr<Engine::Sprite> icon = std::make_shared<Engine::Sprite>();
    Ref<DM::SparkInventoryView> entry;
    Ref<DM::SparkData> spark;
};

// The flag given to Refresh switches only the fill and the lower text. The spark count is written
// in both modes, which is why the second call uses 4 instead of 3: a count left over from the
// first call would show.
TEST_F(SparkViewsTest, MoteViewShowsTheFillAndTheMoteCountOtherwiseTheName) {
    entry->Refresh(spark, Amounts(3, 6), true);
    EXPECT_TRUE(entry->countFill->enabled());
    EXPECT_FLOAT_EQ(entry->countFill->fillAmount(), 0.5f);
    EXPECT_EQ(Shown(entry->text), "6/12 motes");
    EXPECT_EQ(entry->countText->text(), "3");
    EXPECT_TRUE(entry->icon->enabled());
    EXPECT_EQ(entry->icon->sprite(), spark->icon);
    EXPECT_TRUE(entry->button->interactable());

    entry->Refresh(spark, Amounts(4, 6), false);
    EXPECT_FALSE(entry->countFill->enabled());
    EXPECT_EQ(Shown(entry->text), "Ember");
    EXPECT_EQ(entry->countText->text(), "4");
}

// The quotient must be taken in float. Integer division would turn 1/3, 11/12 and 7/8 all into 0,
// while the first row pins the true zero. The spark count stays 0 throughout, as it has no part in
// the fill.
TEST_F(SparkViewsTest, FillIsMotesOverMotesPerSparkInFloat) {
    struct Row {
        int32_t motes, perSpark;
        float fill;
    } rows[] = {{0, 12, 0.0f}, {1, 3, 1.0f / 3.0f}, {11, 12, 11.0f / 12.0f}, {7, 8, 0.875f}};
    for (const Row& row : rows) {
        spark->motesPerSpark = row.perSpark;
        entry->Refresh(spark, Amounts(0, row.motes), true);
        EXPECT_FLOAT_EQ(entry->countFill->fillAmount(), row.fill) << row.motes << "/" << row.perSpark;
    }
}

// With 5 motes over 0 per spark a plain float division would give infinity, so the view has to
// treat zero as a case of its own and show 0.
TEST_F(SparkViewsTest, ATypeWithoutMotesPerSparkShowsAnEmptyFill) {
    spark->motesPerSpark = 0;
    entry->Refresh(spark, Amounts(1, 5), true);
    EXPECT_FLOAT_EQ(entry->countFill->fillAmount(), 0.0f);
}

// The first refresh puts known values in place. The second passes an empty reference with other
// amounts and the other mode, so any write to the texts or the fill would be seen: the count would
// become 9 and the fill would go off.
TEST_F(SparkViewsTest, NoSparkTypeHidesTheIconBlocksConfirmAndKeepsTheTexts) {
    entry->Refresh(spark, Amounts(2, 6), true);
    entry->Refresh({}, Amounts(9, 9), false);
    EXPECT_FALSE(entry->spark());
    EXPECT_FALSE(entry->icon->enabled());
    // The sprite is cleared as well as the image switched off, so enabling the image later cannot
    // bring back the previous spark's icon.
    EXPECT_FALSE(entry->icon->sprite());
    EXPECT_FALSE(entry->button->interactable());
    EXPECT_EQ(entry->countText->text(), "2");
    EXPECT_EQ(Shown(entry->text), "6/12 motes");
    EXPECT_TRUE(entry->countFill->enabled()) << "the fill stays as it was";
}

TEST_F(SparkViewsTest, ConfirmRaisesTheShownSparkType) {
    std::vector<Ref<DM::SparkData>> clicked;
    // The handler captures the local vector by reference, so it may only run while this test's
    // body does.
    entry->onClicked += Engine::Action<Ref<DM::SparkData>>::Handler::Bind(
        &clicked, [&](Ref<DM::SparkData> s) { clicked.push_back(s); });
    entry->Refresh(spark, Amounts(1, 0), false);
    entry->button->onClicked.Invoke();
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], spark);
    // The button's event is raised directly, so it would still reach the entry if the entry had
    // stayed subscribed. The count of 1 shows that disabling removed the handler.
    entry->gameObject()->SetActive(false);
    entry->button->onClicked.Invoke();
    EXPECT_EQ(clicked.size(), 1u) << "a disabled entry has let go of its button";
}

TEST_F(SparkViewsTest, SparkViewShowsTheIcon) {
    auto view = Rect("Spark")->AddComponent<DM::SparkView>();
    view->image = Picture("Image", view->gameObject());
    view->SetSpark(spark);
    EXPECT_EQ(view->image->sprite(), spark->icon);
}

TEST_F(SparkViewsTest, BiomeHeaderShowsTheBiomeName) {
    auto header = Rect("Header")->AddComponent<DM::BiomeHeaderView>();
    header->text = Label("Text", header->gameObject());
    header->SetBiome(Biome("Forest", 0));
    EXPECT_EQ(Shown(header->text), "Forest");
    // An empty biome is an error to the caller here, unlike an empty spark type, which the spark
    // entry accepts and shows as blank.
    EXPECT_THROW(header->SetBiome({}), Engine::NullReferenceException);
}

// --- clue views ---------------------------------------------------------------------------

class ClueViewTest : public MenusTest {
protected:
    // The sprite a clue view shows for `index`, or none when its image is off.
    Ref<Engine::Sprite> ShownFor(const std::shared_ptr<DM::ExpeditionData>& e, int32_t index) {
        // Each call makes a new view, so no row can pass on an image that an earlier row left
        // behind.
        auto view = Rect("Clue")->AddComponent<DM::ClueView>();
        view->image = Picture("Image", view->gameObject());
        // No frame is stepped between the call and the check, so the task has to be complete when
        // SetClue returns.
        Engine::Task<> setting = view->SetClue(e, index);
        EXPECT_TRUE(setting.IsCompletedSuccessfully());
        return view->image->enabled() ? view->image->sprite() : Ref<Engine::Sprite>();
    }
};

// Two rules apply in order: the index must be below the number found, then it is clamped to the
// last icon. With 2 found, index 2 stays empty although a third icon exists. With 5 found and 3
// icons, index 4 becomes min(4, 2) = 2.
TEST_F(ClueViewTest, FoundCluesShowTheirIconsClampedToTheLastAndTheOthersStayEmpty) {
    auto threeIcons = Quest("Quest", Biome("Forest", 0), 0, 5, 3);
    // A reference into the quest's own list, valid because threeIcons outlives the loop.
    const auto& icons = threeIcons->clues->icons;
    struct Row {
        int32_t found, index;
        int32_t icon;  // -1: no image
    } rows[] = {
        {2, 0, 0}, {2, 1, 1}, {2, 2, -1}, {2, 3, -1},  // two found
        {5, 2, 2}, {5, 3, 2}, {5, 4, 2},               // more found than icons
        {0, 0, -1},                                    // none found
    };
    for (const Row& row : rows) {
        auto e = OfQuest(threeIcons, row.found);
        EXPECT_EQ(ShownFor(e, row.index), row.icon < 0 ? Ref<Engine::Sprite>() : icons[row.icon])
            << row.found << " found, index " << row.index;
    }
}

TEST_F(ClueViewTest, AFreeExpeditionOrAQuestWithoutIconsShowsNothing) {
    EXPECT_FALSE(ShownFor(Free(Biome("Forest", 0), 0), 0));
    // Two clues are found, so index 0 passes the found test. With no icons the last index would be
    // -1, so the empty list must be caught before the clamp.
    auto noIcons = OfQuest(Quest("Bare", Biome("Marsh", 0), 0, 2, 0), 2);
    EXPECT_FALSE(ShownFor(noIcons, 0)) << "a found clue without icons has nothing to show";
}

} // namespace
} // namespace HomeBaseMenusTesting
