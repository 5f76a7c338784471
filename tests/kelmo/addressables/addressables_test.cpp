// Addressable bases report their stored address; the typed component
// reference loads and instantiates prefabs and yields their component.
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "kelmo/addressables/AddressableMonoBehaviour.h"
#include "kelmo/addressables/AddressableScriptableObject.h"
#include "kelmo/addressables/AssetReferenceComponent.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace Kelmo::AddressableFixtures {

// Tests that objects report their stored address, and that a typed reference turns the load of a
// prefab into a handle on one of its components. The small types here are registered so that
// prefabs can be built from them in code. The second fixture adds two prefab factories to the
// asset database, and references find them by guid or address. A request stays pending until Step;
// its handle then holds the component, an empty success or a failure. Releasing an instance ends
// the path by destroying the object and giving the handle back.
class MenuController : public AddressableMonoBehaviour {
    ENGINE_TYPE(MenuController, AddressableMonoBehaviour)
public:
    int32_t pages = 0;
};

// Gives the crate prefab a component that is not a MenuController, so that a load can succeed
// without finding what the reference asks for.
class Mark : public Engine::MonoBehaviour {
    ENGINE_TYPE(Mark, MonoBehaviour)
};

// The data object counterpart of the menu; it also serves as an object that is no GameObject when
// references validate assets.
class BiomeData : public AddressableScriptableObject {
    ENGINE_TYPE(BiomeData, AddressableScriptableObject)
public:
    int32_t depth = 0;
};

// Registering pages as a field is what lets Instantiate carry its value into a copy.
ENGINE_DEFINE_TYPE(MenuController, "Kelmo.AddressableFixtures") { type.Field("pages", &MenuController::pages); }
ENGINE_DEFINE_TYPE(Mark, "Kelmo.AddressableFixtures") {}
ENGINE_DEFINE_TYPE(BiomeData, "Kelmo.AddressableFixtures") { type.Field("depth", &BiomeData::depth); }

} // namespace Kelmo::AddressableFixtures

namespace {

using namespace Engine;
using namespace Kelmo;
using namespace Kelmo::AddressableFixtures;

// Shared by the catalogue entry and the reference under test; the two must agree, or the reference
// finds nothing.
constexpr const char* kMenuGuid = "0c1d2e3f405162738495a6b7c8d9eafb";

class AddressableBases : public ::Testing::EngineTest {};

TEST_F(AddressableBases, ReportTheStoredAddressThroughTheInterface) {
    auto menu = GameObject::New("menu")->AddComponent<MenuController>();
    menu->_address = "menus/alert";
    // Calling through the interface shows that getter and setter are overridden and both work on
    // the stored _address.
    IAddressable& addressable = *menu;
    EXPECT_EQ(addressable.address(), "menus/alert");
    addressable.address("menus/other");
    EXPECT_EQ(menu->_address, "menus/other");

    auto biome = ScriptableObject::CreateInstance<BiomeData>();
    biome->_address = "biomes/swamp";
    const IAddressable& data = *biome;
    EXPECT_EQ(data.address(), "biomes/swamp");
    // An address nobody set is null, which is distinct from an empty string.
    EXPECT_TRUE(GameObject::New("bare")->AddComponent<MenuController>()->address().IsNull()) << "unset until authored";
}

TEST_F(AddressableBases, TheAddressIsASerializedFieldThatCopiesCarry) {
    auto menu = GameObject::New("menu")->AddComponent<MenuController>();
    menu->_address = "menus/alert";
    menu->pages = 3;
    Ref<MenuController> copy = Object::Instantiate(menu);
    EXPECT_EQ(copy->address(), "menus/alert");
    EXPECT_EQ(copy->pages, 3);
    // The field is declared in the base, yet it must be found through the derived type for copies
    // to include it.
    ASSERT_NE(TypeOf<MenuController>().FindField("_address"), nullptr);
}

// Prefabs made in code: a menu (with a rotation of its own) and a plain crate.
class ComponentReferences : public ::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AssetDatabase::Clear();
        CatalogueEntry menu;
        menu.address = "menus/alert";
        menu.guid = kMenuGuid;
        menu.type = "Engine.GameObject";
        // The database calls this to build the prefab on load. NewAsset makes it outside any
        // scene, so finding a MenuController in the scene proves that an instance was made.
        menu.factory = [] {
            auto root = GameObject::NewAsset("AlertMenu", {&TypeOf<MenuController>()});
            root->GetComponent<MenuController>()->pages = 2;
            // A quarter turn lets the placement tests tell a kept prefab rotation from the
            // identity.
            root->transform()->localRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
            return std::shared_ptr<Object>(root);
        };
        AssetDatabase::AddAsset(menu);
        CatalogueEntry crate;
        // The crate has no guid, so it is reached by its address.
        crate.address = "props/crate";
        crate.type = "Engine.GameObject";
        crate.factory = [] { return std::shared_ptr<Object>(GameObject::NewAsset("Crate", {&TypeOf<Mark>()})); };
        AssetDatabase::AddAsset(crate);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The database is static, so these entries would otherwise still be there for the next
        // test.
        AssetDatabase::Clear();
    }

    // Built together with the fixture, before SetUp adds the entry. That works because the guid is
    // looked up only when a load starts.
    AssetReferenceComponent<MenuController> menuRef{kMenuGuid};
};

TEST_F(ComponentReferences, LoadingYieldsTheComponentOfThePrefabAssetItself) {
    AsyncOperationHandle<MenuController> handle = menuRef.LoadAssetAsync();
    // The load is only queued here; the Step below completes it.
    EXPECT_FALSE(handle.IsDone());
    Step();
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    Ref<MenuController> prefab = handle.Result();
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab->pages, 2);
    EXPECT_FALSE(Object::FindObjectOfType<MenuController>()) << "the prefab asset is in no scene";
    EXPECT_EQ(menuRef.Asset().get(), prefab->gameObject()) << "the reference keeps its own load";

    // Instantiating the component, as the services root does, makes a new menu.
    Ref<MenuController> menu = Object::Instantiate(prefab);
    // Instantiating a component copies its whole game object, so the new menu is a separate object
    // with the prefab's values.
    EXPECT_NE(menu, prefab);
    EXPECT_EQ(Object::FindObjectOfType<MenuController>(), menu);
    EXPECT_EQ(menu->pages, 2);
}

TEST_F(ComponentReferences, InstantiatingAtAPositionUsesTheIdentityRotation) {
    auto parent = GameObject::New("canvas");
    auto handle = menuRef.InstantiateAsync(Vector3(1.0f, 2.0f, 0.0f), parent->transform());
    Step();
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    Ref<MenuController> menu = handle.Result();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->gameObject()->activeInHierarchy());
    EXPECT_EQ(menu->transform()->parent(), parent->transform());
    EXPECT_EQ(menu->transform()->position(), Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(menu->transform()->rotation(), Quaternion::identity()) << "whatever the prefab's own rotation";
}

TEST_F(ComponentReferences, InstantiatingUnderAParentKeepsThePrefabsPlacement) {
    // The prefab stands at the origin and the parent at x = 5, so the two modes come apart. With
    // false the local offset of 0 is kept and the menu lands at x = 5; with true the world
    // position of 0 is kept despite the parent.
    auto parent = GameObject::New("canvas");
    parent->transform()->position(Vector3(5.0f, 0.0f, 0.0f));
    auto local = menuRef.InstantiateAsync(parent->transform(), false);
    auto world = menuRef.InstantiateAsync(parent->transform(), true);
    Step();
    ASSERT_TRUE(local.Result());
    ASSERT_TRUE(world.Result());
    EXPECT_EQ(local.Result()->transform()->position(), Vector3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(world.Result()->transform()->position(), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(world.Result()->transform()->parent(), parent->transform());
    // Without a given position the prefab's quarter turn survives, unlike in the test above.
    EXPECT_NE(local.Result()->transform()->rotation(), Quaternion::identity());
}

TEST_F(ComponentReferences, APrefabWithoutTheComponentSucceedsEmpty) {
    AssetReferenceComponent<MenuController> crateRef("props/crate");
    auto loaded = crateRef.LoadAssetAsync();
    auto made = crateRef.InstantiateAsync(nullptr, false);
    Step();
    // Success only says that the prefab was loaded or made. Code that uses such a handle has to
    // check the result as well, since a missing component leaves it empty.
    EXPECT_EQ(loaded.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_FALSE(loaded.Result());
    EXPECT_EQ(made.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_FALSE(made.Result());
}

TEST_F(ComponentReferences, AFailedBaseOperationFailsTheHandle) {
    AssetReferenceComponent<MenuController> missing("menus/none");
    // The address is not in the catalogue, so the base load fails, and the typed handle passes on
    // that status with an exception and no result.
    auto handle = missing.LoadAssetAsync();
    Step();
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(handle.OperationException());
    EXPECT_FALSE(handle.Result());

    // A completed base without a game object fails the completion step.
    auto none = Addressables::ResourceManager().CreateCompletedOperation<GameObject>(Ref<GameObject>(), "");
    // Called directly, the step throws; a finished handle with a null object is not taken for a
    // prefab that merely lacks the component.
    EXPECT_THROW(AssetReferenceComponent<MenuController>::GameObjectReady(none), NullReferenceException);
}

TEST_F(ComponentReferences, GameObjectReadyCompletesAtOnce) {
    auto go = GameObject::New("menu");
    auto controller = go->AddComponent<MenuController>();
    // The base operation is already complete, so the component handle is done at once and needs no
    // Step.
    auto ready = AssetReferenceComponent<MenuController>::GameObjectReady(
        Addressables::ResourceManager().CreateCompletedOperation<GameObject>(go, ""));
    EXPECT_TRUE(ready.IsDone());
    EXPECT_EQ(ready.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(ready.Result(), controller);
}

TEST_F(ComponentReferences, OnlyLivingGameObjectsWithTheComponentAreValid) {
    auto withMenu = GameObject::New("menu");
    withMenu->AddComponent<MenuController>();
    auto without = GameObject::New("crate");
    auto data = ScriptableObject::CreateInstance<BiomeData>();
    EXPECT_TRUE(menuRef.ValidateAsset(withMenu.get()));
    EXPECT_FALSE(menuRef.ValidateAsset(without.get()));
    EXPECT_FALSE(menuRef.ValidateAsset(data.get()));
    EXPECT_FALSE(menuRef.ValidateAsset(static_cast<Object*>(nullptr)));
    EXPECT_FALSE(menuRef.ValidateAsset(String("Assets/Menus/Alert.prefab")));
    // The call goes through the base type, so it rejects the crate only if the check is virtual.
    AssetReference& asBase = menuRef;
    EXPECT_FALSE(asBase.ValidateAsset(without.get())) << "the check overrides the base's";
    // Keeps the memory alive past the destruction, so that the check sees a destroyed object and
    // not just a null pointer.
    std::shared_ptr<GameObject> memory = withMenu.lock();
    Object::DestroyImmediate(Ref<Object>(withMenu));
    EXPECT_FALSE(menuRef.ValidateAsset(memory.get())) << "destroyed";
}

TEST_F(ComponentReferences, ReleasingAnInstanceDestroysItAndReleasesTheHandle) {
    auto handle = menuRef.InstantiateAsync(nullptr, false);
    Step();
    // Taken before the release, because the handle can no longer be asked afterwards.
    Ref<GameObject> instance(handle.Result()->gameObject());
    menuRef.ReleaseInstance(handle);
    EXPECT_FALSE(handle.IsValid());
    // The handle is invalid at once, but the object goes only during the next step. With its last
    // user gone the prefab is unloaded too.
    Step();
    EXPECT_FALSE(instance);
    EXPECT_FALSE(AssetDatabase::IsLoaded("menus/alert"));

    // A handle whose component is already gone only releases the handle.
    auto second = menuRef.InstantiateAsync(nullptr, false);
    Step();
    // Destroys the object on the spot, so the component is certainly gone when the release runs.
    Object::DestroyImmediate(Ref<Object>(second.Result()->gameObject()));
    ::Testing::LogCapture log;
    menuRef.ReleaseInstance(second);
    EXPECT_FALSE(second.IsValid());
    EXPECT_EQ(log.ErrorCount(), 0);
}

} // namespace
