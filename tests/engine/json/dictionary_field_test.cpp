// Dictionaries as serialized fields: JSON entries in enumeration order,
// reading with duplicate and null keys refused, asset references as values
// (data assets read from content), and the copy Instantiate makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentReferences.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/json/FieldReader.h"
#include "engine/json/FieldWriter.h"
#include "engine/json/JsonSerialization.h"
#include "engine/render/Sprite.h"
#include "support/TempFolder.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;

// Dictionary fields are taken through JSON text, through content files with asset references, and
// through Instantiate, and their entries must keep their order on each route. The types below hold
// the dictionaries, and their registration gives the serializer the member names. The plain tests
// convert a Tally directly. The content tests write a folder of files and a catalogue, load assets
// by address through the asset database, and then write, read or copy what was loaded. That
// database is shared state, so the fixture clears it before and after a test.
enum class Slot : int32_t { Head = 0, Hands = 2, Feet = 5 };

// Three shapes of dictionary field are covered here: text keys, enumeration keys, and a dictionary
// that may itself be missing.
struct Tally {
    ENGINE_TYPE(Tally, void)
    Dictionary<String, int32_t> counts;
    // Keys are written as the enumeration's number, so Feet becomes 5 and not "Feet" or its
    // position 2.
    Dictionary<Slot, String> slots;
    // The pointer can be null, which is written as null; the two dictionaries held by value are
    // written as [] when empty.
    std::shared_ptr<Dictionary<int32_t, float>> weights;
};

// A small asset for others to refer to; its caption tells which file an instance was read from.
class Portrait : public ScriptableObject {
    ENGINE_TYPE(Portrait, ScriptableObject)
public:
    String caption;
};

// A named dictionary type, as designer data declares them.
class NamedSprites : public Dictionary<String, Ref<Sprite>> {};

class Roster : public ScriptableObject {
    ENGINE_TYPE(Roster, ScriptableObject)
public:
    Dictionary<String, int32_t> ranks;
    Dictionary<String, Ref<Portrait>> portraits;
    // The field's type only derives from Dictionary, yet it must be read, written and copied like
    // one.
    NamedSprites icons;
};

// Object references appear here both as values and as keys, which Instantiate has to redirect when
// they point into the copied hierarchy.
class Rig : public MonoBehaviour {
    ENGINE_TYPE(Rig, MonoBehaviour)
public:
    Dictionary<String, Ref<Transform>> bones;
    // With references as keys, redirecting one changes where it belongs in the table, so the copy
    // cannot simply take over the old layout.
    Dictionary<Ref<Transform>, int32_t> depths;
    std::shared_ptr<Dictionary<String, int32_t>> tags;
};

// Members are written in the order of these calls, which the expected JSON text relies on. The
// name given here also becomes the front part of the type name, as in "Testing.Portrait" in the
// catalogue.
ENGINE_DEFINE_TYPE(Tally, "Testing") {
    type.Field("counts", &Tally::counts);
    type.Field("slots", &Tally::slots);
    type.Field("weights", &Tally::weights);
}
ENGINE_DEFINE_TYPE(Portrait, "Testing") { type.Field("caption", &Portrait::caption); }
ENGINE_DEFINE_TYPE(Roster, "Testing") {
    type.Field("ranks", &Roster::ranks);
    type.Field("portraits", &Roster::portraits);
    type.Field("icons", &Roster::icons);
}
ENGINE_DEFINE_TYPE(Rig, "Testing") {
    type.Field("bones", &Rig::bones);
    type.Field("depths", &Rig::depths);
    type.Field("tags", &Rig::tags);
}

// The keys come out in enumeration order, so comparing two of these vectors checks the order as
// well as the content. The hash and equality types are parameters too, so that dictionaries with
// different key types fit.
template <class K, class V, class H, class E>
std::vector<K> KeysOf(const Dictionary<K, V, H, E>& d) {
    return d.Keys().ToVector();
}

// Returns the message of the failure. If bad input is accepted, the result is "no error", which
// matches none of the expected messages and so fails the test.
std::string ReadError(const char* json) {
    try {
        JsonSerialization::FromJson<Tally>(json);
    } catch (const JsonException& e) {
        return e.what();
    }
    return "no error";
}

TEST(DictionaryField, EntriesAreWrittenInEnumerationOrderAndReadBackInIt) {
    Tally t;
    t.counts.Add("zeta", 1);
    t.counts.Add("alpha", 2);
    t.counts.Add("mid", 3);
    // Removing the middle entry leaves a gap, so the enumeration order will differ from the order
    // of adding.
    t.counts.Remove("alpha");
    t.counts.Add("last", 4);  // takes the freed slot: zeta, last, mid
    t.slots.Add(Slot::Feet, "boots");
    // A null text must stay null and not turn into an empty string; it is written as null and
    // checked again after reading.
    t.slots.Add(Slot::Head, String());
    t.weights = std::make_shared<Dictionary<int32_t, float>>();
    // The float nearest to 0.1 must be printed as 0.1, not with the extra digits it would show as
    // a double, and still read back as the same float.
    t.weights->Add(3, 0.1f);

    const String json = JsonSerialization::ToJson(t, false);
    EXPECT_EQ(json,
              "{\"counts\":[{\"key\":\"zeta\",\"value\":1},{\"key\":\"last\",\"value\":4},{\"key\":\"mid\",\"value\":3}],"
              "\"slots\":[{\"key\":5,\"value\":\"boots\"},{\"key\":0,\"value\":null}],"
              "\"weights\":[{\"key\":3,\"value\":0.1}]}");

    auto back = JsonSerialization::FromJson<Tally>(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(KeysOf(back->counts), (std::vector<String>{"zeta", "last", "mid"}));
    EXPECT_EQ(back->counts.Get("last"), 4);
    EXPECT_EQ(KeysOf(back->slots), (std::vector<Slot>{Slot::Feet, Slot::Head}));
    EXPECT_TRUE(back->slots.Get(Slot::Head).IsNull());
    ASSERT_TRUE(back->weights);
    EXPECT_EQ(back->weights->Get(3), 0.1f);
    // Writing the result once more gives the same text, so neither order nor values drift over
    // repeated saves.
    EXPECT_EQ(JsonSerialization::ToJson(*back, false), json);

    // Reading replaces the whole dictionary; null empties it, or the nullable one.
    Tally target;
    // The old key must be gone after reading; entries are not merged into what was there.
    target.counts.Add("old", 9);
    target.weights = std::make_shared<Dictionary<int32_t, float>>();
    JsonSerialization::FromJsonOverwrite("{\"counts\": [{\"key\": \"new\", \"value\": 1}], \"slots\": null, \"weights\": null}",
                                         target);
    EXPECT_EQ(KeysOf(target.counts), (std::vector<String>{"new"}));
    EXPECT_EQ(target.slots.Count(), 0);
    EXPECT_FALSE(target.weights);
    // Both members were given null, but the dictionary held by value becomes empty and is written
    // as [], while the pointer is reset and stays null.
    EXPECT_EQ(JsonSerialization::ToJson(target, false), "{\"counts\":[{\"key\":\"new\",\"value\":1}],\"slots\":[],\"weights\":null}");
}

TEST(DictionaryField, BadEntriesAreErrorsNamingTheEntry) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The path in a message gives the position of the offending entry, counted from 0. For the
    // keys a, b, a it is counts[2], the later one of the duplicates. The nullable dictionary also
    // lists null among the things it accepts.
    const Case cases[] = {
        {R"({"counts": [{"key": "a", "value": 1}, {"key": "b", "value": 2}, {"key": "a", "value": 3}]})",
         "member 'counts[2].key': duplicate key \"a\"; an earlier entry has it."},
        {R"({"slots": [{"key": 2, "value": "x"}, {"key": 2, "value": "y"}]})",
         "member 'slots[1].key': duplicate key 2; an earlier entry has it."},
        {R"({"counts": [{"key": null, "value": 1}]})", "member 'counts[0].key': a dictionary key cannot be null, found null."},
        {R"({"counts": {"a": 1}})", "member 'counts': expected an array of {\"key\": ..., \"value\": ...} entries, found an object"},
        {R"({"counts": [["a", 1]]})", "member 'counts[0]': expected an entry {\"key\": ..., \"value\": ...}, found an array"},
        {R"({"counts": [{"value": 1}]})", "member 'counts[0]': the entry has no \"key\"."},
        {R"({"counts": [{"key": "a"}]})", "member 'counts[0]': the entry has no \"value\"."},
        {R"({"counts": [{"key": "a", "value": "one"}]})",
         "member 'counts[0].value': expected a 32-bit integer, found a string (\"one\")."},
        {R"({"slots": [{"key": "Head", "value": "x"}]})",
         "member 'slots[0].key': expected an integer (an enumeration value), found a string (\"Head\")."},
        {R"({"weights": {"3": 0.5}})", "member 'weights': expected an array or null, found an object"},
    };
    for (const Case& c : cases) {
        const std::string message = ReadError(c.json);
        // Only a part of the message is compared, since the full text may have more around it.
        EXPECT_NE(message.find(c.message), std::string::npos) << c.json << "\n  gave: " << message;
    }
}

// --- data assets from content

// Names the assets of a content folder by their keys, for writing.
class AssetNames : public JsonReferenceResolver {
public:
    // Assets are found by address, so they must stay alive while this map is in use.
    std::unordered_map<const Object*, std::string> keys;
    // An asset without a name here makes the lookup throw, so a forgotten one ends the test
    // instead of being written wrongly.
    JsonValue WriteReference(Object& target, const FieldKind&) override { return keys.at(&target); }
};

class DictionaryContentTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        // Assets left from an earlier test must not answer for the same addresses, so the database
        // is emptied first.
        AssetDatabase::Clear();
        EngineTest::SetUp();
        Write("portraits/knight.json", R"({ "caption": "Knight" })");
        Write("portraits/mage.json", R"({ "caption": "Mage" })");
        Write("sprites/sword.json", R"({ "rect": { "x": 0, "y": 0, "width": 8, "height": 4 } })");
        // The references come in several forms: a plain address, an object with "$asset", and an
        // empty string for no asset. The mage appears twice, under different keys, to show that a
        // repeated value is allowed where a repeated key is not.
        Write("rosters/main.json", R"({
            "ranks": [ { "key": "mage", "value": 2 }, { "key": "knight", "value": 1 } ],
            "portraits": [ { "key": "mage", "value": "portraits/mage" },
                           { "key": "knight", "value": { "$asset": "portraits/knight" } },
                           { "key": "nobody", "value": "" },
                           { "key": "again", "value": "portraits/mage" } ],
            "icons": [ { "key": "sword", "value": "sprites/sword" } ] })");
        // The two entries have different values, so nothing but the key can make them clash.
        Write("rosters/twice.json", R"({
            "portraits": [ { "key": "mage", "value": "portraits/mage" }, { "key": "mage", "value": "portraits/knight" } ] })");
        Write("rosters/keyless.json", R"({ "portraits": [ { "key": null, "value": "portraits/mage" } ] })");
        Write("rosters/noted.json", R"({ "portraits": [ { "key": "mage", "value": "portraits/mage", "note": "old" } ] })");
        // The catalogue ties an address to the type to create and the file to read; the tests load
        // by address alone.
        Write("catalogue.json", R"({ "assets": [
            { "address": "portraits/knight", "type": "Testing.Portrait", "file": "portraits/knight.json" },
            { "address": "portraits/mage", "type": "Testing.Portrait", "file": "portraits/mage.json" },
            { "address": "sprites/sword", "type": "Engine.Sprite", "file": "sprites/sword.json" },
            { "address": "rosters/main", "type": "Testing.Roster", "file": "rosters/main.json" },
            { "address": "rosters/twice", "type": "Testing.Roster", "file": "rosters/twice.json" },
            { "address": "rosters/keyless", "type": "Testing.Roster", "file": "rosters/keyless.json" },
            { "address": "rosters/noted", "type": "Testing.Roster", "file": "rosters/noted.json" } ] })");
        // The root is set once all the files, the catalogue included, are in place.
        AssetDatabase::SetContentRoot(String(root_));
    }
    void TearDown() override {
        // The engine's objects are taken down first, and the database they may have loaded from is
        // emptied after that.
        EngineTest::TearDown();
        AssetDatabase::Clear();
    }

    void Write(const std::string& relative, const std::string& text) { folder_.Write(relative, text); }
    String At(const std::string& relative) const { return String(root_ + "/" + relative); }

    // The load is asynchronous, so a frame has to run before the handle has a status to check. If
    // the load fails, the exception is printed with the failed check.
    template <class T>
    Ref<T> Load(const char* key) {
        auto handle = Addressables::LoadAssetAsync<T>(key);
        Step();
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded) << DescribeException(handle.OperationException());
        return handle.Result();
    }
    // The counterpart of Load for files that must be refused: it expects the failure and returns
    // its description, type name included.
    String LoadError(const char* key) {
        auto handle = Addressables::LoadAssetAsync<Roster>(key);
        Step();
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
        return DescribeException(handle.OperationException());
    }

private:
    // This member must be declared before root_, because members are initialised in that order and
    // root_ refers into it.
    Testing::TempFolder folder_{"dm_dictionary_test"};
    const std::string& root_ = folder_.root();
};

TEST_F(DictionaryContentTest, ADataAssetReadsItsDictionariesWithAssetReferencesSharedAsInLists) {
    Ref<Roster> roster = Load<Roster>("rosters/main");
    ASSERT_TRUE(roster);
    EXPECT_EQ(KeysOf(roster->ranks), (std::vector<String>{"mage", "knight"}));
    EXPECT_EQ(KeysOf(roster->portraits), (std::vector<String>{"mage", "knight", "nobody", "again"}));
    ASSERT_TRUE(roster->portraits.Get("mage"));
    EXPECT_EQ(roster->portraits.Get("mage")->caption, "Mage");
    EXPECT_EQ(roster->portraits.Get("knight")->caption, "Knight");
    // The key is there with an empty reference; an entry without an asset is not dropped.
    EXPECT_FALSE(roster->portraits.Get("nobody"));
    EXPECT_EQ(roster->portraits.Get("again"), roster->portraits.Get("mage"));  // one shared instance
    // Two entries use this asset, yet its file was read just once.
    EXPECT_EQ(AssetDatabase::LoadCount("portraits/mage"), 1);
    ASSERT_TRUE(roster->icons.Get("sword"));
    // The width comes from the sprite's file, so the reference leads to the loaded asset and not
    // to a blank one.
    EXPECT_EQ(roster->icons.Get("sword")->rect().width(), 8.0f);

    // Written back with the assets' keys, and read again in the same order.
    AssetNames names;
    // The resolver compares object addresses, so the names are attached to the very instances the
    // roster refers to.
    names.keys[roster->portraits.Get("mage").get()] = "portraits/mage";
    names.keys[roster->portraits.Get("knight").get()] = "portraits/knight";
    names.keys[roster->icons.Get("sword").get()] = "sprites/sword";
    FieldWriter writer(&names);
    const JsonValue json = writer.WriteMembers(TypeOf<Roster>(), roster.get());
    // The form used in the file is not kept: the "$asset" object is written as a plain address and
    // the empty string as null.
    EXPECT_EQ(Json::Print(json["portraits"]),
              "[{\"key\":\"mage\",\"value\":\"portraits/mage\"},{\"key\":\"knight\",\"value\":\"portraits/knight\"},"
              "{\"key\":\"nobody\",\"value\":null},{\"key\":\"again\",\"value\":\"portraits/mage\"}]");
    EXPECT_EQ(Json::Print(json["icons"]), "[{\"key\":\"sword\",\"value\":\"sprites/sword\"}]");

    const std::unordered_map<std::string, Ref<Object>> assets = {
        {"portraits/mage", Ref<Object>(roster->portraits.Get("mage"))},
        {"portraits/knight", Ref<Object>(roster->portraits.Get("knight"))},
        {"sprites/sword", Ref<Object>(roster->icons.Get("sword"))}};
    // Addresses are resolved from the map of assets already loaded, and one that is not in it
    // throws. The copy therefore ends up with the same instances, as the checks below confirm.
    ContentReferences references([&assets](const String& key) { return assets.at(key.str()).lock(); }, false);
    auto copy = ScriptableObject::CreateInstance<Roster>();
    FieldReader reader("copy", &references);
    reader.ReadMembers(TypeOf<Roster>(), copy.get(), json);
    // The ranks were not compared as text above, so their order is checked here after the round
    // trip.
    EXPECT_EQ(KeysOf(copy->ranks), KeysOf(roster->ranks));
    EXPECT_EQ(KeysOf(copy->portraits), KeysOf(roster->portraits));
    EXPECT_EQ(copy->portraits.Get("knight"), roster->portraits.Get("knight"));
    EXPECT_EQ(copy->icons.Get("sword"), roster->icons.Get("sword"));
}

TEST_F(DictionaryContentTest, ADuplicateOrNullKeyOrAnUnknownEntryMemberInAFileFailsTheLoadNamingIt) {
    // The message leads from the file to the member and the entry, so whoever edits the content
    // can find the spot.
    EXPECT_EQ(LoadError("rosters/twice"),
              "ContentException: " + At("rosters/twice.json") + ": member 'portraits[1].key': duplicate key \"mage\"; an earlier entry has it.");
    EXPECT_EQ(LoadError("rosters/keyless"),
              "ContentException: " + At("rosters/keyless.json") + ": member 'portraits[0].key': a dictionary key cannot be null, found null.");
    // Content is read strictly: an entry has its key and value, nothing else.
    EXPECT_EQ(LoadError("rosters/noted"),
              "ContentException: " + At("rosters/noted.json") + ": member 'portraits[0]': unknown member 'note' of a dictionary entry.");
}

TEST_F(DictionaryContentTest, InstantiateCopiesADataAssetsDictionariesInTheirOrder) {
    Ref<Roster> roster = Load<Roster>("rosters/main");
    ASSERT_TRUE(roster);
    // The order is disturbed on purpose: the first slot is freed and used again, so it no longer
    // matches the order of adding.
    roster->ranks.Remove("mage");
    roster->ranks.Add("squire", 3);
    roster->ranks.Add("page", 4);
    const std::vector<String> order = {"squire", "knight", "page"};  // squire took the freed slot
    // The starting order is asserted first, as comparing the copy would mean nothing if it were
    // different.
    ASSERT_EQ(KeysOf(roster->ranks), order);

    Ref<Roster> copy = Object::Instantiate(roster);
    ASSERT_TRUE(copy);
    EXPECT_EQ(KeysOf(copy->ranks), order);
    EXPECT_EQ(copy->ranks.Get("page"), 4);
    EXPECT_EQ(KeysOf(copy->portraits), KeysOf(roster->portraits));
    // Other assets are not part of the copy: the references are kept.
    EXPECT_EQ(copy->portraits.Get("mage"), roster->portraits.Get("mage"));
    EXPECT_EQ(copy->icons.Get("sword"), roster->icons.Get("sword"));
    // Adding to the copy must not reach the original, so the two cannot share their entries.
    copy->ranks.Add("extra", 5);
    EXPECT_FALSE(roster->ranks.ContainsKey("extra"));
}

TEST_F(DictionaryContentTest, InstantiateRemapsKeysAndValuesThatPointIntoTheCopy) {
    auto outside = GameObject::New("Outside");
    // The hand becomes a child of the prefab and so belongs to what is copied; the outside object
    // does not. Each of them is used once as a value and once as a key.
    auto prefab = GameObject::NewAsset("Prefab", {&TypeOf<Rig>()});
    auto hand = GameObject::NewAsset("Hand");
    hand->transform()->SetParent(prefab->transform());
    Ref<Rig> rig = prefab->GetComponent<Rig>();
    rig->bones.Add("hand", hand->transform());
    rig->bones.Add("world", outside->transform());
    rig->depths.Add(hand->transform(), 1);
    rig->depths.Add(outside->transform(), 0);
    rig->tags = std::make_shared<Dictionary<String, int32_t>>();
    rig->tags->Add("boss", 1);

    // Instantiating a component copies the whole object it sits on, children included, and returns
    // the matching component of the copy.
    Ref<Rig> copy = Object::Instantiate(rig);
    ASSERT_TRUE(copy);
    // The hand was the prefab's only child, so child 0 of the copy is the hand's counterpart.
    Transform* copiedHand = copy->transform()->GetChild(0);
    EXPECT_EQ(KeysOf(copy->bones), (std::vector<String>{"hand", "world"}));
    EXPECT_EQ(copy->bones.Get("hand").get(), copiedHand);
    EXPECT_EQ(copy->bones.Get("world").get(), outside->transform());
    // Exactly two entries means a redirected key replaced the old one and was not added next to
    // it.
    ASSERT_EQ(copy->depths.Count(), 2);
    // Finding the entry by the new transform shows that the table was built for the new key;
    // swapping the key in place would leave it under the old hash.
    EXPECT_EQ(copy->depths.Get(copiedHand), 1);
    EXPECT_EQ(copy->depths.Get(outside->transform()), 0);
    // The original hand must no longer be a key, or the copy would still point into the prefab.
    EXPECT_FALSE(copy->depths.ContainsKey(hand->transform()));
    ASSERT_TRUE(copy->tags);
    EXPECT_NE(copy->tags, rig->tags);  // a dictionary of its own
    EXPECT_EQ(copy->tags->Get("boss"), 1);
}

} // namespace
