#pragma once
// RectTransformUtility: between screen points and UI rectangles.
//
// Under a screen-space canvas world coordinates are screen pixels (see
// Canvas), so a screen point is cast straight along +z onto the rectangle's
// plane and any camera passed is not needed. Rectangles in world space (a
// world-space canvas, or none) are seen through a camera: the camera module
// supplies the projection with SetCameraProjection; without one, a camera
// query throws InvalidOperationException. A null camera casts straight.
#include <functional>

#include "engine/core/Ray.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                   Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                   Vector2& localPoint);
    // The point lies inside the rectangle (minimum edges included, maximum excluded).
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, Camera* cam = nullptr);
    static Ray ScreenPointToRay(Camera* cam, Vector2 screenPos);
    static Vector2 WorldToScreenPoint(Camera* cam, Vector3 worldPoint);

    // The camera projection used for world-space rectangles.
    using RayFn = std::function<Ray(Camera& camera, Vector2 screenPoint)>;
    using ProjectFn = std::function<Vector3(Camera& camera, Vector3 worldPoint)>;
    static void SetCameraProjection(RayFn screenPointToRay, ProjectFn worldToScreenPoint);

    // The rectangle sits under a screen-space canvas (cameras play no part).
    static bool IsInScreenSpace(const RectTransform* rect);
};

} // namespace Engine
