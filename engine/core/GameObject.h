#pragma once
// GameObject: a named node of a scene with components (the transform first)
// and ordered children.
//
// Scene objects are made with GameObject::New into the scene being built or
// the active scene, and wake at once. Asset trees (prefabs) are made with
// GameObject::NewAsset: they live in no scene, never wake or update, and the
// find calls never see them; only their copies (Instantiate) wake.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {

class Scene;
class Transform;

// Values as the engine numbers them.
enum class SendMessageOptions { RequireReceiver = 0, DontRequireReceiver = 1 };

class GameObject final : public Object {
    ENGINE_TYPE(GameObject, Object)
public:
    GameObject();
    ~GameObject() override;

    // A new active root object in the scene being built, else the active scene
    // (play must be running). `components` are added in order before it wakes; a
    // transform type among them (a RectTransform) becomes its transform.
    static Ref<GameObject> New(const String& name = "New Game Object",
                               std::initializer_list<const TypeInfo*> components = {});
    template <class... C>
        requires(sizeof...(C) > 0)
    static Ref<GameObject> New(const String& name) {
        return New(name, {&TypeOf<C>()...});
    }
    // A new root of an inert asset tree (works with or without play). The
    // caller owns it: the tree lives as long as the returned pointer (or a copy
    // of it) is held. Parent asset objects with transform()->SetParent;
    // Instantiate copies them into a scene.
    static std::shared_ptr<GameObject> NewAsset(const String& name = "New Game Object",
                                                std::initializer_list<const TypeInfo*> components = {});
    template <class... C>
        requires(sizeof...(C) > 0)
    static std::shared_ptr<GameObject> NewAsset(const String& name) {
        return NewAsset(name, {&TypeOf<C>()...});
    }

    Transform* transform() const noexcept { return transform_; }
    GameObject* gameObject() noexcept { return this; }

    bool activeSelf() const noexcept { return activeSelf_; }
    // Active itself, every ancestor active, in a scene that finished loading.
    bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
    // Activation wakes the tree depth first (Awake once, then OnEnable, per
    // object in component order); deactivation runs OnDisable and stops the
    // coroutines of its behaviours.
    void SetActive(bool value);

    // 0 to 31; other values are refused with an error.
    int32_t layer() const noexcept { return layer_; }
    void layer(int32_t value);
    const String& tag() const noexcept { return tag_; }
    void tag(const String& value) { tag_ = value; }
    bool CompareTag(const String& value) const { return tag_ == value; }

    Scene scene() const;
    // Part of an inert asset tree.
    bool isAsset() const noexcept { return inert_; }

    // Adds the components T requires that are missing, then T; on an active
    // object Awake and OnEnable run before this returns (the component is
    // returned even when its Awake threw).
    template <class T>
    Ref<T> AddComponent() {
        return AddComponent(TypeOf<T>()).template As<T>();
    }
    Ref<Component> AddComponent(const TypeInfo& type);

    template <class T>
    Ref<T> GetComponent() const {
        for (const auto& c : components_) {
            if (T* t = dynamic_cast<T*>(c.get())) return Detail::RefFromObject<T>(c.get(), t);
        }
        return {};
    }
    Ref<Component> GetComponent(const TypeInfo& type) const;
    template <class T>
    bool TryGetComponent(Ref<T>& component) const {
        component = GetComponent<T>();
        return static_cast<bool>(component);
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> out;
        for (const auto& c : components_) {
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(Detail::RefFromObject<T>(c.get(), t));
        }
        return out;
    }
    // Self first, then children depth first; only active objects unless includeInactive.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        Ref<T> found;
        Walk(includeInactive, [&](Component* c) {
            if (T* t = dynamic_cast<T*>(c)) {
                found = Detail::RefFromObject<T>(c, t);
                return false;
            }
            return true;
        });
        return found;
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> out;
        Walk(includeInactive, [&](Component* c) {
            if (T* t = dynamic_cast<T*>(c)) out.push_back(Detail::RefFromObject<T>(c, t));
            return true;
        });
        return out;
    }
    // Self first, then the ancestors; only active objects unless includeInactive.
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->parent_) {
            if (!includeInactive && !g->ActiveForQuery()) continue;
            if (auto r = g->GetComponent<T>()) return r;
        }
        return {};
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<Ref<T>> out;
        for (const GameObject* g = this; g; g = g->parent_) {
            if (!includeInactive && !g->ActiveForQuery()) continue;
            for (auto& r : g->GetComponents<T>()) out.push_back(std::move(r));
        }
        return out;
    }
    int32_t GetComponentCount() const noexcept { return static_cast<int32_t>(components_.size()); }
    Component* GetComponentAtIndex(int32_t index) const;

    // Calls `methodName` on every component that has a receiver of that name,
    // disabled ones included; inactive objects receive nothing. With no
    // receiver on an active object, RequireReceiver logs an error.
    void SendMessage(const String& methodName, SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessage(const String& methodName, const String& value,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessage(const String& methodName, const char* value,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) {
        SendMessage(methodName, String(value), options);
    }
    void SendMessage(const String& methodName, int32_t value,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessage(const String& methodName, float value,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessage(const String& methodName, Object* value,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessage(const String& methodName, const AnimationEvent& value,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessage(const String& methodName, const MessageArg& arg, SendMessageOptions options);

    // The first active object with that name; a name with '/' is a path from a root.
    static Ref<GameObject> Find(const String& name);
    static Ref<GameObject> FindWithTag(const String& tag);
    static std::vector<Ref<GameObject>> FindGameObjectsWithTag(const String& tag);

    // Engine internals (the transform and the lifecycle use these).
    GameObject* parentObject() const noexcept { return parent_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const noexcept { return children_; }
    const std::vector<std::shared_ptr<Component>>& components() const noexcept { return components_; }
    int32_t sceneHandle() const noexcept { return sceneHandle_; }
    bool isPersistent() const noexcept;
    // Active for the active-only queries: in the hierarchy for scene objects,
    // by the activeSelf chain for asset trees.
    bool ActiveForQuery() const noexcept;

private:
    friend class Object;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend struct Lifecycle;

    // Made inert (not yet in a scene), with its transform and `components`.
    static std::shared_ptr<GameObject> Make(const String& name, std::initializer_list<const TypeInfo*> components);
    // Creates a component of `type` and appends it (a transform type replaces the transform).
    std::shared_ptr<Component> AttachComponent(const TypeInfo& type);
    std::shared_ptr<Component> ReplaceTransform(const TypeInfo& type);
    void AdoptChild(std::shared_ptr<GameObject> child);

    // Instantiate's first half: the copy's objects and components, inert, with
    // original -> copy recorded.
    struct ClonePairs {
        std::vector<std::pair<GameObject*, GameObject*>> objects;
        std::vector<std::pair<Component*, Component*>> components;
    };
    static std::shared_ptr<GameObject> CloneStructure(const GameObject& src, CopyContext& ctx, ClonePairs& pairs);
    void Walk(bool includeInactive, const std::function<bool(Component*)>& fn) const;

    std::vector<std::shared_ptr<Component>> components_;
    std::vector<std::shared_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    String tag_ = "Untagged";
    int32_t layer_ = 0;
    int32_t sceneHandle_ = 0;  // 0: in no scene (an asset tree, or being copied)
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inert_ = true;  // made live when placed in a scene
};

// Component's forwarding templates (they need GameObject complete).
template <class T>
Ref<T> Component::GetComponent() const {
    return gameObject()->GetComponent<T>();
}
template <class T>
bool Component::TryGetComponent(Ref<T>& component) const {
    return gameObject()->TryGetComponent<T>(component);
}
template <class T>
std::vector<Ref<T>> Component::GetComponents() const {
    return gameObject()->GetComponents<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject()->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject()->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParent(bool includeInactive) const {
    return gameObject()->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInParent(bool includeInactive) const {
    return gameObject()->GetComponentsInParent<T>(includeInactive);
}

} // namespace Engine
