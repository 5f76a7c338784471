/*
 * Keeps screen-space root canvases fitted to the screen and answers which canvas governs a given
 * object. Enabled canvases register in a shared list, which UpdateRootCanvases walks so that each
 * can refit itself through UpdateRootRect. Enabling, a new parent, and a changed mode or scale
 * refit at once. Whether a canvas is a root is not stored but found by walking up the parents, so
 * it follows changes in the hierarchy without bookkeeping.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Canvas, "Engine") {
    type.Requires<RectTransform>();
    type.Field("renderMode", &Canvas::renderMode_, FieldAccess::Private);
    type.Field("worldCamera", &Canvas::worldCamera_, FieldAccess::Private);
    type.Field("planeDistance", &Canvas::planeDistance_, FieldAccess::Private);
    type.Field("scaleFactor", &Canvas::scaleFactor_, FieldAccess::Private);
    type.Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit_, FieldAccess::Private);
    type.Field("sortingOrder", &Canvas::sortingOrder_, FieldAccess::Private);
    type.Field("overrideSorting", &Canvas::overrideSorting_, FieldAccess::Private);
    type.Field("sortingLayerID", &Canvas::sortingLayerID_, FieldAccess::Private);
    type.Field("sortingLayerName", &Canvas::sortingLayerName_, FieldAccess::Private);
}

namespace {

std::vector<Ref<Canvas>>& EnabledCanvases() {
    static std::vector<Ref<Canvas>> list;
    return list;
}

} // namespace

// Null when the object's transform is not a RectTransform; callers here check for that.
RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void Canvas::renderMode(RenderMode value) {
    if (renderMode_ == value) return;
    renderMode_ = value;
    // A switch to WorldSpace writes nothing, so the rectangle keeps its last screen-space values.
    UpdateRootRect();
}

float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    // A nested canvas stores its own factor but reports the root's, so a value set on it may not
    // be the value read back.
    return root && root != this ? root->scaleFactor_ : scaleFactor_;
}

void Canvas::scaleFactor(float value) {
    // Written as a negated test so that NaN is refused along with zero and negatives.
    // UpdateRootRect divides by this value.
    if (!(value > 0.0f) || value == Mathf::Infinity) {
        throw ArgumentOutOfRangeException("scaleFactor must be a positive number.");
    }
    if (scaleFactor_ == value) return;
    scaleFactor_ = value;
    UpdateRootRect();
}

bool Canvas::isRootCanvas() const {
    const GameObject* go = gameObject();
    for (const GameObject* g = go->parentObject(); g; g = g->parentObject()) {
        for (const auto& c : g->components()) {
            auto* canvas = dynamic_cast<const Canvas*>(c.get());
            if (canvas && canvas->IsAlive() && canvas->isActiveAndEnabled()) return false;
        }
    }
    return true;
}

// The walk goes on to the top and each enabled canvas replaces the last, so the outermost wins.
// With none above, the result is this canvas, even if it is disabled.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (GameObject* g = gameObject()->parentObject(); g; g = g->parentObject()) {
        for (const auto& c : g->components()) {
            auto* canvas = dynamic_cast<Canvas*>(c.get());
            if (canvas && canvas->IsAlive() && canvas->isActiveAndEnabled()) root = canvas;
        }
    }
    return root;
}

Rect Canvas::pixelRect() const {
    Canvas* root = rootCanvas();
    if (root->renderMode_ != RenderMode::WorldSpace) {
        return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    }
    RectTransform* rt = root->rectTransform();
    // A world-space root gives its rectangle's size with the origin moved to zero, so the pivot
    // offset is dropped.
    return rt ? Rect(Vector2::zero(), rt->rect().size()) : Rect::zero();
}

Canvas* Canvas::FindCanvas(const Transform* t) {
    if (!t) return nullptr;
    for (GameObject* g = t->gameObject(); g; g = g->parentObject()) {
        if (!g->activeInHierarchy()) continue;
        for (const auto& c : g->components()) {
            auto* canvas = dynamic_cast<Canvas*>(c.get());
            // Unlike rootCanvas, this stops at the first match, so a graphic belongs to its
            // nearest canvas.
            if (canvas && canvas->IsAlive() && canvas->isActiveAndEnabled()) return canvas;
        }
    }
    return nullptr;
}

void Canvas::UpdateRootRect() {
    if (!IsAlive() || !isActiveAndEnabled() || renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    float s = scaleFactor_;
    // Only what differs is written: this runs every frame.
    if (!rt->localRotation().Equals(Quaternion::identity())) rt->localRotation(Quaternion::identity());
    Vector3 scale{s, s, s};
    if (!rt->localScale().Equals(scale)) rt->localScale(scale);
    if (!rt->pivot().Equals({0.5f, 0.5f})) rt->pivot({0.5f, 0.5f});
    // With both anchors on one point, sizeDelta is the full size rather than a difference from the
    // parent's.
    if (!rt->anchorMin().Equals(Vector2::zero())) rt->anchorMin(Vector2::zero());
    if (!rt->anchorMax().Equals(Vector2::zero())) rt->anchorMax(Vector2::zero());
    // On a 1920x1080 screen with factor 2 the size is 960x540. Scaled by 2 it covers 1920x1080,
    // and the centred pivot at (960, 540) puts the lower-left corner at the origin.
    Vector2 size{w / s, h / s};
    if (!rt->sizeDelta().Equals(size)) rt->sizeDelta(size);
    Vector2 center{w * 0.5f, h * 0.5f};
    if (!rt->anchoredPosition().Equals(center)) rt->anchoredPosition(center);
    if (rt->localPosition().z != 0.0f) rt->anchoredPosition3D({center.x, center.y, 0.0f});
}

void Canvas::UpdateRootCanvases() {
    // A copy, so that a canvas enabled or disabled during the loop cannot invalidate the
    // iteration.
    auto list = EnabledCanvases();
    for (const auto& c : list) {
        if (Canvas* canvas = c.get()) canvas->UpdateRootRect();
    }
}

void Canvas::ForceUpdateCanvases() {
    // Root rectangles come first, so the rebuild works from the current screen size.
    UpdateRootCanvases();
    CanvasUpdateRegistry::PerformUpdate();
}

void Canvas::EngineEnable() {
    auto& list = EnabledCanvases();
    std::erase_if(list, [](const Ref<Canvas>& c) { return !c; });
    list.push_back(Ref<Canvas>(this));
    // The rectangle is fitted before the announcement, so listeners find it up to date.
    UpdateRootRect();
    UIBehaviour::SendCanvasHierarchyChanged(*gameObject());
}

void Canvas::EngineDisable() {
    auto& list = EnabledCanvases();
    std::erase_if(list, [this](const Ref<Canvas>& c) { return !c || c == this; });
    UIBehaviour::SendCanvasHierarchyChanged(*gameObject());
}

// Losing its parent canvas can make this one a root, which must then fit the screen.
void Canvas::EngineParentChanged() { UpdateRootRect(); }

} // namespace Engine
