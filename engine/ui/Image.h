#pragma once
// Image: a graphic showing a sprite. The mesh is the rectangle (for Filled
// images, the filled part of it for the horizontal and vertical fill
// methods). Its preferred size is the sprite's size in canvas units (the
// sprite's border for Sliced and Tiled images); without a sprite, zero.
//
// alphaHitTestMinimumThreshold: above 1 nothing hits; 0 or less everything
// inside the rectangle hits; in between the sprite's pixel alpha would decide,
// and since no pixel data is kept here, the sprite counts as opaque.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine {

class Sprite;

class Image : public MaskableGraphic, public ILayoutElement, public ICanvasRaycastFilter {
    ENGINE_TYPE(Image, MaskableGraphic)
public:
    // Values as the engine numbers them.
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    Image() = default;

    const Ref<Sprite>& sprite() const noexcept { return m_Sprite; }
    void sprite(Ref<Sprite> value);
    // Shown instead of sprite while set.
    const Ref<Sprite>& overrideSprite() const noexcept { return m_OverrideSprite ? m_OverrideSprite : m_Sprite; }
    void overrideSprite(Ref<Sprite> value);
    Type type() const noexcept { return m_Type; }
    void type(Type value);
    bool preserveAspect() const noexcept { return m_PreserveAspect; }
    void preserveAspect(bool value);
    bool fillCenter() const noexcept { return m_FillCenter; }
    void fillCenter(bool value);
    FillMethod fillMethod() const noexcept { return m_FillMethod; }
    void fillMethod(FillMethod value);
    // Clamped to 0..1.
    float fillAmount() const noexcept { return m_FillAmount; }
    void fillAmount(float value);
    bool fillClockwise() const noexcept { return m_FillClockwise; }
    void fillClockwise(bool value);
    int32_t fillOrigin() const noexcept { return m_FillOrigin; }
    void fillOrigin(int32_t value);
    float alphaHitTestMinimumThreshold() const noexcept { return m_AlphaHitTestMinimumThreshold; }
    void alphaHitTestMinimumThreshold(float value) { m_AlphaHitTestMinimumThreshold = value; }

    bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera) const override;

    // Sprite pixels per canvas unit.
    float pixelsPerUnit() const;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override { return PreferredSize(0); }
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override { return PreferredSize(1); }
    float flexibleHeight() const override { return -1.0f; }
    int32_t layoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    float PreferredSize(int axis) const;

    Ref<Sprite> m_Sprite;
    Ref<Sprite> m_OverrideSprite;
    Type m_Type = Type::Simple;
    bool m_PreserveAspect = false;
    bool m_FillCenter = true;
    FillMethod m_FillMethod = FillMethod::Radial360;
    float m_FillAmount = 1.0f;
    bool m_FillClockwise = true;
    int32_t m_FillOrigin = 0;
    float m_AlphaHitTestMinimumThreshold = 0.0f;
};

} // namespace Engine
