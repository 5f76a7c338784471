#pragma once
// UIBehaviour: the base of the UI components. Besides MonoBehaviour's messages
// it receives the UI system's own:
//   OnRectTransformDimensionsChange  the size of this object's rectangle changed
//                                    (its own setters, or a parent it stretches with);
//   OnDidApplyAnimationProperties    an animator wrote properties of this object
//                                    (also callable by name);
//   OnCanvasGroupChanged             a canvas group on this object or above changed;
//   OnCanvasHierarchyChanged         the canvas above this object changed.
// Each is delivered, guarded, to components that are enabled on an active object.
#include "engine/core/MonoBehaviour.h"

namespace Engine {

class GameObject;
class RectTransform;

class UIBehaviour : public MonoBehaviour {
    ENGINE_TYPE(UIBehaviour, MonoBehaviour)
public:
    // Enabled on an active object (the UI's IsActive).
    virtual bool IsActive() const { return isActiveAndEnabled(); }
    // True once the component reads as null.
    bool IsDestroyed() const noexcept { return !IsAlive(); }

    // Deliveries of the UI messages to every UIBehaviour on `go` (engine side).
    static void SendRectTransformDimensionsChange(GameObject& go);
    static void SendCanvasGroupChanged(GameObject& root);
    static void SendCanvasHierarchyChanged(GameObject& root);

protected:
    UIBehaviour() = default;

    virtual void OnRectTransformDimensionsChange() {}
    virtual void OnDidApplyAnimationProperties() {}
    virtual void OnCanvasGroupChanged() {}
    virtual void OnCanvasHierarchyChanged() {}
};

} // namespace Engine
