#pragma once
// Component: a part of a game object. Engine-side components hook the
// lifecycle through the protected Engine* functions; game code uses
// MonoBehaviour's messages.
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Transform;
enum class SendMessageOptions;

class Component : public Object {
    ENGINE_TYPE(Component, Object)
public:
    ~Component() override;

    // Throws MissingReferenceException once the component is destroyed.
    GameObject* gameObject() const;
    Transform* transform() const;

    const String& tag() const;
    void tag(const String& value);
    bool CompareTag(const String& value) const;

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    bool TryGetComponent(Ref<T>& component) const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const;

    void SendMessage(const String& methodName);
    void SendMessage(const String& methodName, SendMessageOptions options);
    void SendMessage(const String& methodName, const MessageArg& arg, SendMessageOptions options);

protected:
    Component();

    // Lifecycle hooks, each called once per transition and guarded.
    // Awake: the first time the object is active (or when added to an active one).
    virtual void EngineAwake() {}
    // Enabled and active / no longer both (Behaviour's enabled, the object's activity).
    virtual void EngineEnable() {}
    virtual void EngineDisable() {}
    // In the destruction pass, after EngineDisable, when EngineAwake ran.
    virtual void EngineDestroy() {}
    // The transform's parent changed (this object or an ancestor moved) / its children changed.
    virtual void EngineParentChanged() {}
    virtual void EngineChildrenChanged() {}

    // Behaviour's switch lives here so the lifecycle reads it without a virtual call.
    bool enabled_ = true;

private:
    friend class Object;
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;
    friend struct Lifecycle;

    GameObject* gameObject_ = nullptr;  // cleared when the game object is freed
    bool awoken_ = false;
    bool enableCalled_ = false;  // between EngineEnable and EngineDisable
};

} // namespace Engine

#include "engine/core/GameObject.h"
