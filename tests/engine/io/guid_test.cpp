// Guid text forms, parsing, version-4 layout and uniqueness.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/io/Guid.h"

using namespace Engine;

// New identifiers are matched against the version-4 text layout and checked for repeats, and then
// one known value is taken through the text forms and the parser. In the pattern the third group
// starts with the version digit 4. The fourth starts with 8, 9, a or b, because its top two bits
// are fixed to 10.
TEST(GuidTest, NewGuidIsVersion4InLowerCaseDForm) {
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        std::string text = Guid::NewGuid().ToString().str();
        ASSERT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 2000u);
}

TEST(GuidTest, FormsAndParsing) {
    const Guid g = Guid::Parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(g.ToString(), String("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_EQ(g.ToString("N"), String("0f8fad5bd9cb469fa16570867728950e"));
    EXPECT_EQ(g.ToString("B"), String("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
    EXPECT_EQ(g.ToString("p"), String("(0f8fad5b-d9cb-469f-a165-70867728950e)"));
    EXPECT_THROW(g.ToString("Z"), FormatException);
    // Plain digits, matching braces or parentheses, and white space around the text are all
    // accepted.
    for (const char* text : {"0f8fad5bd9cb469fa16570867728950e", "{0f8fad5b-d9cb-469f-a165-70867728950e}",
                             "(0f8fad5b-d9cb-469f-a165-70867728950e)", " 0f8fad5b-d9cb-469f-a165-70867728950e\n"}) {
        EXPECT_EQ(Guid::Parse(text), g) << text;
    }
    // Refused are empty text, 31 digits, a wrong separator, a letter beyond f, and brackets that
    // do not match.
    for (const char* bad : {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b-d9cb-469f-a165_70867728950e",
                            "0f8fad5g-d9cb-469f-a165-70867728950e", "{0f8fad5b-d9cb-469f-a165-70867728950e)"}) {
        // Starting from a real value shows that a failed parse sets the result to Empty.
        Guid out = g;
        EXPECT_FALSE(Guid::TryParse(bad, out)) << bad;
        EXPECT_EQ(out, Guid::Empty);
        EXPECT_THROW(Guid::Parse(bad), FormatException) << bad;
    }
    EXPECT_THROW(Guid::Parse(String()), ArgumentNullException);
    EXPECT_EQ(Guid::Empty.ToString(), String("00000000-0000-0000-0000-000000000000"));
    EXPECT_EQ(Guid(), Guid::Empty);
    EXPECT_NE(std::hash<Guid>{}(g), std::hash<Guid>{}(Guid::Empty));
}
