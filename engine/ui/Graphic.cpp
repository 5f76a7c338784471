/*
 * Keeps the mesh of a canvas graphic current, works out which graphics a canvas draws and in what
 * order, and tests a screen point against the raycast filters above a graphic. Changes to colour,
 * material, size or parent only set dirty flags and queue the graphic with CanvasUpdateRegistry;
 * Rebuild later does the work and clears the flags. Draw order is not stored: each query walks the
 * hierarchy again, so it follows reparenting and enabling without any bookkeeping.
 */
#include "engine/ui/Graphic.h"

#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// Requires a RectTransform because rectTransform() gets its result by casting the object's
// transform to that type.
ENGINE_DEFINE_TYPE(Graphic, "Engine") {
    type.Requires<RectTransform>();
    type.Field("m_Color", &Graphic::m_Color, FieldAccess::Protected);
    type.Field("m_RaycastTarget", &Graphic::m_RaycastTarget, FieldAccess::Protected);
    type.Field("m_Material", &Graphic::m_Material, FieldAccess::Protected);
}

ENGINE_DEFINE_TYPE(MaskableGraphic, "Engine") {
    type.Field("m_Maskable", &MaskableGraphic::m_Maskable, FieldAccess::Protected);
}

// ---------------------------------------------------------------------------
// Registry

namespace {

// Walks in pre-order: an object's own graphics, then each child's subtree. With A holding B and C,
// and B holding D, the order is A, B, D, C. An inactive object cuts off its whole subtree, whereas
// a disabled graphic is left out alone and its children are still visited.
void CollectGraphics(const GameObject& go, const Canvas* canvas, bool isCanvasObject, std::vector<Graphic*>& out) {
    if (!go.activeInHierarchy()) return;
    // The starting object skips this test, since its own canvas would otherwise count as nested
    // and the list would come out empty.
    if (!isCanvasObject) {
        // A nested enabled canvas draws its own subtree.
        for (const auto& c : go.components()) {
            auto* nested = dynamic_cast<const Canvas*>(c.get());
            if (nested && nested->IsAlive() && nested->isActiveAndEnabled()) return;
        }
    }
    for (const auto& c : go.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->IsAlive() && g->isActiveAndEnabled()) out.push_back(g);
    }
    for (const auto& child : go.children()) CollectGraphics(*child, canvas, false, out);
}

} // namespace

std::vector<Graphic*> GraphicRegistry::GetGraphicsForCanvas(const Canvas* canvas) {
    std::vector<Graphic*> out;
    if (!canvas || !canvas->IsAlive() || !canvas->isActiveAndEnabled()) return out;
    CollectGraphics(*canvas->gameObject(), canvas, true, out);
    return out;
}

// An index in this shorter list is not a depth. If the first of three drawn graphics is no raycast
// target, the second has index 0 here but depth 1.
std::vector<Graphic*> GraphicRegistry::GetRaycastableGraphicsForCanvas(const Canvas* canvas) {
    std::vector<Graphic*> all = GetGraphicsForCanvas(canvas);
    std::erase_if(all, [](const Graphic* g) { return !g->raycastTarget(); });
    return all;
}

// ---------------------------------------------------------------------------
// Graphic

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return Canvas::FindCanvas(transform()); }

// Tests IsAlive first, so a graphic destroyed while it was queued answers null.
Transform* Graphic::elementTransform() const { return IsAlive() ? transform() : nullptr; }

// Builds the canvas's full list on each call, so the cost grows with the number of graphics; avoid
// calling it in a loop over them. Without a canvas the list is empty and the result is -1.
int32_t Graphic::depth() const {
    std::vector<Graphic*> drawn = GraphicRegistry::GetGraphicsForCanvas(canvas());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i] == this) return static_cast<int32_t>(i);
    }
    return -1;
}

// Uses the aliasing constructor: the result points at the ICanvasElement base but shares the
// graphic's existing ownership count. A shared_ptr built from the raw pointer would have its own
// count and delete the object a second time.
std::shared_ptr<ICanvasElement> Graphic::AsElement() {
    return std::shared_ptr<ICanvasElement>(SharedFrom(this), static_cast<ICanvasElement*>(this));
}

void Graphic::color(Color value) {
    if (m_Color.Equals(value)) return;
    m_Color = value;
    SetVerticesDirty();
}

void Graphic::material(Ref<Material> value) {
    if (m_Material == value) return;
    m_Material = std::move(value);
    SetMaterialDirty();
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// Does nothing while inactive, not even setting the flag. The change is not lost, because OnEnable
// marks everything dirty again.
void Graphic::SetVerticesDirty() {
    if (!IsActive()) return;
    m_VertsDirty = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(AsElement());
}

void Graphic::SetMaterialDirty() {
    if (!IsActive()) return;
    m_MaterialDirty = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(AsElement());
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha) {
    CrossFadeColor(targetColor, duration, ignoreTimeScale, useAlpha, true);
}

// Writes the renderer tint and leaves m_Color alone, so the mesh needs no rebuild. RGB and alpha
// are replaced independently, and the part not asked for keeps its current value.
void Graphic::CrossFadeColor(Color targetColor, float /*duration*/, bool /*ignoreTimeScale*/, bool useAlpha, bool useRGB) {
    if (!useRGB && !useAlpha) return;
    Color c = m_CanvasRendererColor;
    if (useRGB) {
        c.r = targetColor.r;
        c.g = targetColor.g;
        c.b = targetColor.b;
    }
    if (useAlpha) c.a = targetColor.a;
    m_CanvasRendererColor = c;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // The white is only a filler, since useRGB is false. A tint of (0.5, 0.2, 0.2, 1) with alpha
    // 0.3 becomes (0.5, 0.2, 0.2, 0.3).
    CrossFadeColor(Color(1.0f, 1.0f, 1.0f, alpha), duration, ignoreTimeScale, true, false);
}

// Climbs from this object towards the root, and the first filter that refuses the point ends the
// test with false.
bool Graphic::Raycast(Vector2 sp, Camera* eventCamera) const {
    if (!isActiveAndEnabled()) return false;
    bool ignoreParentGroups = false;
    for (const GameObject* g = gameObject(); g;) {
        bool continueTraversal = true;
        for (const auto& c : g->components()) {
            if (!c->IsAlive()) continue;
            // Sets a flag instead of leaving the loop, so the remaining filters on the canvas's
            // own object are still asked before the climb stops.
            if (auto* cv = dynamic_cast<const Canvas*>(c.get()); cv && cv->overrideSorting()) continueTraversal = false;
            auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(c.get());
            if (!filter) continue;
            bool valid = true;
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
                // Once a group ignores its parents, groups met later are skipped, but filters of
                // other kinds still count. The flag is set after this check, so the group that
                // sets it still gives its own answer.
                if (!group->enabled() || ignoreParentGroups) continue;
                if (group->ignoreParentGroups()) ignoreParentGroups = true;
                valid = filter->IsRaycastLocationValid(sp, eventCamera);
            } else {
                valid = filter->IsRaycastLocationValid(sp, eventCamera);
            }
            if (!valid) return false;
        }
        g = continueTraversal ? g->parentObject() : nullptr;
    }
    return true;
}

Rect Graphic::GetPixelAdjustedRect() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->rect() : Rect::zero();
}

void Graphic::Rebuild(CanvasUpdate update) {
    // Only the PreRender stage does any work here. The two flags are handled apart, so a change of
    // material leaves the mesh as it was.
    if (update != CanvasUpdate::PreRender || !IsAlive()) return;
    if (m_VertsDirty) {
        UpdateGeometry();
        m_VertsDirty = false;
    }
    if (m_MaterialDirty) {
        UpdateMaterial();
        m_MaterialDirty = false;
    }
}

void Graphic::UpdateGeometry() {
    // Clearing first means that a missing rectangle or a negative size leaves an empty mesh and
    // not the old one. A size of zero still builds.
    m_Mesh.Clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.width() >= 0.0f && r.height() >= 0.0f) OnPopulateMesh(m_Mesh);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    Rect r = GetPixelAdjustedRect();
    vh.Clear();
    Color c = color();
    // The order is lower-left, upper-left, upper-right, lower-right, and the two triangles share
    // the diagonal from 0 to 2. Image::OnPopulateMesh relies on this order when it cuts the quad.
    vh.AddVert({r.xMin(), r.yMin(), 0.0f}, c, {0.0f, 0.0f});
    vh.AddVert({r.xMin(), r.yMax(), 0.0f}, c, {0.0f, 1.0f});
    vh.AddVert({r.xMax(), r.yMax(), 0.0f}, c, {1.0f, 1.0f});
    vh.AddVert({r.xMax(), r.yMin(), 0.0f}, c, {1.0f, 0.0f});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

void Graphic::OnEnable() { SetAllDirty(); }

void Graphic::OnDisable() {
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    // Calls the rebuilder directly, because SetLayoutDirty drops the request when IsActive() is
    // false, and the layout must still learn that this graphic has gone.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::OnRectTransformDimensionsChange() {
    if (!gameObject()->activeInHierarchy()) return;
    // During the layout rebuild the layout already knows: only the mesh changes.
    SetVerticesDirty();
    if (!CanvasUpdateRegistry::IsRebuildingLayout()) SetLayoutDirty();
}

void Graphic::OnTransformParentChanged() { SetAllDirty(); }

void Graphic::OnDidApplyAnimationProperties() { SetAllDirty(); }

} // namespace Engine
