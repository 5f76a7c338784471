// Records through the member tables: member order (own members first, then
// inherited), the encodings of every field kind, reading in any layout, and
// the messages of mistyped input.
#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2Int.h"
#include "engine/core/Vector3.h"
#include "engine/json/JsonSerialization.h"
#include "engine/json/JsonUtility.h"

namespace {

using namespace Engine;

// Runs sample records through JsonSerialization and JsonUtility and compares the exact text, the
// values read back and the exact error messages. Each record pairs a struct with an
// ENGINE_DEFINE_TYPE block, and only the fields that block names travel through JSON. The expected
// texts list members in the order of the Field calls, so adding, renaming or reordering one means
// changing those texts too. The types come in groups, each defined just before the tests that use
// it: a nested save, polymorphic and hooked records, engine value types, then snapshots.
enum class Phase : int32_t { None = 0, Battle = 3, Results = 7 };

struct Metadata {
    ENGINE_TYPE(Metadata, void)
    String saveId;
    // A String that was never set is null, not empty, so it is written as null and must read back
    // with IsNull() true.
    String lineageId;
    String overwriteId;
    int32_t saveCount = 0;
    int64_t date = 0;
    String name;
};

struct SaveBase {
    ENGINE_TYPE(SaveBase, void)
    virtual ~SaveBase() = default;
    // Built with its owner, so tests can write through the pointer unchecked, and a save read from
    // text without this member still has a metadata object.
    std::shared_ptr<Metadata> metadata = std::make_shared<Metadata>();
};

struct Entry {
    ENGINE_TYPE(Entry, void)
    String id;
    int32_t level = 0;
    float weight = 0.0f;
    bool active = false;
    // Travels as the enumerator's numeric value. Results is written as 7, not as its position 2 or
    // its name, and the name "Battle" is refused on reading.
    Phase phase = Phase::None;
    // The default is visible to the tests: an entry read from text without a pin must still be
    // black.
    Color pin = Color::black();
    std::vector<int32_t> marks;
};

struct GameSave : SaveBase {
    ENGINE_TYPE(GameSave, SaveBase)
    String title;
    std::vector<std::shared_ptr<Entry>> entries;
    std::shared_ptr<Entry> selected;
    uint64_t checksum = 0;
    int32_t untouched = 42;  // not in the table
};

ENGINE_DEFINE_TYPE(Metadata, "Testing") {
    type.Field("saveId", &Metadata::saveId);
    type.Field("lineageId", &Metadata::lineageId);
    type.Field("overwriteId", &Metadata::overwriteId);
    type.Field("saveCount", &Metadata::saveCount);
    type.Field("date", &Metadata::date);
    type.Field("name", &Metadata::name);
}
// Lists only the member SaveBase declares. Types derived from it pick it up through the base named
// in their ENGINE_TYPE line, so they must not list it again.
ENGINE_DEFINE_TYPE(SaveBase, "Testing") { type.Field("metadata", &SaveBase::metadata); }
ENGINE_DEFINE_TYPE(Entry, "Testing") {
    type.Field("id", &Entry::id);
    type.Field("level", &Entry::level);
    type.Field("weight", &Entry::weight);
    type.Field("active", &Entry::active);
    type.Field("phase", &Entry::phase);
    type.Field("pin", &Entry::pin);
    type.Field("marks", &Entry::marks);
}
// The inherited metadata is absent here yet ends the written text, because own members are written
// before those of the base.
ENGINE_DEFINE_TYPE(GameSave, "Testing") {
    type.Field("title", &GameSave::title);
    type.Field("entries", &GameSave::entries);
    type.Field("selected", &GameSave::selected);
    type.Field("checksum", &GameSave::checksum);
}

// Builds a new tree on each call, so a test may change its copy without affecting the others. The
// values sit at edges on purpose: an empty string beside null ones, a null list element, a
// negative number and the limits of the 64-bit types.
std::shared_ptr<GameSave> SampleSave() {
    auto save = std::make_shared<GameSave>();
    save->title = "Dawn";
    auto e = std::make_shared<Entry>();
    // Empty rather than null, so the text must hold "" here and the copy must not turn it into
    // null.
    e->id = "";
    e->level = -3;
    // Not exactly representable in binary. Widened to double it would print as
    // 0.10000000149011612, so the expected 0.1 proves the field is written at float precision.
    e->weight = 0.1f;
    e->active = true;
    e->phase = Phase::Results;
    e->pin = Color(1.0f, 0.5f, 0.25f, 1.0f);
    e->marks = {1, 2};
    // The null element has to keep its place as null in the text; dropping it would change the
    // list's size and the index of whatever followed.
    save->entries = {e, nullptr};
    // Above the signed 64-bit range and beyond what a double holds exactly, so a detour through
    // either type would change the digits.
    save->checksum = UINT64_MAX;
    save->metadata->saveId = "slot-1";
    save->metadata->saveCount = 2;
    save->metadata->date = INT64_MAX;
    return save;
}

// Pins the whole compact text, which the false argument selects. Any change to member order,
// number form or null handling shows up here first.
TEST(JsonRecords, OwnMembersComeFirstThenInheritedOnesInDeclarationOrder) {
    EXPECT_EQ(JsonSerialization::ToJson(*SampleSave(), false),
              "{\"title\":\"Dawn\","
              "\"entries\":[{\"id\":\"\",\"level\":-3,\"weight\":0.1,\"active\":true,\"phase\":7,"
              "\"pin\":{\"r\":1,\"g\":0.5,\"b\":0.25,\"a\":1},\"marks\":[1,2]},null],"
              "\"selected\":null,\"checksum\":18446744073709551615,"
              "\"metadata\":{\"saveId\":\"slot-1\",\"lineageId\":null,\"overwriteId\":null,\"saveCount\":2,"
              "\"date\":9223372036854775807,\"name\":null}}");
}

TEST(JsonRecords, ARecordTreeSurvivesARoundTrip) {
    auto original = SampleSave();
    // The sample holds the largest date, and this swaps in the smallest, so both ends of the
    // signed range are covered between the two tests.
    original->metadata->date = INT64_MIN;
    auto back = JsonSerialization::FromJson<GameSave>(JsonSerialization::ToJson(*original));
    // The ASSERT checks here and below end the test before a null pointer or a short list is
    // dereferenced; the EXPECT checks let it go on.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title, "Dawn");
    ASSERT_EQ(back->entries.size(), 2u);
    ASSERT_TRUE(back->entries[0]);
    EXPECT_FALSE(back->entries[1]);
    const Entry& e = *back->entries[0];
    EXPECT_FALSE(e.id.IsNull());
    EXPECT_EQ(e.id, "");
    EXPECT_EQ(e.level, -3);
    // Exact comparison is right here: the shortest text of a float must read back as the same
    // float, so no tolerance is needed.
    EXPECT_EQ(e.weight, 0.1f);
    EXPECT_TRUE(e.active);
    EXPECT_EQ(e.phase, Phase::Results);
    EXPECT_TRUE(e.pin.Equals(Color(1.0f, 0.5f, 0.25f, 1.0f)));
    EXPECT_EQ(e.marks, (std::vector<int32_t>{1, 2}));
    EXPECT_FALSE(back->selected);
    EXPECT_EQ(back->checksum, UINT64_MAX);
    EXPECT_EQ(back->metadata->saveId, "slot-1");
    EXPECT_TRUE(back->metadata->lineageId.IsNull());
    EXPECT_TRUE(back->metadata->name.IsNull());
    EXPECT_EQ(back->metadata->date, INT64_MIN);
    // The text of the copy is the text of the original.
    EXPECT_EQ(JsonSerialization::ToJson(*back), JsonSerialization::ToJson(*original));
}

// Members are matched by name, not position: metadata comes first here although writing puts it
// last. Unknown members are skipped along with everything nested in them, and a "$type" on the
// root that names no type of this test raises no error.
TEST(JsonRecords, ReadingTakesAnyLayoutKeepsDefaultsAndIgnoresUnknownMembers) {
    auto save = JsonSerialization::FromJson<GameSave>(
        "  {\"metadata\": {\"date\": 637000000000000000, \"bonus\": [1, {\"x\": 2}]},\n"
        "   \"unknown\": {\"deep\": true}, \"$type\": \"ignored\",\n"
        "   \"entries\": [ {\"level\": 2.0} ] }");
    EXPECT_TRUE(save->title.IsNull());
    EXPECT_EQ(save->metadata->date, 637000000000000000);
    EXPECT_EQ(save->metadata->saveCount, 0);
    ASSERT_EQ(save->entries.size(), 1u);
    // A number with a zero fraction counts as an integer, so 2.0 gives 2, while the 1.5 in the
    // mistyped cases is refused.
    EXPECT_EQ(save->entries[0]->level, 2);
    EXPECT_TRUE(save->entries[0]->pin.Equals(Color::black()));  // the constructor's default
    // Still 42 because a field outside the table is never touched by reading and keeps the value
    // its initializer gave it.
    EXPECT_EQ(save->untouched, 42);
}

// A member given as null is cleared, while a member left out is kept. The rule holds inside nested
// records as well: saveCount becomes 9 while saveId stays "slot-1".
TEST(JsonRecords, OverwritingKeepsWhatTheTextLeavesOut) {
    auto save = SampleSave();
    JsonSerialization::FromJsonOverwrite("{\"title\": null, \"metadata\": {\"saveCount\": 9}}", *save);
    EXPECT_TRUE(save->title.IsNull());
    EXPECT_EQ(save->metadata->saveCount, 9);
    EXPECT_EQ(save->metadata->saveId, "slot-1");
    EXPECT_EQ(save->entries.size(), 2u);
}

struct BadCase {
    const char* json;
    const char* message;
};

// The path in a message grows on the way down: a dot before a nested member and an index in
// brackets, as in entries[0].marks[1]. An error at the root has no path, so the message for [1, 2]
// starts at "expected".
TEST(JsonRecords, MistypedInputNamesTheMemberAndWhatWasExpected) {
    // The numeric cases sit just outside what the field holds. 3000000000 is above the 32-bit
    // maximum of 2147483647, -1 is below zero for an unsigned field, and 9223372036854775808 is
    // one more than the largest signed 64-bit value.
    const BadCase cases[] = {
        {"{\"entries\": [{\"level\": \"x\"}]}", "member 'entries[0].level': expected a 32-bit integer, found a string (\"x\")."},
        {"{\"entries\": [{\"level\": 3000000000}]}", "member 'entries[0].level': expected a 32-bit integer, found a number (3000000000)."},
        {"{\"entries\": [{\"level\": 1.5}]}", "member 'entries[0].level': expected a 32-bit integer, found a number (1.5)."},
        {"{\"entries\": [{\"active\": 1}]}", "member 'entries[0].active': expected a boolean, found a number (1)."},
        {"{\"entries\": [{\"weight\": true}]}", "member 'entries[0].weight': expected a number, found a boolean (true)."},
        {"{\"entries\": [{\"id\": 5}]}", "member 'entries[0].id': expected a string or null, found a number (5)."},
        {"{\"entries\": [{\"marks\": [1, \"a\"]}]}", "member 'entries[0].marks[1]': expected a 32-bit integer, found a string (\"a\")."},
        {"{\"entries\": [{\"pin\": [1, 2]}]}", "member 'entries[0].pin': expected an object, found an array."},
        {"{\"entries\": [{\"phase\": \"Battle\"}]}", "member 'entries[0].phase': expected an integer (an enumeration value), found a string (\"Battle\")."},
        {"{\"entries\": {}}", "member 'entries': expected an array, found an object."},
        {"{\"selected\": 3}", "member 'selected': expected an object or null, found a number (3)."},
        {"{\"checksum\": -1}", "member 'checksum': expected an unsigned 64-bit integer, found a number (-1)."},
        {"{\"metadata\": {\"date\": 9223372036854775808}}", "member 'metadata.date': expected a 64-bit integer, found a number (9223372036854775808)."},
        {"[1, 2]", "expected an object, found an array."},
    };
    for (const auto& c : cases) {
        try {
            JsonSerialization::FromJson<GameSave>(c.json);
            // Reached only when reading did not throw. It records the failure and lets the loop go
            // on, so one run reports every wrong case.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const JsonException& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.json;
        }
    }
}

// --- polymorphic records, hooks and recursion

struct Animal {
    // The virtual destructor below makes the type polymorphic; without it the dynamic_cast and
    // typeid checks on an Animal pointer would not see the real type.
    ENGINE_TYPE(Animal, void)
    virtual ~Animal() = default;
    String name;
};
struct Dog : Animal {
    ENGINE_TYPE(Dog, Animal)
    int32_t barks = 0;
};
struct Zoo {
    ENGINE_TYPE(Zoo, void)
    std::shared_ptr<Animal> star;
    std::vector<std::shared_ptr<Animal>> all;
};
struct Counted {
    ENGINE_TYPE(Counted, void)
    int32_t value = 0;
    // Neither counter is in the table, so neither travels in the text: written counts on the
    // source object and read counts on the copy.
    int32_t written = 0;
    int32_t read = 0;
    void OnBeforeWrite() { ++written; }
    void OnAfterRead() { ++read; }
};
struct Node {
    ENGINE_TYPE(Node, void)
    std::shared_ptr<Node> next;
};

ENGINE_DEFINE_TYPE(Animal, "Testing") { type.Field("name", &Animal::name); }
ENGINE_DEFINE_TYPE(Dog, "Testing") { type.Field("barks", &Dog::barks); }
ENGINE_DEFINE_TYPE(Zoo, "Testing") {
    type.Field("star", &Zoo::star);
    type.Field("all", &Zoo::all);
}
ENGINE_DEFINE_TYPE(Counted, "Testing") {
    type.Field("value", &Counted::value);
    // Hooks are registered beside the fields. A method with a matching name alone would not be
    // known to the table.
    type.BeforeWrite(&Counted::OnBeforeWrite);
    type.AfterRead(&Counted::OnAfterRead);
}
ENGINE_DEFINE_TYPE(Node, "Testing") { type.Field("next", &Node::next); }

// "$type" appears only where the object's real type differs from the declared one, so the plain
// Animal in the list has none and the Dog behind an Animal pointer does.
TEST(JsonRecords, ADerivedRecordBehindABaseReferenceKeepsItsType) {
    Zoo zoo;
    auto dog = std::make_shared<Dog>();
    dog->name = "Rex";
    dog->barks = 4;
    zoo.star = dog;
    // The same dog is reachable through star and through the list, and the text repeats it in full
    // at both places rather than referring back to the first.
    zoo.all = {std::make_shared<Animal>(), dog};
    const String json = JsonSerialization::ToJson(zoo, false);
    EXPECT_EQ(json, "{\"star\":{\"$type\":\"Testing.Dog\",\"barks\":4,\"name\":\"Rex\"},"
                    "\"all\":[{\"name\":null},{\"$type\":\"Testing.Dog\",\"barks\":4,\"name\":\"Rex\"}]}");
    auto back = JsonSerialization::FromJson<Zoo>(json);
    auto* star = dynamic_cast<Dog*>(back->star.get());
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->barks, 4);
    EXPECT_EQ(star->name, "Rex");
    // Compares exact types, since a dynamic_cast to Animal would also accept a Dog.
    EXPECT_EQ(typeid(*back->all[0]), typeid(Animal));

    try {
        // Testing.Zoo is a registered type but not an Animal, so the refusal comes from the type
        // check and not from an unknown name.
        JsonSerialization::FromJson<Zoo>("{\"star\": {\"$type\": \"Testing.Zoo\"}}");
        ADD_FAILURE();
    } catch (const JsonException& e) {
        EXPECT_EQ(std::string(e.what()), "member 'star.$type': type 'Testing.Zoo' is not a Testing.Animal.");
    }
}

TEST(JsonRecords, HooksRunAroundWritingAndReading) {
    Counted c;
    c.value = 5;
    const String json = JsonSerialization::ToJson(c);
    EXPECT_EQ(c.written, 1);
    auto back = JsonSerialization::FromJson<Counted>(json);
    EXPECT_EQ(back->value, 5);
    EXPECT_EQ(back->read, 1);
}

TEST(JsonRecords, ARecordThatContainsItselfIsAnErrorNotACrash) {
    auto node = std::make_shared<Node>();
    // The node now owns itself, so following next never ends and writing has to give up with an
    // exception.
    node->next = node;
    EXPECT_THROW(JsonSerialization::ToJson(*node), JsonException);
    // Breaks the cycle. Otherwise the node would hold its own reference count above zero and never
    // be freed.
    node->next.reset();

    std::string deep;
    // The text is well formed and finite, 2000 objects nested in one another around a null. The
    // expected exception is therefore about depth, raised before the recursion can exhaust the
    // stack.
    for (int i = 0; i < 2000; ++i) deep += "{\"next\":";
    deep += "null";
    for (int i = 0; i < 2000; ++i) deep += "}";
    EXPECT_THROW(JsonSerialization::FromJson<Node>(deep), JsonException);
}

// --- engine value types and references

struct Placement {
    ENGINE_TYPE(Placement, void)
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    Vector2Int cell;
    Rect area;
    LayerMask mask;
    // std::vector<bool> packs its elements into bits and hands out proxies instead of bool
    // references, so it needs coverage apart from the other vectors.
    std::vector<bool> flags;
    double precise = 0.0;
    // A null reference is written as null. One that points at an object cannot be written or read
    // by these plain calls, as the test after next shows.
    Ref<GameObject> owner;
};
ENGINE_DEFINE_TYPE(Placement, "Testing") {
    type.Field("position", &Placement::position);
    type.Field("rotation", &Placement::rotation);
    type.Field("cell", &Placement::cell);
    type.Field("area", &Placement::area);
    type.Field("mask", &Placement::mask);
    type.Field("flags", &Placement::flags);
    type.Field("precise", &Placement::precise);
    type.Field("owner", &Placement::owner);
}

// Vectors, rotations and rectangles become objects with named parts, while a mask is a bare
// number. Whole floats lose their fraction, so -2.0f is written as -2.
TEST(JsonRecords, EngineValueTypesHaveReadableForms) {
    Placement p;
    p.position = Vector3(1.5f, -2.0f, 0.1f);
    p.cell = Vector2Int(3, -4);
    p.area = Rect(0.0f, 1.0f, 2.0f, 3.0f);
    p.mask = LayerMask(37);
    p.flags = {true, false};
    p.precise = 0.1;
    const String json = JsonSerialization::ToJson(p, false);
    EXPECT_EQ(json, "{\"position\":{\"x\":1.5,\"y\":-2,\"z\":0.1},\"rotation\":{\"x\":0,\"y\":0,\"z\":0,\"w\":1},"
                    "\"cell\":{\"x\":3,\"y\":-4},\"area\":{\"x\":0,\"y\":1,\"width\":2,\"height\":3},\"mask\":37,"
                    "\"flags\":[true,false],\"precise\":0.1,\"owner\":null}");
    auto back = JsonSerialization::FromJson<Placement>(json);
    EXPECT_TRUE(back->position.Equals(p.position));
    EXPECT_EQ(back->cell, p.cell);
    EXPECT_EQ(back->area.height(), 3.0f);
    EXPECT_EQ(back->mask.value(), 37);
    EXPECT_EQ(back->flags, p.flags);
    EXPECT_EQ(back->precise, 0.1);

    // A value type read from a partial object keeps the members left out.
    JsonSerialization::FromJsonOverwrite("{\"position\": {\"y\": 7}}", p);
    // Only y was in the text, so x stays 1.5 and z stays 0.1. Building a new vector from the
    // partial object would have reset them.
    EXPECT_TRUE(p.position.Equals(Vector3(1.5f, 7.0f, 0.1f)));
}

TEST(JsonRecords, ObjectReferencesNeedAContentContext) {
    auto go = GameObject::NewAsset("Owner");
    Placement p;
    p.owner = go;
    try {
        JsonSerialization::ToJson(p);
        ADD_FAILURE();
    } catch (const JsonException& e) {
        // rfind with start 0 finds a match only at the very beginning, so this is a prefix test
        // and the rest of the message may change freely.
        EXPECT_EQ(std::string(e.what()).rfind("member 'owner': refers to Owner (Engine.GameObject)", 0), 0u) << e.what();
    }
    EXPECT_THROW(JsonSerialization::FromJson<Placement>("{\"owner\": \"prefabs/owner\"}"), JsonException);
    // Null needs no lookup, so it is accepted where the string above throws.
    EXPECT_FALSE(JsonSerialization::FromJson<Placement>("{\"owner\": null}")->owner);
}

// --- snapshots

struct ChildState {
    ENGINE_TYPE(ChildState, void)
    virtual ~ChildState() = default;
    float volume = 1.0f;
};
struct RootState {
    ENGINE_TYPE(RootState, void)
    virtual ~RootState() = default;
    bool dirty = false;
};
struct AudioState : RootState {
    ENGINE_TYPE(AudioState, RootState)
    int32_t channel = 2;
    std::shared_ptr<ChildState> music = std::make_shared<ChildState>();
};
ENGINE_DEFINE_TYPE(ChildState, "Testing") { type.Field("volume", &ChildState::volume); }
ENGINE_DEFINE_TYPE(RootState, "Testing") { type.Field("dirty", &RootState::dirty); }
ENGINE_DEFINE_TYPE(AudioState, "Testing") {
    type.Field("channel", &AudioState::channel);
    type.Field("music", &AudioState::music);
}

// Covers writing through a base reference and rebuilding from a type handed in at run time, where
// the text itself carries no type name.
TEST(JsonRecords, SnapshotsRebuildAStateOfAGivenTypeWithItsChildStates) {
    AudioState state;
    state.channel = 5;
    state.music->volume = 0.3f;
    state.dirty = true;
    // The static type is now RootState, yet the text must still hold channel and music, so the
    // writer has to use the object's real type.
    const RootState& asBase = state;
    const String snapshot = JsonUtility::ToJson(asBase, true);
    EXPECT_EQ(snapshot,
              "{\n"
              "    \"channel\": 5,\n"
              "    \"music\": {\n"
              "        \"volume\": 0.3\n"
              "    },\n"
              "    \"dirty\": true\n"
              "}");

    // The template argument fixes the pointer type returned and the second argument the type that
    // is built, which must derive from the first.
    std::shared_ptr<RootState> rebuilt = JsonUtility::FromJson<RootState>(snapshot, TypeOf<AudioState>());
    auto* audio = dynamic_cast<AudioState*>(rebuilt.get());
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->channel, 5);
    EXPECT_NE(audio->music, state.music);  // by value, not shared
    EXPECT_EQ(audio->music->volume, 0.3f);
    EXPECT_TRUE(audio->dirty);
    // AudioState does not derive from ChildState. That mismatch gives a null pointer, not an
    // exception, so callers have to check the result.
    EXPECT_EQ(JsonUtility::FromJson<ChildState>(snapshot, TypeOf<AudioState>()), nullptr);

    AudioState target;
    target.channel = 9;
    // The nested child is merged too: its volume changes while channel, left out of the text,
    // keeps 9.
    JsonUtility::FromJsonOverwrite("{\"music\": {\"volume\": 0.5}}", target);
    EXPECT_EQ(target.channel, 9);
    EXPECT_EQ(target.music->volume, 0.5f);
    EXPECT_THROW(JsonUtility::FromJson<AudioState>("{\"channel\": "), JsonException);
}

} // namespace
