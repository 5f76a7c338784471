// Data assets (JSON through the type registry, references between assets),
// text assets and their lines, Resources, and the catalogue file.
#include <gtest/gtest.h>

#include "AssetTestTypes.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/ContentException.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/json/JsonSerialization.h"

namespace AssetTests {
namespace {

// Fills in only the three text fields; the rest keep their defaults. A test that needs a factory
// sets it on the returned entry before passing it to AssetDatabase::AddAsset.
CatalogueEntry Entry(const char* address, const char* type, const char* file) {
    CatalogueEntry e;
    e.address = address;
    e.type = type;
    e.file = file;
    return e;
}

// Fixture for a small set of items that refer to each other. The tests compare the static counters
// of ItemData with absolute numbers, so those counters must start from zero in each test.
class DataAssetTest : public ContentTest {
protected:
    // Registers the entries only and writes none of the item files. Only the great sword has a
    // guid, and only the sword and the rates table have a resource path, so the tests that look up
    // by those keys depend on these entries.
    void UseItems() {
        UseCatalogue(R"({ "assets": [
            { "address": "items/sword", "type": "Testing.ItemData", "file": "items/sword.json", "resource": "Items/Sword" },
            { "address": "items/great-sword", "guid": "aa11bb22cc33dd44ee55ff6677889900", "type": "Testing.ItemData",
              "file": "items/great-sword.json" },
            { "address": "items/hilt", "type": "Testing.ItemData", "file": "items/hilt.json" },
            { "address": "items/yin", "type": "Testing.ItemData", "file": "items/yin.json" },
            { "address": "items/yang", "type": "Testing.ItemData", "file": "items/yang.json" },
            { "address": "items/broken", "type": "Testing.ItemData", "file": "items/broken.json" },
            { "address": "tables/rates", "type": "Engine.TextAsset", "file": "tables/rates.csv", "resource": "Rates" },
            { "address": "quests/first", "type": "Testing.QuestData", "file": "quests/first.json" } ] })");
    }
    // Writes the item files and then installs the catalogue. The references form a small graph:
    // the sword points to the great sword and the hilt, the great sword points to the same hilt,
    // and yin and yang point to each other.
    void WriteItems() {
        // Here a part is written as an object with "$asset", as null and as an empty string, while
        // the great sword names its part with a plain string. Together they cover the accepted
        // spellings of a reference.
        Write("items/sword.json", R"({ "displayName": "Sword", "power": 7, "upgrade": "items/great-sword",
                                       "prefab": "prefabs/crate", "parts": [ { "$asset": "items/hilt" }, null, "" ] })");
        Write("items/great-sword.json", R"({ "displayName": "Great Sword", "power": 12, "parts": [ "items/hilt" ] })");
        Write("items/hilt.json", R"({ "displayName": "Hilt" })");
        Write("items/yin.json", R"({ "upgrade": "items/yang" })");
        Write("items/yang.json", R"({ "upgrade": "items/yin" })");
        Write("items/broken.json", R"({ "displayName": "Broken", "power": "lots" })");
        // The text starts with the three bytes of a UTF-8 byte order mark. A hex escape takes in
        // every hex digit that follows it, so this literal works because 'l' is not one; text
        // starting with a digit or a letter from a to f would need a split literal.
        Write("tables/rates.csv", "\xEF\xBB\xBFlevel,rate\r\n1,10\r\n2,20\r\n");
        Write("quests/first.json", R"({ "order": 1 })");
        UseItems();
    }
};

// Loads the sword and checks the whole graph behind it: one load brings in the great sword and the
// hilt, and releasing handles takes them away again in step with who still holds them.
TEST_F(DataAssetTest, ADataAssetIsReadThroughTheTypeRegistryWithItsReferencesShared) {
    WriteItems();
    auto sword = Addressables::LoadAssetAsync<ItemData>("items/sword");
    // The load is asynchronous, so its status and result are read only after a step.
    Step();
    ASSERT_EQ(sword.Status(), AsyncOperationStatus::Succeeded);
    Ref<ItemData> item = sword.Result();
    EXPECT_EQ(item->name(), "sword");
    EXPECT_EQ(item->displayName, "Sword");
    EXPECT_EQ(item->power, 7);
    // The catalogue has no "prefabs/crate", yet the load succeeds: this field keeps just the key
    // and does not load its target, unlike upgrade and parts.
    EXPECT_EQ(item->prefab.RuntimeKey(), "prefabs/crate");
    ASSERT_TRUE(item->upgrade);
    EXPECT_EQ(item->upgrade->power, 12);
    ASSERT_EQ(item->parts.size(), 3u);
    // Null and the empty string both give an empty reference but keep their place in the list,
    // which is why the size is 3 and not 1.
    EXPECT_FALSE(item->parts[1]);
    EXPECT_FALSE(item->parts[2]);
    // One shared instance of the hilt for the sword and the great sword.
    EXPECT_EQ(item->parts[0], item->upgrade->parts[0]);
    EXPECT_EQ(AssetDatabase::LoadCount("items/hilt"), 1);
    // Three objects woke: the sword, the great sword and the hilt. A second copy of the hilt would
    // make it four.
    EXPECT_EQ(ItemData::awakes, 3);
    EXPECT_EQ(ItemData::enables, 3);

    // The guid is a key equal to the address. The great sword is already in memory as the sword's
    // upgrade, so this load returns that object and its load count stays at 1.
    auto great = Addressables::LoadAssetAsync<ItemData>("aa11bb22cc33dd44ee55ff6677889900");
    Step();
    EXPECT_EQ(great.Result(), item->upgrade);
    EXPECT_EQ(AssetDatabase::LoadCount("items/great-sword"), 1);

    // Dependencies go with the last holder.
    Addressables::Release(sword);
    EXPECT_FALSE(AssetDatabase::IsLoaded("items/sword"));
    // The handle on the great sword still keeps that item, which in turn keeps the hilt. Only the
    // sword goes at this point.
    EXPECT_TRUE(AssetDatabase::IsLoaded("items/hilt"));
    Addressables::Release(great);
    EXPECT_FALSE(AssetDatabase::IsLoaded("items/hilt"));
    EXPECT_EQ(ItemData::disables, 3);
    EXPECT_EQ(ItemData::destroys, 3);
}

// Yin's upgrade is yang and yang's upgrade is yin. The load must finish in spite of the cycle, and
// following it twice must lead back to the very same object, not to a second yin.
TEST_F(DataAssetTest, AssetsMayReferToEachOther) {
    WriteItems();
    auto yin = Addressables::LoadAssetAsync<ItemData>("items/yin");
    Step();
    ASSERT_EQ(yin.Status(), AsyncOperationStatus::Succeeded);
    ASSERT_TRUE(yin.Result()->upgrade);
    EXPECT_EQ(yin.Result()->upgrade->upgrade, yin.Result());
}

TEST_F(DataAssetTest, AMistypedDataAssetFailsItsLoadNamingFileAndMember) {
    WriteItems();
    auto broken = Addressables::LoadAssetAsync<ItemData>("items/broken");
    Step();
    ASSERT_EQ(broken.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(DescribeException(broken.OperationException()),
              "ContentException: " + At("items/broken.json") + ": member 'power': expected a 32-bit integer, found a string (\"lots\").");
    EXPECT_EQ(ItemData::destroys, 0);  // it never woke
    EXPECT_FALSE(AssetDatabase::IsLoaded("items/broken"));

    // A member no field reads (a misspelling) fails the load too, naming the field meant.
    Write("items/typo.json", R"({ "displayName": "Typo", "powr": 3 })");
    // The file is written before the step that loads it. Entries can be added one at a time on top
    // of the catalogue already in use.
    AssetDatabase::AddAsset(Entry("items/typo", "Testing.ItemData", "items/typo.json"));
    auto typo = Addressables::LoadAssetAsync<ItemData>("items/typo");
    Step();
    EXPECT_EQ(DescribeException(typo.OperationException()),
              "ContentException: " + At("items/typo.json") + ": unknown member 'powr' of Testing.ItemData; did you mean 'power'?");
    EXPECT_FALSE(AssetDatabase::IsLoaded("items/typo"));

    // No file is written for this entry. Adding it still works; the absence shows up only when the
    // load runs, as a failure of that operation.
    AssetDatabase::AddAsset(Entry("items/missing", "Testing.ItemData", "items/missing.json"));
    auto missing = Addressables::LoadAssetAsync<ItemData>("items/missing");
    Step();
    const std::string message = DescribeException(missing.OperationException()).str();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of the message is left open, and the whole of it is printed on failure.
    EXPECT_EQ(message.rfind("ContentException: " + At("items/missing.json").str() + ": the file of asset 'items/missing' could not be read", 0), 0u)
        << message;
}

// Objects made in code get their messages at once, with no step in between: creation wakes and
// enables, DestroyImmediate disables and destroys.
TEST_F(DataAssetTest, DataAssetsMessagesFollowTheirLife) {
    auto made = ScriptableObject::CreateInstance<ItemData>();
    EXPECT_EQ(ItemData::awakes, 1);
    EXPECT_EQ(ItemData::enables, 1);
    Object::DestroyImmediate(Ref<Object>(made));
    EXPECT_EQ(ItemData::disables, 1);
    EXPECT_EQ(ItemData::destroys, 1);
    EXPECT_THROW(ScriptableObject::CreateInstance(TypeOf<Spinner>()), ArgumentException);
    EXPECT_TRUE(ScriptableObject::CreateInstance(TypeOf<QuestData>()));
}

// Checks the written and the read form of a reference field. It is saved as its bare key string,
// null reads as an empty key, and a number is refused with a JsonException.
TEST_F(DataAssetTest, AssetReferenceFieldsAreTheirKeysAndCopyOnlyTheKey) {
    ItemData item;
    item.prefab = AssetReferenceGameObject("prefabs/crate");
    const String json = JsonSerialization::ToJson(item, false);
    // The string is compared whole, so it also pins the member order, the default power of 1, and
    // empty references being written as null.
    EXPECT_EQ(json, "{\"displayName\":null,\"power\":1,\"upgrade\":null,\"prefab\":\"prefabs/crate\",\"parts\":[],\"hideFlags\":0}");
    ItemData back;
    JsonSerialization::FromJsonOverwrite("{\"prefab\": null}", back);
    EXPECT_EQ(back.prefab.RuntimeKey(), "");
    EXPECT_THROW(JsonSerialization::FromJsonOverwrite("{\"prefab\": 4}", back), JsonException);
}

// --- text assets

struct LinesCase {
    const char* text;
    // The expected rows, without their line breaks.
    std::vector<std::string> lines;
};

// A break ends a row and does not start a new one, so "a\nb\n" has two rows, "\n" has one empty
// row and "" has none. "\r\n" counts as a single break, and a lone "\r" is a break too.
TEST(TextAssetLines, LinesEndAtEachBreakWithNoExtraRowAfterAFinalOne) {
    const LinesCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\rb", {"a", "b"}},
        {"x,1\r\ny,2", {"x,1", "y,2"}},
    };
    for (const auto& c : cases) {
        Engine::TextAsset asset{Engine::String(c.text)};
        std::vector<std::string> got;
        for (const auto& line : asset.lines()) got.push_back(line.str());
        EXPECT_EQ(got, c.lines) << c.text;
    }
    // The reader shares one position between its calls: ReadLine takes "one" and its break, and
    // ReadToEnd returns what is left. At the end ReadLine returns null, which keeps the end apart
    // from an empty row.
    Engine::TextLineReader reader("one\ntwo");
    EXPECT_EQ(reader.ReadLine(), "one");
    EXPECT_EQ(reader.ReadToEnd(), "two");
    EXPECT_TRUE(reader.ReadLine().IsNull());
}

TEST_F(DataAssetTest, ATextAssetHoldsItsFilesTextWithoutTheByteOrderMark) {
    WriteItems();
    auto rates = Addressables::LoadAssetAsync<TextAsset>("tables/rates");
    Step();
    ASSERT_EQ(rates.Status(), AsyncOperationStatus::Succeeded);
    // Only the mark is removed; the "\r\n" breaks stay in the text. Splitting into rows happens in
    // lines(), which gives 3 here because the final break adds none.
    EXPECT_EQ(rates.Result()->text(), "level,rate\r\n1,10\r\n2,20\r\n");
    EXPECT_EQ(rates.Result()->lines().size(), 3u);
    EXPECT_EQ(rates.Result()->name(), "rates");
}

// --- Resources

TEST_F(DataAssetTest, ResourcesLoadFindsAssetsByTheirPathOrNothing) {
    WriteItems();
    // Resources::Load returns its object directly, so no step is needed. The path is the entry's
    // "resource" value, not its address.
    Ref<ItemData> sword = Resources::Load<ItemData>("Items/Sword");
    ASSERT_TRUE(sword);
    EXPECT_EQ(sword->power, 7);
    EXPECT_EQ(Resources::Load<ItemData>("Items/Sword"), sword);
    EXPECT_EQ(AssetDatabase::LoadCount("items/sword"), 1);
    // An unknown path and a known path asked for as the wrong type both give an empty reference
    // instead of an exception.
    EXPECT_FALSE(Resources::Load("Items/Nothing"));
    EXPECT_FALSE(Resources::Load<QuestData>("Items/Sword"));
    Ref<Object> rates = Resources::Load("Rates");
    ASSERT_TRUE(rates);
    // The untyped load returns a plain Object reference, and casting it to an unrelated type
    // throws, in contrast to the typed load above.
    EXPECT_THROW(rates.Cast<GameObject>(), InvalidCastException);
    // The same instance as through Addressables.
    auto handle = Addressables::LoadAssetAsync<ItemData>("items/sword");
    Step();
    EXPECT_EQ(handle.Result(), sword);
}

// --- the catalogue

TEST_F(ContentTest, TheCatalogueGivesEachAssetItsKeysLabelsAndScenes) {
    Write("catalogue.json", R"({ "assets": [
        { "address": "ui/icons", "guid": "11112222333344445555666677778888", "type": "Engine.TextAsset",
          "file": "ui/icons.txt", "labels": ["ui", "icons"] },
        { "address": "scenes/home", "type": "Scene", "file": "scenes/home-base.json", "buildIndex": 2 } ] })");
    // Setting the root reads catalogue.json there and then, so the file has to be written first.
    AssetDatabase::SetContentRoot(String(root()));
    // The scene counts as an asset as well as being registered with the SceneManager.
    EXPECT_EQ(AssetDatabase::assetCount(), 2);
    const CatalogueEntry* icons = AssetDatabase::FindEntry("11112222333344445555666677778888");
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->address, "ui/icons");
    EXPECT_TRUE(icons->HasLabel("icons"));
    EXPECT_EQ(icons->Type(), &TypeOf<TextAsset>());
    const SceneEntry* home = SceneManager::FindEntry(2);
    ASSERT_NE(home, nullptr);
    // With no "scene" member the name comes from the file, so "scenes/home-base.json" gives
    // "home-base" although the address ends in "home". The address becomes the key.
    EXPECT_EQ(home->name, "home-base");
    EXPECT_EQ(home->key, "scenes/home");
}

struct BadCatalogue {
    const char* json;
    // The start of the expected message, after the catalogue's path; it may stop short of the full
    // text.
    const char* problem;
};

// Each case is one faulty catalogue. Setting the root must throw a ContentException that starts
// with the file and the problem, and must leave no assets registered.
TEST_F(ContentTest, ABadCatalogueNamesTheFileTheEntryAndTheProblem) {
    // Two cases need tracing. "scenes/../../b.json" goes one folder down and two up, so it ends
    // above the root. "one/arena.json" takes the scene name "arena" from its file, which clashes
    // with the explicit "scene" of the second entry.
    const BadCatalogue cases[] = {
        {R"({ "assets": [ { "type": "Engine.TextAsset", "file": "a.txt" } ] })", "member 'assets[0]': it has no address."},
        {R"({ "assets": [ { "address": "a", "type": "Engine.TextAsset", "file": "a.txt" },
                          { "address": "b", "guid": "a", "type": "Engine.TextAsset", "file": "b.txt" } ] })",
         "member 'assets[1]' ('b'): the key 'a' is already used by asset 'a'."},
        {R"({ "assets": [ { "address": "a", "type": "Engine.TextAsset", "file": "/etc/passwd" } ] })",
         "member 'assets[0].file' ('a'): the path '/etc/passwd' is absolute; files are named relative to the content root."},
        {R"({ "assets": [ { "address": "a", "type": "Engine.TextAsset", "file": "../secret.txt" } ] })",
         "member 'assets[0].file' ('a'): the path '../secret.txt' leaves the content root through a '..' segment."},
        {R"({ "assets": [ { "address": "a", "type": "Scene", "file": "scenes/../../b.json" } ] })",
         "member 'assets[0].file' ('a'): the path 'scenes/../../b.json' leaves the content root through a '..' segment."},
        {R"({ "assets": [ { "address": "a", "type": "Engine.TextAsset", "file": "a.txt", "lables": ["x"] } ] })",
         "member 'assets[0]': unknown member 'lables' of Engine.Content.CatalogueFileAsset; did you mean 'labels'?"},
        {R"({ "asset": [] })", "unknown member 'asset' of Engine.Content.CatalogueFile; did you mean 'assets'?"},
        {R"({ "assets": [ { "address": "a", "type": "Engine.TextAsset", "file": "a.txt", "buildIndex": 1 } ] })",
         "member 'assets[0]' ('a'): only scenes have a build index."},
        {R"({ "assets": [ { "address": "a", "type": "Engine.TextAsset" } ] })",
         "member 'assets[0]' ('a'): it has neither a file nor a factory."},
        {R"({ "assets": [ { "address": 5 } ] })", "member 'assets[0].address': expected a string or null, found a number (5)."},
        {R"({ "assets": [ { "address": "a", "type": "Scene", "file": "a.json", "buildIndex": 1 },
                          { "address": "b", "type": "Scene", "file": "b.json", "buildIndex": 1 } ] })",
         "member 'assets[1]' ('b'): the build index 1 is already used by asset 'a'."},
        {R"({ "assets": [ { "address": "a", "type": "Scene", "file": "one/arena.json" },
                          { "address": "b", "type": "Scene", "file": "two.json", "scene": "arena" } ] })",
         "member 'assets[1]' ('b'): the scene name 'arena' is already used by asset 'a'."},
        {R"({ "assets": [ { "address": "a", "type": "Scene", "file": ".json" } ] })", "member 'assets[0]' ('a'): its scene has no name."},
        {R"({ "assets": [ )", "broken JSON at line 1, column"},
    };
    for (const auto& c : cases) {
        Write("catalogue.json", c.json);
        try {
            AssetDatabase::SetContentRoot(String(root()));
            // Without this line a catalogue that was wrongly accepted would pass unnoticed, since
            // the checks on the message sit in the catch block.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const ContentException& e) {
            const std::string expected = At("catalogue.json").str() + ": " + c.problem;
            // Only as many characters as expected are compared. The broken JSON case relies on
            // this, as it leaves the column number open.
            EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << e.what();
        }
        // Loading is all or nothing: where the first entry is good and the second is bad, the
        // first is not kept either.
        EXPECT_EQ(AssetDatabase::assetCount(), 0);
    }
    std::filesystem::remove(std::filesystem::path(root()) / "catalogue.json");
    EXPECT_THROW(AssetDatabase::SetContentRoot(String(root())), ContentException);
}

// Links are judged by where they lead. One that stays under the root works, one that leaves it is
// refused, and the check is made both when the catalogue is read and when a file is loaded.
TEST_F(ContentTest, AFileReachedThroughALinkMustStayInsideTheContentRoot) {
    namespace fs = std::filesystem;
    Testing::TempFolder outside("dm_assets_outside");
    outside.Write("secret.txt", "not content");
    Write("tables/rates.csv", "level,rate");
    // Three links are set up: "alias" to a folder inside the root, "away" to a folder outside it,
    // and "secret.txt" to a single file outside it.
    fs::create_directory_symlink(fs::path(root()) / "tables", fs::path(root()) / "alias");
    fs::create_directory_symlink(outside.root(), fs::path(root()) / "away");
    fs::create_symlink(fs::path(outside.root()) / "secret.txt", fs::path(root()) / "secret.txt");

    // A link that stays inside is a path like any other.
    UseCatalogue(R"({ "assets": [ { "address": "rates", "type": "Engine.TextAsset", "file": "alias/rates.csv" } ] })");
    auto rates = Addressables::LoadAssetAsync<TextAsset>("rates");
    Step();
    ASSERT_EQ(rates.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(rates.Result()->text(), "level,rate");
    Addressables::Release(rates);

    for (const char* file : {"away/secret.txt", "secret.txt"}) {
        // The raw string ends at the first parenthesis followed by a quote, so the quote before
        // that parenthesis belongs to the JSON and opens the file name. The next raw string begins
        // with the one that closes it.
        Write("catalogue.json", R"({ "assets": [ { "address": "a", "type": "Engine.TextAsset", "file": ")" + std::string(file) +
                                    R"(" } ] })");
        try {
            AssetDatabase::SetContentRoot(String(root()));
            ADD_FAILURE() << "no error for " << file;
        } catch (const ContentException& e) {
            // The message names the part of the path that is the link, so for "away/secret.txt" it
            // is the folder "away" and not the file.
            const std::string link = std::string(file) == "secret.txt" ? "secret.txt" : "away";
            EXPECT_EQ(std::string(e.what()), At("catalogue.json").str() + ": member 'assets[0].file' ('a'): the path '" + file +
                                                 "' leaves the content root through the symbolic link '" + link + "'.");
        }
    }

    // A link made after the catalogue was read is refused when the file is loaded.
    UseCatalogue(R"({ "assets": [ { "address": "later", "type": "Engine.TextAsset", "file": "later.txt" } ] })");
    // The order matters: the catalogue is accepted while "later.txt" does not exist yet, so only
    // the check at load time can catch the link.
    fs::create_symlink(fs::path(outside.root()) / "secret.txt", fs::path(root()) / "later.txt");
    auto later = Addressables::LoadAssetAsync<TextAsset>("later");
    Step();
    ASSERT_EQ(later.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(DescribeException(later.OperationException()),
              "ContentException: " + At("later.txt") +
                  ": asset 'later': the path 'later.txt' leaves the content root through the symbolic link 'later.txt'.");
}

// The scene made in code is registered first and holds build index 3. The catalogue's claim to the
// same index must surface as a ContentException that starts with the catalogue's path, with no
// asset left behind.
TEST_F(ContentTest, ACatalogueSceneClashingWithASceneRegisteredInCodeIsAContentError) {
    SceneEntry code;
    code.name = "Code";
    code.buildIndex = 3;
    // The builder does nothing, as the scene is never opened here; only its name and index matter.
    code.builder = [](Scene) {};
    SceneManager::Register(code);
    Write("catalogue.json", R"({ "assets": [ { "address": "scenes/x", "type": "Scene", "file": "x.json", "buildIndex": 3 } ] })");
    try {
        AssetDatabase::SetContentRoot(String(root()));
        ADD_FAILURE() << "no error";
    } catch (const ContentException& e) {
        EXPECT_EQ(std::string(e.what()),
                  At("catalogue.json").str() + ": Build index 3 of scene 'x' is already used by scene 'Code'.");
    }
    EXPECT_EQ(AssetDatabase::assetCount(), 0);
}

TEST_F(ContentTest, AssetsMadeInCodeLoadThroughTheirFactoryAndRegisteredKinds) {
    UseCatalogue(R"({ "assets": [] })");
    int made = 0;
    CatalogueEntry code = Entry("code/quest", "Testing.QuestData", "");
    // The factory takes the place of a file, so the entry's file is empty. It captures a local
    // counter by reference and must not run after this test has returned.
    code.factory = [&made] {
        ++made;
        auto q = ScriptableObject::CreateInstance<QuestData>();
        q->order = 9;
        return std::shared_ptr<Object>(q);
    };
    AssetDatabase::AddAsset(code);
    // A repeated address is refused with an ArgumentException here, whereas the same clash inside
    // a catalogue file is a ContentException.
    EXPECT_THROW(AssetDatabase::AddAsset(Entry("code/quest", "Testing.QuestData", "x.json")), ArgumentException);
    auto handle = Addressables::LoadAssetAsync<QuestData>("code/quest");
    Step();
    EXPECT_EQ(handle.Result()->order, 9);
    EXPECT_EQ(made, 1);

    // A kind registered for a type serves it and the types derived from it.
    EXPECT_EQ(AssetKinds::Find(TypeOf<QuestData>()), &ScriptableObject::LoadAsset);
    // This loader replaces the general one for QuestData and stores the length of the file's text,
    // so "abcd" gives an order of 4. JSON parsing would have failed on that text, which shows that
    // this loader ran.
    AssetKinds::Register<QuestData>([](AssetLoadContext& context) -> std::shared_ptr<Object> {
        auto q = ScriptableObject::CreateInstance<QuestData>();
        q->order = static_cast<int32_t>(context.ReadText().size());
        return q;
    });
    Write("quests/raw.txt", "abcd");
    AssetDatabase::AddAsset(Entry("quests/raw", "Testing.QuestData", "quests/raw.txt"));
    auto raw = Addressables::LoadAssetAsync<QuestData>("quests/raw");
    Step();
    EXPECT_EQ(raw.Result()->order, 4);
    // The registration is shared state that outlasts the test, so the usual loader is put back.
    // Otherwise later tests would get text lengths instead of quests read from JSON.
    AssetKinds::Register<QuestData>(&ScriptableObject::LoadAsset);
}

} // namespace
} // namespace AssetTests
