#pragma once
// AssetManager: the one place game code loads designer assets and prefabs
// through, by address or by asset reference. Each asset is cached under its
// runtime key with one load task that every caller shares (two requests in
// flight make one underlying load), and the key is filed under the asset
// groups that asked for it (once per group). Unload(group) drops the group
// and releases every asset no other group holds. A failed load stays cached
// with its failed task until every group holding it is unloaded.
//
// Forms (T is the asset type; for Instantiate the component looked up on the
// clone): Load, Load with a callback, LoadInto a collection, Instantiate,
// Instantiate with a callback, InstantiateInto; each by address, by reference,
// and over a sequence of either. Sequence forms start every load before
// awaiting any and keep key order. Group None and a key cached as another
// type throw AssetLoadException at the call (the callback and Into forms,
// being fire-and-forget, hand it to the log); every other failure travels in
// the task.
//
//     Engine::Ref<BeastIdentity> id = co_await AssetManager::I()->Load<BeastIdentity>(address, AssetGroup::Battle, "beast set-up");
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/core/AssetData.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetLoadException.h"

namespace DM {

template <class T>
using LoadCallback = std::function<void(Engine::Ref<T>)>;

// A collection the Into forms add to; shared, since they finish later.
template <class T>
using AssetCollection = std::shared_ptr<std::vector<Engine::Ref<T>>>;

class AssetManager : public Engine::MonoBehaviour {
    ENGINE_TYPE(AssetManager, Engine::MonoBehaviour)
public:
    static constexpr const char* ObjectName = "AssetManager";

    AssetManager() = default;

    // The instance; made (on a new persistent object) when there is none.
    static Engine::Ref<AssetManager> I();

    Engine::Dictionary<Engine::String, std::shared_ptr<AssetData>> assets;
    Engine::Dictionary<AssetGroup, std::shared_ptr<std::vector<Engine::String>>> groups;

    // ---- Load: task forms
    template <class T>
    Engine::Task<Engine::Ref<T>> Load(const Engine::String& address, AssetGroup group,
                                      const Engine::String& requester = {}) {
        return LoadAndStoreAsset<T>(std::make_shared<Engine::AssetReference>(address), address, group, requester)
            ->loadProgressTask;
    }
    template <class T>
    Engine::Task<Engine::Ref<T>> Load(const Engine::AssetReference& reference, AssetGroup group,
                                      const Engine::String& requester = {}) {
        return LoadAndStoreAsset<T>(std::make_shared<Engine::AssetReference>(reference), Engine::String(), group,
                                    requester)
            ->loadProgressTask;
    }
    template <class T, class K>
        requires std::convertible_to<const K&, const Engine::String&> ||
                 std::derived_from<K, Engine::AssetReference>
    Engine::Task<std::vector<Engine::Ref<T>>> Load(const std::vector<K>& keys, AssetGroup group,
                                                   const Engine::String& requester = {}) {
        std::vector<Engine::Task<Engine::Ref<T>>> tasks;
        tasks.reserve(keys.size());
        for (const K& key : keys) tasks.push_back(Load<T>(KeyArg(key), group, requester));
        return Engine::WhenAll(std::move(tasks));
    }

    // ---- Load: callback forms (fire-and-forget)
    template <class T>
    void Load(const Engine::String& address, LoadCallback<T> onLoaded, AssetGroup group,
              const Engine::String& requester = {}) {
        Engine::FireAndForget(
            LoadThenCall<T>(std::make_shared<Engine::AssetReference>(address), address, onLoaded, group, requester));
    }
    template <class T>
    void Load(const Engine::AssetReference& reference, LoadCallback<T> onLoaded, AssetGroup group,
              const Engine::String& requester = {}) {
        Engine::FireAndForget(LoadThenCall<T>(std::make_shared<Engine::AssetReference>(reference), Engine::String(),
                                              onLoaded, group, requester));
    }
    // Once per key, in key order; each callback runs as its asset is ready.
    template <class T, class K>
    void Load(const std::vector<K>& keys, LoadCallback<T> onLoaded, AssetGroup group,
              const Engine::String& requester = {}) {
        for (const K& key : keys) Load<T>(KeyArg(key), onLoaded, group, requester);
    }

    // ---- LoadInto (fire-and-forget)
    template <class T>
    void LoadInto(const Engine::String& address, AssetCollection<T> into, AssetGroup group,
                  const Engine::String& requester = {}) {
        Load<T>(address, AddTo<T>(std::move(into)), group, requester);
    }
    template <class T>
    void LoadInto(const Engine::AssetReference& reference, AssetCollection<T> into, AssetGroup group,
                  const Engine::String& requester = {}) {
        Load<T>(reference, AddTo<T>(std::move(into)), group, requester);
    }
    // Loads all, waits for all, then adds in key order (nothing when any fails).
    template <class T, class K>
    void LoadInto(const std::vector<K>& keys, AssetCollection<T> into, AssetGroup group,
                  const Engine::String& requester = {}) {
        Engine::FireAndForget(LoadAllInto<T, K>(keys, std::move(into), group, requester, false));
    }

    // ---- Instantiate: task forms (a new clone per call; the prefab is cached)
    template <class T>
    Engine::Task<Engine::Ref<T>> Instantiate(const Engine::String& address, AssetGroup group,
                                             const Engine::String& requester = {}) {
        auto entry = LoadAndStoreAsset<Engine::GameObject>(std::make_shared<Engine::AssetReferenceGameObject>(address),
                                                           address, group, requester);
        return InstantiateFromPrefabAsset<T>(entry, Engine::String());
    }
    template <class T>
    Engine::Task<Engine::Ref<T>> Instantiate(const Engine::AssetReferenceGameObject& reference, AssetGroup group,
                                             const Engine::String& requester = {}) {
        auto entry = LoadAndStoreAsset<Engine::GameObject>(
            std::make_shared<Engine::AssetReferenceGameObject>(reference), Engine::String(), group, requester);
        return InstantiateFromPrefabAsset<T>(entry, Engine::String());
    }
    template <class T, class K>
        requires std::convertible_to<const K&, const Engine::String&> ||
                 std::derived_from<K, Engine::AssetReferenceGameObject>
    Engine::Task<std::vector<Engine::Ref<T>>> Instantiate(const std::vector<K>& keys, AssetGroup group,
                                                          const Engine::String& requester = {}) {
        std::vector<Engine::Task<Engine::Ref<T>>> tasks;
        tasks.reserve(keys.size());
        for (const K& key : keys) tasks.push_back(Instantiate<T>(PrefabArg(key), group, requester));
        return Engine::WhenAll(std::move(tasks));
    }

    // ---- Instantiate: callback and Into forms (fire-and-forget)
    template <class T>
    void Instantiate(const Engine::String& address, LoadCallback<T> onLoaded, AssetGroup group,
                     const Engine::String& requester = {}) {
        Engine::FireAndForget(InstantiateThenCall<T>(address, nullptr, onLoaded, group, requester));
    }
    template <class T>
    void Instantiate(const Engine::AssetReferenceGameObject& reference, LoadCallback<T> onLoaded, AssetGroup group,
                     const Engine::String& requester = {}) {
        Engine::FireAndForget(InstantiateThenCall<T>(
            Engine::String(), std::make_shared<Engine::AssetReferenceGameObject>(reference), onLoaded, group, requester));
    }
    template <class T, class K>
    void Instantiate(const std::vector<K>& keys, LoadCallback<T> onLoaded, AssetGroup group,
                     const Engine::String& requester = {}) {
        for (const K& key : keys) Instantiate<T>(PrefabArg(key), onLoaded, group, requester);
    }
    template <class T>
    void InstantiateInto(const Engine::String& address, AssetCollection<T> into, AssetGroup group,
                         const Engine::String& requester = {}) {
        Instantiate<T>(address, AddTo<T>(std::move(into)), group, requester);
    }
    template <class T>
    void InstantiateInto(const Engine::AssetReferenceGameObject& reference, AssetCollection<T> into, AssetGroup group,
                         const Engine::String& requester = {}) {
        Instantiate<T>(reference, AddTo<T>(std::move(into)), group, requester);
    }
    template <class T, class K>
    void InstantiateInto(const std::vector<K>& keys, AssetCollection<T> into, AssetGroup group,
                         const Engine::String& requester = {}) {
        Engine::FireAndForget(LoadAllInto<T, K>(keys, std::move(into), group, requester, true));
    }

    // ---- Groups
    // Waits for every asset of the group; the result counts the entries no
    // earlier call had reported.
    Engine::Task<int32_t> WaitUntilLoaded(AssetGroup group);
    // WaitUntilLoaded of every group, together; the sum.
    Engine::Task<int32_t> WaitUntilAllLoaded();
    // Drops the group and releases what no other group holds; the number released.
    int32_t Unload(AssetGroup group);

    // ---- Steps shared by the forms
    // The entry of the reference's key (made, and its load started, when new),
    // filed under the group.
    template <class T>
    std::shared_ptr<AssetDataOf<T>> LoadAndStoreAsset(std::shared_ptr<Engine::AssetReference> reference,
                                                      Engine::String address, AssetGroup group,
                                                      Engine::String requester);
    template <class T>
    Engine::Task<Engine::Ref<T>> LoadAssetUsingAddressables(std::shared_ptr<AssetDataOf<T>> entry,
                                                            Engine::String requester);
    template <class T>
    Engine::Task<Engine::Ref<T>> InstantiateFromPrefabAsset(std::shared_ptr<AssetDataOf<Engine::GameObject>> entry,
                                                            Engine::String requester);

    // Message parts.
    static Engine::String DescribeRequester(const Engine::String& requester);
    static Engine::String DescribeAsset(const Engine::String& address, const Engine::String& key);
    static Engine::String DescribeType(const Engine::TypeInfo& type);

protected:
    void OnDestroy() override;

private:
    static const Engine::String& KeyArg(const Engine::String& key) { return key; }
    static const Engine::AssetReference& KeyArg(const Engine::AssetReference& key) { return key; }
    static const Engine::String& PrefabArg(const Engine::String& key) { return key; }
    static const Engine::AssetReferenceGameObject& PrefabArg(const Engine::AssetReferenceGameObject& key) {
        return key;
    }

    template <class T>
    static LoadCallback<T> AddTo(AssetCollection<T> into) {
        if (!into) throw Engine::ArgumentNullException("The collection to load into is null.");
        return [into](Engine::Ref<T> asset) { into->push_back(asset); };
    }
    template <class T>
    Engine::Task<> LoadThenCall(std::shared_ptr<Engine::AssetReference> reference, Engine::String address,
                                LoadCallback<T> onLoaded, AssetGroup group, Engine::String requester);
    template <class T>
    Engine::Task<> InstantiateThenCall(Engine::String address,
                                       std::shared_ptr<Engine::AssetReferenceGameObject> reference,
                                       LoadCallback<T> onLoaded, AssetGroup group, Engine::String requester);
    // Starts every load (or instantiation), waits for all, then adds them in key order.
    template <class T, class K>
    Engine::Task<> LoadAllInto(std::vector<K> keys, AssetCollection<T> into, AssetGroup group,
                               Engine::String requester, bool instantiate);

    std::shared_ptr<std::vector<Engine::String>> GroupList(AssetGroup group);
    [[noreturn]] static void ThrowNoGroup(AssetGroup group, const Engine::String& requester,
                                          const Engine::String& description);
    [[noreturn]] static void ThrowTypeClash(const Engine::String& requester, const Engine::String& description,
                                            const Engine::TypeInfo& cached, const Engine::TypeInfo& requested);
    static std::exception_ptr LoadFailure(const Engine::String& requester, const Engine::String& description,
                                          const Engine::TypeInfo& type, std::exception_ptr cause);
    [[noreturn]] static void ThrowMissingComponent(const Engine::String& requester, const Engine::String& description,
                                                   const Engine::TypeInfo& type);

    static inline Engine::Ref<AssetManager> instance_;
};

// ---------------------------------------------------------------------------

template <class T>
std::shared_ptr<AssetDataOf<T>> AssetManager::LoadAndStoreAsset(std::shared_ptr<Engine::AssetReference> reference,
                                                                 Engine::String address, AssetGroup group,
                                                                 Engine::String requester) {
    const Engine::String key = reference->RuntimeKey();
    const Engine::String requesterText = DescribeRequester(requester);
    const Engine::String description = DescribeAsset(address, key);
    if (group == AssetGroup::None) ThrowNoGroup(group, requesterText, description);

    std::shared_ptr<AssetDataOf<T>> entry;
    std::shared_ptr<AssetData> cached;
    if (assets.TryGetValue(key, cached)) {
        entry = std::dynamic_pointer_cast<AssetDataOf<T>>(cached);
        if (!entry) ThrowTypeClash(requesterText, description, cached->assetType(), Engine::TypeOf<T>());
    } else {
        entry = std::make_shared<AssetDataOf<T>>();
        entry->assetReference = std::move(reference);
        entry->address = address.IsNull() ? Engine::String("") : address;
        // In the cache before the load starts, so a request made while it runs finds it.
        assets.Add(key, entry);
        entry->loadProgressTask = LoadAssetUsingAddressables<T>(entry, requester);
    }

    std::shared_ptr<std::vector<Engine::String>> list = GroupList(group);
    for (const Engine::String& filed : *list) {
        if (filed == key) return entry;
    }
    list->push_back(key);
    ++entry->groupCount;
    return entry;
}

template <class T>
Engine::Task<Engine::Ref<T>> AssetManager::LoadAssetUsingAddressables(std::shared_ptr<AssetDataOf<T>> entry,
                                                                       Engine::String requester) {
    auto source = std::make_shared<Engine::TaskCompletionSource<Engine::Ref<T>>>();
    Engine::AsyncOperationHandle<T> handle = entry->assetReference->template LoadAssetAsync<T>();
    const Engine::String requesterText = DescribeRequester(requester);
    const Engine::String description = DescribeAsset(entry->address, entry->assetReference->RuntimeKey());
    handle.Completed += [source, requesterText, description](Engine::AsyncOperationHandle<T> done) {
        std::exception_ptr error = done.OperationException();
        Engine::Ref<T> asset = error ? Engine::Ref<T>() : done.Result();
        if (!error && asset) {
            source->TrySetResult(asset);
            return;
        }
        source->TrySetException(LoadFailure(requesterText, description, Engine::TypeOf<T>(), error));
    };
    return source->GetTask();
}

template <class T>
Engine::Task<Engine::Ref<T>> AssetManager::InstantiateFromPrefabAsset(
    std::shared_ptr<AssetDataOf<Engine::GameObject>> entry, Engine::String requester) {
    Engine::Task<Engine::Ref<Engine::GameObject>> load = entry->loadProgressTask;
    Engine::Ref<Engine::GameObject> prefab = co_await load;
    Engine::Ref<Engine::GameObject> clone = Engine::Object::Instantiate(prefab);
    if constexpr (std::is_same_v<T, Engine::GameObject>) {
        co_return clone;
    } else {
        Engine::Ref<T> component = clone->template GetComponent<T>();
        if (!component)
            ThrowMissingComponent(DescribeRequester(requester),
                                  DescribeAsset(entry->address, entry->assetReference->RuntimeKey()),
                                  Engine::TypeOf<T>());
        co_return component;
    }
}

template <class T>
Engine::Task<> AssetManager::LoadThenCall(std::shared_ptr<Engine::AssetReference> reference, Engine::String address,
                                          LoadCallback<T> onLoaded, AssetGroup group, Engine::String requester) {
    Engine::Task<Engine::Ref<T>> load =
        LoadAndStoreAsset<T>(std::move(reference), address, group, requester)->loadProgressTask;
    Engine::Ref<T> asset = co_await load;
    if (onLoaded) onLoaded(asset);
}

template <class T>
Engine::Task<> AssetManager::InstantiateThenCall(Engine::String address,
                                                 std::shared_ptr<Engine::AssetReferenceGameObject> reference,
                                                 LoadCallback<T> onLoaded, AssetGroup group, Engine::String requester) {
    Engine::Task<Engine::Ref<T>> made;
    if (reference) made = Instantiate<T>(*reference, group, requester);
    else made = Instantiate<T>(address, group, requester);
    Engine::Ref<T> component = co_await made;
    if (onLoaded) onLoaded(component);
}

template <class T, class K>
Engine::Task<> AssetManager::LoadAllInto(std::vector<K> keys, AssetCollection<T> into, AssetGroup group,
                                         Engine::String requester, bool instantiate) {
    if (!into) throw Engine::ArgumentNullException("The collection to load into is null.");
    Engine::Task<std::vector<Engine::Ref<T>>> all;
    if (instantiate) {
        if constexpr (std::convertible_to<const K&, const Engine::String&> ||
                      std::derived_from<K, Engine::AssetReferenceGameObject>)
            all = Instantiate<T>(keys, group, requester);
    } else {
        all = Load<T>(keys, group, requester);
    }
    std::vector<Engine::Ref<T>> loaded = co_await all;
    for (const Engine::Ref<T>& asset : loaded) into->push_back(asset);
}

} // namespace DM
