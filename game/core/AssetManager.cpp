/*
 * Implements the parts of the asset cache that do not depend on an asset's type: the shared
 * instance, failure messages, waiting on groups and unloading. One table maps a runtime key to its
 * entry, the other maps a group to the keys filed under it. The load templates fill both, the
 * waits read them and Unload takes entries out. A key in a group list must therefore have a cache
 * entry, whose groupCount equals the number of lists holding it.
 */
#include "game/core/AssetManager.h"

#include "engine/core/Object.h"
#include "engine/text/Format.h"
#include "engine/text/Text.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(AssetManager, "DM") {}

String ToString(AssetGroup group) {
    switch (group) {
        case AssetGroup::None: return "None";
        case AssetGroup::Global: return "Global";
        case AssetGroup::Battle: return "Battle";
        case AssetGroup::HomeBase: return "HomeBase";
        case AssetGroup::RegionMap: return "RegionMap";
        case AssetGroup::Scoring: return "Scoring";
        case AssetGroup::Dialogue: return "Dialogue";
    }
    return String(std::to_string(static_cast<int32_t>(group)));
}

namespace {
// Only a null key is called missing; an empty one is printed as an empty pair of quotes.
String DescribeKey(const String& key) { return key.IsNull() ? String("a missing key") : "key '" + key + "'"; }
} // namespace

// Also makes a new instance after OnDestroy has cleared the old one; its tables start empty.
Ref<AssetManager> AssetManager::I() {
    if (!instance_) {
        Ref<GameObject> go = GameObject::New(ObjectName);
        instance_ = go->AddComponent<AssetManager>();
        // Without this, a scene change would destroy the object and the cache tables with it,
        // including the global group.
        Object::DontDestroyOnLoad(Ref<Object>(go));
    }
    return instance_;
}

void AssetManager::OnDestroy() {
    // A stray manager's end never clears the registered one.
    if (instance_.unchecked() == this) instance_.reset();
}

String AssetManager::DescribeRequester(const String& requester) {
    return String::IsNullOrEmpty(requester) ? String("an unnamed requester") : requester;
}

// The address wins over the key when both are given, and a blank value counts as absent.
String AssetManager::DescribeAsset(const String& address, const String& key) {
    if (!IsNullOrWhiteSpace(address)) return "the asset at address '" + address + "'";
    if (!IsNullOrWhiteSpace(key)) return "the asset with key '" + key + "'";
    return "an asset without a key";
}

String AssetManager::DescribeType(const TypeInfo& type) { return "'" + type.Name() + "'"; }

// Returns the stored list itself, so a key the caller appends is filed in the table. The waits and
// Unload look groups up directly instead, so they do not create empty ones.
std::shared_ptr<std::vector<String>> AssetManager::GroupList(AssetGroup group) {
    std::shared_ptr<std::vector<String>> list;
    if (!groups.TryGetValue(group, list)) {
        list = std::make_shared<std::vector<String>>();
        groups.Add(group, list);
    }
    return list;
}

void AssetManager::ThrowNoGroup(AssetGroup group, const String& requester, const String& description) {
    throw AssetLoadException(Format("Asset group {0} cannot hold assets: {1} asked for {2} without a valid group.",
                                    DM::ToString(group), requester, description));
}

// The type match is exact: an entry cached for a derived type does not serve a request for its
// base, because the two entry classes are unrelated template instances.
void AssetManager::ThrowTypeClash(const String& requester, const String& description, const TypeInfo& cached,
                                  const TypeInfo& requested) {
    const String cast = "Unable to cast an asset entry of type '" + cached.Name() + "' to type '" + requested.Name() + "'.";
    throw AssetLoadException(Format("{0} asked for {1}, which is already cached as '{2}', as '{3}' instead: {4}",
                                    requester, description, cached.Name(), requested.Name(), cast));
}

// Returns the exception instead of throwing it, because the load's completion callback has to
// store it in the shared task. A null cause means the load reported no error but gave no object.
std::exception_ptr AssetManager::LoadFailure(const String& requester, const String& description, const TypeInfo& type,
                                             std::exception_ptr cause) {
    String why = "the load produced no object";
    if (cause) why = DescribeException(cause);
    return std::make_exception_ptr(AssetLoadException("Asset load failed for " + requester + ": " + description +
                                                      " as " + DescribeType(type) + ": " + why));
}

void AssetManager::ThrowMissingComponent(const String& requester, const String& description, const TypeInfo& type) {
    throw AssetLoadException("Instantiation failed for " + requester + ": the copy of " + description + " has no " +
                             DescribeType(type) + " component.");
}

Task<int32_t> AssetManager::WaitUntilLoaded(AssetGroup group) {
    std::shared_ptr<std::vector<String>> list;
    if (!groups.TryGetValue(group, list)) co_return 0;
    // Keys and tasks are gathered before the coroutine suspends, so a key filed during the wait is
    // left to a later call.
    const std::vector<String> keys = *list;
    std::vector<Task<>> loads;
    int32_t counted = 0;
    for (const String& key : keys) {
        std::shared_ptr<AssetData> entry;
        if (!assets.TryGetValue(key, entry))
            throw AssetLoadException(Format("Asset group {0} lists {1}, which is not in the asset cache.", DM::ToString(group),
                                            DescribeKey(key)));
        loads.push_back(entry->loadProgress());
        // The flag belongs to the entry, not the group. If Battle lists A and B, and HomeBase
        // lists B and C, waiting on Battle returns 2 and then waiting on HomeBase returns 1.
        if (!entry->wasCounted) {
            entry->wasCounted = true;
            ++counted;
        }
    }
    Task<> all = WhenAll(std::move(loads));
    // A failed load rethrows here, so the caller gets the exception in place of a count.
    co_await all;
    co_return counted;
}

Task<int32_t> AssetManager::WaitUntilAllLoaded() {
    std::vector<AssetGroup> table;
    // Group names are copied first, so no wait is started while the dictionary is being iterated.
    for (const auto& pair : groups) table.push_back(pair.Key);
    std::vector<Task<int32_t>> waits;
    for (AssetGroup group : table) waits.push_back(WaitUntilLoaded(group));
    Task<std::vector<int32_t>> all = WhenAll(std::move(waits));
    std::vector<int32_t> counts = co_await all;
    int32_t sum = 0;
    for (int32_t count : counts) sum += count;
    co_return sum;
}

int32_t AssetManager::Unload(AssetGroup group) {
    std::shared_ptr<std::vector<String>> list;
    if (!groups.TryGetValue(group, list)) return 0;
    // Removed before the counts are lowered, so a repeated Unload finds no group and returns 0
    // instead of lowering them twice. The local shared pointer keeps the key list alive for the
    // loop.
    groups.Remove(group);
    int32_t released = 0;
    for (const String& key : *list) {
        std::shared_ptr<AssetData> entry;
        if (!assets.TryGetValue(key, entry))
            throw AssetLoadException(Format("Asset group {0} lists {1}, which is not in the asset cache; it cannot be unloaded.",
                                            DM::ToString(group), DescribeKey(key)));
        // An asset filed under Battle and Scoring has a count of 2: unloading Battle leaves 1 and
        // keeps it, then unloading Scoring reaches 0 and releases it. This relies on a key being
        // filed once per group.
        if (--entry->groupCount == 0) {
            // Once the key is gone, the next request for it makes a fresh entry and load. The
            // local pointer keeps this entry alive for the release that follows.
            assets.Remove(key);
            entry->assetReference->ReleaseAsset();
            ++released;
        }
    }
    return released;
}

} // namespace DM
