#pragma once
// DrivenRectTransformTracker: records which properties of a rectangle a layout
// component drives. It exists for editors (greying out driven fields); nothing
// here reads it, so recording does nothing.
#include <cstdint>

namespace Engine {

class Object;
class RectTransform;

// Values as the engine numbers them (flags).
enum class DrivenTransformProperties : int32_t {
    None = 0,
    All = -1,
    AnchoredPositionX = 2,
    AnchoredPositionY = 4,
    AnchoredPositionZ = 8,
    Rotation = 16,
    ScaleX = 32,
    ScaleY = 64,
    ScaleZ = 128,
    AnchorMinX = 256,
    AnchorMinY = 512,
    AnchorMaxX = 1024,
    AnchorMaxY = 2048,
    SizeDeltaX = 4096,
    SizeDeltaY = 8192,
    PivotX = 16384,
    PivotY = 32768,
    AnchoredPosition = AnchoredPositionX | AnchoredPositionY,
    AnchoredPosition3D = AnchoredPosition | AnchoredPositionZ,
    Scale = ScaleX | ScaleY | ScaleZ,
    AnchorMin = AnchorMinX | AnchorMinY,
    AnchorMax = AnchorMaxX | AnchorMaxY,
    Anchors = AnchorMin | AnchorMax,
    SizeDelta = SizeDeltaX | SizeDeltaY,
    Pivot = PivotX | PivotY,
};
constexpr DrivenTransformProperties operator|(DrivenTransformProperties a, DrivenTransformProperties b) {
    return static_cast<DrivenTransformProperties>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

struct DrivenRectTransformTracker {
    void Add(const Object* /*driver*/, RectTransform* /*rectTransform*/, DrivenTransformProperties /*drivenProperties*/) {}
    void Clear() {}
};

} // namespace Engine
