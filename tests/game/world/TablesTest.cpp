// Tables read from CSV text: the step table's lenient reading with its logged
// errors, the string table's strict integers and row search, mote lookups
// and the two scoring rules.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/TextAsset.h"
#include "engine/core/Exceptions.h"
#include "engine/text/OverflowException.h"
#include "game/data/CSVDataTable.h"
#include "game/data/DataTestSupport.h"
#include "game/data/LinearTable.h"
#include "game/data/MoteDataLookup.h"
#include "game/data/StatData.h"
#include "support/LogCapture.h"

namespace WorldTests {
namespace {

using namespace DM;
using Engine::LogType;
using Engine::Ref;
using Rows = std::vector<LinearTable::Row>;

// Checks tables parsed from CSV text, and the mote lookup and scoring rules that answer from data
// assets. Helpers wrap a literal in a TextAsset and hang it on a table as its csvSource; the table
// parses it once a lookup or InitTable asks. Bad input takes two paths: the linear table logs an
// error and keeps what it has, which the shared log capture makes visible, while the string table
// throws. The mote fixture further down builds on this one and takes its drop amounts from a
// linear table.
class TablesTest : public DataTests::DataTest {
protected:
    Ref<Engine::TextAsset> Text(const char* text) {
        auto asset = std::make_shared<Engine::TextAsset>(Engine::String(text));
        // The fixture keeps a shared owner, so the asset outlives this call for as long as a table
        // may read it through csvSource.
        texts.push_back(asset);
        return asset;
    }
    Ref<LinearTable> Linear(const char* csv) {
        auto table = Make<LinearTable>("Levels");
        table->csvSource = Text(csv);
        return table;
    }
    Ref<CSVDataTable> Strings(const char* csv) {
        auto table = Make<CSVDataTable>("Strings");
        table->csvSource = Text(csv);
        return table;
    }

    Testing::LogCapture log;
    std::vector<std::shared_ptr<Engine::TextAsset>> texts;
};

TEST_F(TablesTest, ALinearTableStepsThroughItsRowsInFileOrder) {
    auto table = Linear("level,value\n0,10\n5,20\n10,30\n");
    EXPECT_FALSE(table->table) << "absent before the first lookup";
    struct Case {
        int32_t x, expected;
    } cases[] = {{-1, 0}, {0, 10}, {4, 10}, {5, 20}, {7, 20}, {10, 30}, {100, 30}};
    for (const Case& c : cases) EXPECT_EQ(table->GetValue(c.x), c.expected) << c.x;
    EXPECT_EQ(*table->table, (Rows{{0, 10}, {5, 20}, {10, 30}})) << "no row for the final line break";

    // Rows must ascend for a lookup to make sense. With 5 before 0, x = 3 stops at once and gives
    // 0, while x = 6 passes both rows and ends on the second one's 10.
    auto unordered = Linear("a,b\n5,20\n0,10");
    EXPECT_EQ(unordered->GetValue(3), 0) << "the walk stops at the first row above x";
    EXPECT_EQ(unordered->GetValue(6), 10);

    // A missing source counts as an empty table, not an error: lookups give 0, the row list exists
    // but is empty, and nothing is logged.
    auto none = Make<LinearTable>("NoSource");
    EXPECT_EQ(none->GetValue(5), 0);
    ASSERT_TRUE(none->table);
    EXPECT_TRUE(none->table->empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(TablesTest, ALinearTableReadsCellsLenientlyAndLogsWhatItCannotRead) {
    auto spaced = Linear("a,b\n 2 , 7\t\n");
    EXPECT_EQ(spaced->GetValue(2), 7);
    EXPECT_TRUE(log.empty()) << "white space around the digits is allowed";

    auto bad = Linear("a,b\n3,x\ny,4\n6,8\n");
    // Parses without a lookup, so the rows can be inspected directly.
    bad->InitTable();
    // Reading a row ends at its first unreadable cell and the rest stay 0: '3,x' keeps its 3, but
    // 'y,4' loses the readable 4 as well.
    EXPECT_EQ(*bad->table, (Rows{{3, 0}, {0, 0}, {6, 8}})) << "a row with an unreadable cell is kept";
    ASSERT_EQ(log.Count(LogType::Error), 2);
    EXPECT_TRUE(log.Contains("column 1 of the line '3,x'"));
    EXPECT_TRUE(log.Contains("column 0 of the line 'y,4'"));
}

TEST_F(TablesTest, ALinearTableStopsAtALineWithoutTwoCells) {
    // The third line is at fault in both texts, once with a single empty cell and once with three.
    // Parsing ends there, so the sound row 4,5 behind it is not read, and one error is logged.
    for (const char* csv : {"a,b\n1,2\n\n4,5\n", "a,b\n1,2\n3,4,5\n4,5\n"}) {
        // The capture is shared by both rounds; without clearing it the second round would count
        // two errors.
        log.Clear();
        auto table = Linear(csv);
        table->InitTable();
        EXPECT_EQ(*table->table, (Rows{{1, 2}})) << csv;
        EXPECT_EQ(log.Count(LogType::Error), 1) << csv;
    }
}

TEST_F(TablesTest, ACsvTableReadsCellsByColumnName) {
    // The column name stands twice in the header. The first one wins, since the wolf row has no
    // fourth cell for the second to read.
    auto table = Strings("id,name,count,name\nwolf,Grey, 7 \ndrake,Red,x\nshort\n");
    EXPECT_EQ(table->GetStringEntry(0, "name"), "Grey");
    EXPECT_EQ(table->GetStringEntry(0, "count"), " 7 ") << "cells are not trimmed";
    EXPECT_EQ(table->GetIntegerEntry(0, "count"), 7) << "the strict parse allows surrounding white space";
    // The cell x is no number. Unlike the linear table, which logs and stores 0, this table
    // throws.
    EXPECT_THROW(table->GetIntegerEntry(1, "count"), Engine::FormatException);
    EXPECT_EQ(table->rows->size(), 3u) << "no row for the final line break";
    EXPECT_THROW(table->GetStringEntry(0, "Name"), Engine::IndexOutOfRangeException) << "case-sensitive";
    // Row 2 holds only the cell 'short', so column 1 does not exist in it although the header
    // names it.
    EXPECT_THROW(table->GetStringEntry(2, "name"), Engine::IndexOutOfRangeException) << "a short row";
    EXPECT_THROW(table->GetStringEntry(3, "id"), Engine::IndexOutOfRangeException);
    EXPECT_THROW(table->GetStringEntry(-1, "id"), Engine::IndexOutOfRangeException);

    // The digits are well formed but exceed the int32_t maximum of 2147483647, which is reported
    // apart from a format error.
    auto overflow = Strings("n\n99999999999\n");
    EXPECT_THROW(overflow->GetIntegerEntry(0, "n"), Engine::OverflowException);

    auto gap = Strings("a,b\nx,y\n\nz,w");
    // The empty line counts as row 1, which puts z at row 2; the linear table would have stopped
    // reading there.
    EXPECT_EQ(gap->FindRow("z", nullptr, nullptr), 2) << "an empty line is a row of one empty cell";
    EXPECT_EQ(gap->GetStringEntry(1, "a"), "");

    EXPECT_THROW(Make<CSVDataTable>("NoSource")->FindRow("a", nullptr, nullptr), Engine::NullReferenceException);
}

TEST_F(TablesTest, FindRowTestsOnlyTheCellsItIsGiven) {
    // The arguments stand for cells 0, 1 and 2, and null skips a cell. Rows are counted after the
    // header, which is why a, b, c is found at 2 and not in the header itself.
    auto table = Strings("a,b,c\na,x,c\na,b,d\na,b,c\nz\n");
    EXPECT_EQ(table->FindRow("a", nullptr, nullptr), 0);
    EXPECT_EQ(table->FindRow("a", nullptr, "c"), 0) << "cell 1 is ignored";
    EXPECT_EQ(table->FindRow("a", "b", nullptr), 1);
    EXPECT_EQ(table->FindRow("a", "b", "c"), 2);
    // The row z has no cell 1, yet this search passes it without throwing: a mismatch in cell 0
    // ends the test of a row before later cells are read.
    EXPECT_EQ(table->FindRow("a", "", nullptr), -1) << "an empty text is not null";
    EXPECT_EQ(table->FindRow("q", nullptr, nullptr), -1);
    // Here cell 0 does match the short row, so its missing cell 1 is read and the search throws
    // instead of giving -1.
    EXPECT_THROW(table->FindRow("z", "b", nullptr), Engine::IndexOutOfRangeException);
}

// Starts from one consistent set, a forest, a wolf and a drop entry for that pair, so a test can
// spoil a single part and see what the lookup makes of it.
class MoteLookupTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        rates = Make<MoteDropRatesData>("Rates");
        rates->dropRates.push_back(MoteDropRate{Biome::Forest, BeastSpecies::Wolf, {Mote::Frost, Mote::Iron}});
        lookup = Make<MoteDataLookup>("Lookup");
        lookup->moteDropRatesData = rates;
        lookup->moteDropAmountTable = Linear("level,motes\n1,3\n5,6\n");
        forest = Make<BiomeData>("Forest");
        forest->biome = Biome::Forest;
        forest->displayName = "Old Forest";
        wolf = Make<BeastIdentity>("Wolf");
        wolf->species = BeastSpecies::Wolf;
        wolf->displayName = "Grey Wolf";
    }

    Ref<MoteDropRatesData> rates;
    Ref<MoteDataLookup> lookup;
    Ref<BiomeData> forest;
    Ref<BeastIdentity> wolf;
};

TEST_F(MoteLookupTest, DropsComeFromTheFirstMatchingEntry) {
    EXPECT_EQ(lookup->GetDroppedMoteTypes(forest, wolf), (std::vector<Mote>{Mote::Frost, Mote::Iron}));
    // The overload for a beast with a level gives the same motes; the level matters only for the
    // amount.
    EXPECT_EQ(lookup->GetDroppedMoteTypes(forest, std::make_shared<BeastData>(wolf, 3)),
              (std::vector<Mote>{Mote::Frost, Mote::Iron}));
    // Level 4 lies between the rows 1 and 5 and takes the lower one's 3; level 9 is past the last
    // row and takes 6.
    EXPECT_EQ(lookup->GetMoteDropAmount(4), 3);
    EXPECT_EQ(lookup->GetMoteDropAmount(9), 6);
    EXPECT_TRUE(log.empty());
}

TEST_F(MoteLookupTest, MisconfiguredBeastsAndBiomesDropNothing) {
    wolf->dropsMotes = false;
    EXPECT_TRUE(lookup->GetDroppedMoteTypes(forest, wolf).empty());
    EXPECT_TRUE(log.empty()) << "a beast that drops no motes is not a warning";

    wolf->dropsMotes = true;
    wolf->species = BeastSpecies::None;
    EXPECT_TRUE(lookup->GetDroppedMoteTypes(forest, wolf).empty());
    EXPECT_EQ(log.CountContaining(LogType::Warning, "Grey Wolf"), 1);

    // The species is restored first, so the second warning can only be about the biome.
    wolf->species = BeastSpecies::Wolf;
    forest->biome = Biome::None;
    EXPECT_TRUE(lookup->GetDroppedMoteTypes(forest, wolf).empty());
    EXPECT_EQ(log.CountContaining(LogType::Warning, "Old Forest"), 1);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(MoteLookupTest, AMissingEntryFallsBackWithAWarningNamingSpeciesAndBiome) {
    // The only drop entry is for the forest, so a wolf in the marsh is a valid pair without an
    // entry. It gets a fixed list of three motes instead of an empty result.
    forest->biome = Biome::Marsh;
    EXPECT_EQ(lookup->GetDroppedMoteTypes(forest, wolf), (std::vector<Mote>{Mote(1), Mote(6), Mote(5)}));
    ASSERT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains("Wolf"));
    EXPECT_TRUE(log.Contains("Marsh"));
    // The two checks above matter here: if Marsh were missing, find would return npos and this
    // comparison would pass all the same.
    EXPECT_LT(log.entries()[0].condition.str().find("Wolf"), log.entries()[0].condition.str().find("Marsh"))
        << "the species first, then the biome";
}

TEST_F(MoteLookupTest, MissingArgumentsAndZeroValuesBelowTheLookupAreErrors) {
    // These calls go to the rates directly. The lookup turns a None species or biome into a
    // warning and an empty list, but one level below the same values throw.
    EXPECT_THROW(rates->GetDroppedMoteTypes(Ref<BiomeData>(), wolf), Engine::Exception);
    EXPECT_THROW(rates->GetDroppedMoteTypes(forest, Ref<BeastIdentity>()), Engine::Exception);
    EXPECT_THROW(rates->GetDroppedMoteTypes(forest, std::shared_ptr<BeastData>()), Engine::Exception);
    EXPECT_THROW(rates->GetDroppedMoteTypes(Biome::None, BeastSpecies::Wolf), Engine::Exception);
    EXPECT_THROW(rates->GetDroppedMoteTypes(Biome::Forest, BeastSpecies::None), Engine::Exception);

    auto spark = Make<SparkData>("Frost");
    lookup->motes.push_back(MoteAndData{Mote::Frost, spark});
    EXPECT_EQ(lookup->GetMoteData(Mote::Frost), spark);
    // Only Frost was registered; a mote without data throws instead of giving null.
    EXPECT_THROW(lookup->GetMoteData(Mote::Iron), Engine::InvalidOperationException);
}

TEST_F(TablesTest, ScoringRulesTurnAStatisticIntoRenown) {
    auto falloff = Make<ScoringStatData>("Turns");
    falloff->method = CalculationMethod::Falloff;
    struct Case {
        int32_t value;
        // The share shrinks as the value grows and is 0 from 15 on. A negative value is not
        // treated as 0: -5 gives 0.30, less than the 0.32 for 0.
        float expected;
    } cases[] = {{0, 32 / 100.0f}, {10, 17 / 100.0f}, {14, 4 / 100.0f}, {15, 0.0f}, {40, 0.0f}, {-5, 30 / 100.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(StatData(0, falloff, c.value).CalculatePercentage(), c.expected) << c.value;
    }
    // The share of 0.17 applied to 100 gives 17.
    EXPECT_EQ(StatData(0, falloff, 10).CalculateRenown(100), 17);

    auto percentage = Make<ScoringStatData>("Cores");
    percentage->reward = 0.05f;
    // The method is left at its default, where the share is value times reward. The comparison is
    // exact, so the expected side does the same float multiplication.
    EXPECT_EQ(StatData(0, percentage, 3).CalculatePercentage(), 3.0f * 0.05f);
    percentage->reward = 0.5f;
    // -1 times 0.5 is -0.5, and times 3 is -1.5. Rounding down gives -2, where cutting off the
    // fraction would give -1.
    EXPECT_EQ(StatData(0, percentage, -1).CalculateRenown(3), -2) << "rounded down, also below 0";
}

} // namespace
} // namespace WorldTests
