// The conversation table reader: its own comma-separated rules (header split
// as it stands, rows as runs of fields, quotes never kept, only quotes and
// spaces trimmed, a final line break giving an empty row) and row numbering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/dialogue/CsvReader.h"

namespace {

using DM::CsvReader;
using DM::CsvRow;
using Engine::String;

using Cells = std::vector<std::vector<std::string>>;

// Every row's cells in header order.
Cells CellsOf(const std::vector<CsvRow>& rows, const std::vector<std::string>& header) {
    Cells out;
    for (const CsvRow& row : rows) {
        std::vector<std::string> cells;
        // GetColumn throws for a name the row lacks, so a missing column shows up as an exception
        // and not as a shorter list of cells.
        for (const std::string& name : header) cells.push_back(row.GetColumn(String(name)).str());
        out.push_back(cells);
    }
    return out;
}

struct ReadCase {
    // This becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    std::string text;
    Cells expected;
};

class CsvReadTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvReadTable, ReadsTheCellsOfEveryRow) {
    const ReadCase& c = GetParam();
    // The columns asked for are fixed, so the header of each case's text has to be a,b.
    EXPECT_EQ(CellsOf(CsvReader::Read(String(c.text)), {"a", "b"}), c.expected);
}

// A row closes when it has as many fields as the header, not at a line break. In "1\n2\n3,4" the
// break after 1 only ends a field, so 1 and 2 form the first row and 3 and 4 the second. After a
// complete last row, a final break opens one more row, which is filled with empty cells.
INSTANTIATE_TEST_SUITE_P(
    Rules, CsvReadTable,
    ::testing::Values(
        ReadCase{"PlainRows", "a,b\n1,2\n3,4", {{"1", "2"}, {"3", "4"}}},
        ReadCase{"QuotedCommaAndLineBreakAreKept", "a,b\n\"x, y\nz\",2", {{"x, y\nz", "2"}}},
        ReadCase{"DoubledQuoteInsideQuotesAddsNothing", "a,b\n\"a\"\"b\",2", {{"ab", "2"}}},
        ReadCase{"QuotesMayOpenMidField", "a,b\nx\"y,z\"w,2", {{"xy,zw", "2"}}},
        ReadCase{"SpacesAroundAreTrimmedInsideAndOutsideQuotes", "a,b\n  one  ,\" two \"", {{"one", "two"}}},
        ReadCase{"TabsAreNotTrimmed", "a,b\n\tx\t,2", {{"\tx\t", "2"}}},
        ReadCase{"CarriageReturnsOutsideQuotesAreDropped", "a,b\r\n1,2\r\n3,4", {{"1", "2"}, {"3", "4"}, }},
        ReadCase{"CarriageReturnInsideQuotesIsKept", "a,b\n\"1\r\n2\",3", {{"1\r\n2", "3"}}},
        ReadCase{"AShortLineContinuesOnTheNext", "a,b\n1\n2\n3,4", {{"1", "2"}, {"3", "4"}}},
        ReadCase{"FieldsAfterACompleteRowBeginTheNext", "a,b\n1,2,3,4", {{"1", "2"}, {"3", "4"}}},
        ReadCase{"LastLineWithoutBreakKeepsItsLastCell", "a,b\n1,2", {{"1", "2"}}},
        ReadCase{"AFinalLineBreakYieldsARowOfEmptyCells", "a,b\n1,2\n", {{"1", "2"}, {"", ""}}},
        ReadCase{"AnUnfinishedRowIsPaddedWithEmptyCells", "a,b\n1", {{"1", ""}}},
        ReadCase{"AHeaderAloneYieldsOneEmptyRow", "a,b", {{"", ""}}},
        ReadCase{"ALoneCarriageReturnEndsTheHeader", "a,b\r1,2", {{"1", "2"}}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(CsvReader, TheHeaderIsSplitAsItStandsWithoutQuotesOrTrimming) {
    // The four column names are " a " with its spaces, "b" with its quotes, the empty name and c.
    // The data cells follow other rules, so a cell written the same way would lose its spaces and
    // quotes.
    std::vector<CsvRow> rows = CsvReader::Read(" a ,\"b\",,c\n1,2,3,4");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].GetColumn(" a "), "1");
    EXPECT_EQ(rows[0].GetColumn("\"b\""), "2");
    EXPECT_EQ(rows[0].GetColumn(""), "3") << "an empty name is a column name";
    EXPECT_EQ(rows[0].GetColumn("c"), "4");
    String value;
    // The tidied names are not found, so code that looks columns up must use the header's exact
    // spelling.
    EXPECT_FALSE(rows[0].TryGetColumn("a", value));
    EXPECT_FALSE(rows[0].TryGetColumn("b", value));
}

TEST(CsvReader, LineNumbersCountRowsNotTextLines) {
    // Row 1 spans three text lines, rows 2 and 3 share one.
    std::vector<CsvRow> rows = CsvReader::Read("a,b\n\"x\n\ny\",1\n2,3,4,5\n");
    // Two columns make rows of two cells: the quoted cell with 1, then 2 and 3, then 4 and 5, and
    // a fourth, empty row from the final break.
    ASSERT_EQ(rows.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[static_cast<std::size_t>(i)].lineNumber(), i + 1);
    EXPECT_EQ(rows[2].GetColumn("a"), "4");
}

TEST(CsvReader, ARepeatedHeaderNameFailsOnTheFirstRowsSecondCell) {
    // The header itself is accepted; the failure comes when the second cell is added to the row
    // under a name it already holds.
    EXPECT_THROW(CsvReader::Read("a,a\n1,2"), Engine::ArgumentException);
}

TEST(CsvReader, TextWithoutAHeaderFails) {
    EXPECT_THROW(CsvReader::Read(""), Engine::FormatException);
    // A default-constructed String is null, which is told apart from an empty text and reported by
    // a different exception.
    EXPECT_THROW(CsvReader::Read(String()), Engine::ArgumentNullException);
}

TEST(CsvReader, AQuoteLeftOpenFailsNamingItsRow) {
    try {
        CsvReader::Read("a,b\n1,2\n\"3,4\n5,6");
        FAIL() << "an open quote swallows the rest of the table";
    } catch (const Engine::FormatException& e) {
        // The quote opens on the third text line, but the header is not counted, so the error says
        // row 2.
        EXPECT_NE(e.Message().str().find("row 2"), std::string::npos) << e.Message();
    }
}

TEST(CsvRow, ColumnsAreLookedUpByNameAndAMissingOneIsNamed) {
    CsvRow row(7);
    row.AddColumn("Actor", "Elder");
    EXPECT_EQ(row.lineNumber(), 7);
    EXPECT_EQ(row.GetColumn("Actor"), "Elder");
    // Adding a name twice is refused; it does not overwrite the earlier value.
    EXPECT_THROW(row.AddColumn("Actor", "again"), Engine::ArgumentException);
    try {
        row.GetColumn("Side");
        FAIL();
    } catch (const Engine::ArgumentException& e) {
        EXPECT_NE(e.Message().str().find("\"Side\""), std::string::npos) << e.Message();
    }
    String value = "untouched";
    EXPECT_FALSE(row.TryGetColumn("Side", value));
    EXPECT_FALSE(row.TryGetColumn("actor", value)) << "names are case-sensitive";
}

} // namespace
