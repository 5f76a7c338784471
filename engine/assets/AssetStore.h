#pragma once
// Engine side of the asset database: slots, holds and the request queue that
// Addressables, Resources and content documents build on.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/CatalogueEntry.h"
#include "engine/core/Ref.h"

namespace Engine {

class GameObject;
class Object;
class TypeInfo;

namespace Detail {

struct AssetSlot;
struct AssetHold;
using AssetCallback =
    std::function<void(const std::shared_ptr<Object>& asset, const AssetHold& hold, std::exception_ptr error)>;

// One hold on a loaded asset; releasing it is the holder's duty. A hold from
// before a reset is ignored when released.
struct AssetHold {
    std::shared_ptr<AssetSlot> slot;
    int64_t epoch = 0;
    explicit operator bool() const noexcept { return static_cast<bool>(slot); }
};

struct AssetSlot {
    enum class State : uint8_t { Unloaded, Loading, Loaded };

    CatalogueEntry entry;
    State state = State::Unloaded;
    std::shared_ptr<Object> asset;
    int32_t holds = 0;
    std::vector<AssetHold> dependencies;
    bool inFlight = false;  // a request's load waits for its due step
    std::vector<AssetCallback> waiters;
    int32_t loads = 0;
    int32_t releases = 0;
};

// The hooks into the player loop (step 11 and stop play); idempotent.
void EnsureAssetHooks();

std::shared_ptr<AssetSlot> FindSlot(const String& key);
std::shared_ptr<AssetSlot> FindResourceSlot(const String& path);
// Slots carrying the label, in catalogue order.
std::vector<std::shared_ptr<AssetSlot>> SlotsWithLabel(const String& label);
// The slot's main object is of `type` (or derived).
bool SlotHasType(const AssetSlot& slot, const TypeInfo& type);

// The frame a request made now completes in, and running work at its step 11.
int64_t DueFrame();
void Schedule(int64_t dueFrame, std::function<void()> work);
// Called at every step 11 (after the due work) until it returns true.
void AddPoll(std::function<bool()> poll);

// Loads at the due step (joining a load in flight); `done` gets the asset and
// one hold on success, or the error.
void RequestAsset(const std::shared_ptr<AssetSlot>& slot, AssetCallback done);
// Loads now when needed and takes one hold.
std::shared_ptr<Object> AcquireAsset(const std::shared_ptr<AssetSlot>& slot, AssetHold& hold);
void ReleaseHold(const AssetHold& hold);
// A hold kept while the scene with this handle is loaded, and after that
// while any of the roots its document made lives on (one marked to survive
// scene loads keeps the assets the document named, as it may refer to them).
void HoldForScene(int32_t sceneHandle, AssetHold hold);
void KeepSceneRoots(int32_t sceneHandle, std::vector<Ref<GameObject>> roots);
// One hold kept for Resources until play stops.
std::shared_ptr<Object> AcquireForResources(const std::shared_ptr<AssetSlot>& slot);

// An injected failure for the key, as the exception a load raises; null when none.
std::exception_ptr InjectedFailure(const String& key);

// Addressables' own state (tracked instances), dropped on reset.
void ResetOperations();
// Builds a scene document into the scene being built (the scene registry's builder).
void BuildSceneDocument(const String& path, int32_t sceneHandle);

} // namespace Detail
} // namespace Engine
