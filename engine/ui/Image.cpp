/*
 * Adds sprite settings to a graphic, derives its preferred size from the sprite, and trims the
 * mesh for horizontal and vertical fills. The setters do nothing when the value is unchanged;
 * otherwise the two sprite setters mark layout, mesh and material dirty, while the others mark
 * only the mesh. The mesh itself is built later, when the queued rebuild calls OnPopulateMesh,
 * which starts from the base class's quad.
 */
#include "engine/ui/Image.h"

#include "engine/core/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Image, "Engine") {
    type.Field("m_Sprite", &Image::m_Sprite, FieldAccess::Protected);
    type.Field("m_OverrideSprite", &Image::m_OverrideSprite, FieldAccess::Protected);
    type.Field("m_Type", &Image::m_Type, FieldAccess::Protected);
    type.Field("m_PreserveAspect", &Image::m_PreserveAspect, FieldAccess::Protected);
    type.Field("m_FillCenter", &Image::m_FillCenter, FieldAccess::Protected);
    type.Field("m_FillMethod", &Image::m_FillMethod, FieldAccess::Protected);
    type.Field("m_FillAmount", &Image::m_FillAmount, FieldAccess::Protected);
    type.Field("m_FillClockwise", &Image::m_FillClockwise, FieldAccess::Protected);
    type.Field("m_FillOrigin", &Image::m_FillOrigin, FieldAccess::Protected);
    type.Field("m_AlphaHitTestMinimumThreshold", &Image::m_AlphaHitTestMinimumThreshold, FieldAccess::Protected);
}

void Image::sprite(Ref<Sprite> value) {
    // Two references can compare equal and still differ in wasSet(), so a change in that alone
    // also counts as a change.
    if (m_Sprite == value && m_Sprite.wasSet() == value.wasSet()) return;
    m_Sprite = std::move(value);
    SetAllDirty();
}

void Image::overrideSprite(Ref<Sprite> value) {
    if (m_OverrideSprite == value && m_OverrideSprite.wasSet() == value.wasSet()) return;
    m_OverrideSprite = std::move(value);
    SetAllDirty();
}

void Image::type(Type value) {
    if (m_Type == value) return;
    m_Type = value;
    SetVerticesDirty();
}

void Image::preserveAspect(bool value) {
    if (m_PreserveAspect == value) return;
    m_PreserveAspect = value;
    SetVerticesDirty();
}

void Image::fillCenter(bool value) {
    if (m_FillCenter == value) return;
    m_FillCenter = value;
    SetVerticesDirty();
}

void Image::fillMethod(FillMethod value) {
    if (m_FillMethod == value) return;
    m_FillMethod = value;
    SetVerticesDirty();
    // A new method resets the origin, so set the method first and the origin second. Doing this
    // after marking the mesh dirty is fine, because marking only queues the rebuild.
    m_FillOrigin = 0;
}

void Image::fillAmount(float value) {
    // Clamping before the comparison means that 1.5 on an image already at 1 queues nothing.
    float clamped = Mathf::Clamp01(value);
    if (m_FillAmount == clamped) return;
    m_FillAmount = clamped;
    SetVerticesDirty();
}

void Image::fillClockwise(bool value) {
    if (m_FillClockwise == value) return;
    m_FillClockwise = value;
    SetVerticesDirty();
}

void Image::fillOrigin(int32_t value) {
    if (m_FillOrigin == value) return;
    m_FillOrigin = value;
    SetVerticesDirty();
}

// A ratio, not a plain density: a sprite at 200 on a canvas with reference 100 gives 2, so a
// sprite 64 wide prefers 32. Without a sprite or canvas, 100 stands in for the missing value.
float Image::pixelsPerUnit() const {
    float spritePixelsPerUnit = 100.0f;
    if (const Sprite* s = overrideSprite().get()) spritePixelsPerUnit = s->pixelsPerUnit();
    float reference = 100.0f;
    if (const Canvas* c = canvas()) reference = c->referencePixelsPerUnit();
    return spritePixelsPerUnit / reference;
}

float Image::PreferredSize(int axis) const {
    const Sprite* s = overrideSprite().get();
    if (!s) return 0.0f;
    float size = 0.0f;
    if (m_Type == Type::Sliced || m_Type == Type::Tiled) {
        // Sliced and tiled images ask only for room for their borders: left and right borders of
        // 10 give a width of 20 before scaling.
        Vector4 b = s->border();
        size = axis == 0 ? b.x + b.z : b.y + b.w;
    } else {
        size = axis == 0 ? s->rect().width() : s->rect().height();
    }
    return size / pixelsPerUnit();
}

bool Image::IsRaycastLocationValid(Vector2 /*sp*/, Camera* /*eventCamera*/) const {
    if (m_AlphaHitTestMinimumThreshold <= 0.0f) return true;
    if (m_AlphaHitTestMinimumThreshold > 1.0f) return false;
    return true;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    Graphic::OnPopulateMesh(vh);
    if (m_Type != Type::Filled || vh.currentVertCount() != 4) return;
    if (m_FillMethod != FillMethod::Horizontal && m_FillMethod != FillMethod::Vertical) return;
    // The quad runs lower-left, upper-left, upper-right, lower-right; origin 0
    // fills from the left (bottom), origin 1 from the right (top).
    int axis = m_FillMethod == FillMethod::Horizontal ? 0 : 1;
    UIVertex v[4];
    for (int i = 0; i < 4; ++i) vh.PopulateUIVertex(v[i], i);
    // Vertices 0 and 2 are opposite corners, so they give the low and high ends on either axis.
    float lo = v[0].position[axis];
    float hi = v[2].position[axis];
    // From 0 to 200 with an amount of 0.25, origin 0 cuts at 50 and keeps the low end, while
    // origin 1 cuts at 150 and keeps the high end.
    float cut = m_FillOrigin == 1 ? hi - (hi - lo) * m_FillAmount : lo + (hi - lo) * m_FillAmount;
    for (int i = 0; i < 4; ++i) {
        float& p = v[i].position[axis];
        float& uv = v[i].uv0[axis];
        // Must be read before p changes, as p refers into the vertex. The exact comparison works
        // because hi was copied from the same quad's corners.
        bool highSide = p == hi;
        if (m_FillOrigin == 1 ? !highSide : highSide) {
            p = cut;
            // The texture coordinate moves by the same share as the edge, so the picture is
            // cropped and not squeezed. For origin 1 at 0.25 the low side moves to 0.75.
            uv = m_FillOrigin == 1 ? 1.0f - m_FillAmount : m_FillAmount;
        }
        vh.SetUIVertex(v[i], i);
    }
}

} // namespace Engine
