/*
 * Works out a UI scale and a pixels-per-unit value from the settings and the screen, then pushes
 * both to the Canvas on the same object. Handle does the choosing and runs on enable and on each
 * Update, so a changed setting or screen size takes effect at the next Update without a setter
 * having to trigger it. Results pass through SetScaleFactor and SetReferencePixelsPerUnit, which
 * remember the last value and skip the canvas when nothing changed.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace Engine {

ENGINE_DEFINE_TYPE(CanvasScaler, "Engine") {
    type.Requires<Canvas>();
    type.Field("m_UiScaleMode", &CanvasScaler::m_UiScaleMode, FieldAccess::Protected);
    type.Field("m_ReferencePixelsPerUnit", &CanvasScaler::m_ReferencePixelsPerUnit, FieldAccess::Protected);
    type.Field("m_ScaleFactor", &CanvasScaler::m_ScaleFactor, FieldAccess::Protected);
    type.Field("m_ReferenceResolution", &CanvasScaler::m_ReferenceResolution, FieldAccess::Protected);
    type.Field("m_ScreenMatchMode", &CanvasScaler::m_ScreenMatchMode, FieldAccess::Protected);
    type.Field("m_MatchWidthOrHeight", &CanvasScaler::m_MatchWidthOrHeight, FieldAccess::Protected);
    type.Field("m_PhysicalUnit", &CanvasScaler::m_PhysicalUnit, FieldAccess::Protected);
    type.Field("m_FallbackScreenDPI", &CanvasScaler::m_FallbackScreenDPI, FieldAccess::Protected);
    type.Field("m_DefaultSpriteDPI", &CanvasScaler::m_DefaultSpriteDPI, FieldAccess::Protected);
    type.Field("m_DynamicPixelsPerUnit", &CanvasScaler::m_DynamicPixelsPerUnit, FieldAccess::Protected);
}

Canvas* CanvasScaler::canvas() const {
    auto c = GetComponent<Canvas>();
    return c.get();
}

// Keeps the factor at 0.01 or more, so 0 or a negative input becomes 0.01.
void CanvasScaler::scaleFactor(float value) { m_ScaleFactor = Mathf::Max(0.01f, value); }

void CanvasScaler::referenceResolution(Vector2 value) {
    // A zero reference would divide by zero; the engine keeps a tiny minimum.
    const float minimum = 0.00001f;
    // Values too close to zero are pushed out to the minimum on their own side: -0.000001 becomes
    // -0.00001.
    if (value.x > -minimum && value.x < minimum) value.x = minimum * Mathf::Sign(value.x);
    if (value.y > -minimum && value.y < minimum) value.y = minimum * Mathf::Sign(value.y);
    m_ReferenceResolution = value;
}

void CanvasScaler::OnEnable() { Handle(); }

void CanvasScaler::OnDisable() {
    // These equal the initial remembered values, so disabling a scaler that never changed anything
    // sends nothing to the canvas.
    SetScaleFactor(1.0f);
    SetReferencePixelsPerUnit(100.0f);
}

void CanvasScaler::Update() { Handle(); }

void CanvasScaler::Handle() {
    Canvas* c = canvas();
    // A canvas nested under another is left alone.
    if (!c || !c->isRootCanvas()) return;
    if (c->renderMode() == RenderMode::WorldSpace) {
        // The screen plays no part in world space, so this branch returns before the mode is
        // looked at.
        SetScaleFactor(m_DynamicPixelsPerUnit);
        SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
        return;
    }
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    switch (m_UiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            SetScaleFactor(m_ScaleFactor);
            SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
            break;
        case ScaleMode::ScaleWithScreenSize: {
            float scale = 1.0f;
            switch (m_ScreenMatchMode) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    // Blending in log space makes doubling and halving cancel out. A 1600x300
                    // screen against 800x600 has ratios 2 and 0.5, so logs 1 and -1; at match 0.5
                    // they blend to 0 and the scale is 1, where a plain average would give 1.25.
                    double logWidth = std::log2(static_cast<double>(w / m_ReferenceResolution.x));
                    double logHeight = std::log2(static_cast<double>(h / m_ReferenceResolution.y));
                    double blended = logWidth + (logHeight - logWidth) * static_cast<double>(Mathf::Clamp01(m_MatchWidthOrHeight));
                    scale = static_cast<float>(std::pow(2.0, blended));
                    break;
                }
                case ScreenMatchMode::Expand:
                    // For 1600x900 against 800x600 the ratios are 2 and 1.5: Expand picks 1.5,
                    // Shrink picks 2.
                    scale = Mathf::Min(w / m_ReferenceResolution.x, h / m_ReferenceResolution.y);
                    break;
                case ScreenMatchMode::Shrink:
                    scale = Mathf::Max(w / m_ReferenceResolution.x, h / m_ReferenceResolution.y);
                    break;
            }
            SetScaleFactor(scale);
            SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
            break;
        }
        case ScaleMode::ConstantPhysicalSize: {
            float dpi = Screen::dpi();
            if (dpi == 0.0f) dpi = m_FallbackScreenDPI;
            float target = 1.0f;
            switch (m_PhysicalUnit) {
                case Unit::Centimeters: target = 2.54f; break;
                case Unit::Millimeters: target = 25.4f; break;
                case Unit::Inches: target = 1.0f; break;
                case Unit::Points: target = 72.0f; break;
                case Unit::Picas: target = 6.0f; break;
            }
            // At 96 dpi with Points the factor is 96 / 72 = 1.333, and the next call gives 100 *
            // 72 / 96 = 75 pixels per unit with the default settings.
            SetScaleFactor(dpi / target);
            SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit * target / m_DefaultSpriteDPI);
            break;
        }
    }
}

void CanvasScaler::SetScaleFactor(float value) {
    // Compares with the last value handled here, not with what the canvas holds now.
    if (value == prevScaleFactor_) return;
    // Zero, negative, NaN and infinite factors never reach the canvas; a screen width of 0, for
    // example, makes Expand yield 0. The value is still remembered below, so the next usable
    // factor counts as a change.
    if (Canvas* c = canvas(); c && value > 0.0f && value != Mathf::Infinity) c->scaleFactor(value);
    prevScaleFactor_ = value;
}

void CanvasScaler::SetReferencePixelsPerUnit(float value) {
    if (value == prevReferencePixelsPerUnit_) return;
    if (Canvas* c = canvas()) c->referencePixelsPerUnit(value);
    prevReferencePixelsPerUnit_ = value;
}

} // namespace Engine
