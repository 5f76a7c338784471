#pragma once
// Scrollbar: a handle of relative `size` (0..1) at position `value` (0..1)
// along its track. With numberOfSteps above 1 the value reads in that many
// steps. Setting the value raises onValueChanged when the (stepped) value
// changes; the value is stored as given, so a scroll view may push it past
// the ends while it springs back. Dragging the handle moves the value; moves
// along its axis step it.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Camera;
class RectTransform;

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
    ENGINE_TYPE(Scrollbar, Selectable)
public:
    // Values as the engine numbers them.
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Scrollbar() = default;

    float value() const;
    void value(float input) { Set(input, true); }
    void SetValueWithoutNotify(float input) { Set(input, false); }
    float size() const noexcept { return m_Size; }
    void size(float value);
    int32_t numberOfSteps() const noexcept { return m_NumberOfSteps; }
    void numberOfSteps(int32_t value);
    Direction direction() const noexcept { return m_Direction; }
    void direction(Direction value);
    const Ref<RectTransform>& handleRect() const noexcept { return m_HandleRect; }
    void handleRect(Ref<RectTransform> value);

    UIEvent<float> onValueChanged;

    void OnMove(AxisEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnRectTransformDimensionsChange() override;

    void Set(float input, bool sendCallback);
    void UpdateVisuals();

    Ref<RectTransform> m_HandleRect;
    Direction m_Direction = Direction::LeftToRight;
    float m_Value = 0.0f;
    float m_Size = 0.2f;
    int32_t m_NumberOfSteps = 0;

private:
    int axis() const { return (m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft) ? 0 : 1; }
    bool reverseValue() const { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }
    float stepSize() const { return m_NumberOfSteps > 1 ? 1.0f / static_cast<float>(m_NumberOfSteps - 1) : 0.1f; }
    void UpdateDrag(const PointerEventData& eventData);

    Vector2 m_Offset;
};

} // namespace Engine
