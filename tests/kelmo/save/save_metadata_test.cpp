// Identifiers, sanitized names, paths, the metadata refresh and the JSON form of saves.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/io/DateTime.h"
#include "engine/io/Guid.h"
#include "engine/json/Json.h"
#include "engine/json/JsonSerialization.h"
#include "kelmo/save/KeSaveSystem.h"
#include "save_fixture.h"

namespace {

using Engine::String;
using Kelmo::SaveSystem::KeSave;
using Kelmo::SaveSystem::KeSaveSystem;
using SaveTests::TestSave;

// Parsing alone could accept other spellings, so the text must also equal what ToString gives
// back. The length check makes a tagged identifier fail: a GUID followed by "-my-save" has 44
// characters, not 36.
bool IsGuid(const String& text) {
    Engine::Guid g;
    return text.size() == 36 && Engine::Guid::TryParse(text, g) && Engine::Guid::Parse(text).ToString() == text;
}

TEST(SaveRecord, StartsWithEmptyMetadata) {
    TestSave save;
    ASSERT_NE(save.metadata, nullptr);
    EXPECT_TRUE(save.metadata->saveId.IsNull());
    EXPECT_TRUE(save.metadata->lineageId.IsNull());
    EXPECT_TRUE(save.metadata->overwriteId.IsNull());
    EXPECT_TRUE(save.metadata->name.IsNull());
    EXPECT_EQ(save.metadata->saveCount, 0);
    EXPECT_EQ(save.metadata->date, 0);
}

// The metadata is reached through a pointer, so a plain memberwise copy would leave both saves on
// one record, and the write through b would show up in a.
TEST(SaveRecord, CopiesDoNotShareMetadata) {
    TestSave a;
    a.metadata->name = "first";
    TestSave b = a;
    b.metadata->name = "second";
    EXPECT_EQ(a.metadata->name, "first");
}

TEST(SaveMetadata, FreshSaveGetsBareGuidCountOneAndDistinctChains) {
    auto save = std::make_shared<TestSave>();
    // The clock is read on both sides of the call, which bounds the stamped date without having to
    // know it exactly.
    const int64_t before = Engine::DateTime::Now().Ticks();
    KeSaveSystem::UpdateSaveMetadata(save, nullptr);
    const int64_t after = Engine::DateTime::Now().Ticks();
    const auto& m = *save->metadata;
    EXPECT_TRUE(IsGuid(m.saveId)) << m.saveId;
    EXPECT_TRUE(IsGuid(m.overwriteId)) << m.overwriteId;
    EXPECT_TRUE(IsGuid(m.lineageId)) << m.lineageId;
    // A set drops duplicates, so a size of 3 means that no two of the identifiers are equal.
    EXPECT_EQ(std::set<String>({m.saveId, m.overwriteId, m.lineageId}).size(), 3u);
    EXPECT_EQ(m.saveCount, 1);
    EXPECT_GE(m.date, before);
    EXPECT_LE(m.date, after);
    EXPECT_TRUE(m.name.IsNull());
}

TEST(SaveMetadata, CountRisesFromTheLargerOfOwnAndPrevious) {
    struct Case {
        int32_t own, previous, expected;
    };
    // The new count is the larger of the two plus one: 0 and 7 give 8, 9 and 7 give 10, and two
    // equal 7s give 8 rather than a sum.
    for (const Case c : {Case{0, 7, 8}, Case{9, 7, 10}, Case{7, 7, 8}}) {
        auto previous = std::make_shared<TestSave>();
        previous->metadata->saveCount = c.previous;
        previous->metadata->overwriteId = "chain";
        previous->metadata->lineageId = "previous-lineage";
        auto save = std::make_shared<TestSave>();
        save->metadata->saveCount = c.own;
        KeSaveSystem::UpdateSaveMetadata(save, previous);
        EXPECT_EQ(save->metadata->saveCount, c.expected) << c.own << " after " << c.previous;
        EXPECT_EQ(save->metadata->overwriteId, "chain");
        // The lineage is never taken from the predecessor.
        EXPECT_TRUE(IsGuid(save->metadata->lineageId));
        // The predecessor is left as it was.
        EXPECT_EQ(previous->metadata->saveCount, c.previous);
    }
}

// A chain is only carried on through a predecessor. With none given, the save's own overwriteId is
// replaced, while its lineageId and name stay because they are already set.
TEST(SaveMetadata, KeepsItsOwnLineageAndNameButDrawsANewChainWithoutPredecessor) {
    auto save = std::make_shared<TestSave>();
    save->metadata->lineageId = "mine";
    save->metadata->overwriteId = "old-chain";
    save->metadata->name = "Keep Me";
    KeSaveSystem::UpdateSaveMetadata(save, nullptr);
    EXPECT_EQ(save->metadata->lineageId, "mine");
    EXPECT_EQ(save->metadata->name, "Keep Me");
    EXPECT_NE(save->metadata->overwriteId, "old-chain");
    EXPECT_TRUE(IsGuid(save->metadata->overwriteId));
}

TEST(SaveMetadata, PredecessorWithoutChainStartsANewOne) {
    auto previous = std::make_shared<TestSave>();
    // Only the count is set, so the predecessor's overwriteId is still null. The count is taken
    // over all the same: 3 becomes 4.
    previous->metadata->saveCount = 3;
    auto save = std::make_shared<TestSave>();
    KeSaveSystem::UpdateSaveMetadata(save, previous);
    EXPECT_TRUE(IsGuid(save->metadata->overwriteId));
    EXPECT_EQ(save->metadata->saveCount, 4);
}

TEST(SaveMetadata, EachRefreshMakesANewIdentifierAndCounts) {
    auto save = std::make_shared<TestSave>();
    KeSaveSystem::UpdateSaveMetadata(save, nullptr);
    const String first = save->metadata->saveId;
    const String lineage = save->metadata->lineageId;
    // The second call finds the count at 1 and the lineage already filled in by the first, so it
    // raises the one and keeps the other.
    KeSaveSystem::UpdateSaveMetadata(save, nullptr);
    EXPECT_NE(save->metadata->saveId, first);
    EXPECT_EQ(save->metadata->saveCount, 2);
    EXPECT_EQ(save->metadata->lineageId, lineage);
}

TEST(SaveMetadata, NamedSaveEndsWithItsTag) {
    struct Case {
        const char* name;
        const char* tag;  // "" when nothing is added
    };
    // The tag is the sanitized name. In "Run 2: The Return" the colon disappears and the spaces
    // become hyphens. Names with nothing left after sanitizing add no tag, and no dangling hyphen
    // either.
    for (const Case c : {Case{"My Save", "my-save"}, Case{"   ", ""}, Case{"!!!...///", ""}, Case{"", ""},
                         Case{"Run 2: The Return", "run-2-the-return"}}) {
        auto save = std::make_shared<TestSave>();
        save->metadata->name = c.name;
        KeSaveSystem::UpdateSaveMetadata(save, nullptr);
        const std::string id = save->metadata->saveId.str();
        if (std::string(c.tag).empty()) {
            EXPECT_TRUE(IsGuid(save->metadata->saveId)) << c.name << " -> " << id;
        } else {
            // 36 characters of GUID, one hyphen, then the tag: "My Save" gives 36 + 1 + 7 = 44.
            // This has to hold before the substr calls below can split the identifier.
            ASSERT_EQ(id.size(), 36 + 1 + std::string(c.tag).size()) << id;
            EXPECT_TRUE(IsGuid(String(id.substr(0, 36))));
            EXPECT_EQ(id.substr(36), std::string("-") + c.tag);
        }
        // Sanitizing affects only the identifier; the stored name keeps its case, spaces and
        // punctuation.
        EXPECT_EQ(save->metadata->name, c.name);
    }
}

// A save without a metadata record is refused both as the save being refreshed and as the
// predecessor, and so is a null save.
TEST(SaveMetadata, MissingRecordsAreRefused) {
    auto save = std::make_shared<TestSave>();
    auto bare = std::make_shared<TestSave>();
    bare->metadata = nullptr;
    EXPECT_THROW(KeSaveSystem::UpdateSaveMetadata(std::shared_ptr<TestSave>(), nullptr), Engine::NullReferenceException);
    EXPECT_THROW(KeSaveSystem::UpdateSaveMetadata(bare, nullptr), Engine::NullReferenceException);
    EXPECT_THROW(KeSaveSystem::UpdateSaveMetadata(save, bare), Engine::NullReferenceException);
    // Refused before anything changed.
    EXPECT_TRUE(save->metadata->saveId.IsNull());
}

TEST(SanitizedSaveName, Table) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // Runs of spaces, tabs, line breaks, underscores and hyphens become one hyphen, so "a_b -
    // c\t\nd" gives "a-b-c-d". Slashes, dots, colons and asterisks vanish without leaving a
    // separator, which turns "../../etc/passwd" into "etcpasswd". Hyphens at either end are
    // trimmed.
    const Case cases[] = {
        {"  My Save  ", "my-save"},
        {"a_b - c\t\nd", "a-b-c-d"},
        {"../../etc/passwd", "etcpasswd"},
        {"C:\\saves\\x.json", "csavesxjson"},
        {"   ", ""},
        {"***", ""},
        {"-Lead-", "lead"},
        {"__Under__", "under"},
        {"\xC3\x86gir \xF0\x9F\x98\x80 Hall", "gir--hall"},  // non-ASCII letters and an emoji go after the runs were joined
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "abcdefghijklmnopqrstuvwxyz012345"},  // exactly 32 stays whole
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "abcdefghijklmnopqrstuvwxyz012345"},
        // Cut to 32 first (ending in '-'), then trimmed: 31 remain.
        {"abcdefghijklmnopqrstuvwxyz01234 5678", "abcdefghijklmnopqrstuvwxyz01234"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeSaveSystem::GetSanitizedSaveName(c.name), c.expected) << c.name;
    }
    // A null name is an error, unlike a blank one, which gives an empty result.
    EXPECT_THROW(KeSaveSystem::GetSanitizedSaveName(String()), Engine::ArgumentNullException);
}

TEST(SanitizedSaveName, CutCountsUtf16UnitsOfWhatIsLeft) {
    // Removed characters do not count towards the 32: only the kept text is cut.
    const String name = "\xF0\x9F\x98\x80\xF0\x9F\x98\x80" + String(std::string(40, 'x'));
    // The two emoji take four UTF-16 units. Had they counted towards the limit, only 28 of the x's
    // would be left instead of 32.
    EXPECT_EQ(KeSaveSystem::GetSanitizedSaveName(name), String(std::string(32, 'x')));
}

TEST(SavePaths, FilePathIsFolderSeparatorIdAndExtension) {
    const String folder = KeSaveSystem::GetSaveDirectoryPath();
    EXPECT_EQ(KeSaveSystem::GetLocalSaveFilePath("abc"), folder + "/abc.json");
    // A null identifier does not throw here; it becomes the placeholder "null" in the file name.
    EXPECT_EQ(KeSaveSystem::GetLocalSaveFilePath(String()), folder + "/null.json");
    auto save = std::make_shared<TestSave>();
    save->metadata->saveId = "xyz";
    EXPECT_EQ(KeSaveSystem::GetLocalSaveFilePath(save), folder + "/xyz.json");
    // Only the last extension is dropped, so "save.one.json" keeps its inner dot, and the dot in
    // the folder name plays no part.
    EXPECT_EQ(KeSaveSystem::GetSaveIdFromFilePath("/a/b.c/save.one.json"), "save.one");
}

TEST(SavePaths, EveryRefreshedIdentifierRoundTripsThroughItsPath) {
    // These names hold separators, dots and blanks that could change the path if they reached the
    // identifier unfiltered. "../up", for example, only adds "-up" after the GUID.
    for (const char* name : {"", "plain", "v1.2 beta", "../up", "a/b\\c", "x.json", "  .  ", "Name With Spaces"}) {
        auto save = std::make_shared<TestSave>();
        save->metadata->name = name;
        KeSaveSystem::UpdateSaveMetadata(save, nullptr);
        const String id = save->metadata->saveId;
        EXPECT_TRUE(KeSaveSystem::IsValidSaveId(id)) << id;
        EXPECT_EQ(KeSaveSystem::GetSaveIdFromFilePath(KeSaveSystem::GetLocalSaveFilePath(id)), id) << name;
    }
    // The name stays null here, which is a different input from the empty string in the loop
    // above.
    auto unnamed = std::make_shared<TestSave>();
    KeSaveSystem::UpdateSaveMetadata(unnamed, nullptr);
    EXPECT_EQ(KeSaveSystem::GetSaveIdFromFilePath(KeSaveSystem::GetLocalSaveFilePath(unnamed->metadata->saveId)),
              unnamed->metadata->saveId);
}

TEST(SaveJson, OwnMembersFirstThenMetadataInOrder) {
    TestSave save;
    save.level = 4;
    save.title = "t";
    save.items = {1, 2};
    save.metadata->saveId = "id";
    save.metadata->lineageId = "line";
    save.metadata->overwriteId = "over";
    save.metadata->saveCount = 3;
    save.metadata->date = 9007199254740993;  // 2^53 + 1: no double holds it
    save.metadata->name = String();
    const Engine::JsonValue json = Engine::Json::Parse(Engine::JsonSerialization::ToJson(save).view());
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    // Sorted keys would read items, level, metadata, title, so this holds only if the writer and
    // the parser both keep the order of the document.
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "title", "items", "metadata"}));
    std::vector<std::string> metaKeys;
    for (const auto& item : json["metadata"].items()) metaKeys.push_back(item.key());
    EXPECT_EQ(metaKeys, (std::vector<std::string>{"saveId", "lineageId", "overwriteId", "saveCount", "date", "name"}));
    // Stored as a double, the date would round to 9007199254740992 and lose its last unit.
    EXPECT_TRUE(json["metadata"]["date"].is_number_integer());
    // A null name is written as an explicit JSON null rather than left out, which would also fail
    // the key list above.
    EXPECT_TRUE(json["metadata"]["name"].is_null());
}

TEST(SaveJson, DateAndNullNameSurviveTheRoundTrip) {
    // The date travels as a plain 64-bit integer: -1 and the largest int64_t must come back
    // unchanged, so nothing on the way may clamp them to a calendar range or pass them through a
    // double.
    for (int64_t date : {int64_t{0}, int64_t{9007199254740993}, Engine::DateTime::MaxTicks, int64_t{-1},
                         std::numeric_limits<int64_t>::max()}) {
        TestSave save;
        save.metadata->date = date;
        save.metadata->name = String();
        // Empty here and null for the name above: the two states must still be told apart after
        // the round trip.
        save.metadata->lineageId = "";
        auto back = Engine::JsonSerialization::FromJson<TestSave>(Engine::JsonSerialization::ToJson(save));
        EXPECT_EQ(back->metadata->date, date);
        EXPECT_TRUE(back->metadata->name.IsNull());
        EXPECT_FALSE(back->metadata->lineageId.IsNull());
        EXPECT_TRUE(back->metadata->lineageId.empty());
    }
}

// The metadata comes first, its members are out of order, and title, items and several metadata
// members are absent, yet the document still loads.
TEST(SaveJson, ReadsAnyLayoutAndMemberOrder) {
    const String text =
        "{ \"metadata\" : {\"name\":\"n\",\"date\":   638000000000000001, \"saveId\":\"s\"},\n\"level\":7 }";
    auto save = Engine::JsonSerialization::FromJson<TestSave>(text);
    EXPECT_EQ(save->level, 7);
    EXPECT_EQ(save->metadata->date, 638000000000000001);
    EXPECT_EQ(save->metadata->saveId, "s");
    EXPECT_EQ(save->metadata->name, "n");
}

TEST(SaveGuid, IsVersionFourAndUnique) {
    std::set<String> seen;
    for (int i = 0; i < 100; ++i) {
        const String g = KeSaveSystem::GenerateGuid();
        ASSERT_TRUE(IsGuid(g)) << g;
        // Index 14 is the first digit of the third group (8 digits, a hyphen, 4 digits, a hyphen),
        // where a GUID carries its version.
        EXPECT_EQ(g.str()[14], '4');
        // insert reports false when the value is already in the set, so a repeated GUID fails
        // here.
        EXPECT_TRUE(seen.insert(g).second);
    }
}

} // namespace
