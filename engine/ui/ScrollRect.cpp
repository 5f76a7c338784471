/*
 * Scrolls a content rectangle inside a view by changing its anchored position. Input handlers and
 * the normalized-position setters move the content directly, while LateUpdate adds the spring and
 * the inertia, then updates the scrollbars and raises onValueChanged if anything differs from the
 * last snapshot. Both rectangles are measured in the view's local space by UpdateBounds, and
 * CalculateOffset works on those cached bounds, so UpdateBounds has to run after each move and
 * before the next calculation.
 */
#include "engine/ui/ScrollRect.h"

#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

namespace Engine {

ENGINE_DEFINE_TYPE(ScrollRect, "Engine") {
    type.Requires<RectTransform>();
    type.Field("m_Content", &ScrollRect::m_Content, FieldAccess::Protected);
    type.Field("m_Viewport", &ScrollRect::m_Viewport, FieldAccess::Protected);
    type.Field("m_Horizontal", &ScrollRect::m_Horizontal, FieldAccess::Protected);
    type.Field("m_Vertical", &ScrollRect::m_Vertical, FieldAccess::Protected);
    type.Field("m_MovementType", &ScrollRect::m_MovementType, FieldAccess::Protected);
    type.Field("m_Elasticity", &ScrollRect::m_Elasticity, FieldAccess::Protected);
    type.Field("m_Inertia", &ScrollRect::m_Inertia, FieldAccess::Protected);
    type.Field("m_DecelerationRate", &ScrollRect::m_DecelerationRate, FieldAccess::Protected);
    type.Field("m_ScrollSensitivity", &ScrollRect::m_ScrollSensitivity, FieldAccess::Protected);
    type.Field("m_HorizontalScrollbar", &ScrollRect::m_HorizontalScrollbar, FieldAccess::Protected);
    type.Field("m_VerticalScrollbar", &ScrollRect::m_VerticalScrollbar, FieldAccess::Protected);
}

namespace {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps omega finite when the elasticity is zero.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A polynomial approximation of exp(-x), which keeps the damping stable for long frames.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True once the value has passed the target, whichever side it came from. It is then set
    // exactly on the target with zero velocity, so the spring does not swing back.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

float RubberDelta(float overStretching, float viewSize) {
    // Resistance grows with distance: a stretch of 50 in a view of 100 yields about 21.6, and the
    // result approaches the view size without reaching it. The sign of the stretch is kept.
    return (1.0f - (1.0f / ((Mathf::Abs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize * Mathf::Sign(overStretching);
}

// Grows the content bounds to the view's size where smaller, towards the side the pivot allows.
void AdjustBounds(const Bounds& viewBounds, Vector2 contentPivot, Vector3& contentSize, Vector3& contentPos) {
    // With a view height of 200, a content height of 100 and a pivot of 1, the centre moves down
    // by 50 and the height becomes 200, so the top edge stays where it was.
    Vector3 excess = viewBounds.size() - contentSize;
    if (excess.x > 0.0f) {
        contentPos.x -= excess.x * (contentPivot.x - 0.5f);
        contentSize.x = viewBounds.size().x;
    }
    if (excess.y > 0.0f) {
        contentPos.y -= excess.y * (contentPivot.y - 0.5f);
        contentSize.y = viewBounds.size().y;
    }
}

} // namespace

RectTransform* ScrollRect::viewRect() const {
    // Without an explicit viewport the object's own rectangle serves as the view.
    if (RectTransform* v = m_Viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::horizontalScrollbar(Ref<Scrollbar> value) {
    // The old scrollbar must be detached before the reference is replaced, or it would go on
    // driving this object.
    if (Scrollbar* old = m_HorizontalScrollbar.get()) old->onValueChanged.RemoveListener({this, &ScrollRect::OnHorizontalScrollbar});
    m_HorizontalScrollbar = std::move(value);
    // While inactive only the reference is stored; OnEnable adds the listener later, which avoids
    // registering it twice.
    if (Scrollbar* s = m_HorizontalScrollbar.get(); s && IsActive()) s->onValueChanged.AddListener({this, &ScrollRect::OnHorizontalScrollbar});
}

void ScrollRect::verticalScrollbar(Ref<Scrollbar> value) {
    if (Scrollbar* old = m_VerticalScrollbar.get()) old->onValueChanged.RemoveListener({this, &ScrollRect::OnVerticalScrollbar});
    m_VerticalScrollbar = std::move(value);
    if (Scrollbar* s = m_VerticalScrollbar.get(); s && IsActive()) s->onValueChanged.AddListener({this, &ScrollRect::OnVerticalScrollbar});
}

void ScrollRect::OnEnable() {
    if (Scrollbar* s = m_HorizontalScrollbar.get()) s->onValueChanged.AddListener({this, &ScrollRect::OnHorizontalScrollbar});
    if (Scrollbar* s = m_VerticalScrollbar.get()) s->onValueChanged.AddListener({this, &ScrollRect::OnVerticalScrollbar});
}

void ScrollRect::OnDisable() {
    if (Scrollbar* s = m_HorizontalScrollbar.get()) s->onValueChanged.RemoveListener({this, &ScrollRect::OnHorizontalScrollbar});
    if (Scrollbar* s = m_VerticalScrollbar.get()) s->onValueChanged.RemoveListener({this, &ScrollRect::OnVerticalScrollbar});
    // Drag and glide state is dropped, so enabling the object again does not resume an old
    // movement.
    m_Dragging = false;
    m_Scrolling = false;
    m_Velocity = Vector2::zero();
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}

Bounds ScrollRect::GetBounds() const {
    RectTransform* content = m_Content.get();
    RectTransform* view = viewRect();
    if (!content || !view) return Bounds();
    std::array<Vector3, 4> corners;
    // Going through world corners lets the content have its own rotation and scale; the box found
    // below encloses all four corners as the view sees them.
    content->GetWorldCorners(corners);
    view->ForceUpdateRectTransforms();
    // Inverted infinities make the first corner replace both limits.
    Vector3 vMin{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    Vector3 vMax{Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    for (const auto& c : corners) {
        Vector3 v = view->InverseTransformPoint(c);
        vMin = Vector3::Min(v, vMin);
        vMax = Vector3::Max(v, vMax);
    }
    Bounds b(vMin, Vector3::zero());
    b.Encapsulate(vMax);
    return b;
}

void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewRect();
    Rect vr = view ? view->rect() : Rect::zero();
    m_ViewBounds = Bounds(Vector3(vr.center()), Vector3(vr.size()));
    // These are caches that const getters refresh as well. Without content the bounds are the
    // empty default and the adjustment is skipped.
    m_ContentBounds = GetBounds();
    RectTransform* content = m_Content.get();
    if (!content) return;
    Vector3 contentSize = m_ContentBounds.size();
    Vector3 contentPos = m_ContentBounds.center();
    AdjustBounds(m_ViewBounds, content->pivot(), contentSize, contentPos);
    m_ContentBounds.size(contentSize);
    m_ContentBounds.center(contentPos);
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset = Vector2::zero();
    if (m_MovementType == MovementType::Unrestricted) return offset;
    Vector2 min = m_ContentBounds.min();
    Vector2 max = m_ContentBounds.max();
    if (m_Horizontal) {
        // Tests the bounds as they would be after moving by delta; the cached bounds themselves
        // are not changed.
        min.x += delta.x;
        max.x += delta.x;
        float maxOffset = m_ViewBounds.max().x - max.x;
        float minOffset = m_ViewBounds.min().x - min.x;
        // A gap at the left edge is closed before one at the right. For a view starting at -50 and
        // content starting at -30 the offset is -20. The small tolerance keeps rounding noise from
        // counting as a gap.
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (m_Vertical) {
        min.y += delta.y;
        max.y += delta.y;
        float maxOffset = m_ViewBounds.max().y - max.y;
        float minOffset = m_ViewBounds.min().y - min.y;
        // Vertically the top edge comes first, so content that cannot satisfy both edges lines up
        // with the top.
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

float ScrollRect::horizontalNormalizedPosition() const {
    UpdateBounds();
    float content = m_ContentBounds.size().x;
    float view = m_ViewBounds.size().x;
    // With nothing to scroll the division below would be by zero or close to it, so the answer is
    // just one end or the other.
    if (content <= view || Mathf::Approximately(content, view)) return m_ViewBounds.min().x > m_ContentBounds.min().x ? 1.0f : 0.0f;
    // The hidden part to the left over the whole hidden length: a view from -50 to 50 and content
    // from -100 to 200 give 50 / 200 = 0.25.
    return (m_ViewBounds.min().x - m_ContentBounds.min().x) / (content - view);
}

float ScrollRect::verticalNormalizedPosition() const {
    UpdateBounds();
    float content = m_ContentBounds.size().y;
    float view = m_ViewBounds.size().y;
    if (content <= view || Mathf::Approximately(content, view)) return m_ViewBounds.min().y > m_ContentBounds.min().y ? 1.0f : 0.0f;
    return (m_ViewBounds.min().y - m_ContentBounds.min().y) / (content - view);
}

void ScrollRect::horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
void ScrollRect::verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

Vector2 ScrollRect::normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

void ScrollRect::normalizedPosition(Vector2 value) {
    // The second call measures the bounds afresh, so it sees the move made by the first.
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = m_Content.get();
    if (!content) return;
    UpdateBounds();
    float hiddenLength = m_ContentBounds.size()[axis] - m_ViewBounds.size()[axis];
    // Where the content's lower edge has to be. For a view of 100 starting at -50, content of 300
    // and a value of 0.25, that is -50 - 0.25 * 200 = -100.
    float contentBoundsMinPosition = m_ViewBounds.min()[axis] - value * hiddenLength;
    Vector2 anchored = content->anchoredPosition();
    float newAnchoredPosition = anchored[axis] + contentBoundsMinPosition - m_ContentBounds.min()[axis];
    // Tiny differences are ignored, so a scrollbar that reports back the position it was just
    // given does not move the content or stop its glide.
    if (Mathf::Abs(anchored[axis] - newAnchoredPosition) > 0.01f) {
        anchored[axis] = newAnchoredPosition;
        content->anchoredPosition(anchored);
        m_Velocity[axis] = 0.0f;
        UpdateBounds();
    }
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = m_Content.get();
    if (!content) return;
    Vector2 current = content->anchoredPosition();
    // An axis that is switched off keeps its current position. SetNormalizedPosition does not pass
    // through here and has no such check.
    if (!m_Horizontal) position.x = current.x;
    if (!m_Vertical) position.y = current.y;
    if (!position.Equals(current)) {
        content->anchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActive() || !m_Content) return;
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta();
    // Scroll deltas count downwards as positive; the UI counts upwards.
    delta.y *= -1.0f;
    if (m_Vertical && !m_Horizontal) {
        // With a single scroll axis the stronger of the two deltas drives it, so a sideways wheel
        // also scrolls a vertical list: (3, 1) becomes (0, 3).
        if (Mathf::Abs(delta.x) > Mathf::Abs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (m_Horizontal && !m_Vertical) {
        if (Mathf::Abs(delta.y) > Mathf::Abs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    if (eventData.IsScrolling()) m_Scrolling = true;
    Vector2 position = m_Content->anchoredPosition();
    position += delta * m_ScrollSensitivity;
    // Only Clamped is corrected at once; in Elastic mode the content may overshoot and LateUpdate
    // pulls it back.
    if (m_MovementType == MovementType::Clamped) position += CalculateOffset(position - m_Content->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    // Pressing stops a glide at once, even if no drag follows.
    m_Velocity = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left || !IsActive() || !m_Content) return;
    UpdateBounds();
    // The fallback start point if the conversion below fails.
    m_PointerStartLocalCursor = Vector2::zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position(), eventData.pressEventCamera(),
                                                             m_PointerStartLocalCursor);
    m_ContentStartPosition = m_Content->anchoredPosition();
    m_Dragging = true;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    m_Dragging = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!m_Dragging || eventData.button() != PointerEventData::InputButton::Left || !IsActive() || !m_Content) return;
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position(), eventData.pressEventCamera(),
                                                                  localCursor)) {
        return;
    }
    UpdateBounds();
    // Measured from the start of the drag and not from the last event, so rounding and edge
    // corrections do not add up.
    Vector2 position = m_ContentStartPosition + (localCursor - m_PointerStartLocalCursor);
    // The cached bounds belong to the current position, so the argument is the distance from there
    // and not from the drag start.
    Vector2 offset = CalculateOffset(position - m_Content->anchoredPosition());
    position += offset;
    if (m_MovementType == MovementType::Elastic) {
        // Adding the offset put the content on the edge. The offset points back from the stretch,
        // so subtracting its damped length leaves the content that much beyond the edge.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, m_ViewBounds.size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, m_ViewBounds.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    if (Scrollbar* s = m_HorizontalScrollbar.get()) {
        float size = m_ContentBounds.size().x;
        // The handle shows the visible share: a view of 100 over content of 400 gives 0.25, and
        // overscrolling by 20 shrinks it to 0.2. Empty content fills the whole bar.
        s->size(size > 0.0f ? Mathf::Clamp01((m_ViewBounds.size().x - Mathf::Abs(offset.x)) / size) : 1.0f);
        s->value(horizontalNormalizedPosition());
    }
    if (Scrollbar* s = m_VerticalScrollbar.get()) {
        float size = m_ContentBounds.size().y;
        s->size(size > 0.0f ? Mathf::Clamp01((m_ViewBounds.size().y - Mathf::Abs(offset.y)) / size) : 1.0f);
        s->value(verticalNormalizedPosition());
    }
}

void ScrollRect::UpdatePrevData() {
    m_PrevPosition = m_Content ? m_Content->anchoredPosition() : Vector2::zero();
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
    m_HasPrevData = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* content = m_Content.get();
    if (!content) return;
    UpdateBounds();
    // Unscaled time keeps scrolling alive while the game's time scale is zero.
    float deltaTime = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero());
    // During a drag the pointer owns the position, so neither spring nor inertia may act.
    if (!m_Dragging && (!offset.Equals(Vector2::zero()) || !m_Velocity.Equals(Vector2::zero()))) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Each axis is handled alone: one can spring back while the other still glides.
            if (m_MovementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = m_Velocity[axis];
                float smoothTime = m_Elasticity;
                // Wheel input this frame softens the spring, so it works less against the
                // scrolling.
                if (m_Scrolling) smoothTime *= 3.0f;
                position[axis] = SmoothDamp(content->anchoredPosition()[axis], content->anchoredPosition()[axis] + offset[axis],
                                            speed, smoothTime, deltaTime);
                if (Mathf::Abs(speed) < 1.0f) speed = 0.0f;
                m_Velocity[axis] = speed;
            } else if (m_Inertia) {
                // The power makes the decay independent of frame rate: at a rate of 0.1, a tenth
                // of the speed is left after one second, however many frames that took.
                m_Velocity[axis] *= Mathf::Pow(m_DecelerationRate, deltaTime);
                // Exponential decay never reaches zero by itself; the cut-off ends the motion.
                if (Mathf::Abs(m_Velocity[axis]) < 1.0f) m_Velocity[axis] = 0.0f;
                position[axis] += m_Velocity[axis] * deltaTime;
            } else {
                m_Velocity[axis] = 0.0f;
            }
        }
        if (m_MovementType == MovementType::Clamped) {
            offset = CalculateOffset(position - content->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    // Tracks the drag speed for the glide after release. A zero frame time would divide by zero.
    if (m_Dragging && m_Inertia && deltaTime > 0.0f) {
        Vector2 newVelocity = (content->anchoredPosition() - m_PrevPosition) / deltaTime;
        // Blending evens out jerky pointer input: a frame of 0.02 s takes a fifth of the new
        // velocity.
        m_Velocity = Vector2::Lerp(m_Velocity, newVelocity, deltaTime * 10.0f);
    }
    // The first pass has no snapshot and therefore always reports.
    if (!m_HasPrevData || !(m_ViewBounds == m_PrevViewBounds) || !(m_ContentBounds == m_PrevContentBounds) ||
        !content->anchoredPosition().Equals(m_PrevPosition)) {
        UpdateScrollbars(offset);
        onValueChanged.Invoke(normalizedPosition());
        // Taken last, so the anchored position it stores includes what listeners have just
        // changed.
        UpdatePrevData();
    }
    // The wheel flag lasts until the end of this pass; OnScroll has to set it again.
    m_Scrolling = false;
}

} // namespace Engine
