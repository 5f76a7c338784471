// Prefab and scene documents: building through the type registry, references
// by local id and by asset key, instantiation of a loaded prefab, scene
// documents built whole before they wake, and the errors of bad documents.
#include <gtest/gtest.h>

#include "AssetTestTypes.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/ContentException.h"
#include "engine/assets/DocumentReader.h"
#include "engine/core/PlayerLoop.h"
#include "engine/ui/RectTransform.h"
#include "support/LogCapture.h"

namespace AssetTests {
namespace {

// The three entries cover the kinds of content these tests load: a prefab, a data asset and a
// scene. Addressables finds each by its "address", while SceneManager also knows the scene by its
// "scene" name, so "scenes/arena" and "Arena" lead to the same document. A test that loads an
// entry must first write the file named by "file" at that relative path.
const char* kCatalogue = R"({ "assets": [
    { "address": "prefabs/turret", "guid": "0f5a8c6e2b7d4e1f9a3c5b7d9e1f3a5c", "type": "Engine.GameObject",
      "file": "prefabs/turret.json" },
    { "address": "items/sword", "type": "Testing.ItemData", "file": "items/sword.json" },
    { "address": "scenes/arena", "type": "Scene", "file": "scenes/arena.json", "scene": "Arena", "buildIndex": 4 }
]})";

// Turret (Spinner) with a child Barrel (Spinner): the root spinner refers to
// the child's transform and spinner, to its own game object and to an asset;
// the child spinner refers back to the root's.
const char* kTurret = R"({ "roots": [
  { "$id": 1, "name": "Turret", "layer": 5,
    "components": [
      { "$type": "Engine.Transform", "localPosition": { "x": 1, "y": 2, "z": 0 } },
      { "$type": "Testing.Spinner", "$id": 2, "speed": 2.5, "pivot": { "$ref": 4 }, "partner": { "$ref": 6 },
        "self": { "$ref": 1 }, "item": "items/sword", "marks": [ { "$ref": 4 }, null ] } ],
    "children": [
      { "$id": 3, "name": "Barrel", "activeSelf": false,
        "components": [
          { "$type": "Engine.Transform", "$id": 4, "localScale": { "x": 2, "y": 2, "z": 2 } },
          { "$type": "Testing.Spinner", "$id": 6, "partner": { "$ref": 2 }, "enabled": false } ] } ] } ] })";

class DocumentTest : public ContentTest {
protected:
    // Both files are needed even to load the turret alone, because its root spinner names
    // items/sword and a missing asset fails the whole load. The power of 7 is what the first test
    // reads back through the spinner's item.
    void WriteContent() {
        Write("prefabs/turret.json", kTurret);
        Write("items/sword.json", R"({ "displayName": "Sword", "power": 7 })");
        UseCatalogue(kCatalogue);
    }

    // Loads the prefab through Addressables and returns the asset tree's root.
    Ref<GameObject> LoadTurret(AsyncOperationHandle<GameObject>& handle) {
        // The handle goes out through the parameter so that the caller keeps it for as long as it
        // works with the tree. One Step must be enough to finish the load. The status check is an
        // EXPECT because gtest's ASSERT macros return without a value and can't be used in a
        // function that returns one; callers check the result themselves.
        handle = Addressables::LoadAssetAsync<GameObject>("prefabs/turret");
        Step();
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
        return handle.Result();
    }
};

TEST_F(DocumentTest, APrefabIsAnInertTreeWithItsReferencesResolved) {
    WriteContent();
    AsyncOperationHandle<GameObject> handle;
    Ref<GameObject> turret = LoadTurret(handle);
    ASSERT_TRUE(turret);
    EXPECT_TRUE(turret->isAsset());
    EXPECT_EQ(turret->layer(), 5);
    EXPECT_TRUE(turret->transform()->localPosition().Equals(Vector3(1.0f, 2.0f, 0.0f)));
    // A loaded prefab is kept apart from live objects: a search by name must not find it, though
    // the tree is complete and its root is active.
    EXPECT_FALSE(GameObject::Find("Turret"));

    Ref<Spinner> spinner = turret->GetComponent<Spinner>();
    Transform* barrel = turret->transform()->GetChild(0);
    Ref<Spinner> barrelSpinner = barrel->gameObject()->GetComponent<Spinner>();
    EXPECT_EQ(spinner->awakeCount, 0);  // asset trees never wake
    EXPECT_EQ(spinner->speed, 2.5f);
    // Ids 4 and 6 belong to the Barrel, which stands in the document after the components that
    // refer to it. Forward references like these can be resolved only once the objects they name
    // exist, and the Barrel's own "$ref": 2 points the other way, so the pair also forms a cycle.
    EXPECT_EQ(spinner->pivot.get(), barrel);
    EXPECT_EQ(spinner->partner, barrelSpinner);
    EXPECT_EQ(spinner->self, turret);
    ASSERT_EQ(spinner->marks.size(), 2u);
    EXPECT_EQ(spinner->marks[0].get(), barrel);
    // A null in a list of references keeps its place as an empty entry, so marks has two elements
    // and the index of each one matches the document.
    EXPECT_FALSE(spinner->marks[1]);
    EXPECT_EQ(barrelSpinner->partner, spinner);
    // The component's own switch and its game object's are read separately. Both are off in the
    // document, and each must arrive at its own target.
    EXPECT_FALSE(barrelSpinner->enabled());
    EXPECT_FALSE(barrel->gameObject()->activeSelf());
    EXPECT_TRUE(barrel->localScale().Equals(Vector3(2.0f, 2.0f, 2.0f)));
    // The data asset it names is loaded with it, once.
    ASSERT_TRUE(spinner->item);
    EXPECT_EQ(spinner->item->power, 7);
    EXPECT_EQ(AssetDatabase::LoadCount("items/sword"), 1);
}

TEST_F(DocumentTest, APrefabInstantiatedTwiceRemapsItsInternalReferences) {
    WriteContent();
    AsyncOperationHandle<GameObject> handle;
    Ref<GameObject> turret = LoadTurret(handle);
    Ref<Spinner> original = turret->GetComponent<Spinner>();

    // No Step follows either call, so what the loop checks must already hold when Instantiate
    // returns, including that the copy has woken.
    Ref<GameObject> first = Object::Instantiate(turret);
    Ref<GameObject> second = Object::Instantiate(turret);
    for (const Ref<GameObject>& copy : {first, second}) {
        EXPECT_EQ(copy->name(), "Turret (Clone)");
        EXPECT_FALSE(copy->isAsset());
        Ref<Spinner> s = copy->GetComponent<Spinner>();
        Transform* barrel = copy->transform()->GetChild(0);
        // In the copy, $id 4 of the document means the copy's own Barrel. A reference copied as it
        // stands would still point into the prefab, and a change made through it would reach each
        // later copy.
        EXPECT_EQ(s->pivot.get(), barrel);
        EXPECT_EQ(s->partner, barrel->gameObject()->GetComponent<Spinner>());
        EXPECT_EQ(s->self, copy);
        EXPECT_EQ(s->marks[0].get(), barrel);
        // Going to the partner and back must end at the same spinner, which proves that both
        // directions of the cycle were moved to the copy, even though the Barrel is inactive.
        EXPECT_EQ(s->partner->partner, s);
        // References to assets are kept, not copied.
        EXPECT_EQ(s->item, original->item);
        EXPECT_EQ(s->awakeCount, 1);
        EXPECT_TRUE(s->pivotReadyInAwake);
    }
    // Each copy has its own Barrel; two equal pivots would mean that the second copy was wired to
    // the first one's child.
    EXPECT_NE(first->GetComponent<Spinner>()->pivot, second->GetComponent<Spinner>()->pivot);
    // Waking the copies must leave the prefab as it was, and making them must not read its file
    // again, so the count below stays at one load.
    EXPECT_EQ(original->awakeCount, 0);
    EXPECT_EQ(AssetDatabase::LoadCount("prefabs/turret"), 1);
}

TEST_F(DocumentTest, AComponentListedAfterTheOneRequiringItFillsTheOneAddedForIt) {
    // Needy requires a Helper, so adding it brings one in before the document's own Helper entry
    // is reached. That entry must then fill the existing component. A second Helper would leave
    // value 5 on one and the default on the other, and GetComponent could return the wrong one.
    // With nullptr as the last argument the document can't refer to assets, as the last malformed
    // case below shows.
    auto prefab = DocumentReader::BuildPrefab(R"({ "roots": [ { "name": "N", "components": [
        { "$type": "Testing.Needy", "level": 2 }, { "$type": "Testing.Helper", "value": 5 } ] } ] })",
                                              "needy.json", nullptr);
    EXPECT_EQ(prefab->GetComponents<Helper>().size(), 1u);
    EXPECT_EQ(prefab->GetComponent<Helper>()->value, 5);
    EXPECT_EQ(prefab->GetComponent<Needy>()->level, 2);
}

TEST_F(DocumentTest, ATransformReplacedForAComponentThatNeedsARectTransformIsTheOneFilledAndReferred) {
    // The image requires a RectTransform, which replaces the plain transform listed before it.
    auto prefab = DocumentReader::BuildPrefab(R"({ "roots": [ { "name": "N", "components": [
        { "$type": "Engine.Transform", "$id": 1, "localPosition": { "x": 3, "y": 4, "z": 0 } },
        { "$type": "Engine.Image" },
        { "$type": "Testing.Spinner", "pivot": { "$ref": 1 } } ] } ] })",
                                              "replaced.json", nullptr);
    Transform* transform = prefab->transform();
    // The cast shows that the replacement took place; without it the next two checks would hold
    // for the plain transform as well and prove nothing.
    EXPECT_NE(dynamic_cast<RectTransform*>(transform), nullptr);
    // The position was listed for the plain transform, but must be found on the RectTransform that
    // took its place.
    EXPECT_TRUE(transform->localPosition().Equals(Vector3(3.0f, 4.0f, 0.0f)));
    // The id 1 was given to the entry of the replaced transform. It has to follow the replacement,
    // or pivot would refer to a component that the object no longer has.
    EXPECT_EQ(prefab->GetComponent<Spinner>()->pivot.get(), transform);
}

TEST_F(DocumentTest, AHierarchyNestedDeeperThan256LevelsIsRefused) {
    // A chain of `levels` objects, each the only child of the one before.
    auto chain = [](int levels) {
        std::string text = R"({ "roots": [ )";
        for (int i = 1; i < levels; ++i) text += R"({ "name": "a", "children": [ )";
        text += R"({ "name": "leaf" })";
        for (int i = 1; i < levels; ++i) text += " ] }";
        return text + " ] }";
    };
    // The string made by chain lives until the end of this statement and the view doesn't own it,
    // so the text must be read completely within the call. 256 is the deepest chain that is
    // accepted.
    auto prefab = DocumentReader::BuildPrefab(std::string_view(chain(256)), "deep.json", nullptr);
    Transform* t = prefab->transform();
    // The root is level 1, so 255 steps down reach level 256, where the leaf has to be.
    for (int i = 1; i < 256; ++i) t = t->GetChild(0);
    EXPECT_EQ(t->gameObject()->name(), "leaf");
    try {
        DocumentReader::BuildPrefab(std::string_view(chain(257)), "deep.json", nullptr);
        ADD_FAILURE() << "no error";
    } catch (const ContentException& e) {
        const std::string what = e.what();
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the text. The path in it repeats the name of each object on the way
        // down, some five hundred characters, so a failure prints just the first 80.
        EXPECT_EQ(what.rfind("deep.json: object 'a/a/", 0), 0u) << what.substr(0, 80);
        // The object that goes too deep is given by its index under its parent, "child #0", and
        // the path before it ends at the parent.
        EXPECT_NE(what.find(", child #0: game objects are nested deeper than 256 levels."), std::string::npos);
    }
}

// A document and the error it must cause. The two tests that use it read the fields differently:
// the first takes text as a whole document and message as the start of the error, the second takes
// text as the members of one object and message as the complete error.
struct BadDocument {
    const char* text;
    const char* message;
};

TEST_F(DocumentTest, MalformedDocumentsNameTheFileObjectMemberAndExpectation) {
    // The cases go from the outside in: the JSON itself, the roots, the components, then members
    // and references. The place named in the error grows with the depth, from just the file to a
    // path such as 'T/C' with its component and member. The reference cases differ in what is
    // wrong: id 99 doesn't exist, while id 1 exists but names a Transform where a Spinner is
    // wanted.
    const BadDocument cases[] = {
        {"{ \"roots\": [ { \"name\": \"T\", ", "doc.json: broken JSON at line 1, column"},
        {"{}", "doc.json: the document has no \"roots\"."},
        {"{ \"roots\": {} }", "doc.json: member 'roots': expected an array, found an object."},
        {"{ \"roots\": [ {}, {} ] }", "doc.json: member 'roots': a prefab has exactly one root, found 2."},
        {"{ \"roots\": [ 3 ] }", "doc.json: roots[0]: expected an object (a game object), found a number (3)."},
        {R"({ "roots": [ { "name": "T", "components": [ { "speed": 1 } ] } ] })",
         "doc.json: object 'T', component #0: expected \"$type\" naming the component's type."},
        {R"({ "roots": [ { "name": "T", "components": [ { "$type": "Testing.Nope" } ] } ] })",
         "doc.json: object 'T', component #0: unknown type 'Testing.Nope'."},
        {R"({ "roots": [ { "name": "T", "components": [ { "$type": "Testing.ItemData" } ] } ] })",
         "doc.json: object 'T', component #0: 'Testing.ItemData' is not a component type."},
        {R"({ "roots": [ { "name": "T", "components": [ { "$type": "Engine.Transform" }, { "$type": "Engine.Transform" } ] } ] })",
         "doc.json: object 'T', component #1: a game object has one transform, and 'Engine.Transform' is a second one."},
        {R"({ "roots": [ { "name": "T", "children": [ { "name": "C", "components": [ { "$type": "Testing.Spinner", "speed": "fast" } ] } ] } ] })",
         "doc.json: object 'T/C', component 'Testing.Spinner', member 'speed': expected a number, found a string (\"fast\")."},
        {R"({ "roots": [ { "name": "T", "components": [ { "$type": "Testing.Spinner", "partner": { "$ref": 99 } } ] } ] })",
         "doc.json: object 'T', component 'Testing.Spinner', member 'partner': no object of this document has the $id 99."},
        {R"({ "roots": [ { "name": "T", "components": [ { "$type": "Engine.Transform", "$id": 1 }, { "$type": "Testing.Spinner", "partner": { "$ref": 1 } } ] } ] })",
         "doc.json: object 'T', component 'Testing.Spinner', member 'partner': the reference names T (Engine.Transform), which is not a Testing.Spinner."},
        {R"({ "roots": [ { "$id": 1, "name": "T", "children": [ { "$id": 1, "name": "C" } ] } ] })",
         "doc.json: object 'T/C', member '$id': the id 1 is used twice."},
        {R"({ "roots": [ { "name": "T", "layer": 40 } ] })",
         "doc.json: object 'T', member 'layer': expected a layer from 0 to 31, found 40."},
        {R"({ "roots": [ { "name": "T", "activeSelf": "yes" } ] })",
         "doc.json: object 'T', member 'activeSelf': expected a boolean, found a string (\"yes\")."},
        {R"({ "roots": [ { "name": "T", "components": [ { "$type": "Testing.Spinner", "item": "items/sword" } ] } ] })",
         "doc.json: object 'T', component 'Testing.Spinner', member 'item': found a reference to asset 'items/sword', but assets cannot be referred to here."},
    };
    for (const auto& c : cases) {
        try {
            // The nullptr is what the last case relies on: with no way to look up assets, the key
            // "items/sword" is refused even though it is well formed.
            DocumentReader::BuildPrefab(std::string_view(c.text), "doc.json", nullptr);
            // ADD_FAILURE records the failure and lets the loop go on, so one accepted document
            // doesn't hide the results of the cases after it.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const ContentException& e) {
            const std::string what = e.what();
            // Only the beginning is compared, cut to the length of the expected message. The
            // broken JSON case needs this, as its expected text stops before the column number.
            EXPECT_EQ(what.substr(0, std::string(c.message).size()), c.message) << what;
        }
    }
}

// A record held by value in a list and behind a pointer.
struct Gear {
    // The second argument is the base type, as Gearbox shows with MonoBehaviour; void means that
    // Gear has none. It is a plain record, not a component, and can appear only inside a member of
    // another type.
    ENGINE_TYPE(Gear, void)
    int32_t teeth = 0;
};
// The scope and the type's name make up the name used in documents, Testing.Gear. A member can be
// read from a document only when it is registered here, and the registered names are also where
// the suggestions in errors come from: 'teth' leads to 'teeth'.
ENGINE_DEFINE_TYPE(Gear, "Testing") { type.Field("teeth", &Gear::teeth); }

class Gearbox : public MonoBehaviour {
    ENGINE_TYPE(Gearbox, MonoBehaviour)
public:
    // Errors inside the list carry the element's index, so a mistake in the second gear is
    // reported at 'gears[1]'.
    std::vector<Gear> gears;
    // Unlike an element of gears, this may be null, and its object may name its own "$type". That
    // is why the misspelt '$tpye' is answered with '$type'.
    std::shared_ptr<Gear> spare;
};
ENGINE_DEFINE_TYPE(Gearbox, "Testing") {
    type.Field("gears", &Gearbox::gears);
    type.Field("spare", &Gearbox::spare);
}

TEST_F(DocumentTest, AMemberNothingReadsOrOfTheWrongKindIsAContentErrorNamingObjectComponentAndMember) {
    // Each case is one object "T" with these members (after its name).
    const BadDocument cases[] = {
        {R"("active": false)", "doc.json: object 'T': unknown member 'active'; did you mean 'activeSelf'?"},
        {R"("components": [ { "$type": "Testing.Spinner", "sped": 2 } ])",
         "doc.json: object 'T', component 'Testing.Spinner': unknown member 'sped'; did you mean 'speed'?"},
        {R"("components": [ { "$type": "Testing.Spinner", "$idd": 2 } ])",
         "doc.json: object 'T', component 'Testing.Spinner': unknown member '$idd'; did you mean '$id'?"},
        {R"("components": [ { "$type": "Engine.Transform", "localPosition": { "x": 1, "y": 2, "w": 0 } } ])",
         "doc.json: object 'T', component 'Engine.Transform', member 'localPosition': unknown member 'w' of Engine.Vector3."},
        {R"("components": [ { "$type": "Testing.Gearbox", "gears": [ { "teeth": 3 }, { "teth": 4 } ] } ])",
         "doc.json: object 'T', component 'Testing.Gearbox', member 'gears[1]': unknown member 'teth' of Testing.Gear; "
         "did you mean 'teeth'?"},
        {R"("components": [ { "$type": "Testing.Gearbox", "spare": { "$tpye": "Testing.Gear" } } ])",
         "doc.json: object 'T', component 'Testing.Gearbox', member 'spare': unknown member '$tpye' of Testing.Gear; "
         "did you mean '$type'?"},
        {R"("components": [ { "$type": "Testing.Spinner", "$id": 2, "partner": { "$ref": 2, "name": "me" } } ])",
         "doc.json: object 'T', component 'Testing.Spinner', member 'partner': unknown member 'name' beside the reference "
         "(a reference is {\"$ref\": id} or {\"$asset\": key} alone)."},
        // Members of the wrong kind: a string for a number, an object for a reference, a list or a record.
        {R"("components": [ { "$type": "Testing.Spinner", "speed": "fast" } ])",
         "doc.json: object 'T', component 'Testing.Spinner', member 'speed': expected a number, found a string (\"fast\")."},
        {R"("components": [ { "$type": "Testing.Spinner", "partner": { "id": 2 } } ])",
         "doc.json: object 'T', component 'Testing.Spinner', member 'partner': expected a reference (null, an asset key, "
         "{\"$asset\": key} or {\"$ref\": id}), found an object."},
        {R"("components": [ { "$type": "Testing.Gearbox", "gears": { "teeth": 3 } } ])",
         "doc.json: object 'T', component 'Testing.Gearbox', member 'gears': expected an array, found an object."},
        {R"("components": [ { "$type": "Testing.Gearbox", "spare": 3 } ])",
         "doc.json: object 'T', component 'Testing.Gearbox', member 'spare': expected an object or null, found a number (3)."},
    };
    for (const auto& c : cases) {
        // The case's members follow the name inside one root object, so the first case becomes {
        // "roots": [ { "name": "T", "active": false } ] }.
        const std::string text = std::string(R"({ "roots": [ { "name": "T", )") + c.text + " } ] }";
        try {
            DocumentReader::BuildPrefab(std::string_view(text), "doc.json", nullptr);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const ContentException& e) {
            // Here the complete message is compared, unlike in the test above, so a missing
            // suggestion or an unwanted one fails the case.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // What the builder reads itself passes: ids, components, children, a pointer record's type.
    auto built = DocumentReader::BuildPrefab(R"({ "roots": [ { "$id": 1, "name": "T", "children": [],
        "components": [ { "$type": "Testing.Gearbox", "$id": 2, "spare": { "$type": "Testing.Gear", "teeth": 5 } } ] } ] })",
                                             "doc.json", nullptr);
    // The 5 proves that the record was filled and not just accepted: teeth would be 0 if "$type"
    // had been read and the rest dropped.
    EXPECT_EQ(built->GetComponent<Gearbox>()->spare->teeth, 5);
}

TEST_F(DocumentTest, ABadPrefabFileFailsItsLoadWithTheFileNamed) {
    // The document is valid in form; what fails is the asset key, which has no entry in the
    // catalogue. The error therefore arises while a second asset is being looked up, and must
    // still name the prefab and the member that asked for it.
    Write("prefabs/turret.json", R"({ "roots": [ { "name": "T", "components": [ { "$type": "Testing.Spinner", "item": "items/none" } ] } ] })");
    Write("items/sword.json", "{}");
    UseCatalogue(kCatalogue);
    auto handle = Addressables::LoadAssetAsync<GameObject>("prefabs/turret");
    Step();
    // A failed load is reported through the handle, not thrown from LoadAssetAsync or Step.
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    const std::string message = DescribeException(handle.OperationException()).str();
    EXPECT_NE(message.find(At("prefabs/turret.json").str() + ": object 'T', component 'Testing.Spinner', member 'item': "
                           "the asset 'items/none' could not be loaded"),
              std::string::npos)
        << message;
    // After the failure the prefab must not count as loaded, or a later load could be given a
    // broken or empty result.
    EXPECT_FALSE(AssetDatabase::IsLoaded("prefabs/turret"));
}

// --- scene documents

class Watcher : public MonoBehaviour {
    // Records in Awake how much of another object was ready at that moment. Looking only after the
    // load would not tell whether the scene was complete before the first component woke.
    ENGINE_TYPE(Watcher, MonoBehaviour)
public:
    Ref<Spinner> other;
    bool sawOtherReady = false;
    int starts = 0;

protected:
    // Checks three things in order: the reference is resolved, the other's plain field is filled,
    // and the other's own reference is resolved. An empty reference stops at the first test and
    // leaves the flag false.
    void Awake() override { sawOtherReady = other && other->speed == 3.0f && other->pivot; }
    void Start() override { ++starts; }
};
// Only other can come from a document. The flag and the counter are left out, so their values can
// have been set by nothing but the callbacks.
ENGINE_DEFINE_TYPE(Watcher, "Testing") { type.Field("other", &Watcher::other); }

TEST_F(DocumentTest, ASceneDocumentIsBuiltWholeThenWakes) {
    Write("prefabs/turret.json", kTurret);
    Write("items/sword.json", "{}");
    // The first root's watcher refers forward to the second root's spinner.
    Write("scenes/arena.json", R"({ "roots": [
        { "name": "Camera", "components": [ { "$type": "Testing.Watcher", "other": { "$ref": 20 } } ] },
        { "name": "Wheel", "components": [ { "$type": "Testing.Spinner", "$id": 20, "speed": 3, "pivot": { "$ref": 21 },
                                              "item": "items/sword" } ],
          "children": [ { "name": "Hub", "components": [ { "$type": "Engine.Transform", "$id": 21 } ] },
                        { "name": "Sleeper", "activeSelf": false, "components": [ { "$type": "Testing.Spinner" } ] } ] } ] })");
    UseCatalogue(kCatalogue);
    // The entry exists as soon as the catalogue is in use, before the scene has been loaded.
    const SceneEntry* entry = SceneManager::FindEntryByKey("scenes/arena");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, "Arena");
    EXPECT_EQ(entry->buildIndex, 4);

    auto handle = Addressables::LoadSceneAsync("scenes/arena");
    Step();
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Arena");
    std::vector<Ref<GameObject>> roots = SceneManager::GetActiveScene().GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name(), "Camera");
    Ref<Watcher> watcher = roots[0]->GetComponent<Watcher>();
    // The Camera is the first root and refers to an object built after it, so this holds only if
    // both roots were built before either woke.
    EXPECT_TRUE(watcher->sawOtherReady);
    // Awake has run as part of the load, but Start waits for the next Step. Folding the two checks
    // into one Step would lose that difference.
    EXPECT_EQ(watcher->starts, 0);
    Step();
    EXPECT_EQ(watcher->starts, 1);
    Ref<GameObject> sleeper = roots[1]->transform()->Find("Sleeper")->gameObject();
    // Sleeper is inactive from the beginning, so building the scene gives it its component without
    // waking it.
    EXPECT_EQ(sleeper->GetComponent<Spinner>()->awakeCount, 0);
    // The scene holds the asset it names while it is loaded.
    EXPECT_EQ(AssetDatabase::HoldCount("items/sword"), 1);
    // Loading another scene is what unloads the arena. Two Steps then have to be enough for the
    // sword to be released.
    SceneManager::Register({"Empty", -1, "scenes/empty", nullptr});
    auto next = Addressables::LoadSceneAsync("scenes/empty");
    Step(2);
    EXPECT_EQ(AssetDatabase::ReleaseCount("items/sword"), 1);
}

TEST_F(DocumentTest, ARootThatOutlivesItsSceneKeepsTheSceneAssetsUntilItGoes) {
    Write("prefabs/turret.json", kTurret);
    Write("items/sword.json", "{}");
    Write("scenes/arena.json", R"({ "roots": [
        { "name": "Keeper", "components": [ { "$type": "Testing.Spinner", "item": "items/sword" } ] },
        { "name": "Stage" } ] })");
    UseCatalogue(kCatalogue);
    SceneManager::Register({"Empty", -1, "scenes/empty", nullptr});
    auto arena = Addressables::LoadSceneAsync("scenes/arena");
    Step();
    Ref<GameObject> keeper = GameObject::Find("Keeper");
    ASSERT_TRUE(keeper);
    // Takes the Keeper out of what is destroyed with the arena. Its spinner still uses the sword,
    // so the scene's hold on the asset can't simply end with the scene.
    Object::DontDestroyOnLoad(Ref<Object>(keeper));
    auto empty = Addressables::LoadSceneAsync("scenes/empty");
    Step(3);
    // With Stage gone the arena is known to be unloaded, which gives the next two checks their
    // meaning: the sword is still held once, now for the Keeper's sake.
    EXPECT_FALSE(GameObject::Find("Stage"));
    EXPECT_EQ(AssetDatabase::HoldCount("items/sword"), 1);
    EXPECT_TRUE(keeper->GetComponent<Spinner>()->item);
    // Destroying the last root left from the arena ends the hold. The count falls from 1 to 0 with
    // a single release, so the asset is neither kept for good nor released twice.
    Object::Destroy(Ref<Object>(keeper));
    Step(2);
    EXPECT_EQ(AssetDatabase::HoldCount("items/sword"), 0);
    EXPECT_EQ(AssetDatabase::ReleaseCount("items/sword"), 1);
}

TEST_F(DocumentTest, ABadSceneDocumentLogsTheErrorAndLeavesNoHalfScene) {
    Write("prefabs/turret.json", kTurret);
    Write("items/sword.json", "{}");
    // The good root comes first on purpose: it has been read by the time the error in the second
    // one is met.
    Write("scenes/arena.json", R"({ "roots": [ { "name": "Ok" },
        { "name": "Bad", "components": [ { "$type": "Testing.Spinner", "speed": [] } ] } ] })");
    UseCatalogue(kCatalogue);
    Testing::LogCapture log;
    // Loading by name gives back no handle to examine, so the log is where the error has to
    // appear.
    SceneManager::LoadScene("Arena");
    Step();
    // The failure doesn't bring the previous scene back: Arena becomes the active scene, but with
    // no roots in it.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Arena");
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
    ASSERT_EQ(log.Count(LogType::Exception), 1);
    EXPECT_TRUE(log.Contains("object 'Bad', component 'Testing.Spinner', member 'speed': expected a number, found an array."));
    // Ok was valid by itself, yet it must go with the rest, since a scene is either built whole or
    // left empty.
    EXPECT_FALSE(GameObject::Find("Ok"));
}

} // namespace
} // namespace AssetTests
