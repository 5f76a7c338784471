// The tile adjacency matrix: editing the relation, its stored three lists,
// the reader's stops on bad entries, and the copy that Instantiate makes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DocumentReader.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "game/battle/beast/TileAdjacencyMatrix.h"
#include "support/LogCapture.h"
#include "TilesFixture.h"

namespace TileTests {
namespace {

using DM::Tile;
using DM::TileAdjacencyMatrix;
using ObjectRef = TileAdjacencyMatrix::ObjectRef;

// Covers the tile relation, kept as a map from a tile object to its neighbours, and its stored
// form of keys, run lengths and values. Editing touches the map alone; the write hook flattens it
// into the three lists and the read hook rebuilds it from them. Tests drive this through Write and
// Read and compare the strings made by Stored and Map. The last group checks that copies made from
// a live beast, a prefab tree and a parsed document relate their own tiles rather than the
// source's.
class TileAdjacencyTest : public BeastTilesTest {
protected:
    ObjectRef Obj(int i) const { return ObjectRef(tiles[static_cast<std::size_t>(i)]->gameObject()); }

    // The stored lists as names: "keys | lengths | values".
    std::string Stored() const {
        // Dereferences the listed keys and values, so use it only on lists without empty
        // references, such as those the writer has just filled.
        std::string keys;
        for (const auto& k : matrix->serializedAdjacencyKeys) keys += (keys.empty() ? "" : " ") + k->name().str();
        std::string lengths;
        for (int32_t n : matrix->serializedAdjacencyLengths) lengths += (lengths.empty() ? "" : " ") + std::to_string(n);
        std::string values;
        for (const auto& v : matrix->serializedAdjacencyValues) values += (values.empty() ? "" : " ") + v->name().str();
        return keys + " | " + lengths + " | " + values;
    }
    // The map as "key: n n; key: n" in map order.
    static std::string Map(const TileAdjacencyMatrix& m) {
        // Takes the matrix as a parameter because loaded matrices are printed too, not just the
        // fixture's. A key without neighbours prints as its name and a colon.
        std::string out;
        for (const auto& entry : m.adjacency) {
            if (!out.empty()) out += "; ";
            out += entry.Key->name().str() + ":";
            for (const auto& n : entry.Value) out += " " + (n ? n->name().str() : std::string("<none>"));
        }
        return out;
    }
    // Runs the member table's hooks, as a write and a read of the component do.
    void Write() { Engine::TypeOf<TileAdjacencyMatrix>().BeforeWrite(matrix.get()); }
    // Works from whatever the three lists hold, so a test can fill them by hand first.
    void Read() { Engine::TypeOf<TileAdjacencyMatrix>().AfterRead(matrix.get()); }
};

// --- editing ---

TEST_F(TileAdjacencyTest, PairsAreSymmetricAndCountedOnce) {
    MakeBeast(3);
    EXPECT_TRUE(matrix->AddAdjacency(tiles[0], tiles[1]));
    EXPECT_FALSE(matrix->AddAdjacency(tiles[0], tiles[1])) << "already listed";
    // The map holds two entries, T1 under T0 and T0 under T1, which count as one pair.
    EXPECT_EQ(matrix->GetNumberOfAdjacencies(), 1);
    EXPECT_TRUE(matrix->AreTilesAdjacent(tiles[0], tiles[1]));
    EXPECT_TRUE(matrix->AreTilesAdjacent(tiles[1], tiles[0]));

    EXPECT_TRUE(matrix->AddAdjacency(tiles[1], tiles[2]));
    EXPECT_FALSE(matrix->RemoveAdjacency(tiles[0], tiles[2])) << "both have entries but are not neighbours";
    EXPECT_EQ(matrix->GetNumberOfAdjacencies(), 2);
    // The arguments are in the opposite order to the AddAdjacency call; both directions go either
    // way.
    EXPECT_TRUE(matrix->RemoveAdjacency(tiles[2], tiles[1]));
    EXPECT_EQ(matrix->GetNumberOfAdjacencies(), 1);
    EXPECT_EQ(Names(matrix->GetAdjacentTiles(tiles[1])), "T0");

    matrix->Clear();
    EXPECT_EQ(matrix->GetNumberOfAdjacencies(), 0);
    // Clear drops the keys as well, rather than leaving them with empty neighbour lists.
    EXPECT_EQ(matrix->adjacency.Count(), 0);
}

TEST_F(TileAdjacencyTest, OneWayAdjacencyIsReadOneWay) {
    MakeBeast(2);
    EXPECT_TRUE(matrix->AddMonodirectionalAdjacency(tiles[0], tiles[1]));
    EXPECT_TRUE(matrix->AreTilesAdjacent(tiles[0], tiles[1]));
    EXPECT_FALSE(matrix->AreTilesAdjacent(tiles[1], tiles[0]));
    // The count is half the number of entries, rounded down, so a single one-way entry gives 0.
    EXPECT_EQ(matrix->GetNumberOfAdjacencies(), 0);
    EXPECT_FALSE(matrix->RemoveMonodirectionalAdjacency(tiles[1], tiles[0])) << "no entry for T1";
}

TEST_F(TileAdjacencyTest, MissingTilesAreRefusedAndAskedForNothing) {
    MakeBeast(2);
    Ref<Tile> none;
    // A missing tile in either position makes the edits and queries answer false instead of
    // throwing.
    EXPECT_FALSE(matrix->AddAdjacency(tiles[0], none));
    EXPECT_FALSE(matrix->AddMonodirectionalAdjacency(none, tiles[0]));
    EXPECT_FALSE(matrix->AreTilesAdjacent(none, tiles[0]));
    EXPECT_FALSE(matrix->RemoveAdjacency(tiles[0], none));
    EXPECT_EQ(matrix->GetAdjacentTiles(none).Count(), 0);
    EXPECT_EQ(matrix->GetAdjacentTiles(tiles[1]).Count(), 0) << "a tile without an entry";

    // The test still holds its reference to T1, but a reference to a destroyed object counts as
    // missing.
    Engine::Object::DestroyImmediate(tiles[1]->gameObject());
    EXPECT_FALSE(matrix->AddAdjacency(tiles[0], tiles[1])) << "a destroyed tile is missing";
}

// The map refers to objects, not to Tile components, so each neighbour has to be looked up when it
// is read. T1 fails because its object is gone, T2 because its object no longer has a Tile;
// neither may appear as an empty element.
TEST_F(TileAdjacencyTest, NeighboursThatAreGoneOrNotTilesAreSkipped) {
    MakeBeast(4);
    Link(0, 1);
    Link(0, 2);
    Link(0, 3);
    Engine::Object::DestroyImmediate(tiles[1]->gameObject());
    Engine::Object::DestroyImmediate(tiles[2].get());  // the object stays, without its Tile
    EXPECT_EQ(Names(matrix->GetAdjacentTiles(tiles[0])), "T3");
}

// --- stored form ---

TEST_F(TileAdjacencyTest, WriterListsKeysLengthsAndValuesInMapOrder) {
    MakeBeast(3);
    Link(0, 1);
    Link(1, 2);
    Write();
    // The lengths cut the values into runs: T0 takes one (T1), T1 the next two (T0 T2), T2 the
    // last one (T1). They add up to 4, the number of values.
    EXPECT_EQ(Stored(), "T0 T1 T2 | 1 2 1 | T1 T0 T2 T1");

    Read();
    EXPECT_EQ(Map(*matrix), "T0: T1; T1: T0 T2; T2: T1");
    EXPECT_EQ(matrix->GetNumberOfAdjacencies(), 2);
}

TEST_F(TileAdjacencyTest, DestroyedTilesVanishFromTheStoredRelation) {
    MakeBeast(3);
    Link(0, 1);
    Link(1, 2);
    Engine::Object::DestroyImmediate(tiles[2]->gameObject());
    Write();
    // T2 disappears both as a key and from T1's run. T1's length drops from 2 to 1 with it,
    // otherwise the lengths would no longer match the values.
    EXPECT_EQ(Stored(), "T0 T1 | 1 1 | T1 T0");
}

struct StoredCase {
    // Becomes the suffix of the generated test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    std::vector<int> keys;     // tile indices; -1 for an empty reference
    // How many values the key at the same position takes. Some cases make this list shorter or
    // longer than the keys on purpose.
    std::vector<int32_t> lengths;
    // The neighbour runs one after another, as tile indices.
    std::vector<int> values;
    std::string map;           // what the reader keeps
    // Half the entries the reader keeps, rounded down; entries after the first bad one do not
    // count.
    int32_t pairs;
    // True when the reader must log exactly one error, false when it must log none.
    bool error;
};

class StoredFormTest : public TileAdjacencyTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredFormTest, ReaderKeepsWhatItCouldReadAndStopsAtTheFirstBadEntry) {
    const StoredCase& c = GetParam();
    MakeBeast(4);
    auto ref = [this](int i) { return i < 0 ? ObjectRef() : Obj(i); };
    // Filling the lists directly, without Write, allows combinations that do not fit together.
    for (int k : c.keys) matrix->serializedAdjacencyKeys.push_back(ref(k));
    matrix->serializedAdjacencyLengths = c.lengths;
    for (int v : c.values) matrix->serializedAdjacencyValues.push_back(ref(v));

    // Has to exist before Read, or the reader's error would not be counted.
    Testing::LogCapture log;
    Read();
    EXPECT_EQ(Map(*matrix), c.map);
    EXPECT_EQ(matrix->GetNumberOfAdjacencies(), c.pairs);
    EXPECT_EQ(log.ErrorCount(), c.error ? 1 : 0);
}

// In RunPastTheValues T0 takes the first value, then T1 wants two with one left, so T1 is dropped
// whole and the single entry rounds down to 0 pairs. In KeyWithoutLength the third key finds no
// length, and the two entries before it still make 1 pair. A repeated key stops the reader, and
// the first T0 keeps its own run. Surplus lengths and values are no error, because reading is led
// by the keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredFormTest,
    ::testing::Values(
        StoredCase{"Chain", {0, 1, 2}, {1, 2, 1}, {1, 0, 2, 1}, "T0: T1; T1: T0 T2; T2: T1", 2, false},
        StoredCase{"Empty", {}, {}, {}, "", 0, false},
        StoredCase{"KeyWithoutNeighbours", {3}, {0}, {}, "T3:", 0, false},
        StoredCase{"OneWayPairRoundsDown", {0, 1, 2}, {1, 1, 1}, {1, 0, 1}, "T0: T1; T1: T0; T2: T1", 1, false},
        StoredCase{"ExtraLengthsAndValuesIgnored", {0}, {1, 5, 7}, {1, 2, 3}, "T0: T1", 0, false},
        StoredCase{"RunPastTheValues", {0, 1}, {1, 2}, {1, 0}, "T0: T1", 0, true},
        StoredCase{"KeyWithoutLength", {0, 1, 2}, {1, 1}, {1, 0}, "T0: T1; T1: T0", 1, true},
        StoredCase{"NegativeLength", {0, 1}, {1, -1}, {1, 0}, "T0: T1", 0, true},
        StoredCase{"EmptyKey", {0, -1, 2}, {1, 1, 1}, {1, 0, 1}, "T0: T1", 0, true},
        StoredCase{"RepeatedKey", {0, 1, 0}, {1, 1, 1}, {1, 0, 2}, "T0: T1; T1: T0", 1, true}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

TEST_F(TileAdjacencyTest, ReaderReplacesTheMapItHad) {
    MakeBeast(3);
    Link(0, 1);
    // The map holds T0 and T1 at this point while the lists name only T2 with an empty run. After
    // Read the old keys must be gone, not merged with the new one.
    matrix->serializedAdjacencyKeys = {Obj(2)};
    matrix->serializedAdjacencyLengths = {0};
    matrix->serializedAdjacencyValues.clear();
    Read();
    EXPECT_EQ(Map(*matrix), "T2:");
    EXPECT_EQ(matrix->GetNumberOfAdjacencies(), 0);
}

TEST_F(TileAdjacencyTest, EditingChangesTheListsOnlyAtTheNextWrite) {
    MakeBeast(2);
    Link(0, 1);
    Write();
    matrix->Clear();
    // Clear has emptied the map, but the lists still show the previous Write.
    EXPECT_EQ(Stored(), "T0 T1 | 1 1 | T1 T0");
    Write();
    EXPECT_EQ(Stored(), " |  | ");
}

// --- copies ---

TEST_F(TileAdjacencyTest, InstantiatedBeastReadsItsRelationOverItsOwnTiles) {
    MakeBeast(3);
    Link(0, 1);
    Link(1, 2);
    // Write is not called first: Instantiate itself has to carry the live map over and redirect
    // its references to the copied tiles.
    Ref<GameObject> copy = Engine::Object::Instantiate(beastObject);
    auto copied = copy->GetComponent<TileAdjacencyMatrix>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->GetNumberOfAdjacencies(), 2);
    ASSERT_EQ(copied->adjacency.Count(), 3);
    for (const auto& entry : copied->adjacency) {
        EXPECT_TRUE(entry.Key->transform()->IsChildOf(copy->transform())) << "keys are the copy's tiles";
        for (const auto& n : entry.Value) EXPECT_TRUE(n->transform()->IsChildOf(copy->transform()));
    }
    // The copy's children are in tile order, so child 1 is the counterpart of T1, the tile with
    // two neighbours.
    Ref<Tile> middle = copy->transform()->GetChild(1)->GetComponent<Tile>();
    Engine::List<Ref<Tile>> around = copied->GetAdjacentTiles(middle);
    ASSERT_EQ(around.Count(), 2);
    EXPECT_EQ(around[0], copy->transform()->GetChild(0)->GetComponent<Tile>());
    EXPECT_EQ(around[1], copy->transform()->GetChild(2)->GetComponent<Tile>());
    // The original is untouched.
    EXPECT_EQ(matrix->GetAdjacentTiles(tiles[1])[0], tiles[0]);
}

TEST_F(TileAdjacencyTest, InstantiatedPrefabTreeKeepsTheRelation) {
    // An inert asset tree, as a loaded beast prefab is: its relation was read into the map.
    std::shared_ptr<GameObject> prefab = GameObject::NewAsset("Prefab");
    Ref<GameObject> root(prefab);
    auto prefabMatrix = root->AddComponent<TileAdjacencyMatrix>();
    std::vector<Ref<Tile>> prefabTiles;
    for (int i = 0; i < 3; ++i) {
        Ref<GameObject> go = Testing::NewChild(root, "P" + std::to_string(i));
        go->AddComponent<DM::TileShape_Polygon>();
        prefabTiles.push_back(Testing::BuildTile(go));
    }
    // P0 is in both pairs, so its neighbours should come back in the order added, P1 then P2.
    prefabMatrix->AddAdjacency(prefabTiles[0], prefabTiles[1]);
    prefabMatrix->AddAdjacency(prefabTiles[0], prefabTiles[2]);

    Ref<GameObject> copy = Engine::Object::Instantiate(root);
    auto copied = copy->GetComponent<TileAdjacencyMatrix>();
    Ref<Tile> first = copy->transform()->GetChild(0)->GetComponent<Tile>();
    EXPECT_EQ(Names(copied->GetAdjacentTiles(first)), "P1 P2");
    EXPECT_EQ(copied->GetNumberOfAdjacencies(), 2);
    // The source is an inert asset, but its copy has to be active in the scene.
    EXPECT_TRUE(copy->activeInHierarchy());
}

TEST_F(TileAdjacencyTest, APrefabDocumentReadsTheStoredRelation) {
    // Three tiles A, B, C with pairs A-B and B-C, stored as the writer stores them.
    auto tileObject = [](int id, const char* name) {
        // The id written here is what the matrix's "$ref" entries name.
        return std::string(R"({ "$id": )") + std::to_string(id) + R"(, "name": ")" + name +
               R"(", "components": [ { "$type": "DM.TileShape_Polygon" }, { "$type": "Engine.CircleCollider2D" },
                   { "$type": "DM.Tile" } ] })";
    };
    // The matrix stands on the root, ahead of the children, so its references point forward to
    // objects defined later in the text. They can only be resolved once those objects exist, and
    // the read hook has to run after that.
    const std::string text = R"({ "roots": [ { "name": "Beast", "components": [
        { "$type": "DM.TileAdjacencyMatrix",
          "serializedAdjacencyKeys": [ { "$ref": 1 }, { "$ref": 2 }, { "$ref": 3 } ],
          "serializedAdjacencyLengths": [ 1, 2, 1 ],
          "serializedAdjacencyValues": [ { "$ref": 2 }, { "$ref": 1 }, { "$ref": 3 }, { "$ref": 2 } ] } ],
        "children": [ )" + tileObject(1, "A") + ", " + tileObject(2, "B") + ", " + tileObject(3, "C") + " ] } ] }";
    std::shared_ptr<GameObject> prefab = Engine::DocumentReader::BuildPrefab(std::string_view(text), "beast.json", nullptr);
    ASSERT_TRUE(prefab);
    auto loaded = prefab->GetComponent<TileAdjacencyMatrix>();
    // The lengths 1, 2, 1 split the values 2 / 1 3 / 2, so B, the second key, gets A and C.
    EXPECT_EQ(Map(*loaded), "A: B; B: A C; C: B");
    EXPECT_EQ(loaded->GetNumberOfAdjacencies(), 2);

    Ref<GameObject> copy = Engine::Object::Instantiate(Ref<GameObject>(prefab));
    // The loaded relation is then copied once more, and the neighbours found must be the new
    // copy's children, not the prefab's.
    Ref<Tile> b = copy->transform()->GetChild(1)->GetComponent<Tile>();
    Engine::List<Ref<Tile>> around = copy->GetComponent<TileAdjacencyMatrix>()->GetAdjacentTiles(b);
    ASSERT_EQ(around.Count(), 2);
    EXPECT_EQ(around[0], copy->transform()->GetChild(0)->GetComponent<Tile>());
    EXPECT_EQ(around[1], copy->transform()->GetChild(2)->GetComponent<Tile>());
}

} // namespace
} // namespace TileTests
