#pragma once
// Addressables: assets by key (address or GUID) and label, over the asset
// database's catalogue.
//
// Every operation except a completed one completes at loop step 11 of a later
// frame (see AssetDatabase::loadLatency), never inside the call; an unknown key
// or a load that fails makes a failed operation, never an exception at the
// call. A successful load holds its asset (one shared instance per asset)
// until the handle is released.
//   LoadAssetAsync<T>(key)         the asset itself (for a prefab: the inert asset tree)
//   LoadAssetsAsync<T>(label)      every asset of type T with the label, in catalogue order
//   InstantiateAsync(key, ...)     a copy of a prefab in the active scene or under a parent;
//                                  releasing it (ReleaseInstance, or Release of its
//                                  handle) destroys the copy
//   LoadSceneAsync(key, ...)       a scene of the scene registry by its key, through the
//                                  scene manager (completing when the scene manager's load does)
//   ResourceManager().CreateCompletedOperation / CreateChainOperation
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/AsyncOperationHandle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Vector3.h"

namespace Engine {

class Transform;

namespace Detail {
using LoadedObjects = std::vector<std::shared_ptr<Object>>;
// Starts a load of `key` as `type`; on success `onLoaded` fills the result
// (a throw fails the operation) before the operation succeeds.
void StartLoad(const std::shared_ptr<OperationBase>& op, const String& key, const TypeInfo& type,
               std::function<void(const std::shared_ptr<Object>&)> onLoaded);
void StartLabelLoad(const std::shared_ptr<OperationBase>& op, const String& label, const TypeInfo& type,
                    std::function<void(const LoadedObjects&)> onLoaded);
template <class T>
Ref<T> AsRef(const std::shared_ptr<Object>& obj) {
    if (!obj) return {};
    T* t = dynamic_cast<T*>(obj.get());
    return t ? Ref<T>(std::shared_ptr<T>(obj, t)) : Ref<T>();
}
} // namespace Detail

class ResourceManager {
public:
    // An operation complete at creation: Succeeded (whatever the result, null
    // included) when errorMsg is null or empty, else Failed with an exception
    // carrying errorMsg.
    template <class TObject>
    AsyncOperationHandle<TObject> CreateCompletedOperation(AsyncOperationResult<TObject> result, const String& errorMsg) {
        auto op = std::make_shared<Detail::Operation<TObject>>();
        op->debugName = "CompletedOperation";
        if (String::IsNullOrEmpty(errorMsg)) {
            op->result = std::move(result);
            op->Complete(AsyncOperationStatus::Succeeded, nullptr);
        } else {
            op->Complete(AsyncOperationStatus::Failed, std::make_exception_ptr(Exception(errorMsg)));
        }
        return AsyncOperationHandle<TObject>(op);
    }

    // An operation that waits for `dependentOp`, then calls `callback` with it
    // and completes as the operation the callback returns does: in the same
    // step as its base when that one is complete. A failed base fails the chain
    // with the base's exception (the callback is not called). Releasing the
    // chain releases the base and the callback's operation.
    template <class TObject, class TDependency, class F>
    AsyncOperationHandle<TObject> CreateChainOperation(AsyncOperationHandle<TDependency> dependentOp, F callback) {
        if (!dependentOp.IsValid()) throw ArgumentException("A chain operation needs a valid operation to wait for.");
        auto op = std::make_shared<Detail::Operation<TObject>>();
        op->debugName = "ChainOperation<" + dependentOp.DebugName() + ">";
        std::shared_ptr<Detail::Operation<TDependency>> dependency = dependentOp.operation();
        std::weak_ptr<Detail::Operation<TDependency>> weakDependency = dependency;
        dependency->WhenDone([op, weakDependency, callback = std::move(callback)]() mutable {
            auto dependency = weakDependency.lock();
            if (!dependency || op->done) return;
            op->onRelease.push_back([dependency] {
                if (!dependency->released) Detail::ReleaseOperation(dependency);
            });
            if (dependency->status != AsyncOperationStatus::Succeeded) {
                op->Complete(AsyncOperationStatus::Failed, dependency->error);
                return;
            }
            AsyncOperationHandle<TObject> wrapped;
            try {
                wrapped = callback(AsyncOperationHandle<TDependency>(dependency));
            } catch (...) {
                op->Complete(AsyncOperationStatus::Failed, std::current_exception());
                return;
            }
            if (!wrapped.IsValid()) {
                op->Complete(AsyncOperationStatus::Failed,
                             std::make_exception_ptr(Exception("The chain operation's callback returned an invalid handle.")));
                return;
            }
            std::shared_ptr<Detail::Operation<TObject>> inner = wrapped.operation();
            std::weak_ptr<Detail::Operation<TObject>> weakInner = inner;
            inner->WhenDone([op, weakInner] {
                auto inner = weakInner.lock();
                if (!inner || op->done) return;
                op->onRelease.push_back([inner] {
                    if (!inner->released) Detail::ReleaseOperation(inner);
                });
                op->result = inner->result;
                op->Complete(inner->status, inner->error);
            });
        });
        return AsyncOperationHandle<TObject>(op);
    }
};

class Addressables {
public:
    template <class T>
    static AsyncOperationHandle<T> LoadAssetAsync(const String& key) {
        static_assert(std::is_base_of_v<Object, T>, "assets are engine objects");
        auto op = std::make_shared<Detail::Operation<T>>();
        op->debugName = "LoadAssetAsync(" + key + ")";
        Detail::Operation<T>* raw = op.get();
        Detail::StartLoad(op, key, TypeOf<T>(), [raw](const std::shared_ptr<Object>& asset) {
            raw->result = Detail::AsRef<T>(asset);
        });
        return AsyncOperationHandle<T>(op);
    }

    // `callback`, when given, is called with each asset in catalogue order just
    // before the operation completes.
    template <class T>
    static AsyncOperationHandle<std::vector<Ref<T>>> LoadAssetsAsync(const String& label,
                                                                   std::function<void(Ref<T>)> callback = {}) {
        static_assert(std::is_base_of_v<Object, T>, "assets are engine objects");
        auto op = std::make_shared<Detail::Operation<std::vector<Ref<T>>>>();
        op->debugName = "LoadAssetsAsync(" + label + ")";
        auto* raw = op.get();
        Detail::StartLabelLoad(op, label, TypeOf<T>(), [raw, callback](const Detail::LoadedObjects& assets) {
            raw->result.clear();
            for (const auto& a : assets) raw->result.push_back(Detail::AsRef<T>(a));
            if (callback) {
                for (const auto& r : raw->result) Guarded(nullptr, [&] { callback(r); });
            }
        });
        return AsyncOperationHandle<std::vector<Ref<T>>>(op);
    }

    static AsyncOperationHandle<GameObject> InstantiateAsync(const String& key, Transform* parent = nullptr,
                                                             bool instantiateInWorldSpace = false);
    static AsyncOperationHandle<GameObject> InstantiateAsync(const String& key, Vector3 position, Quaternion rotation,
                                                             Transform* parent = nullptr);

    // The scene registered under `key`; a failure to find it or an injected
    // failure fails the operation. With activateOnLoad false the operation
    // completes once the scene is ready to activate (SceneInstance::ActivateAsync).
    static AsyncOperationHandle<SceneInstance> LoadSceneAsync(const String& key,
                                                              LoadSceneMode loadMode = LoadSceneMode::Single,
                                                              bool activateOnLoad = true, int32_t priority = 100);

    // Releases one reference to the operation (invalid handles throw
    // InvalidOperationException). Releasing an unfinished operation releases
    // it when it completes.
    template <class T>
    static void Release(const AsyncOperationHandle<T>& handle) {
        if (!handle.IsValid()) Detail::ThrowInvalidHandle();
        Detail::ReleaseOperation(handle.operation());
    }
    // Destroys an instance made by InstantiateAsync and releases its
    // operation; false (and nothing done) for any other object.
    static bool ReleaseInstance(const Ref<GameObject>& instance);
    static bool ReleaseInstance(const AsyncOperationHandle<>& handle);

    static class ResourceManager& ResourceManager();
};

} // namespace Engine
