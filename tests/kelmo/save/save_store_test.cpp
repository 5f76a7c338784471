// The local save store: file layer and save layer against a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/io/Directory.h"
#include "engine/io/IOExceptions.h"
#include "kelmo/save/KeSaveSystem.h"
#include "save_fixture.h"
#include "support/LogCapture.h"

namespace {

using Engine::LogType;
using Engine::String;
using Kelmo::SaveSystem::InvalidSaveIdException;
using Kelmo::SaveSystem::KeSave;
using Kelmo::SaveSystem::KeSaveSystem;
using Kelmo::SaveSystem::MalformattedSaveException;
using Kelmo::SaveSystem::SaveDoesNotExistException;
using SaveTests::FaultOf;
using SaveTests::TestSave;
using SaveTests::UncreatableSave;

// Adds store helpers to the temporary folder fixture. Persisted goes through refresh and persist
// like a real save, while the inherited WriteRaw puts any bytes under any file name, so a test can
// mix good saves with broken or stray files.
class SaveStore : public SaveTests::SaveFolderTest {
protected:
    // A refreshed save with some content, written to the store.
    std::shared_ptr<TestSave> Persisted(const char* name, int32_t level) {
        auto save = std::make_shared<TestSave>();
        save->metadata->name = name;
        save->level = level;
        save->title = String("title of ") + name;
        save->items = {level, level + 1};
        // This has to come before the write: it creates the saveId that names the file, and
        // persisting a save whose identifier is null is refused.
        KeSaveSystem::UpdateSaveMetadata(save, nullptr);
        auto written = KeSaveSystem::PersistSaveLocally(save);
        // An ASSERT_ macro returns without a value on failure, which does not compile in a
        // function that returns a pointer, so this is an EXPECT_.
        EXPECT_TRUE(written.IsCompletedSuccessfully());
        return save;
    }
    // Builds the path without looking at the disk, so tests also use it to place folders where a
    // save file would go.
    std::string FileOf(const String& id) const { return KeSaveSystem::GetLocalSaveFilePath(id).str(); }
    // Identifiers in the order the folder lists its files.
    std::vector<String> ListedIds() const {
        std::vector<String> ids;
        // Asks the folder directly instead of calling GetAllLocalSaveIds, so the result can serve
        // as the expected value for that method.
        for (const String& p : Engine::Directory::GetFiles(KeSaveSystem::GetSaveDirectoryPath()))
            ids.push_back(KeSaveSystem::GetSaveIdFromFilePath(p));
        return ids;
    }
};

void ExpectSameSave(const TestSave& a, const TestSave& b) {
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.items, b.items);
    EXPECT_EQ(a.metadata->saveId, b.metadata->saveId);
    EXPECT_EQ(a.metadata->lineageId, b.metadata->lineageId);
    EXPECT_EQ(a.metadata->overwriteId, b.metadata->overwriteId);
    EXPECT_EQ(a.metadata->saveCount, b.metadata->saveCount);
    EXPECT_EQ(a.metadata->date, b.metadata->date);
    EXPECT_EQ(a.metadata->name, b.metadata->name);
    // Compared separately so that the check does not depend on how String equality treats null
    // against empty.
    EXPECT_EQ(a.metadata->name.IsNull(), b.metadata->name.IsNull());
}

// --- without a save folder ---

TEST_F(SaveStore, WithoutFolderListsNothingFindsNothingAndDeletesQuietly) {
    Testing::LogCapture log;
    EXPECT_TRUE(KeSaveSystem::GetAllLocalSaveIds().Result().empty());
    EXPECT_TRUE(KeSaveSystem::GetAllLocalSaves<TestSave>().Result().empty());
    EXPECT_FALSE(KeSaveSystem::DoesLocalSaveExist("any").Result());
    EXPECT_TRUE(KeSaveSystem::DeleteLocalSave("any").IsCompletedSuccessfully());
    EXPECT_EQ(KeSaveSystem::GetLocalSaveWithName<TestSave>("any").Result(), nullptr);
    EXPECT_TRUE(log.empty());
    // Listing, searching and deleting must not create the folder as a side effect.
    EXPECT_FALSE(Exists(saveFolder()));
}

// Both cases fault with the same exception type, so the message is the only thing that tells them
// apart. Each one still names the file that was asked for.
TEST_F(SaveStore, MissingFolderAndMissingFileGiveDifferentMessages) {
    auto noFolder = KeSaveSystem::GetLocalSave<TestSave>("absent");
    const std::string folderMessage = FaultOf<SaveDoesNotExistException>(noFolder);
    MakeFolder(saveFolder());
    auto noFile = KeSaveSystem::GetLocalSave<TestSave>("absent");
    const std::string fileMessage = FaultOf<SaveDoesNotExistException>(noFile);
    EXPECT_NE(folderMessage, fileMessage);
    EXPECT_NE(folderMessage.find(FileOf("absent")), std::string::npos);
    EXPECT_NE(fileMessage.find(FileOf("absent")), std::string::npos);
}

TEST_F(SaveStore, PersistCreatesTheFolderAndReadsBackAnEqualSave) {
    auto save = Persisted("First Run", 5);
    EXPECT_TRUE(Exists(FileOf(save->metadata->saveId)));
    EXPECT_TRUE(KeSaveSystem::DoesLocalSaveExist(save->metadata->saveId).Result());
    EXPECT_TRUE(KeSaveSystem::DoesLocalSaveExist(save).Result());

    auto back = KeSaveSystem::GetLocalSave<TestSave>(save->metadata->saveId).Result();
    ASSERT_NE(back, nullptr);
    ExpectSameSave(*save, *back);

    auto fresh = KeSaveSystem::GetLocalSave(save).Result();
    ASSERT_NE(fresh, nullptr);
    // The overload that takes a save uses it only to find the file: it returns a new object read
    // from the disk, not the one passed in.
    EXPECT_NE(fresh, save);
    ExpectSameSave(*save, *fresh);
}

TEST_F(SaveStore, PersistWritesUtf8WithoutMarkAndLeavesNoTemporaryFile) {
    auto save = Persisted("\xC3\x86gir", 1);
    const std::string text = ReadRaw(FileOf(save->metadata->saveId));
    ASSERT_GE(text.size(), 3u);
    // These three bytes are the UTF-8 byte order mark.
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("\xC3\x86gir"), std::string::npos);
    // A leftover "<id>.json.tmp" would be listed as a second entry, "<id>.json", because only the
    // last extension is cut off.
    EXPECT_EQ(ListedIds(), std::vector<String>{save->metadata->saveId});
}

TEST_F(SaveStore, PersistReplacesTheSaveOfTheSameIdentifier) {
    auto save = Persisted("Same", 1);
    // There is no refresh between the two writes, so the saveId and with it the path stay the
    // same, and the second write replaces the first file instead of adding one.
    save->level = 99;
    ASSERT_TRUE(KeSaveSystem::PersistSaveLocally(save).IsCompletedSuccessfully());
    EXPECT_EQ(KeSaveSystem::GetLocalSave<TestSave>(save->metadata->saveId).Result()->level, 99);
    EXPECT_EQ(KeSaveSystem::GetAllLocalSaveIds().Result().size(), 1u);
}

TEST_F(SaveStore, FailedWriteKeepsTheOldSave) {
    auto save = Persisted("Kept", 3);
    const std::string before = ReadRaw(FileOf(save->metadata->saveId));
    // The temporary file's place is taken by a folder: the write cannot happen.
    MakeFolder(FileOf(save->metadata->saveId) + ".tmp");
    save->level = 4;
    auto write = KeSaveSystem::PersistSaveLocally(save);
    EXPECT_TRUE(write.IsFaulted());
    // Comparing the whole text also catches a file that was truncated or partly rewritten, not
    // just one that holds level 4.
    EXPECT_EQ(ReadRaw(FileOf(save->metadata->saveId)), before);
}

TEST_F(SaveStore, WriteOntoAFolderIsAccessDeniedAtTheAwait) {
    auto save = std::make_shared<TestSave>();
    save->metadata->saveId = "blocked";
    MakeFolder(FileOf("blocked"));
    Engine::Task<> write;
    // The call itself must not throw. The failure is held in the returned task and surfaces when
    // the task is examined.
    EXPECT_NO_THROW(write = KeSaveSystem::PersistSaveLocally(save));
    FaultOf<Engine::UnauthorizedAccessException>(write);
}

// --- unreadable and stray files ---

TEST_F(SaveStore, UnparsableFileIsSkippedWithOneWarningAndMalformattedById) {
    auto good = Persisted("Good", 2);
    WriteRaw("broken.json", "{ \"level\": ");
    // Capturing starts after the setup, so the counts below cover only what the listing and the
    // lookup log.
    Testing::LogCapture log;
    auto all = KeSaveSystem::GetAllLocalSaves<TestSave>().Result();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->metadata->saveId, good->metadata->saveId);
    EXPECT_EQ(log.size(), 1);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(FileOf("broken")));

    auto byId = KeSaveSystem::GetLocalSave<TestSave>("broken");
    const std::string message = FaultOf<MalformattedSaveException>(byId);
    // The first entry is the listing's warning. It must carry the same text that the lookup by
    // identifier puts into its exception.
    EXPECT_EQ(log.entries()[0].condition.str(), message);
}

TEST_F(SaveStore, ContentThatIsNotASaveIsMalformatted) {
    // Each document fails in its own way: a null or an array at the top, a member of the wrong
    // type, null metadata, a fractional date, a count out of range and an empty file. 4294967296
    // is 2^32, which would turn into 0 if it were cut to 32 bits.
    const char* documents[] = {
        "null",
        "[]",
        "{\"level\": \"seven\"}",
        "{\"metadata\": null}",
        "{\"metadata\": {\"date\": 1.5}}",
        "{\"metadata\": {\"saveCount\": 4294967296}}",
        "",
    };
    int i = 0;
    for (const char* text : documents) {
        const std::string id = "doc" + std::to_string(i++);
        WriteRaw(id + ".json", text);
        FaultOf<MalformattedSaveException>(KeSaveSystem::GetLocalSave<TestSave>(String(id)));
    }
}

TEST_F(SaveStore, TypeThatCannotBeCreatedIsMalformatted) {
    // The JSON is well formed and matches the registered field. What stands in the way is the
    // type, whose only constructor needs a value.
    WriteRaw("odd.json", "{\"value\": 1}");
    FaultOf<MalformattedSaveException>(KeSaveSystem::GetLocalSave<UncreatableSave>("odd"));
}

TEST_F(SaveStore, StrayAndLeftoverTemporaryFilesAreWarnedAboutAndSkipped) {
    auto good = Persisted("Good", 2);
    WriteRaw("notes.txt", "hello");
    WriteRaw("crashed.json.tmp", "{}");
    Testing::LogCapture log;
    auto ids = KeSaveSystem::GetAllLocalSaveIds().Result();
    // The identifier list does not filter by extension: it counts the good save, "notes" from
    // notes.txt and "crashed.json" from crashed.json.tmp.
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_NE(std::find(ids.begin(), ids.end(), String("notes")), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), String("crashed.json")), ids.end());
    auto all = KeSaveSystem::GetAllLocalSaves<TestSave>().Result();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->metadata->saveId, good->metadata->saveId);
    // Each stray identifier is turned back into a path that has no file, notes.json and
    // crashed.json.json, so each one costs a warning and the listing goes on.
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    EXPECT_EQ(log.size(), 2);
}

TEST_F(SaveStore, ListingGoesOnPastASaveItCannotOpen) {
    auto good = Persisted("Good", 2);
    // "locked.txt" lists as "locked", whose save file is a folder: access denied.
    WriteRaw("locked.txt", "");
    MakeFolder(FileOf("locked"));
    Testing::LogCapture log;
    auto all = KeSaveSystem::GetAllLocalSaves<TestSave>().Result();
    ASSERT_EQ(all.size(), 1u);
    // One warning and not two: the folder locked.json is not a file, so it adds no second "locked"
    // to the listing.
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains("denied"));
    // Asked for by identifier, the same obstacle reaches the caller as a typed fault instead of a
    // logged warning.
    FaultOf<Engine::UnauthorizedAccessException>(KeSaveSystem::GetLocalSave<TestSave>("locked"));
}

TEST_F(SaveStore, ListingKeepsTheFolderOrder) {
    std::vector<String> written;
    // The string built here lives until the end of the full statement, so the pointer from c_str()
    // stays valid during the call.
    for (int i = 0; i < 6; ++i) written.push_back(Persisted(("Save " + std::to_string(i)).c_str(), i)->metadata->saveId);
    const std::vector<String> listed = ListedIds();
    EXPECT_EQ(KeSaveSystem::GetAllLocalSaveIds().Result(), listed);
    std::vector<String> loaded;
    const auto saves = KeSaveSystem::GetAllLocalSaves<TestSave>().Result();
    for (const auto& s : saves) loaded.push_back(s->metadata->saveId);
    EXPECT_EQ(loaded, listed);
    // The folder's order need not be the order of writing, so both lists are sorted before
    // checking that they hold the same identifiers.
    std::sort(written.begin(), written.end());
    std::vector<String> sorted = listed;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, written);
}

// --- identifiers ---

TEST_F(SaveStore, NullIdentifierIsRefusedForReadAndWriteWithoutTouchingTheDisk) {
    // This save was not refreshed, so its saveId is still null.
    auto save = std::make_shared<TestSave>();
    Engine::Task<> write;
    Engine::Task<std::shared_ptr<TestSave>> read;
    EXPECT_NO_THROW(write = KeSaveSystem::PersistSaveLocally(save));
    EXPECT_NO_THROW(read = KeSaveSystem::GetLocalSave<TestSave>(String()));
    const std::string writeMessage = FaultOf<InvalidSaveIdException>(write);
    const std::string readMessage = FaultOf<InvalidSaveIdException>(read);
    EXPECT_NE(writeMessage, readMessage);
    // The identifier is checked before the folder is created, so a refused write leaves no trace.
    EXPECT_FALSE(Exists(saveFolder()));
}

// Unlike reading and writing, these two calls accept a null identifier and treat it as "null".
// Without such a file the answers are false and a quiet success; once null.json exists, it is
// found and deleted.
TEST_F(SaveStore, NullIdentifierUsesThePlaceholderForExistenceAndDelete) {
    EXPECT_FALSE(KeSaveSystem::DoesLocalSaveExist(String()).Result());
    EXPECT_TRUE(KeSaveSystem::DeleteLocalSave(String()).IsCompletedSuccessfully());
    WriteRaw("null.json", "{}");
    EXPECT_TRUE(KeSaveSystem::DoesLocalSaveExist(String()).Result());
    EXPECT_TRUE(KeSaveSystem::DeleteLocalSave(String()).IsCompletedSuccessfully());
    EXPECT_FALSE(Exists(FileOf("null")));
}

TEST_F(SaveStore, IdentifiersThatLeaveTheFolderAreRefusedAtTheAwait) {
    // A file beside the save folder that a traversal would reach.
    MakeFolder(saveFolder());
    const std::string outside = root() + "/data/victim.json";
    { std::ofstream(outside) << "{}"; }
    // Covers parent and current folder names, both kinds of slash and an absolute path. The
    // backslash is refused even where the platform would allow it in a file name.
    for (const char* raw : {"../victim", "a/b", ".", "..", "a\\b", "/abs"}) {
        const String id(raw);
        auto save = std::make_shared<TestSave>();
        save->metadata->saveId = id;
        Engine::Task<bool> exists;
        Engine::Task<> removed, written;
        Engine::Task<std::shared_ptr<TestSave>> read;
        // None of the four calls may throw directly, so a caller deals with a bad identifier in
        // one place, at the task.
        EXPECT_NO_THROW(exists = KeSaveSystem::DoesLocalSaveExist(id));
        EXPECT_NO_THROW(removed = KeSaveSystem::DeleteLocalSave(id));
        EXPECT_NO_THROW(written = KeSaveSystem::PersistSaveLocally(save));
        EXPECT_NO_THROW(read = KeSaveSystem::GetLocalSave<TestSave>(id));
        FaultOf<InvalidSaveIdException>(exists);
        FaultOf<InvalidSaveIdException>(removed);
        FaultOf<InvalidSaveIdException>(written);
        FaultOf<InvalidSaveIdException>(read);
    }
    // The explicit length keeps the NUL inside the string; built from the bare literal, it would
    // end after "a". C file functions stop at a NUL, so such an identifier could name a different
    // file than it appears to.
    const String withNul(std::string("a\0b", 3));
    FaultOf<InvalidSaveIdException>(KeSaveSystem::DeleteLocalSave(withNul));
    EXPECT_TRUE(Exists(outside));
    // Nothing may have been written inside the save folder either.
    EXPECT_EQ(ListedIds().size(), 0u);
}

TEST_F(SaveStore, IdentifierReadFromAFileIsCheckedBeforeItNamesAPath) {
    MakeFolder(saveFolder());
    const std::string outside = root() + "/data/victim.json";
    { std::ofstream(outside) << "{}"; }
    // The file has a valid name, but the identifier stored inside it points out of the folder.
    // Reading goes by the file name and succeeds; the calls below take the stored identifier and
    // must refuse it.
    WriteRaw("planted.json", "{\"metadata\": {\"saveId\": \"../victim\"}}");
    auto planted = KeSaveSystem::GetLocalSave<TestSave>("planted").Result();
    ASSERT_NE(planted, nullptr);
    FaultOf<InvalidSaveIdException>(KeSaveSystem::DeleteLocalSave(planted));
    FaultOf<InvalidSaveIdException>(KeSaveSystem::PersistSaveLocally(planted));
    FaultOf<InvalidSaveIdException>(KeSaveSystem::GetLocalSave(planted));
    EXPECT_TRUE(Exists(outside));
    // Existence alone would not reveal an overwrite by the persist call, so the content is
    // compared too.
    EXPECT_EQ(ReadRaw(outside), "{}");
}

TEST_F(SaveStore, SaveWithoutMetadataFailsAtTheAwait) {
    auto save = std::make_shared<TestSave>();
    save->metadata = nullptr;
    Engine::Task<> write;
    EXPECT_NO_THROW(write = KeSaveSystem::PersistSaveLocally(save));
    FaultOf<Engine::NullReferenceException>(write);
    FaultOf<Engine::NullReferenceException>(KeSaveSystem::DeleteLocalSave(save));
    // A null save gives the same fault as a save without metadata, also through the task.
    FaultOf<Engine::NullReferenceException>(KeSaveSystem::PersistSaveLocally(std::shared_ptr<TestSave>()));
}

// --- delete ---

TEST_F(SaveStore, DeleteRemovesOnlyThatSave) {
    auto a = Persisted("A", 1);
    auto b = Persisted("B", 2);
    ASSERT_TRUE(KeSaveSystem::DeleteLocalSave(a).IsCompletedSuccessfully());
    // The object in memory outlives its file and still holds its identifier, so it can be used to
    // ask about the deleted save.
    EXPECT_FALSE(KeSaveSystem::DoesLocalSaveExist(a).Result());
    EXPECT_TRUE(KeSaveSystem::DoesLocalSaveExist(b).Result());
    // Deleting again: a missing file is success.
    EXPECT_TRUE(KeSaveSystem::DeleteLocalSave<TestSave>(a->metadata->saveId).IsCompletedSuccessfully());
}

// A missing file counts as deleted, but a folder at the save's path does not: the call faults.
TEST_F(SaveStore, DeletingAFolderInPlaceOfASaveIsAccessDenied) {
    MakeFolder(FileOf("dir"));
    FaultOf<Engine::UnauthorizedAccessException>(KeSaveSystem::DeleteLocalSave("dir"));
}

// --- by name ---

TEST_F(SaveStore, NullNameFindsNothingAndReadsNothing) {
    // The broken file acts as a tripwire: reading it would log a warning, so an empty log shows
    // that a null name does not lead to a scan.
    WriteRaw("broken.json", "{");
    Testing::LogCapture log;
    EXPECT_EQ(KeSaveSystem::GetLocalSaveWithName<TestSave>(String()).Result(), nullptr);
    EXPECT_FALSE(KeSaveSystem::DoesLocalSaveExistWithName<TestSave>(String()).Result());
    EXPECT_TRUE(log.empty());
}

TEST_F(SaveStore, NameSearchReturnsTheFirstExactMatchInListingOrder) {
    auto one = Persisted("Hero", 1);
    auto two = Persisted("Hero", 2);
    auto other = Persisted("hero", 3);  // same tag, different name
    // The file names start with random GUIDs, so either "Hero" save may be listed first. The
    // expected one is therefore taken from the listing, not from the order of writing.
    const std::vector<String> listed = ListedIds();
    const auto firstHero = std::find_if(listed.begin(), listed.end(), [&](const String& id) {
        return id == one->metadata->saveId || id == two->metadata->saveId;
    });
    ASSERT_NE(firstHero, listed.end());

    auto found = KeSaveSystem::GetLocalSaveWithName<TestSave>("Hero").Result();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->metadata->saveId, *firstHero);
    auto lower = KeSaveSystem::GetLocalSaveWithName<TestSave>("hero").Result();
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->metadata->saveId, other->metadata->saveId);
    // "HERO" has the same tag as all three files, so they pass the filter on file names, but the
    // stored names are compared with case and none of them matches.
    EXPECT_EQ(KeSaveSystem::GetLocalSaveWithName<TestSave>("HERO").Result(), nullptr);
    EXPECT_TRUE(KeSaveSystem::DoesLocalSaveExistWithName<TestSave>(one).Result());
    EXPECT_EQ(KeSaveSystem::GetLocalSaveWithName(one).Result()->metadata->name, "Hero");
}

TEST_F(SaveStore, NameSearchReadsOnlyFilesEndingWithTheTagAndWarnsOnBrokenOnes) {
    auto save = Persisted("Quest", 1);
    WriteRaw("zzz-quest.json", "not json");
    WriteRaw("elsewhere.json", "not json either");
    Testing::LogCapture log;
    auto found = KeSaveSystem::GetLocalSaveWithName<TestSave>("Quest").Result();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->metadata->saveId, save->metadata->saveId);
    // "elsewhere" is never read; "zzz-quest" is, when listed before the match.
    EXPECT_FALSE(log.Contains("elsewhere"));
    // The search stops at its first match, so the count is 0 when the good save is listed first
    // and 1 when the broken file comes before it.
    EXPECT_LE(log.Count(LogType::Warning), 1);
}

TEST_F(SaveStore, UnnamedSavesMatchAnEmptyTagButNotTheName) {
    auto unnamed = std::make_shared<TestSave>();
    // With no name the identifier is a bare GUID, just like that of a save named "***". The file
    // name cannot separate the two, so the search has to compare the stored names.
    KeSaveSystem::UpdateSaveMetadata(unnamed, nullptr);
    ASSERT_TRUE(KeSaveSystem::PersistSaveLocally(unnamed).IsCompletedSuccessfully());
    auto named = Persisted("***", 1);  // sanitizes to nothing
    auto found = KeSaveSystem::GetLocalSaveWithName<TestSave>("***").Result();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->metadata->saveId, named->metadata->saveId);
}

// --- file layer ---

TEST_F(SaveStore, FileLayerKeepsMissingFolderMissingFileAndFolderApart) {
    const String folder(root() + "/files");
    const String file = folder + "/a.txt";
    // Saving does not create a missing parent folder at this layer; the caller has to do that
    // first.
    FaultOf<Engine::DirectoryNotFoundException>(KeSaveSystem::SaveFile(file, "x"));
    FaultOf<Engine::DirectoryNotFoundException>(KeSaveSystem::ReadFile(file));
    FaultOf<Engine::DirectoryNotFoundException>(KeSaveSystem::DeleteFile(file));
    FaultOf<Engine::DirectoryNotFoundException>(KeSaveSystem::GetAllFilePathsInDirectory(folder));
    EXPECT_FALSE(KeSaveSystem::DoesDirectoryExist(folder).Result());
    EXPECT_FALSE(KeSaveSystem::DoesFileExist(String()).Result());

    // Creates the missing parents in one call. From here on the folder exists and only the file is
    // missing, which changes the outcome below: reading faults with another type and deleting
    // succeeds.
    ASSERT_TRUE(KeSaveSystem::CreateDirectory(folder + "/deep/er").IsCompletedSuccessfully());
    EXPECT_TRUE(KeSaveSystem::CreateDirectory(folder).IsCompletedSuccessfully());
    FaultOf<Engine::FileNotFoundException>(KeSaveSystem::ReadFile(file));
    EXPECT_TRUE(KeSaveSystem::DeleteFile(file).IsCompletedSuccessfully());
    ASSERT_TRUE(KeSaveSystem::SaveFile(file, "first").IsCompletedSuccessfully());
    ASSERT_TRUE(KeSaveSystem::SaveFile(file, "second").IsCompletedSuccessfully());
    EXPECT_EQ(KeSaveSystem::ReadFile(file).Result(), "second");
    EXPECT_TRUE(KeSaveSystem::DoesFileExist(file).Result());
    EXPECT_FALSE(KeSaveSystem::DoesFileExist(folder).Result());
    // The subfolder "deep" is not in the result, which holds files only.
    EXPECT_EQ(KeSaveSystem::GetAllFilePathsInDirectory(folder).Result(), std::vector<String>{file});
    FaultOf<Engine::UnauthorizedAccessException>(KeSaveSystem::DeleteFile(folder + "/deep"));
    // The folder is not empty, so deleting it without recursion is refused and leaves it for the
    // recursive call that follows.
    FaultOf<Engine::IOException>(KeSaveSystem::DeleteDirectory(folder, false));
    ASSERT_TRUE(KeSaveSystem::DeleteDirectory(folder, true).IsCompletedSuccessfully());
    EXPECT_FALSE(KeSaveSystem::DoesDirectoryExist(folder).Result());
}

TEST_F(SaveStore, ReadFileTakesTheEncodingFromTheMark) {
    MakeFolder(saveFolder());
    // A UTF-16 little-endian mark followed by "{}" at two bytes per character. The length of 6 is
    // given because the text contains zero bytes.
    WriteRaw("u16.json", std::string("\xFF\xFE{\0}\0", 6));
    WriteRaw("u8.json", "\xEF\xBB\xBF{}");
    EXPECT_EQ(KeSaveSystem::ReadFile(String(FileOf("u16"))).Result(), "{}");
    EXPECT_EQ(KeSaveSystem::ReadFile(String(FileOf("u8"))).Result(), "{}");
    // The document is an empty object, so this also shows that a save loads with all of its
    // members missing.
    EXPECT_NE(KeSaveSystem::GetLocalSave<TestSave>("u16").Result(), nullptr);
}

} // namespace

// --- the newest save ---

namespace {

// What a walk of the whole listing picks: the greatest date, a later save
// winning a tie.
String NewestByListing() {
    std::shared_ptr<TestSave> newest;
    const auto saves = KeSaveSystem::GetAllLocalSaves<TestSave>().Result();
    for (const auto& save : saves) {
        // Written as "not greater", so an equal date moves on to the later save. Dates 9, 3, 9, 9,
        // -4 in listing order pick the fourth.
        if (!newest || !(newest->metadata->date > save->metadata->date)) newest = save;
    }
    // A null String stands for no readable save, matching how the test below maps a null result.
    return newest ? newest->metadata->saveId : String();
}

// A save document in the writer's member order, or with the metadata first.
std::string SaveDocument(const std::string& id, const std::string& date, const std::string& level = "1",
                         bool metadataFirst = false) {
    // The date is pasted in as raw text, so callers can pass forms such as 8.0 or 1e1. The name
    // carries escaped quotes and ends in an escaped backslash, which a scanner must not mistake
    // for the end of the string.
    const std::string metadata = "\"metadata\": {\"saveId\": \"" + id +
                                 "\", \"lineageId\": \"l\", \"overwriteId\": \"o\", \"saveCount\": 1, \"date\": " + date +
                                 ", \"name\": \"n \\\"quoted\\\" \\\\\"}";
    // The title holds an opening brace, an opening bracket and an escaped quote, so counting
    // brackets without tracking strings would go wrong.
    const std::string body = "\"level\": " + level + ", \"title\": \"{[\\\"\", \"items\": [1, 2]";
    return metadataFirst ? "{" + metadata + ", " + body + "}\n" : "{" + body + ",\n  " + metadata + "}\n";
}

} // namespace

TEST_F(SaveStore, TheNewestSaveIsTheOneAWalkOfTheWholeListingPicks) {
    struct File {
        std::string name;
        std::string text;
    };
    struct Case {
        const char* what;
        std::vector<File> files;
        bool sameWarnings;  // every broken file is read either way
    };
    // The dates ending in 001 and 000 differ by one, which a double cannot hold at that size: they
    // would tie and the later file would win. In the case with "seven", b.json has the greatest
    // date, 50, but fails when read whole, so c.json with 30 is chosen over a.json with 4.
    const Case cases[] = {
        {"distinct dates", {{"a.json", SaveDocument("a", "5")}, {"b.json", SaveDocument("b", "9")},
                            {"c.json", SaveDocument("c", "7")}}, true},
        {"equal greatest dates go to the later file",
         {{"a.json", SaveDocument("a", "9")}, {"b.json", SaveDocument("b", "3")}, {"c.json", SaveDocument("c", "9")},
          {"d.json", SaveDocument("d", "9")}, {"e.json", SaveDocument("e", "-4")}}, true},
        {"dates beyond 32 bits and negative ones",
         {{"a.json", SaveDocument("a", "639000000000000001")}, {"b.json", SaveDocument("b", "639000000000000000")},
          {"c.json", SaveDocument("c", "-9223372036854775808")}}, true},
        {"metadata first, escaped names and odd number forms",
         {{"a.json", SaveDocument("a", "8", "2", true)}, {"b.json", SaveDocument("b", "8.0")},
          {"c.json", SaveDocument("c", "1e1")},
          {"d.json", "{\"level\": 1, \"meta\\u0064ata\": {\"saveId\": \"d\", \"date\": 11}}"}}, true},
        {"unreadable files are warned about as the listing does",
         {{"a.json", SaveDocument("a", "4")}, {"broken.json", "{ \"level\": "}, {"notes.txt", "hello"},
          {"crashed.json.tmp", "{}"}, {"wide.json", std::string("\xFF\xFE{\0}\0", 6)}}, true},
        {"a newest file that does not read whole loses to the next",
         {{"a.json", SaveDocument("a", "4")}, {"b.json", SaveDocument("b", "50", "\"seven\"")},
          {"c.json", SaveDocument("c", "30")}}, false},
        {"only broken files", {{"x.json", SaveDocument("x", "50", "\"seven\"")}, {"y.json", "[]"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases reuse file names, so whatever the previous one left must go before the next
        // set is written.
        std::filesystem::remove_all(KeSaveSystem::GetSaveDirectoryPath().str());
        MakeFolder(KeSaveSystem::GetSaveDirectoryPath().str());
        for (const File& file : c.files) WriteRaw(file.name, file.text);

        Testing::LogCapture listingLog;
        const String expected = NewestByListing();
        // The count is taken before the second capture starts, which keeps the two runs' warnings
        // apart.
        const int listingWarnings = listingLog.Count(LogType::Warning);
        Testing::LogCapture log;
        auto newest = KeSaveSystem::GetNewestLocalSave<TestSave>();
        ASSERT_TRUE(newest.IsCompletedSuccessfully());
        // With only broken files both sides are null strings: finding nothing is a successful task
        // with a null result, not a fault.
        EXPECT_EQ(newest.Result() ? newest.Result()->metadata->saveId : String(), expected);
        if (c.sameWarnings) {
            EXPECT_EQ(log.Count(LogType::Warning), listingWarnings);
        } else {
            EXPECT_EQ(log.Count(LogType::Warning), 1) << "the newest file, read whole, is warned about";
        }
        EXPECT_EQ(log.ErrorCount(), 0);
    }
    // Removes the folder itself this time, which must also give a null result instead of a fault.
    std::filesystem::remove_all(KeSaveSystem::GetSaveDirectoryPath().str());
    EXPECT_EQ(KeSaveSystem::GetNewestLocalSave<TestSave>().Result(), nullptr) << "no folder";
}

TEST(SaveDateScan, ReadsOnlyWhatItIsSureOf) {
    using Kelmo::SaveSystem::Detail::ScanSaveDate;
    EXPECT_EQ(ScanSaveDate(SaveDocument("a", "12")), 12);
    EXPECT_EQ(ScanSaveDate(SaveDocument("a", "-3", "1", true)), -3);
    // Brackets and an escaped backslash inside strings must not upset the nesting, and the date 1
    // inside "m" lies one level too deep, so only the 7 directly under metadata counts.
    EXPECT_EQ(ScanSaveDate(" {\"x\": [1, {\"y\": \"]}\\\\\"}, [], true, null, -2.5e3],\n\"metadata\": {\"m\": {\"date\": 1}, "
                           "\"name\": \"}\", \"date\": 7}} \n"),
              7);
    // Each text must give no value instead of a guess. 012 is not a JSON number,
    // 18446744073709551616 is 2^64 and does not fit, repeated keys leave the date ambiguous, and
    // text after the closing brace makes the document invalid. An escaped key is not matched, and
    // a date inside an unclosed string is not a member.
    for (const char* unsure : {"", "[]", "{}", "{\"metadata\": null}", "{\"metadata\": {\"date\": 1.5}}",
                               "{\"metadata\": {\"date\": 012}}", "{\"metadata\": {\"date\": 18446744073709551616}}",
                               "{\"metadata\": {\"date\": 1}, \"metadata\": {\"date\": 2}}",
                               "{\"metadata\": {\"date\": 1, \"date\": 2}}", "{\"metadata\": {\"date\": 1}} x",
                               "{\"metadat\\u0061\": {\"date\": 1}}", "{\"metadata\": {\"name\": \"x\"}}",
                               "{\"title\": \"unclosed, \\\"metadata\\\": {\\\"date\\\": 5}}"}) {
        EXPECT_EQ(ScanSaveDate(unsure), std::nullopt) << unsure;
    }
}
