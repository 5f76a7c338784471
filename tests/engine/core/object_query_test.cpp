// Component queries and the find calls.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;
using QueryTest = Testing::EngineTest;

class Tagged : public MonoBehaviour {};
// No object ever carries this type, so it serves the queries that must come back empty.
class Untouched : public MonoBehaviour {};

// Gives one name per component found, not per object, so an object with two Tagged components
// appears twice. The order of the query is kept, which lets the tests check it.
std::vector<std::string> Names(const std::vector<Ref<Tagged>>& found) {
    std::vector<std::string> out;
    for (const auto& t : found) out.push_back(t->gameObject()->name().str());
    return out;
}

// A [Tagged]
// ├── B [Tagged]          (inactive)
// │   └── C [Tagged]
// └── D [Tagged]
//     └── E [Tagged, Tagged]
Ref<GameObject> MakeTree() {
    auto make = [](const char* name, Transform* parent) {
        // The Tagged component is passed at creation, so every object in the tree starts with
        // exactly one; a null parent leaves the object a root.
        auto go = GameObject::New(name, {&TypeOf<Tagged>()});
        if (parent) go->transform()->SetParent(parent, false);
        return go;
    };
    auto a = make("A", nullptr);
    auto b = make("B", a->transform());
    make("C", b->transform());
    auto d = make("D", a->transform());
    auto e = make("E", d->transform());
    e->AddComponent<Tagged>();
    // Switching off B takes C out as well, although C's own flag is never touched. The tests rely
    // on C being inactive only through its parent.
    b->SetActive(false);
    return a;
}

TEST_F(QueryTest, ComponentsInChildrenComeDepthFirstAndSkipInactiveUnlessAsked) {
    auto a = MakeTree();
    EXPECT_EQ(Names(a->GetComponentsInChildren<Tagged>(true)),
              (std::vector<std::string>{"A", "B", "C", "D", "E", "E"}));
    // Leaving out inactive objects drops B and, below it, C; E still counts twice for its two
    // components.
    EXPECT_EQ(Names(a->GetComponentsInChildren<Tagged>()), (std::vector<std::string>{"A", "D", "E", "E"}));
    EXPECT_EQ(a->GetComponentInChildren<Tagged>()->gameObject()->name(), "A");

    // Finding a child by path works through inactive objects, which is how the test gets hold of
    // C.
    Transform* c = a->transform()->Find("B/C");
    // The search starts at C itself, but C is inactive through B, so even its own component is
    // skipped until inactive ones are asked for.
    EXPECT_FALSE(c->GetComponentInChildren<Tagged>());
    EXPECT_EQ(c->GetComponentInChildren<Tagged>(true)->gameObject()->name(), "C");
    // Inactive objects are passed over on the way up.
    EXPECT_EQ(c->GetComponentInParent<Tagged>()->gameObject()->name(), "A");
    EXPECT_FALSE(c->GetComponentInParent<Untouched>());
    // With inactive objects included, the search stops at C's own component instead of climbing
    // past B to A.
    EXPECT_EQ(c->GetComponentInParent<Tagged>(true)->gameObject()->name(), "C");
    Transform* e = a->transform()->Find("D/E");
    // Going up from E gives two components on E, one on D and one on A, so four in all.
    EXPECT_EQ(e->GetComponentsInParent<Tagged>().size(), 4u);
    EXPECT_EQ(e->GetComponents<Tagged>().size(), 2u);
    EXPECT_TRUE(e->GetComponent<Transform>() == e);
    EXPECT_FALSE(e->GetComponent<Untouched>());
}

// Neither object is in a scene, so the default query has only their own flags to go by: it finds
// the root's component and leaves out the switched-off child's.
TEST_F(QueryTest, AssetTreesAnswerByTheirOwnActiveFlags) {
    auto asset = GameObject::NewAsset("Asset", {&TypeOf<Tagged>()});
    auto child = GameObject::NewAsset("Child", {&TypeOf<Tagged>()});
    child->transform()->SetParent(asset->transform());
    child->SetActive(false);
    EXPECT_EQ(asset->GetComponentsInChildren<Tagged>().size(), 1u);
    EXPECT_EQ(asset->GetComponentsInChildren<Tagged>(true).size(), 2u);
}

TEST_F(QueryTest, FindCallsSeeSceneObjectsOnly) {
    MakeTree();
    auto keep = GameObject::New("Keep", {&TypeOf<Tagged>()});
    Object::DontDestroyOnLoad(keep);
    auto asset = GameObject::NewAsset("Asset", {&TypeOf<Tagged>()});

    EXPECT_EQ(Object::FindObjectOfType<Tagged>()->gameObject()->name(), "A");
    // Keep comes last because objects marked with DontDestroyOnLoad are listed after those of the
    // ordinary scene. The component on the asset is absent from every list here.
    EXPECT_EQ(Names(Object::FindObjectsOfType<Tagged>()), (std::vector<std::string>{"A", "D", "E", "E", "Keep"}));
    EXPECT_EQ(Names(Object::FindObjectsOfType<Tagged>(true)),
              (std::vector<std::string>{"A", "B", "C", "D", "E", "E", "Keep"}));
    EXPECT_EQ(Object::FindObjectsOfType<GameObject>().size(), 4u);  // A, D, E, Keep; nothing of the asset
    EXPECT_FALSE(Object::FindObjectOfType<Untouched>());

    // Everything in the scenes, inactive and hidden ones included.
    auto hidden = GameObject::New("Hidden", {&TypeOf<Tagged>()});
    hidden->GetComponent<Tagged>()->hideFlags(HideFlags::NotEditable);
    auto hidden2 = GameObject::New("Hidden2", {&TypeOf<Tagged>()});
    hidden2->GetComponent<Tagged>()->hideFlags(HideFlags::HideAndDontSave);
    auto shown = GameObject::New("Shown", {&TypeOf<Tagged>()});
    shown->GetComponent<Tagged>()->hideFlags(HideFlags::DontSave);
    // None of the three hide flags filters a component out. Keep still comes last although it was
    // created before Hidden, Hidden2 and Shown, so the order is by scene first and not by
    // creation.
    EXPECT_EQ(Names(Object::FindObjectsOfTypeAll<Tagged>()),
              (std::vector<std::string>{"A", "B", "C", "D", "E", "E", "Hidden", "Hidden2", "Shown", "Keep"}));
}

TEST_F(QueryTest, FindByNamePathAndTag) {
    auto a = MakeTree();
    a->transform()->Find("D")->gameObject()->tag("Player");
    EXPECT_TRUE(GameObject::Find("E"));
    // Unlike Transform::Find, which reached C above, GameObject::Find passes over inactive
    // objects.
    EXPECT_FALSE(GameObject::Find("C"));  // inactive
    EXPECT_EQ(GameObject::Find("A/D/E")->name(), "E");
    EXPECT_TRUE(GameObject::Find("/A"));
    // A leading slash ties the first name to a root object, so "/A" matches while "/D" does not,
    // even though plain names match at any depth.
    EXPECT_FALSE(GameObject::Find("/D"));  // not a root
    EXPECT_FALSE(GameObject::Find("A/B/C"));
    EXPECT_EQ(GameObject::FindWithTag("Player")->name(), "D");
    // D now carries "Player", and B and C are inactive, which leaves two of the five objects.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 2u);  // A and E
    EXPECT_TRUE(a->transform()->Find("D")->CompareTag("Player"));
}

TEST_F(QueryTest, LayersOutsideTheRangeAreRefusedWithAnError) {
    auto go = GameObject::New("G");
    // 31 is the highest layer accepted. Setting it first gives the two refused calls a value to
    // leave untouched, so a clamped or wrapped layer would show up, at least for -1.
    go->layer(31);
    go->layer(-1);
    go->layer(32);
    EXPECT_EQ(go->layer(), 31);
}

} // namespace
