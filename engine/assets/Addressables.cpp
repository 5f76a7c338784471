/*
 * Runs loads of assets, labels, prefabs and scenes as counted operations that callers hold through
 * handles. A load resolves its key, requests the asset and completes its operation, which then
 * calls the handlers and continuations waiting on it. Failures found before a request starts are
 * scheduled, not raised inside the call. Dropping the last reference runs the operation's release
 * actions, which give back asset holds and destroy an instantiated object. A shared map from
 * instance to operation lets the object alone be enough to release it.
 */
#include "engine/assets/Addressables.h"

#include <optional>
#include <unordered_map>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentException.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {

// Instances made by InstantiateAsync, by identity, with the operation that made them.
std::unordered_map<const ObjectLife*, std::shared_ptr<Detail::OperationBase>>& Instances() {
    // The map shares ownership of the operations, so an instance can still be released after the
    // caller has dropped its handle. The key is compared as an address and not dereferenced here.
    static std::unordered_map<const ObjectLife*, std::shared_ptr<Detail::OperationBase>> instances;
    return instances;
}

void ReleaseNow(Detail::OperationBase& op) {
    // Set before the actions run, so an action that comes back to this operation finds it already
    // released.
    op.released = true;
    op.untypedHandlers.clear();
    auto actions = std::move(op.onRelease);
    op.onRelease.clear();
    // Actions run in the order they were added. For an instantiated prefab the instance is passed
    // to Destroy first and the prefab's hold is given back after it.
    for (auto& a : actions) Guarded(nullptr, a);
}

void FailLater(const std::shared_ptr<Detail::OperationBase>& op, std::exception_ptr error) {
    // Completing later gives the caller time to add handlers to the returned handle. The callback
    // holds op, so it lasts until then.
    Detail::Schedule(Detail::DueFrame(), [op, error] { op->Complete(AsyncOperationStatus::Failed, error); });
}

String TypeText(const Detail::AssetSlot& slot) {
    return slot.entry.IsScene() ? String("scene") : slot.entry.type;
}

// Both InstantiateAsync forms end here. With a position, worldSpace is not used; without one, it
// is passed on to Object::Instantiate. Only position is tested before both are read, so rotation
// must be set whenever position is.
AsyncOperationHandle<GameObject> Instantiate(const String& key, Transform* parent, bool worldSpace,
                                             std::optional<Vector3> position, std::optional<Quaternion> rotation) {
    auto op = std::make_shared<Detail::Operation<GameObject>>();
    op->debugName = "InstantiateAsync(" + key + ")";
    Ref<Transform> parentRef = parent ? Ref<Transform>(parent) : Ref<Transform>();
    // Once the prefab is loaded, an empty parentRef could mean no parent or a destroyed one; this
    // flag tells them apart.
    const bool hadParent = parent != nullptr;
    Detail::Operation<GameObject>* raw = op.get();
    // The bare pointer is valid in the callback because the request made by StartLoad holds op
    // until the callback has run.
    Detail::StartLoad(op, key, TypeOf<GameObject>(), [raw, parentRef, hadParent, worldSpace, position, rotation](const std::shared_ptr<Object>& asset) {
        if (hadParent && !parentRef) {
            throw MissingReferenceException("The parent given to InstantiateAsync was destroyed before the prefab was loaded.");
        }
        Ref<GameObject> prefab = Detail::AsRef<GameObject>(asset);
        Ref<GameObject> instance = position ? Object::Instantiate(prefab, *position, *rotation, parentRef.get())
                                            : Object::Instantiate(prefab, parentRef.get(), worldSpace);
        raw->result = instance;
        const ObjectLife* id = instance.identity();
        Instances()[id] = SharedFrom(static_cast<Detail::OperationBase*>(raw));
        // The id is captured beside the instance so the map entry can be erased even if game code
        // has already destroyed the object.
        raw->onRelease.push_back([instance, id] {
            Instances().erase(id);
            if (instance) Object::Destroy(instance);
        });
    });
    return AsyncOperationHandle<GameObject>(op);
}

} // namespace

// ---------------------------------------------------------------------------
// Operations

void Detail::OperationBase::Complete(AsyncOperationStatus outcome, std::exception_ptr exception) {
    // The first outcome stands; later calls change nothing.
    if (done) return;
    // Handlers may drop the last outside reference, so the operation holds itself until the end of
    // this method.
    auto self = SharedFrom(this);
    if (outcome == AsyncOperationStatus::Failed && !exception) {
        exception = std::make_exception_ptr(Exception("The operation failed."));
    }
    if (outcome != AsyncOperationStatus::Failed) exception = nullptr;
    // The state is final before any handler runs, so handlers see the result, and one added from
    // inside a handler is called at once.
    done = true;
    status = outcome;
    error = exception;
    RaiseTyped();
    if (!untypedHandlers.empty()) {
        // Moved out first, so a handler that adds or removes handlers does not change the list
        // being walked.
        auto list = std::move(untypedHandlers);
        untypedHandlers.clear();
        AsyncOperationHandle<void> handle(self);
        for (const auto& h : list) Guarded(nullptr, [&] { h(handle); });
    }
    if (!continuations.empty()) {
        auto list = std::move(continuations);
        continuations.clear();
        for (auto& c : list) Guarded(nullptr, c);
    }
    FinishTask();
    // Carries out a release that was asked for during the load, now that the handlers have seen
    // the result, unless one of them released it already.
    if (releaseWhenDone && !released) ReleaseNow(*this);
}

void Detail::OperationBase::WhenDone(std::function<void()> work) {
    // On a finished operation the work runs inside this call and its exceptions reach the caller;
    // queued work is guarded by Complete.
    if (done) work();
    else continuations.push_back(std::move(work));
}

void Detail::ReleaseOperation(const std::shared_ptr<OperationBase>& op) {
    if (!op || op->released) ThrowInvalidHandle();
    // With two references the first release leaves 1 and stops here; the second reaches 0 and goes
    // on.
    if (--op->refCount > 0) return;
    // A running load has no hold to give back yet, so the release waits for Complete.
    if (!op->done) {
        op->releaseWhenDone = true;
        return;
    }
    ReleaseNow(*op);
}

void Detail::ThrowInvalidHandle() {
    throw InvalidOperationException("Attempting to use an invalid operation handle (never set, or already released).");
}

void Detail::ResetOperations() {
    // Empties the map before the operations are dropped, so code that runs while they go finds no
    // entries. The release actions are not called here.
    auto instances = std::move(Instances());
    Instances().clear();
}

// ---------------------------------------------------------------------------
// Untyped handles and scene instances

Ref<Object> AsyncOperationHandle<void>::Result() const {
    Object* obj = Checked().ResultObject();
    return obj ? Ref<Object>(obj) : Ref<Object>();
}

AsyncOperationHandle<void>::CompletedEvent& AsyncOperationHandle<void>::CompletedEvent::operator+=(Handler handler) {
    if (!op_ || op_->released) Detail::ThrowInvalidHandle();
    if (!handler) return *this;
    // Complete raises its handlers only once, so a late handler must be called here.
    if (op_->done) {
        AsyncOperationHandle<void> self(op_);
        Guarded(nullptr, [&] { handler(self); });
        return *this;
    }
    op_->untypedHandlers.push_back(std::move(handler));
    return *this;
}

AsyncOperationHandle<void>::CompletedEvent& AsyncOperationHandle<void>::CompletedEvent::operator-=(const Handler& handler) {
    if (!op_) return *this;
    auto& list = op_->untypedHandlers;
    // Searches from the back and removes one match: taking A from A, B, A leaves A, B. The base of
    // the next reverse iterator points at the matched element.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it == handler) {
            list.erase(std::next(it).base());
            break;
        }
    }
    return *this;
}

Scene SceneInstance::Scene() const { return operation_ ? operation_->scene() : Engine::Scene(); }

std::shared_ptr<AsyncOperation> SceneInstance::ActivateAsync() const {
    if (!operation_) throw InvalidOperationException("This scene instance has no scene load to activate.");
    // A load started with activateOnLoad false waits for this call.
    operation_->allowSceneActivation(true);
    return operation_;
}

// ---------------------------------------------------------------------------
// Loads

void Detail::StartLoad(const std::shared_ptr<OperationBase>& op, const String& key, const TypeInfo& type,
                       std::function<void(const std::shared_ptr<Object>&)> onLoaded) {
    std::shared_ptr<AssetSlot> slot = FindSlot(key);
    if (!slot) {
        FailLater(op, std::make_exception_ptr(InvalidKeyException("No asset has the key '" + key + "' (requested as " +
                                                                  type.FullName() + ").")));
        return;
    }
    // Tested against the slot's entry, so a wrong type fails before anything is requested.
    if (!SlotHasType(*slot, type)) {
        FailLater(op, std::make_exception_ptr(InvalidKeyException("The asset '" + key + "' is a " + TypeText(*slot) +
                                                                  ", not a " + type.FullName() + ".")));
        return;
    }
    RequestAsset(slot, [op, onLoaded = std::move(onLoaded)](const std::shared_ptr<Object>& asset, const AssetHold& hold,
                                                            std::exception_ptr error) {
        if (error) {
            op->Complete(AsyncOperationStatus::Failed, error);
            return;
        }
        // The callback sets the result before the operation completes, so handlers find it.
        // Whatever it throws becomes the operation's error.
        try {
            onLoaded(asset);
        } catch (...) {
            // No release action holds this asset yet, so the hold has to be given back here.
            ReleaseHold(hold);
            op->Complete(AsyncOperationStatus::Failed, std::current_exception());
            return;
        }
        // Must be added before Complete, which may release the operation at once and would
        // otherwise miss this hold.
        op->onRelease.push_back([hold] { ReleaseHold(hold); });
        op->Complete(AsyncOperationStatus::Succeeded, nullptr);
    });
}

void Detail::StartLabelLoad(const std::shared_ptr<OperationBase>& op, const String& label, const TypeInfo& type,
                            std::function<void(const LoadedObjects&)> onLoaded) {
    std::vector<std::shared_ptr<AssetSlot>> slots;
    for (auto& s : SlotsWithLabel(label)) {
        if (SlotHasType(*s, type)) slots.push_back(std::move(s));
    }
    // A label whose assets are all of other types fails in the same way as an unknown label.
    if (slots.empty()) {
        FailLater(op, std::make_exception_ptr(InvalidKeyException("No asset of type " + type.FullName() +
                                                                  " has the label '" + label + "'.")));
        return;
    }
    // Shared by the callbacks of all requests. Each writes at its own index, so the assets keep
    // the order of the slots whatever order the loads finish in.
    struct Gather {
        std::size_t remaining;
        LoadedObjects assets;
        std::vector<AssetHold> holds;
        std::vector<std::exception_ptr> errors;
        std::function<void(const LoadedObjects&)> onLoaded;
        void ReleaseAll() const {
            for (const auto& h : holds) ReleaseHold(h);
        }
    };
    auto gather = std::make_shared<Gather>();
    // Set to the full count before the first request, so an early callback cannot reach zero too
    // soon: with three slots the first leaves 2.
    gather->remaining = slots.size();
    gather->assets.resize(slots.size());
    gather->holds.resize(slots.size());
    gather->errors.resize(slots.size());
    gather->onLoaded = std::move(onLoaded);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        RequestAsset(slots[i], [op, gather, i](const std::shared_ptr<Object>& asset, const AssetHold& hold, std::exception_ptr error) {
            gather->assets[i] = asset;
            gather->holds[i] = hold;
            gather->errors[i] = error;
            if (--gather->remaining > 0) return;
            // Looked at only when every request has answered. The label loads as a whole or not at
            // all: one error gives back all holds, and the lowest index decides which error is
            // reported.
            for (const auto& e : gather->errors) {
                if (e) {
                    gather->ReleaseAll();
                    op->Complete(AsyncOperationStatus::Failed, e);
                    return;
                }
            }
            try {
                gather->onLoaded(gather->assets);
            } catch (...) {
                gather->ReleaseAll();
                op->Complete(AsyncOperationStatus::Failed, std::current_exception());
                return;
            }
            op->onRelease.push_back([gather] { gather->ReleaseAll(); });
            op->Complete(AsyncOperationStatus::Succeeded, nullptr);
        });
    }
}

// ---------------------------------------------------------------------------
// Addressables

AsyncOperationHandle<GameObject> Addressables::InstantiateAsync(const String& key, Transform* parent,
                                                                bool instantiateInWorldSpace) {
    return Instantiate(key, parent, instantiateInWorldSpace, std::nullopt, std::nullopt);
}

AsyncOperationHandle<GameObject> Addressables::InstantiateAsync(const String& key, Vector3 position,
                                                                Quaternion rotation, Transform* parent) {
    return Instantiate(key, parent, true, position, rotation);
}

AsyncOperationHandle<SceneInstance> Addressables::LoadSceneAsync(const String& key, LoadSceneMode loadMode,
                                                                 bool activateOnLoad, int32_t priority) {
    Detail::EnsureAssetHooks();
    auto op = std::make_shared<Detail::Operation<SceneInstance>>();
    op->debugName = "LoadSceneAsync(" + key + ")";
    // Tested before the lookup, so an injected failure also applies to a key that names no scene.
    if (auto failure = Detail::InjectedFailure(key)) {
        FailLater(op, failure);
        return AsyncOperationHandle<SceneInstance>(op);
    }
    const SceneEntry* entry = SceneManager::FindEntryByKey(key);
    if (!entry) {
        // A scene's GUID names it too.
        auto slot = Detail::FindSlot(key);
        if (slot && slot->entry.IsScene()) entry = SceneManager::FindEntryByKey(slot->entry.address);
    }
    if (!entry) {
        FailLater(op, std::make_exception_ptr(InvalidKeyException("No scene is registered under the key '" + key + "'.")));
        return AsyncOperationHandle<SceneInstance>(op);
    }
    std::shared_ptr<SceneOperation> load = SceneManager::LoadSceneAsync(*entry, loadMode);
    load->priority = priority;
    load->allowSceneActivation(activateOnLoad);
    Detail::Operation<SceneInstance>* raw = op.get();
    load->completed += AsyncOperation::Handler::Bind(raw, [op](std::shared_ptr<AsyncOperation> finished) {
        // When activation was held back, the poll below may have completed the operation already.
        if (op->done) return;
        op->result = SceneInstance(std::static_pointer_cast<SceneOperation>(finished));
        op->Complete(AsyncOperationStatus::Succeeded, nullptr);
    });
    // With activation held back, the caller needs the scene instance before the load completes, to
    // call ActivateAsync on it. The poll therefore completes the operation once progress reaches
    // 0.9: at 0.5 it waits, at 0.95 it finishes.
    if (!activateOnLoad) {
        // Weak pointers keep the poll from prolonging the life of either object; it ends when one
        // of them is gone.
        std::weak_ptr<SceneOperation> weakLoad = load;
        std::weak_ptr<Detail::Operation<SceneInstance>> weakOp = op;
        Detail::AddPoll([weakLoad, weakOp] {
            auto l = weakLoad.lock();
            auto o = weakOp.lock();
            if (!l || !o || o->done) return true;
            if (l->progress() < 0.9f) return false;
            o->result = SceneInstance(l);
            o->Complete(AsyncOperationStatus::Succeeded, nullptr);
            return true;
        });
    }
    return AsyncOperationHandle<SceneInstance>(op);
}

bool Addressables::ReleaseInstance(const Ref<GameObject>& instance) {
    const ObjectLife* id = instance.identity();
    if (!id) return false;
    auto it = Instances().find(id);
    if (it == Instances().end()) return false;
    // Copied because the release action erases the map entry that it points to.
    std::shared_ptr<Detail::OperationBase> op = it->second;
    // A leftover entry is dropped and answered with false, where ReleaseOperation would throw.
    if (op->released) {
        Instances().erase(it);
        return false;
    }
    // Gives back one reference. The result is true even if others remain, and the instance is
    // destroyed only with the last.
    Detail::ReleaseOperation(op);
    return true;
}

bool Addressables::ReleaseInstance(const AsyncOperationHandle<>& handle) {
    if (!handle.IsValid()) return false;
    std::shared_ptr<Detail::OperationBase> found;
    // The map is keyed by instance, so finding an operation takes a full walk. The release comes
    // after the loop because it erases from the map. Handles of other loads, or of a prefab still
    // loading, are not found and keep their reference.
    for (const auto& entry : Instances()) {
        if (entry.second == handle.operation()) found = entry.second;
    }
    if (!found) return false;
    Detail::ReleaseOperation(found);
    return true;
}

ResourceManager& Addressables::ResourceManager() {
    // The word class is needed because the method's own name hides the type's name here.
    static class ResourceManager manager;
    return manager;
}

} // namespace Engine
