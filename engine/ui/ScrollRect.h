#pragma once
// ScrollRect: moves a content rectangle inside a viewport.
//
// Normalized positions: 0 shows the content's left (bottom) edge, 1 its
// right (top) edge; a content no larger than the viewport reads 0 or 1.
// Setting one moves the content's anchored position at once. Scrolling
// (OnScroll) moves the content by the scroll delta (y inverted) times
// scrollSensitivity on the enabled axes; dragging moves it with the pointer.
// Clamped movement keeps the content covering the viewport; Elastic lets it
// go past and springs back in LateUpdate (loop step 8, unscaled time);
// Unrestricted never corrects. With inertia the content keeps moving after a
// drag, slowing by decelerationRate per second. LateUpdate also sets the
// scrollbars' sizes and values and raises onValueChanged with the normalized
// position when anything moved. A disabled scroll rect does none of this.
#include "engine/core/Bounds.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class RectTransform;
class Scrollbar;

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IEndDragHandler,
                   public IDragHandler,
                   public IScrollHandler {
    ENGINE_TYPE(ScrollRect, UIBehaviour)
public:
    // Values as the engine numbers them.
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    ScrollRect() = default;

    const Ref<RectTransform>& content() const noexcept { return m_Content; }
    void content(Ref<RectTransform> value) { m_Content = std::move(value); }
    // The visible area; the scroll rect's own rectangle when not set.
    const Ref<RectTransform>& viewport() const noexcept { return m_Viewport; }
    void viewport(Ref<RectTransform> value) { m_Viewport = std::move(value); }
    bool horizontal() const noexcept { return m_Horizontal; }
    void horizontal(bool value) { m_Horizontal = value; }
    bool vertical() const noexcept { return m_Vertical; }
    void vertical(bool value) { m_Vertical = value; }
    MovementType movementType() const noexcept { return m_MovementType; }
    void movementType(MovementType value) { m_MovementType = value; }
    float elasticity() const noexcept { return m_Elasticity; }
    void elasticity(float value) { m_Elasticity = value; }
    bool inertia() const noexcept { return m_Inertia; }
    void inertia(bool value) { m_Inertia = value; }
    float decelerationRate() const noexcept { return m_DecelerationRate; }
    void decelerationRate(float value) { m_DecelerationRate = value; }
    float scrollSensitivity() const noexcept { return m_ScrollSensitivity; }
    void scrollSensitivity(float value) { m_ScrollSensitivity = value; }
    const Ref<Scrollbar>& horizontalScrollbar() const noexcept { return m_HorizontalScrollbar; }
    void horizontalScrollbar(Ref<Scrollbar> value);
    const Ref<Scrollbar>& verticalScrollbar() const noexcept { return m_VerticalScrollbar; }
    void verticalScrollbar(Ref<Scrollbar> value);
    Vector2 velocity() const noexcept { return m_Velocity; }
    void velocity(Vector2 value) { m_Velocity = value; }

    Vector2 normalizedPosition() const;
    void normalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const;
    void horizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void verticalNormalizedPosition(float value);

    void StopMovement() { m_Velocity = Vector2::zero(); }

    UIEvent<Vector2> onValueChanged;

    void OnScroll(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    virtual void SetContentAnchoredPosition(Vector2 position);
    virtual void SetNormalizedPosition(float value, int axis);

    Ref<RectTransform> m_Content;
    Ref<RectTransform> m_Viewport;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    float m_ScrollSensitivity = 1.0f;
    Ref<Scrollbar> m_HorizontalScrollbar;
    Ref<Scrollbar> m_VerticalScrollbar;

private:
    RectTransform* viewRect() const;
    void UpdateBounds() const;
    Bounds GetBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void UpdateScrollbars(Vector2 offset);
    void UpdatePrevData();
    void OnHorizontalScrollbar(float value) { SetNormalizedPosition(value, 0); }
    void OnVerticalScrollbar(float value) { SetNormalizedPosition(value, 1); }

    mutable Bounds m_ContentBounds;
    mutable Bounds m_ViewBounds;
    Vector2 m_Velocity;
    bool m_Dragging = false;
    bool m_Scrolling = false;
    Vector2 m_PointerStartLocalCursor;
    Vector2 m_ContentStartPosition;
    Vector2 m_PrevPosition;
    Bounds m_PrevContentBounds;
    Bounds m_PrevViewBounds;
    bool m_HasPrevData = false;
};

} // namespace Engine
