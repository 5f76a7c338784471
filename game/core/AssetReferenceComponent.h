#pragma once
// AssetReferenceComponent<T>: a reference to a prefab that carries a
// component of type T, for serialized fields that name such prefabs (the
// avatar, beast and essence prefabs of the fight). Its load and
// instantiations hand back the T component instead of the game object: each
// chains the underlying game-object operation with GameObjectReady, so the
// caller holds one handle whose result is the component.
//
// A prefab without a T component gives a succeeded handle with an empty
// result (callers check it); a base operation that yields no game object
// fails the handle. The studio library has a class of the same name for its
// own menus; the two are separate on purpose.
//
// The operations hide the base's instead of overriding them (they are member
// templates, which never override): through an AssetReference the base's
// game-object operations run.
#include <type_traits>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace DM {

template <class T>
class AssetReferenceComponent : public Engine::AssetReference {
    static_assert(std::is_base_of_v<Engine::Component, T>, "the referenced prefab carries a component");

public:
    AssetReferenceComponent() = default;
    explicit AssetReferenceComponent(Engine::String guid) : Engine::AssetReference(std::move(guid)) {}

    // A new instance at `position` and `rotation` under `parent` (may be null).
    template <class = void>
    Engine::AsyncOperationHandle<T> InstantiateAsync(Engine::Vector3 position, Engine::Quaternion rotation,
                                                     Engine::Transform* parent = nullptr) {
        Engine::AsyncOperationHandle<Engine::GameObject> made =
            Engine::AssetReference::InstantiateAsync(position, rotation, parent);
        return Chain(made);
    }
    // A new instance under `parent`, keeping the prefab's local placement
    // unless `instantiateInWorldSpace`.
    template <class = void>
    Engine::AsyncOperationHandle<T> InstantiateAsync(Engine::Transform* parent = nullptr,
                                                     bool instantiateInWorldSpace = false) {
        Engine::AsyncOperationHandle<Engine::GameObject> made =
            Engine::AssetReference::InstantiateAsync(parent, instantiateInWorldSpace);
        return Chain(made);
    }
    // The T component of the prefab asset itself (not of a copy).
    Engine::AsyncOperationHandle<T> LoadAssetAsync() {
        Engine::AsyncOperationHandle<Engine::GameObject> loaded =
            Engine::AssetReference::LoadAssetAsync<Engine::GameObject>();
        return Chain(loaded);
    }

    // The completion step: the game object's T component as an operation
    // already succeeded (an empty result when the component is missing). A
    // handle without a game object fails the chain.
    static Engine::AsyncOperationHandle<T> GameObjectReady(Engine::AsyncOperationHandle<Engine::GameObject> handle) {
        const Engine::Ref<Engine::GameObject>& go = handle.Result();
        if (!go) throw Engine::NullReferenceException("The prefab operation yielded no game object.");
        Engine::Ref<T> component = go->template GetComponent<T>();
        return Engine::Addressables::ResourceManager().template CreateCompletedOperation<T>(component, "");
    }

    // Only game objects that carry a T component.
    bool ValidateAsset(Engine::Object* obj) override {
        auto* go = dynamic_cast<Engine::GameObject*>(obj);
        return go && go->IsAlive() && static_cast<bool>(go->GetComponent<T>());
    }
    // No asset paths exist at run time.
    bool ValidateAsset(const Engine::String&) override { return false; }

    // Releases the instance behind a live component, then the operation
    // itself (also when the instance was destroyed some other way).
    void ReleaseInstance(const Engine::AsyncOperationHandle<T>& op) {
        if (op.IsValid()) {
            const Engine::Ref<T>& component = op.Result();
            if (component)
                Engine::Addressables::ReleaseInstance(Engine::Ref<Engine::GameObject>(component->gameObject()));
        }
        Engine::Addressables::Release(op);
    }

private:
    static Engine::AsyncOperationHandle<T> Chain(const Engine::AsyncOperationHandle<Engine::GameObject>& base) {
        return Engine::Addressables::ResourceManager().template CreateChainOperation<T, Engine::GameObject>(
            base, &AssetReferenceComponent::GameObjectReady);
    }
};

} // namespace DM
