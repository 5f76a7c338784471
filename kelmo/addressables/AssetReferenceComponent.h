#pragma once
// AssetReferenceComponent<T>: a reference to a prefab that carries a
// component of type T. Its load and instantiations yield that component
// instead of the prefab's game object: each chains the engine's load or
// instantiation with GameObjectReady, so the caller holds one handle whose
// result is the component.
//
// A prefab without a T component gives a succeeded handle with an empty
// result (callers check it); a base operation that yields no game object
// fails the handle. The reference accepts only game objects with a T
// component (ValidateAsset).
//
// These operations hide the base's (they do not override them): through an
// AssetReference the base's game-object operations run.
#include <type_traits>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace Kelmo {

template <class T>
class AssetReferenceComponent : public Engine::AssetReference {
    static_assert(std::is_base_of_v<Engine::Component, T>, "the referenced prefab carries a component");

public:
    AssetReferenceComponent() = default;
    explicit AssetReferenceComponent(Engine::String guid) : Engine::AssetReference(std::move(guid)) {}

    // A new instance at `position`, with the identity rotation, under `parent`.
    Engine::AsyncOperationHandle<T> InstantiateAsync(Engine::Vector3 position, Engine::Transform* parent) {
        Engine::AsyncOperationHandle<Engine::GameObject> made =
            Engine::AssetReference::InstantiateAsync(position, Engine::Quaternion::identity(), parent);
        return Chain(made);
    }
    // A new instance under `parent` (a function template, so that it never
    // overrides the base's operation of the same parameters).
    template <class = void>
    Engine::AsyncOperationHandle<T> InstantiateAsync(Engine::Transform* parent, bool instantiateInWorldSpace) {
        Engine::AsyncOperationHandle<Engine::GameObject> made =
            Engine::AssetReference::InstantiateAsync(parent, instantiateInWorldSpace);
        return Chain(made);
    }
    // The T component of the prefab asset itself (not an instance).
    Engine::AsyncOperationHandle<T> LoadAssetAsync() {
        Engine::AsyncOperationHandle<Engine::GameObject> loaded =
            Engine::AssetReference::LoadAssetAsync<Engine::GameObject>();
        return Chain(loaded);
    }

    // The completion step: the handle's game object's T component, as an
    // operation already succeeded (also when the component is missing). A
    // handle without a game object fails it.
    static Engine::AsyncOperationHandle<T> GameObjectReady(Engine::AsyncOperationHandle<Engine::GameObject> handle) {
        const Engine::Ref<Engine::GameObject>& go = handle.Result();
        if (!go) throw Engine::NullReferenceException("The referenced prefab's operation yielded no game object.");
        Engine::Ref<T> component = go->template GetComponent<T>();
        return Engine::Addressables::ResourceManager().template CreateCompletedOperation<T>(component, "");
    }

    // Only living game objects with a T component.
    bool ValidateAsset(Engine::Object* obj) override {
        auto* go = dynamic_cast<Engine::GameObject*>(obj);
        return go && go->IsAlive() && static_cast<bool>(go->GetComponent<T>());
    }
    // No asset paths exist at run time.
    bool ValidateAsset(const Engine::String& path) override { return false; }

    // Releases the instance behind a living component, then the handle itself.
    void ReleaseInstance(const Engine::AsyncOperationHandle<T>& op) {
        if (op.IsValid()) {
            const Engine::Ref<T>& component = op.Result();
            if (component) Engine::Addressables::ReleaseInstance(Engine::Ref<Engine::GameObject>(component->gameObject()));
        }
        Engine::Addressables::Release(op);
    }

private:
    static Engine::AsyncOperationHandle<T> Chain(const Engine::AsyncOperationHandle<Engine::GameObject>& base) {
        return Engine::Addressables::ResourceManager().template CreateChainOperation<T, Engine::GameObject>(
            base, &AssetReferenceComponent::GameObjectReady);
    }
};

} // namespace Kelmo
