/*
 * Checks the life of prefab copies in a PrefabPool: made ahead or on demand, spawned, despawned
 * and spawned again. Inactive copies wait in pool, those in use are listed in active in spawn
 * order, and both kinds are made as children of the pool object. Setup runs once, in Awake or at
 * an earlier Spawn, and is recorded in allocated. The fields must be set before that, so the tests
 * build the pool on an inactive object and activate it afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "kelmo/pools/PrefabPool.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using Kelmo::PrefabPool;

// The component on the template. value shows that copies take over field values, and awakeCount
// shows when a copy wakes.
class PooledThing : public MonoBehaviour {
    ENGINE_TYPE(PooledThing, MonoBehaviour)
public:
    int32_t value = 0;
    int32_t awakeCount = 0;

protected:
    void Awake() override { ++awakeCount; }
};

// Is on no template here, so looking for it on a copy finds nothing.
class OtherThing : public MonoBehaviour {
    ENGINE_TYPE(OtherThing, MonoBehaviour)
};

ENGINE_DEFINE_TYPE(PooledThing, "Testing") { type.Field("value", &PooledThing::value); }
ENGINE_DEFINE_TYPE(OtherThing, "Testing") {}

class PrefabPoolTest : public Testing::EngineTest {
protected:
    // A pool object whose fields are set before it wakes.
    Ref<PrefabPool> MakePool(const Ref<Component>& prefab, bool preallocate, int32_t size, bool prefabInScene) {
        Ref<GameObject> object = GameObject::New("Pool");
        // On an active object AddComponent would run Awake at once, before the fields below are
        // set. Activating the object at the end is what starts the setup.
        object->SetActive(false);
        Ref<PrefabPool> pool = object->AddComponent<PrefabPool>();
        pool->prefab = prefab;
        pool->preallocate = preallocate;
        pool->size = size;
        pool->prefabInScene = prefabInScene;
        object->SetActive(true);
        return pool;
    }

    Ref<PooledThing> MakeAssetTemplate() {
        // Held by a member so that the asset lives to the end of the test and not just to the end
        // of this method.
        asset_ = GameObject::NewAsset<PooledThing>("Thing");
        Ref<PooledThing> thing = asset_->GetComponent<PooledThing>();
        thing->value = 7;
        return thing;
    }

    static bool IsChildOfPool(const Ref<GameObject>& copy, const Ref<PrefabPool>& pool) {
        return copy->transform()->parent() == pool->transform();
    }

    std::shared_ptr<GameObject> asset_;
};

TEST_F(PrefabPoolTest, PreallocatingFromAnAssetMakesSizePlusOneCopies) {
    Ref<PrefabPool> pool = MakePool(MakeAssetTemplate(), true, 2, false);
    // Setup makes size + 1 copies from an asset: 2 gives 3.
    ASSERT_EQ(pool->pool.size(), 3u);
    for (const auto& copy : pool->pool) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_TRUE(IsChildOfPool(copy, pool));
        EXPECT_EQ(copy->name(), "Thing (Clone)");
        EXPECT_EQ(copy->GetComponent<PooledThing>()->value, 7);
    }
    EXPECT_TRUE(pool->allocated);
    EXPECT_TRUE(asset_->isAsset());  // the template itself is untouched
}

TEST_F(PrefabPoolTest, ATemplateInTheSceneCountsAsOneCopyAndIsPutAway) {
    Ref<GameObject> sceneTemplate = GameObject::New<PooledThing>("Thing");
    Ref<PrefabPool> pool = MakePool(sceneTemplate->GetComponent<PooledThing>(), true, 2, true);
    // With the template in the scene, setup makes size copies and the template takes the place of
    // the extra one. It is parented to the pool but not listed in it, hence 2 entries and 3
    // children.
    EXPECT_EQ(pool->pool.size(), 2u);
    EXPECT_FALSE(sceneTemplate->activeSelf());
    EXPECT_TRUE(IsChildOfPool(sceneTemplate, pool));
    EXPECT_EQ(pool->transform()->childCount(), 3);
    // Copies of the deactivated template wake only when spawned.
    EXPECT_EQ(pool->pool.back()->GetComponent<PooledThing>()->awakeCount, 0);
    Ref<PooledThing> spawned = pool->Spawn<PooledThing>();
    EXPECT_EQ(spawned->awakeCount, 1);
    EXPECT_TRUE(spawned->gameObject()->activeInHierarchy());
}

TEST_F(PrefabPoolTest, AnExhaustedFixedPoolLogsOneErrorAndReturnsNothing) {
    Ref<PrefabPool> pool = MakePool(MakeAssetTemplate(), true, 0, false);
    // Size 0 still gives one copy, so the first Spawn succeeds and the second finds the pool
    // empty.
    ASSERT_EQ(pool->pool.size(), 1u);
    Testing::LogCapture log;
    EXPECT_TRUE(pool->Spawn<PooledThing>());
    EXPECT_EQ(log.size(), 0);
    EXPECT_FALSE(pool->Spawn<PooledThing>());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.size(), 1);
    ASSERT_NE(log.Find("Pool"), nullptr);
    // The error carries the pool as its context, which tells which pool ran out.
    EXPECT_EQ(log.Find("Pool")->context, pool.get());
    EXPECT_EQ(pool->transform()->childCount(), 1);  // nothing was made
    // The failed Spawn leaves no empty entry in the active list.
    EXPECT_EQ(pool->active.Count(), 1);
}

TEST_F(PrefabPoolTest, AGrowingPoolMakesNewCopiesWhenEmpty) {
    Ref<PrefabPool> pool = MakePool(MakeAssetTemplate(), false, 16, false);
    // Without preallocation the size of 16 has no effect on setup; each copy is made when Spawn
    // finds the pool empty.
    EXPECT_TRUE(pool->pool.empty());
    Testing::LogCapture log;
    Ref<PooledThing> a = pool->Spawn<PooledThing>();
    Ref<PooledThing> b = pool->Spawn<PooledThing>();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_TRUE(IsChildOfPool(Ref<GameObject>(a->gameObject()), pool));
    EXPECT_EQ(pool->transform()->childCount(), 2);
    EXPECT_EQ(log.size(), 0);
}

// Returning copies one by one in the wrong order would hand them out reversed. DespawnAll has to
// put them back so that a, b, c come out as a, b, c.
TEST_F(PrefabPoolTest, DespawnAllHandsCopiesOutAgainInTheirEarlierOrder) {
    Ref<PrefabPool> pool = MakePool(MakeAssetTemplate(), false, 16, false);
    Ref<GameObject> a = pool->Spawn<GameObject>();
    Ref<GameObject> b = pool->Spawn<GameObject>();
    Ref<GameObject> c = pool->Spawn<GameObject>();
    pool->DespawnAll();
    EXPECT_EQ(pool->active.Count(), 0);
    EXPECT_FALSE(a->activeSelf() || b->activeSelf() || c->activeSelf());
    EXPECT_TRUE(pool->Spawn<GameObject>() == a);
    EXPECT_TRUE(pool->Spawn<GameObject>() == b);
    EXPECT_TRUE(pool->Spawn<GameObject>() == c);
    // Still 3 children: the second round reused the copies and made none.
    EXPECT_EQ(pool->transform()->childCount(), 3);
}

TEST_F(PrefabPoolTest, DespawnThenSpawnReturnsTheSameCopy) {
    Ref<PrefabPool> pool = MakePool(MakeAssetTemplate(), false, 16, false);
    Ref<PooledThing> first = pool->Spawn<PooledThing>();
    Ref<PooledThing> second = pool->Spawn<PooledThing>();
    // Moved elsewhere while in use; taken back under the pool.
    Ref<GameObject> elsewhere = GameObject::New("Elsewhere");
    // Despawn must find the copy by identity, since it is no longer a child of the pool.
    first->transform()->SetParent(elsewhere->transform());
    first->transform()->localPosition(Vector3(4, 5, 0));
    // Taken before Despawn; moving the copy back under the pool must keep its world position and
    // not its local one.
    Vector3 where = first->transform()->position();
    EXPECT_TRUE(pool->Despawn(first) == first);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(pool->active.Count(), 1);
    Ref<PooledThing> again = pool->Spawn<PooledThing>();
    EXPECT_TRUE(again == first);
    EXPECT_TRUE(again->gameObject()->activeSelf());
    EXPECT_TRUE(IsChildOfPool(Ref<GameObject>(again->gameObject()), pool));
    EXPECT_EQ(again->transform()->position(), where);  // kept where it was despawned
    // second stayed in use and moved up to index 0, so the copy that was spawned again is appended
    // behind it.
    EXPECT_TRUE(pool->active[1] == Ref<GameObject>(first->gameObject()));
    (void)second;
}

TEST_F(PrefabPoolTest, GetAllListsComponentsInSpawnOrder) {
    Ref<PrefabPool> pool = MakePool(MakeAssetTemplate(), false, 16, false);
    Ref<PooledThing> a = pool->Spawn<PooledThing>();
    Ref<PooledThing> b = pool->Spawn<PooledThing>();
    List<Ref<PooledThing>> all = pool->GetAll<PooledThing>();
    ASSERT_EQ(all.Count(), 2);
    EXPECT_TRUE(all[0] == a);
    EXPECT_TRUE(all[1] == b);
    List<Ref<OtherThing>> others = pool->GetAll<OtherThing>();
    // The list has one entry for each active copy, empty where the component is absent, so its
    // indexes match the active list.
    ASSERT_EQ(others.Count(), 2);
    EXPECT_FALSE(others[0]);
    EXPECT_FALSE(pool->Spawn<OtherThing>());  // a copy without one: nothing, but it is handed out
    // The third copy counts as in use although the caller got no reference to it; it can be
    // reached through the active list.
    EXPECT_EQ(pool->active.Count(), 3);
}

TEST_F(PrefabPoolTest, SpawningBeforeAwakeSetsThePoolUpFirst) {
    Ref<GameObject> object = GameObject::New("Pool");
    object->SetActive(false);
    Ref<PrefabPool> pool = object->AddComponent<PrefabPool>();
    pool->prefab = MakeAssetTemplate();
    pool->preallocate = true;
    pool->size = 1;
    pool->prefabInScene = false;
    // Awake has not run because the object is inactive, so Spawn does the setup itself. Size 1
    // gives two copies; one is handed out and one stays in the pool.
    EXPECT_TRUE(pool->Spawn<PooledThing>());
    EXPECT_TRUE(pool->allocated);
    EXPECT_EQ(pool->pool.size(), 1u);
    object->SetActive(true);  // Awake does not allocate twice
    EXPECT_EQ(pool->pool.size(), 1u);
    // The spawned copy and the waiting one; a second setup would have added two more.
    EXPECT_EQ(object->transform()->childCount(), 2);
}

TEST_F(PrefabPoolTest, AMissingTemplateFailsWithANullReference) {
    Ref<GameObject> object = GameObject::New("Pool");
    object->SetActive(false);
    Ref<PrefabPool> pool = object->AddComponent<PrefabPool>();
    pool->preallocate = true;
    // prefab was not set, so setup fails on the first use of the template.
    EXPECT_THROW(pool->Allocate(), NullReferenceException);
    pool->prefabInScene = false;
    pool->preallocate = false;
    // Marks the setup as done, so Spawn skips it and fails later, when the empty pool needs a new
    // copy of the template.
    pool->allocated = true;
    EXPECT_THROW(pool->Spawn<PooledThing>(), NullReferenceException);
}

} // namespace
