#pragma once
// CanvasScaler: sets the scale factor of the root canvas on its object, when
// enabled and every frame in Update:
//   ConstantPixelSize    scaleFactor as set;
//   ScaleWithScreenSize  from the screen size against referenceResolution
//                        (MatchWidthOrHeight blends the two ratios
//                        logarithmically by matchWidthOrHeight; Expand takes
//                        the smaller ratio, Shrink the larger);
//   ConstantPhysicalSize the screen's dpi (fallbackScreenDPI when unknown)
//                        over the dpi of physicalUnit.
// A world-space canvas gets dynamicPixelsPerUnit. Disabling puts back 1.
#include "engine/core/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class Canvas;

class CanvasScaler : public UIBehaviour {
    ENGINE_TYPE(CanvasScaler, UIBehaviour)
public:
    // Values as the engine numbers them.
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    CanvasScaler() = default;

    ScaleMode uiScaleMode() const noexcept { return m_UiScaleMode; }
    void uiScaleMode(ScaleMode value) { m_UiScaleMode = value; }
    float referencePixelsPerUnit() const noexcept { return m_ReferencePixelsPerUnit; }
    void referencePixelsPerUnit(float value) { m_ReferencePixelsPerUnit = value; }
    // The ConstantPixelSize factor; at least 0.01.
    float scaleFactor() const noexcept { return m_ScaleFactor; }
    void scaleFactor(float value);
    Vector2 referenceResolution() const noexcept { return m_ReferenceResolution; }
    void referenceResolution(Vector2 value);
    ScreenMatchMode screenMatchMode() const noexcept { return m_ScreenMatchMode; }
    void screenMatchMode(ScreenMatchMode value) { m_ScreenMatchMode = value; }
    float matchWidthOrHeight() const noexcept { return m_MatchWidthOrHeight; }
    void matchWidthOrHeight(float value) { m_MatchWidthOrHeight = value; }
    Unit physicalUnit() const noexcept { return m_PhysicalUnit; }
    void physicalUnit(Unit value) { m_PhysicalUnit = value; }
    float fallbackScreenDPI() const noexcept { return m_FallbackScreenDPI; }
    void fallbackScreenDPI(float value) { m_FallbackScreenDPI = value; }
    float defaultSpriteDPI() const noexcept { return m_DefaultSpriteDPI; }
    void defaultSpriteDPI(float value) { m_DefaultSpriteDPI = value < 1.0f ? 1.0f : value; }
    float dynamicPixelsPerUnit() const noexcept { return m_DynamicPixelsPerUnit; }
    void dynamicPixelsPerUnit(float value) { m_DynamicPixelsPerUnit = value; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Applies the mode now.
    virtual void Handle();

    ScaleMode m_UiScaleMode = ScaleMode::ConstantPixelSize;
    float m_ReferencePixelsPerUnit = 100.0f;
    float m_ScaleFactor = 1.0f;
    Vector2 m_ReferenceResolution{800.0f, 600.0f};
    ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_MatchWidthOrHeight = 0.0f;
    Unit m_PhysicalUnit = Unit::Points;
    float m_FallbackScreenDPI = 96.0f;
    float m_DefaultSpriteDPI = 96.0f;
    float m_DynamicPixelsPerUnit = 1.0f;

private:
    void SetScaleFactor(float value);
    void SetReferencePixelsPerUnit(float value);
    Canvas* canvas() const;

    float prevScaleFactor_ = 1.0f;
    float prevReferencePixelsPerUnit_ = 100.0f;
};

} // namespace Engine
