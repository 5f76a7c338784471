// SceneData: flattening, lookup by type, empty entries.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "game/core/SceneData.h"
#include "game/core/SceneID.h"
#include "game/core/SceneTransitionMetadata.h"
#include "game/core/SceneTransitioner.h"
#include "support/EngineTest.h"

namespace {

using DM::SceneData;
using DM::SceneID;

// The virtual destructor makes Record polymorphic, which a run-time cast from Record down to
// Expedition requires.
struct Record {
    virtual ~Record() = default;
    int value = 0;
};
struct Expedition : Record {};
struct Tracking {
    int beast = 0;
};

TEST(SceneDataTest, NestedDataIsFlattenedInOrder) {
    auto a = std::make_shared<Expedition>();
    auto b = std::make_shared<Tracking>();
    auto d = std::make_shared<DM::SceneTransitionMetadata>();
    auto inner = std::make_shared<SceneData>(b, SceneID::Battle);
    // The inner data is replaced by its own two entries at its place: a, then b and Battle, then
    // d. That makes 4 entries, where storing it whole would make 3.
    SceneData data(a, inner, d);
    ASSERT_EQ(data.Count(), 4);
    EXPECT_EQ(data.GetData<std::shared_ptr<Expedition>>(), a);
    EXPECT_EQ(data.GetData<std::shared_ptr<Tracking>>(), b);
    EXPECT_EQ(data.GetData<SceneID>(), SceneID::Battle);
    EXPECT_EQ(data.GetData<std::shared_ptr<DM::SceneTransitionMetadata>>(), d);

    SceneData byValue(*inner, a);
    EXPECT_EQ(byValue.Count(), 3) << "a SceneData given by value is flattened too";
}

TEST(SceneDataTest, LookupReturnsTheFirstMatchIncludingDerivedObjects) {
    auto first = std::make_shared<Expedition>();
    first->value = 1;
    auto second = std::make_shared<Record>();
    second->value = 2;
    // The Record lookup stops at the first entry and gives 2. The Expedition lookup has to pass
    // over that entry, as it is merely a base object, and gives 1.
    SceneData data(second, first);
    EXPECT_EQ(data.GetData<std::shared_ptr<Record>>()->value, 2);
    EXPECT_EQ(data.GetData<std::shared_ptr<Expedition>>()->value, 1) << "a base entry is not an Expedition";

    // With the order swapped, the Expedition comes first and also counts as a Record, so the same
    // lookup now gives 1.
    SceneData derivedFirst(first, second);
    EXPECT_EQ(derivedFirst.GetData<std::shared_ptr<Record>>()->value, 1) << "a derived object matches its base";
}

TEST(SceneDataTest, MissingTypesGiveTheDefaultAndEmptyEntriesNeverMatch) {
    std::shared_ptr<Tracking> none;
    // Two empty entries and one Record. The typed null must not be returned as a match, and each
    // missing type gives its own default: None, a null pointer and 0.
    SceneData data(none, nullptr, std::make_shared<Record>());
    EXPECT_EQ(data.Count(), 3) << "empty entries are kept";
    EXPECT_EQ(data.GetData<SceneID>(), SceneID::None);
    EXPECT_EQ(data.GetData<std::shared_ptr<Tracking>>(), nullptr);
    EXPECT_EQ(data.GetData<int>(), 0);
}

class SceneDataObjects : public Testing::EngineTest {};

TEST_F(SceneDataObjects, EngineObjectsMatchByTheirType) {
    auto go = Engine::GameObject::New("x");
    auto overlay = go->AddComponent<DM::LoadingOverlayView>();
    // The object is stored as a plain Object and found as a GameObject, and the overlay is found
    // through its base class, so matching goes by what the object is and not by the type it was
    // passed as.
    SceneData data(Engine::Ref<Engine::Object>(go), overlay);
    EXPECT_EQ(data.GetData<Engine::Ref<Kelmo::OpenCloseView>>(), overlay);
    EXPECT_EQ(data.GetData<Engine::Ref<Engine::GameObject>>(), go);
    // Destroying the object takes its overlay component along. The entry is still in the data, but
    // the lookup must not hand out a dead component.
    Engine::Object::DestroyImmediate(Engine::Ref<Engine::Object>(go));
    EXPECT_FALSE(data.GetData<Engine::Ref<Kelmo::OpenCloseView>>()) << "a destroyed object is empty";
}

TEST(SceneTables, KeysNamesAndGroups) {
    using DM::AssetGroup;
    using T = DM::SceneTransitioner;
    EXPECT_EQ(T::GetAssetGroup(SceneID::RegionMap), AssetGroup::RegionMap);
    EXPECT_EQ(T::GetAssetGroup(SceneID::Battle), AssetGroup::Battle);
    EXPECT_EQ(T::GetAssetGroup(SceneID::Scoring), AssetGroup::Scoring);
    EXPECT_EQ(T::GetAssetGroup(SceneID::HomeBase), AssetGroup::HomeBase);
    // Covers ids without a group as well as 9, which lies outside the six scenes and must fall
    // back to None.
    for (SceneID none : {SceneID::None, SceneID::Loading, SceneID::MainMenu, static_cast<SceneID>(9)})
        EXPECT_EQ(T::GetAssetGroup(none), AssetGroup::None);
    EXPECT_TRUE(T::GetSceneName(SceneID::None).IsNull());
    EXPECT_TRUE(T::GetSceneName(static_cast<SceneID>(7)).IsNull());
    for (int i = 1; i <= 6; ++i) {
        auto id = static_cast<SceneID>(i);
        EXPECT_FALSE(T::GetSceneName(id).IsNull());
        // The transition fixture registers each scene under both strings, one as its name and one
        // as its key, so mixing them up would not find the scene.
        EXPECT_NE(T::GetSceneName(id), T::GetActiveSceneName(id)) << "key and name differ";
    }
}

} // namespace
