// What the beast's start-up relies on from the platform and the part types:
// Instantiate wakes a copied tree root first, in hierarchy order, so the
// beast's sets exist before its parts register; parts and the mote pool
// bring the components they require.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/physics2d/Collider2D.h"
#include "game/battle/beast/BeastMotePool.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/Entity.h"
#include "support/battle/BeastBuilder.h"
#include "BeastFixture.h"

namespace BeastTests {
namespace {

// Shared by all recorders, because Instantiate makes copies the test holds no reference to.
// SetUp() empties it, as it would otherwise carry names from one test into the next.
std::vector<std::string> awakeOrder;

class AwakeRecorder : public Engine::MonoBehaviour {
protected:
    // Stores the name as it is at the moment of waking, which is how the test knows the copied
    // root is already renamed by then.
    void Awake() override { awakeOrder.push_back(name().str()); }
};

class PartLifecycleTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        awakeOrder.clear();
    }
};

TEST_F(PartLifecycleTest, InstantiateWakesTheCopyRootFirstInHierarchyOrder) {
    std::shared_ptr<GameObject> prefab = GameObject::NewAsset("Root");
    auto child = [](const Ref<GameObject>& parent, const std::string& name) {
        Ref<GameObject> made = Testing::NewChild(parent, name);
        made->AddComponent<AwakeRecorder>();
        return made;
    };
    Ref<GameObject> root(prefab);
    root->AddComponent<AwakeRecorder>();
    Ref<GameObject> a = child(root, "A");
    child(a, "A1");
    child(a, "A2");
    child(root, "B");
    EXPECT_TRUE(awakeOrder.empty()) << "an asset tree never wakes";

    Ref<GameObject> copy = Engine::Object::Instantiate(root);
    // The order is depth first: A's children wake before its sibling B. Only the root's name gets
    // the suffix.
    EXPECT_EQ(awakeOrder, (std::vector<std::string>{"Root (Clone)", "A", "A1", "A2", "B"}));
}

TEST_F(PartLifecycleTest, ACopiedBeastsPartsRegisterInTheCopysSets) {
    Testing::BeastBuilder prefab(Testing::BeastBuilder::AsPrefab);
    auto bone = prefab.Bone("Spine");
    prefab.AddTile<DM::BeastCore>(bone, "Heart");
    prefab.AddTile<DM::BeastScale>(bone, "Plate");
    EXPECT_EQ(prefab.beast->allCores().Count(), 0) << "the asset's beast never woke";

    // Instantiating a component copies its whole object tree and returns the matching component of
    // the copy.
    Ref<DM::Battle::Beast> beast = Engine::Object::Instantiate(prefab.beast);
    ASSERT_TRUE(beast);
    EXPECT_EQ(beast->allCores().Count(), 1);
    EXPECT_EQ(beast->allScales().Count(), 1);
    // The counts alone would not show which beast a core refers to; comparing identities proves
    // that the copied core points at the copy and not at the prefab.
    for (const auto& core : beast->allCores()) EXPECT_EQ(core->beast().identity(), beast.identity());
}

TEST_F(PartLifecycleTest, APartBringsItsEntityAndTileButNeedsACollider) {
    Ref<GameObject> go = GameObject::New("Tile");
    auto shape = go->AddComponent<DM::TileShape_Polygon>();
    shape->sides = 4;
    shape->radius = 50.0f;
    // The sides and radius come first, so the collider is made from a real outline, and the
    // collider comes before the part, which refuses to be added without one.
    shape->CreateCollider();
    auto part = go->AddComponent<DM::BeastBreakable>();
    ASSERT_TRUE(part);
    EXPECT_TRUE(go->GetComponent<DM::Entity>());
    EXPECT_TRUE(go->GetComponent<DM::Tile>());
    // The part must hold the very entity found on its object, not a second one.
    EXPECT_EQ(part->entity().identity(), go->GetComponent<DM::Entity>().identity());

    Ref<GameObject> bare = GameObject::New("Bare");
    // This object has a shape component, but its sides and radius are not set and CreateCollider()
    // is not called.
    bare->AddComponent<DM::TileShape_Polygon>();
    EXPECT_THROW(bare->AddComponent<DM::BeastScale>(), Engine::ArgumentException)
        << "no collider can be made for it: the part refuses";
}

TEST_F(PartLifecycleTest, TheMotePoolBringsItsBeast) {
    Ref<GameObject> go = GameObject::New("Beast");
    auto pool = go->AddComponent<DM::BeastMotePool>();
    ASSERT_TRUE(go->GetComponent<DM::Battle::Beast>());
    // No frame is stepped, so the pool's reference to its beast must be set while the component is
    // being added.
    EXPECT_EQ(pool->beast.identity(), go->GetComponent<DM::Battle::Beast>().identity());
}

} // namespace
} // namespace BeastTests
