// Transform: world values through the hierarchy, reparenting and its messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "object_probes.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using Testing::Journal;
using Testing::ProbeA;
using ::testing::ElementsAre;
using TransformTest = Testing::ProbeTest;

// Compares by component with a tolerance, since rotations go through trigonometry and rarely give
// whole numbers.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TransformTest, WorldValuesComposeUpTheParentChain) {
    auto parent = GameObject::New("Parent");
    Transform* p = parent->transform();
    p->localPosition({10, 0, 0});
    p->localRotation(Quaternion::Euler(0, 0, 90));
    p->localScale({2, 2, 1});
    auto child = GameObject::New("Child");
    Transform* c = child->transform();
    // With false the child keeps its local values, so the parent's turn and scale show in its
    // world values. Keeping the world values instead would build the inverse into the child and
    // cancel them.
    c->SetParent(p, false);
    c->localPosition({1, 0, 0});

    // Scale, then rotation, then position: (1, 0) becomes (2, 0), a quarter turn makes it (0, 2),
    // and adding (10, 0) gives (10, 2).
    ExpectNear(c->position(), {10, 2, 0});  // scaled by 2, turned a quarter
    EXPECT_NEAR(c->eulerAngles().z, 90.0f, 1e-3f);
    ExpectNear(c->lossyScale(), {2, 2, 1});
    ExpectNear(c->right(), {0, 1, 0});
    // By the same order (0, 1) becomes (0, 2), then (-2, 0), then (8, 0).
    ExpectNear(p->TransformPoint({0, 1, 0}), {8, 0, 0});
    ExpectNear(p->InverseTransformPoint({8, 0, 0}), {0, 1, 0});
    // A direction is only rotated and keeps its length. A vector is also scaled, hence the 2 in
    // the next line. Neither takes the parent's position.
    ExpectNear(p->TransformDirection({1, 0, 0}), {0, 1, 0});
    ExpectNear(p->TransformVector({1, 0, 0}), {0, 2, 0});
    ExpectNear(p->InverseTransformVector({0, 2, 0}), {1, 0, 0});

    c->position({10, 4, 0});
    // Setting a world position runs the chain backwards: (10, 4) less (10, 0) is (0, 4), turned
    // back it is (4, 0), and divided by 2 it is (2, 0).
    ExpectNear(c->localPosition(), {2, 0, 0});
    c->rotation(Quaternion::identity());
    // To cancel the parent's 90 degrees the local turn is -90, which is read back as 270.
    EXPECT_NEAR(c->localEulerAngles().z, 270.0f, 1e-3f);
}

TEST_F(TransformTest, TranslateMovesInOwnOrWorldAxes) {
    auto go = GameObject::New("G");
    Transform* t = go->transform();
    t->rotation(Quaternion::Euler(0, 0, 90));
    t->Translate({1, 0, 0});
    // By default the move is along the object's own axes, and its x axis points up the world's y
    // after the quarter turn.
    ExpectNear(t->position(), {0, 1, 0});
    t->Translate({1, 0, 0}, Space::World);
    ExpectNear(t->position(), {1, 1, 0});
    t->Rotate({0, 0, 90});
    EXPECT_NEAR(t->eulerAngles().z, 180.0f, 1e-3f);
}

TEST_F(TransformTest, SetParentKeepsWorldValuesOrLocalOnesAndRaisesItsMessages) {
    auto a = GameObject::New("A", {&TypeOf<ProbeA>()});
    auto b = GameObject::New("B", {&TypeOf<ProbeA>()});
    auto child = GameObject::New("Child", {&TypeOf<ProbeA>()});
    auto grandchild = GameObject::New("Grandchild", {&TypeOf<ProbeA>()});
    grandchild->transform()->SetParent(child->transform());
    a->transform()->position({5, 0, 0});
    b->transform()->position({0, 5, 0});
    child->transform()->SetParent(a->transform());
    child->transform()->position({1, 1, 0});
    Journal().clear();

    child->transform()->SetParent(b->transform());  // world position stays
    ExpectNear(child->transform()->position(), {1, 1, 0});
    // (1, 1) less B's position (0, 5) is (1, -4).
    ExpectNear(child->transform()->localPosition(), {1, -4, 0});
    // The moved object and its descendants hear of the change first, from the top down, then the
    // old parent, then the new one.
    EXPECT_THAT(Journal(), ElementsAre("Child.A:ParentChanged", "Grandchild.A:ParentChanged", "A.A:ChildrenChanged",
                                       "B.A:ChildrenChanged"));

    child->transform()->SetParent(a->transform(), false);  // local position stays
    // The local (1, -4) is kept and now counts from A at (5, 0), which gives (6, -4).
    ExpectNear(child->transform()->position(), {6, -4, 0});

    child->transform()->SetParent(nullptr);
    EXPECT_EQ(child->transform()->parent(), nullptr);
    // A, B and Child are roots now; Grandchild is still under Child.
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 3);
    ExpectNear(child->transform()->position(), {6, -4, 0});
}

TEST_F(TransformTest, MovingUnderAnInactiveParentDisablesAndBackEnables) {
    auto parent = GameObject::New("Parent");
    parent->SetActive(false);
    auto child = GameObject::New("Child", {&TypeOf<ProbeA>()});
    Journal().clear();
    child->transform()->SetParent(parent->transform());
    EXPECT_FALSE(child->activeInHierarchy());
    // The child is inactive once it has moved, so it gets OnDisable but no ParentChanged.
    EXPECT_THAT(Journal(), ElementsAre("Child.A:OnDisable"));
    child->transform()->SetParent(nullptr);
    EXPECT_TRUE(child->activeInHierarchy());
    // On the way back it is enabled first and therefore does receive ParentChanged. The first
    // entry is left over from the move before.
    EXPECT_THAT(Journal(), ElementsAre("Child.A:OnDisable", "Child.A:OnEnable", "Child.A:ParentChanged"));
}

TEST_F(TransformTest, ACycleIsRefusedWithAnError) {
    Testing::LogCapture log;
    auto a = GameObject::New("A");
    auto b = GameObject::New("B");
    b->transform()->SetParent(a->transform());
    // A is already B's parent, so this would close a loop, and the next line is the shortest loop
    // of all. Each is refused with one error and leaves the hierarchy as it was.
    a->transform()->SetParent(b->transform());
    a->transform()->SetParent(a->transform());
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(b->transform()->parent(), a->transform());
}

TEST_F(TransformTest, ChildrenSiblingsAndPaths) {
    auto root = GameObject::New("Root");
    std::vector<Ref<GameObject>> kids;
    for (const char* name : {"One", "Two", "Three"}) {
        kids.push_back(GameObject::New(name));
        kids.back()->transform()->SetParent(root->transform());
    }
    Transform* r = root->transform();
    EXPECT_EQ(r->childCount(), 3);
    EXPECT_EQ(r->GetChild(2)->gameObject()->name(), "Three");
    EXPECT_THROW(r->GetChild(3), ArgumentOutOfRangeException);
    EXPECT_THROW(r->GetChild(-1), ArgumentOutOfRangeException);

    kids[2]->transform()->SetAsFirstSibling();
    // After the line above the order is Three, One, Two. One already stands at index 1, so this
    // must change nothing.
    kids[0]->transform()->SetSiblingIndex(1);
    std::vector<std::string> order;
    for (Transform* child : *r) order.push_back(child->gameObject()->name().str());
    EXPECT_EQ(order, (std::vector<std::string>{"Three", "One", "Two"}));
    EXPECT_EQ(kids[1]->transform()->GetSiblingIndex(), 2);

    auto deep = GameObject::New("Deep");
    deep->transform()->SetParent(kids[1]->transform());
    // A path is followed name by name from the direct children. Find does not search deeper by
    // itself, which is why plain "Deep" gives null below.
    EXPECT_EQ(r->Find("Two/Deep"), deep->transform());
    EXPECT_EQ(r->Find("Two/Nothing"), nullptr);
    EXPECT_EQ(r->Find("Deep"), nullptr);
    EXPECT_TRUE(deep->transform()->IsChildOf(r));
    EXPECT_EQ(deep->transform()->root(), r);

    // Roots are siblings in their scene.
    auto other = GameObject::New("Other");
    // Other was made after Root and would come second; this puts it in front.
    other->transform()->SetAsFirstSibling();
    auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_TRUE(roots[0] == other);
}

// A transform of another kind, chosen when the object is made.
class PanelTransform : public Transform {
    ENGINE_TYPE(PanelTransform, Transform)
public:
    float width = 0;
};
ENGINE_DEFINE_TYPE(PanelTransform, "Testing") { type.Field("width", &PanelTransform::width); }

TEST_F(TransformTest, ATransformSubclassChosenAtCreationIsTheTransform) {
    auto go = GameObject::New<PanelTransform, ProbeA>("Panel");
    // The panel transform and the probe: no plain transform is made beside the chosen one.
    EXPECT_EQ(go->GetComponentCount(), 2);
    auto panel = go->GetComponent<PanelTransform>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(go->transform(), panel.get());
    EXPECT_TRUE(go->GetComponent<ProbeA>()->transform() == panel);

    // Added later to a plain object, it replaces the plain transform and keeps its values.
    auto plain = GameObject::New("Plain");
    plain->transform()->localPosition({3, 0, 0});
    // A Ref tests false once its object is destroyed, which is how the test sees the old transform
    // go. A raw Transform pointer kept across AddComponent would be left dangling.
    Ref<Transform> old = plain->transform();
    auto replaced = plain->AddComponent<PanelTransform>();
    EXPECT_EQ(plain->transform(), replaced.get());
    EXPECT_FALSE(old);
    ExpectNear(replaced->localPosition(), {3, 0, 0});
    // Still one component, so the transform was replaced and not joined by a second.
    EXPECT_EQ(plain->GetComponentCount(), 1);

    // Copies keep the kind.
    panel->width = 120;
    auto copy = Object::Instantiate(go);
    auto copied = copy->GetComponent<PanelTransform>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->width, 120);
}

} // namespace
