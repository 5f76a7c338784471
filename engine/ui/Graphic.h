#pragma once
// Graphic: a UI component that would be drawn: its colour, whether pointer
// raycasts may hit it, and the mesh it last built. Marking it dirty queues it
// for the rebuild at loop step 9, where it builds its mesh (OnPopulateMesh);
// SetLayoutDirty marks the layout containing it.
//
// GraphicRegistry lists the graphics of a canvas in draw order (the
// hierarchy's pre-order, a nested enabled canvas drawing its own); a
// graphic's depth is its place in that list, -1 when it is not drawn.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {

class Camera;
class Canvas;
class Material;
class RectTransform;

class Graphic : public UIBehaviour, public ICanvasElement {
    ENGINE_TYPE(Graphic, UIBehaviour)
public:
    virtual Color color() const { return m_Color; }
    virtual void color(Color value);
    bool raycastTarget() const noexcept { return m_RaycastTarget; }
    void raycastTarget(bool value) { m_RaycastTarget = value; }
    // The material slot (kept for a renderer; null uses the default).
    const Ref<Material>& material() const noexcept { return m_Material; }
    virtual void material(Ref<Material> value);

    RectTransform* rectTransform() const;
    // The canvas it draws into: the nearest enabled canvas at or above it.
    Canvas* canvas() const;
    // Draw order within its canvas, -1 when not drawn.
    int32_t depth() const;

    virtual void SetAllDirty();
    virtual void SetLayoutDirty();
    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    bool verticesDirty() const noexcept { return m_VertsDirty; }

    // The colour a state transition tinted it to (white when untouched); fades
    // are applied at once, since nothing is drawn over time.
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color canvasRendererColor() const noexcept { return m_CanvasRendererColor; }

    // True when the screen point passes every raycast filter on the way up
    // (canvas groups that block raycasts, images' hit thresholds).
    virtual bool Raycast(Vector2 sp, Camera* eventCamera) const;

    Rect GetPixelAdjustedRect() const;

    // The mesh built by the last rebuild.
    const VertexHelper& mesh() const noexcept { return m_Mesh; }

    // ICanvasElement
    void Rebuild(CanvasUpdate update) override;
    bool IsElementDestroyed() const override { return !IsAlive(); }
    Transform* elementTransform() const override;

protected:
    Graphic() = default;

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override;

    virtual void UpdateGeometry();
    virtual void UpdateMaterial() {}
    // Builds the mesh: by default one quad over the rectangle in the colour.
    virtual void OnPopulateMesh(VertexHelper& vh);

    Color m_Color = Color::white();
    bool m_RaycastTarget = true;
    Ref<Material> m_Material;

private:
    std::shared_ptr<ICanvasElement> AsElement();

    bool m_VertsDirty = false;
    bool m_MaterialDirty = false;
    Color m_CanvasRendererColor = Color::white();
    VertexHelper m_Mesh;
};

// A graphic that a mask could clip (kept as a flag; nothing masks here).
class MaskableGraphic : public Graphic {
    ENGINE_TYPE(MaskableGraphic, Graphic)
public:
    bool maskable() const noexcept { return m_Maskable; }
    void maskable(bool value) { m_Maskable = value; }

protected:
    MaskableGraphic() = default;
    bool m_Maskable = true;
};

class GraphicRegistry {
public:
    // The drawn graphics of `canvas` in draw order.
    static std::vector<Graphic*> GetGraphicsForCanvas(const Canvas* canvas);
    // Those that are raycast targets.
    static std::vector<Graphic*> GetRaycastableGraphicsForCanvas(const Canvas* canvas);
};

} // namespace Engine
