#pragma once
// ContentSizeFitter: sizes its own rectangle to the minimum or preferred size
// that the rectangle's layout elements report, axis by axis, during the
// layout rebuild (before the rectangle's other controllers place children).
#include <cstdint>

#include "engine/ui/DrivenRectTransformTracker.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class RectTransform;

class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
    ENGINE_TYPE(ContentSizeFitter, UIBehaviour)
public:
    // Values as the engine numbers them.
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    ContentSizeFitter() = default;

    FitMode horizontalFit() const noexcept { return m_HorizontalFit; }
    void horizontalFit(FitMode value);
    FitMode verticalFit() const noexcept { return m_VerticalFit; }
    void verticalFit(FitMode value);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void SetDirty();

    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;

private:
    void HandleSelfFittingAlongAxis(int32_t axis);
    RectTransform* rectTransform() const;

    DrivenRectTransformTracker m_Tracker;
};

} // namespace Engine
