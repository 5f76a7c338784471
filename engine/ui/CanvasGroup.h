#pragma once
// CanvasGroup: alpha, interactivity and raycast blocking for a whole subtree.
// Groups combine down the hierarchy until a group with ignoreParentGroups:
// alpha multiplies, interactable and blocksRaycasts hold only when every
// group says so. A disabled group has no effect. Changes are announced to the
// subtree's UI components (OnCanvasGroupChanged).
#include "engine/core/Behaviour.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace Engine {

class Transform;

class CanvasGroup : public Behaviour, public ICanvasRaycastFilter {
    ENGINE_TYPE(CanvasGroup, Behaviour)
public:
    CanvasGroup() = default;

    float alpha() const noexcept { return alpha_; }
    void alpha(float value);
    bool interactable() const noexcept { return interactable_; }
    void interactable(bool value);
    bool blocksRaycasts() const noexcept { return blocksRaycasts_; }
    void blocksRaycasts(bool value);
    bool ignoreParentGroups() const noexcept { return ignoreParentGroups_; }
    void ignoreParentGroups(bool value);

    // The raycast filter: a point is valid when the group blocks raycasts.
    bool IsRaycastLocationValid(Vector2 /*sp*/, Camera* /*eventCamera*/) const override { return blocksRaycasts_; }

    // The combined values that apply to `t` (from its own object upwards).
    static float GetAlpha(const Transform* t);
    static bool AllowsInteraction(const Transform* t);
    static bool BlocksRaycasts(const Transform* t);

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    void Changed();

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace Engine
