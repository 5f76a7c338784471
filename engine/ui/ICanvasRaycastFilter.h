#pragma once
// A component that can veto a pointer raycast on the graphics at or below its
// object (canvas groups, images with an alpha hit threshold).
#include "engine/core/Vector2.h"

namespace Engine {

class Camera;

class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera) const = 0;
};

} // namespace Engine
