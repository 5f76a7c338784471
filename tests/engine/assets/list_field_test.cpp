// Engine::List members in documents: a list of references to the document's
// own objects reads as [{"$ref": id}, ...], survives Instantiate with its
// references moved to the copy, and writes back as it was read. And the
// catalogue's layer table, which names the layers collision masks are built
// from.
#include <string>

#include <gtest/gtest.h>

#include "AssetTestTypes.h"
#include "engine/assets/ContentException.h"
#include "engine/assets/DocumentReader.h"
#include "engine/core/LayerMask.h"
#include "engine/core/List.h"
#include "engine/core/ListField.h"
#include "engine/json/FieldWriter.h"

namespace AssetTests {

// A component whose carriers are a checked list, as the beast's attacks keep them.
class Carried : public MonoBehaviour {
    ENGINE_TYPE(Carried, MonoBehaviour)
public:
    List<Ref<Helper>> carriers;
    List<int32_t> weights;
};

ENGINE_DEFINE_TYPE(Carried, "Testing") {
    type.Field("carriers", &Carried::carriers);
    type.Field("weights", &Carried::weights);
}

namespace {

// Root (Carried) over two children with helpers; the list names both helpers
// and has a gap.
const char* kCarried = R"({ "roots": [
  { "name": "Attack",
    "components": [
      { "$type": "Testing.Carried", "carriers": [ { "$ref": 2 }, null, { "$ref": 4 } ], "weights": [3, 1] } ],
    "children": [
      { "name": "A", "components": [ { "$type": "Testing.Helper", "$id": 2, "value": 1 } ] },
      { "$id": 3, "name": "B", "components": [ { "$type": "Testing.Helper", "$id": 4, "value": 2 } ] } ] } ] })";

class ListFieldTest : public ContentTest {
protected:
    void TearDown() override {
        LayerMask::ResetLayerNames();
        ContentTest::TearDown();
    }
};

TEST_F(ListFieldTest, AListOfDocumentReferencesReadsAndFollowsItsCopies) {
    std::shared_ptr<GameObject> prefab = DocumentReader::BuildPrefab(std::string_view(kCarried), "attack.json", nullptr);
    Ref<Carried> carried = prefab->GetComponent<Carried>();
    ASSERT_TRUE(carried);
    Ref<Helper> a = prefab->transform()->GetChild(0)->gameObject()->GetComponent<Helper>();
    Ref<Helper> b = prefab->transform()->GetChild(1)->gameObject()->GetComponent<Helper>();
    ASSERT_EQ(carried->carriers.Count(), 3);
    EXPECT_EQ(carried->carriers[0], a);
    EXPECT_FALSE(carried->carriers[1]);
    EXPECT_EQ(carried->carriers[2], b);
    ASSERT_EQ(carried->weights.Count(), 2);
    EXPECT_EQ(carried->weights[0], 3);
    EXPECT_EQ(carried->weights[1], 1);

    // A copy's list names the copy's helpers, not the prefab's.
    Ref<GameObject> copy = Object::Instantiate(Ref<GameObject>(prefab));
    Ref<Carried> copied = copy->GetComponent<Carried>();
    ASSERT_EQ(copied->carriers.Count(), 3);
    EXPECT_EQ(copied->carriers[0], copy->transform()->GetChild(0)->gameObject()->GetComponent<Helper>());
    EXPECT_EQ(copied->carriers[2], copy->transform()->GetChild(1)->gameObject()->GetComponent<Helper>());
    EXPECT_NE(copied->carriers[0], a);
    EXPECT_FALSE(copied->carriers[1]);
    EXPECT_EQ(copied->weights.Count(), 2);
    // The copy is its own list.
    copied->weights.Add(9);
    EXPECT_EQ(carried->weights.Count(), 2);
}

// Writing goes through the same kind: an array whose references the
// resolver names.
TEST_F(ListFieldTest, AListWritesAsAnArrayThroughTheResolver) {
    std::shared_ptr<GameObject> prefab = DocumentReader::BuildPrefab(std::string_view(kCarried), "attack.json", nullptr);
    Ref<Carried> carried = prefab->GetComponent<Carried>();

    struct Names : JsonReferenceResolver {
        JsonValue WriteReference(Object& target, const FieldKind&) override { return target.name().str(); }
    } names;
    FieldWriter writer(&names);
    const JsonValue out = writer.WriteMembers(TypeOf<Carried>(), carried.get());
    EXPECT_EQ(out["carriers"], JsonValue::parse(R"(["A", null, "B"])"));
    EXPECT_EQ(out["weights"], JsonValue::parse("[3, 1]"));
}

TEST_F(ListFieldTest, BadListElementsNameTheirIndex) {
    const struct {
        const char* carriers;
        const char* message;
    } cases[] = {
        {R"({ "$ref": 2 })", "member 'carriers': expected an array"},
        {R"([ { "$ref": 2 }, { "$ref": 3 } ])",
         "member 'carriers[1]': the reference names B (Engine.GameObject), which is not a Testing.Helper"},
        {R"([ { "$ref": 77 } ])", "member 'carriers[0]': no object of this document has the $id 77"},
    };
    for (const auto& c : cases) {
        std::string text = R"({ "roots": [ { "name": "Attack", "components": [ { "$type": "Testing.Carried", "carriers": )";
        text += c.carriers;
        text += R"( } ], "children": [ { "name": "A", "components": [ { "$type": "Testing.Helper", "$id": 2 } ] },
                   { "$id": 3, "name": "B" } ] } ] })";
        try {
            DocumentReader::BuildPrefab(std::string_view(text), "attack.json", nullptr);
            ADD_FAILURE() << "no error for " << c.carriers;
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(ListFieldTest, TheCatalogueNamesItsLayers) {
    UseCatalogue(R"({ "layers": [ { "layer": 9, "name": "Hazard" }, { "layer": 16, "name": "Wall" } ], "assets": [] })");
    EXPECT_EQ(LayerMask::NameToLayer("Hazard"), 9);
    EXPECT_EQ(LayerMask::LayerToName(16), String("Wall"));
    EXPECT_EQ(LayerMask::GetMask("Hazard", "Wall"), (1 << 9) | (1 << 16));
    // The built-in names stay.
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
}

TEST_F(ListFieldTest, ABadLayerTableIsAContentError) {
    const struct {
        const char* layers;
        const char* message;
    } cases[] = {
        {R"([ { "layer": 32, "name": "Far" } ])", "member 'layers[0]': layer 32 is not from 0 to 31."},
        {R"([ { "name": "Nowhere" } ])", "member 'layers[0]': layer -1 is not from 0 to 31."},
        {R"([ { "layer": 9 } ])", "member 'layers[0]': layer 9 has no name."},
        {R"([ { "layer": 9, "name": "A" }, { "layer": 9, "name": "B" } ])", "member 'layers[1]': layer 9 is named twice."},
        {R"([ { "layer": 9, "name": "A" }, { "layer": 10, "name": "A" } ])",
         "member 'layers[1]': the name 'A' is given to two layers."},
    };
    for (const auto& c : cases) {
        try {
            UseCatalogue(std::string(R"({ "assets": [], "layers": )") + c.layers + " }");
            ADD_FAILURE() << "no error for " << c.layers;
        } catch (const ContentException& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // A refused table names nothing.
        EXPECT_EQ(LayerMask::NameToLayer("A"), -1) << c.layers;
    }
}

} // namespace
} // namespace AssetTests
