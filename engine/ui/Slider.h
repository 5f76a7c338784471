#pragma once
// Slider: a value between minValue and maxValue. Setting value clamps it into
// the range (and rounds it, half to even, with wholeNumbers); onValueChanged
// is raised only when the stored value actually changes. Changing minValue,
// maxValue or wholeNumbers applies the value again, so it may be clamped and
// raise the event. The fill and handle rectangles follow the value through
// their anchors. Moves along the slider's axis step it (by 1 with
// wholeNumbers, else a tenth of the range) unless a selectable lies that way.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Camera;
class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    ENGINE_TYPE(Slider, Selectable)
public:
    // Values as the engine numbers them.
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Slider() = default;

    float minValue() const noexcept { return m_MinValue; }
    void minValue(float value);
    float maxValue() const noexcept { return m_MaxValue; }
    void maxValue(float value);
    bool wholeNumbers() const noexcept { return m_WholeNumbers; }
    void wholeNumbers(bool value);
    virtual float value() const;
    virtual void value(float input) { Set(input, true); }
    virtual void SetValueWithoutNotify(float input) { Set(input, false); }
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void normalizedValue(float value);
    Direction direction() const noexcept { return m_Direction; }
    void direction(Direction value);
    const Ref<RectTransform>& fillRect() const noexcept { return m_FillRect; }
    void fillRect(Ref<RectTransform> value);
    const Ref<RectTransform>& handleRect() const noexcept { return m_HandleRect; }
    void handleRect(Ref<RectTransform> value);

    UIEvent<float> onValueChanged;

    void OnMove(AxisEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    Selectable* FindSelectableOnLeft() const override;
    Selectable* FindSelectableOnRight() const override;
    Selectable* FindSelectableOnUp() const override;
    Selectable* FindSelectableOnDown() const override;

protected:
    void OnEnable() override;
    void OnRectTransformDimensionsChange() override;

    virtual void Set(float input, bool sendCallback);
    void UpdateVisuals();

    Ref<RectTransform> m_FillRect;
    Ref<RectTransform> m_HandleRect;
    Direction m_Direction = Direction::LeftToRight;
    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    bool m_WholeNumbers = false;
    float m_Value = 0.0f;

private:
    int axis() const { return (m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft) ? 0 : 1; }
    bool reverseValue() const { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }
    float stepSize() const { return m_WholeNumbers ? 1.0f : (m_MaxValue - m_MinValue) * 0.1f; }
    float ClampValue(float input) const;
    bool MayDrag(const PointerEventData& eventData) const;
    void UpdateDrag(const PointerEventData& eventData, Camera* cam);

    Vector2 m_Offset;
};

} // namespace Engine
