#pragma once
// AssetData: one entry of the asset manager's cache: the reference the asset
// loads through, the number of groups holding its key and the one load task
// every request for the key shares. AssetDataOf<T> is the entry of an asset
// requested as T (the typed entry; C++ cannot give a class and a template one name).
#include <cstdint>
#include <memory>

#include "engine/assets/AssetReference.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"

namespace DM {

class AssetData {
public:
    virtual ~AssetData() = default;

    // The reference the asset is loaded and released through (the manager's own copy of the key).
    std::shared_ptr<Engine::AssetReference> assetReference;
    // The address when the load was asked for by address, else empty (messages only).
    Engine::String address = "";
    // The number of group lists that hold this key.
    int32_t groupCount = 0;
    // Set once WaitUntilLoaded has counted this entry.
    bool wasCounted = false;

    // The asset type the entry was made for.
    virtual const Engine::TypeInfo& assetType() const = 0;
    // The load task, without its result.
    virtual Engine::Task<> loadProgress() const = 0;

protected:
    AssetData() = default;
};

template <class T>
class AssetDataOf final : public AssetData {
public:
    // The load: completes once with the asset, or fails with an AssetLoadException.
    Engine::Task<Engine::Ref<T>> loadProgressTask;

    const Engine::TypeInfo& assetType() const override { return Engine::TypeOf<T>(); }
    Engine::Task<> loadProgress() const override { return loadProgressTask; }
};

} // namespace DM
