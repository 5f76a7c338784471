// Ref<T>: fake null, the two dereference failures, identity and casts.
#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/RaycastHit2D.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;
using RefTest = Testing::EngineTest;

class Marker : public MonoBehaviour {
public:
    // Builds a Ref from a bare this pointer, so the tests can compare it with the Ref that
    // AddComponent returned.
    Ref<Marker> SelfRef() { return this; }
};
class Other : public MonoBehaviour {};

TEST_F(RefTest, AnEmptyRefIsNullAndThrowsNullReference) {
    Ref<GameObject> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty == nullptr);
    // wasSet tells a Ref that never pointed at anything from one whose object is gone. Both read
    // as null, but they throw different exceptions when dereferenced.
    EXPECT_FALSE(empty.wasSet());
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_THROW(empty->name(), NullReferenceException);
    EXPECT_THROW((void)*empty, NullReferenceException);
}

TEST_F(RefTest, ADestroyedObjectReadsAsNullAndThrowsMissingReference) {
    auto go = GameObject::New("G");
    Ref<GameObject> copy = go;
    // Both go and copy were taken before this call, and neither is reset by hand; they turn null
    // because the object they refer to is destroyed.
    Object::DestroyImmediate(go);
    EXPECT_FALSE(go);
    EXPECT_TRUE(go == nullptr);
    EXPECT_TRUE(go.wasSet());
    EXPECT_EQ(go.get(), nullptr);
    EXPECT_THROW(go->name(), MissingReferenceException);
    // Equality as the runtime has it: the same destroyed object equals itself and
    // null; two different destroyed objects are not equal.
    EXPECT_TRUE(go == copy);
    EXPECT_TRUE(go == Ref<GameObject>());
    auto other = GameObject::New("H");
    Object::DestroyImmediate(other);
    // Equality is therefore not transitive: go and other each equal null, yet they do not equal
    // each other. Code that groups or looks up destroyed references must not assume otherwise.
    EXPECT_FALSE(go == other);
}

TEST_F(RefTest, ARefDoesNotKeepTheObjectInMemory) {
    auto go = GameObject::New("G");
    // The shared pointer from lock() is a temporary that ends with this statement, so only a weak
    // hold on the memory remains while go stays in scope.
    std::weak_ptr<GameObject> memory = go.lock();
    Object::Destroy(go);
    // The memory is checked only after a step, since Destroy, unlike DestroyImmediate, is
    // deferred.
    Step();
    EXPECT_TRUE(memory.expired());
    EXPECT_FALSE(go);
    EXPECT_THROW(go->name(), MissingReferenceException);
}

TEST_F(RefTest, IdentityComparisonHashingAndCasts) {
    auto go = GameObject::New("G");
    auto marker = go->AddComponent<Marker>();
    Ref<MonoBehaviour> asBase = marker;
    Ref<Component> fromThis = marker->SelfRef();
    EXPECT_TRUE(asBase == marker);
    EXPECT_TRUE(fromThis == marker);
    EXPECT_TRUE(marker == marker.get());
    EXPECT_FALSE(marker == go->transform());

    // marker and fromThis have different static types but refer to one object, so they must hash
    // and compare alike once converted to Ref<Component>. The transform is the second element.
    std::unordered_set<Ref<Component>> set{marker, fromThis, go->transform()};
    EXPECT_EQ(set.size(), 2u);

    EXPECT_TRUE(asBase.As<Marker>());
    // A failed As gives a null Ref, while a failed Cast throws, so callers choose between testing
    // the result and catching.
    EXPECT_FALSE(asBase.As<Other>());
    EXPECT_THROW(asBase.Cast<Other>(), InvalidCastException);
    EXPECT_TRUE(asBase.Cast<Marker>() == marker);
}

TEST_F(RefTest, WorksWithAForwardDeclaredTarget) {
    RaycastHit2D hit;  // holds Ref<Collider2D>, a type this test never sees
    EXPECT_FALSE(hit);
    EXPECT_TRUE(hit.collider == nullptr);
    // Copying and destroying the hit must also compile with the collider type only declared,
    // because the Ref member may not need the full type for that.
    RaycastHit2D copy = hit;
    EXPECT_FALSE(copy.collider.wasSet());
}

} // namespace
