/*
 * Turns a screen point into a ray, cuts it with the plane of a rectangle and converts the hit to
 * local space; each query builds on the one before it. The camera functions are held in one
 * process-wide slot, to be filled by SetCameraProjection before any query that really uses a
 * camera.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Plane.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

struct Projection {
    RectTransformUtility::RayFn ray;
    RectTransformUtility::ProjectFn project;
};

Projection& P() {
    // Constructed on first use, so the setter may run during static initialisation.
    static Projection p;
    return p;
}

Ray StraightRay(Vector2 screenPos) { return Ray(Vector3(screenPos.x, screenPos.y, -100.0f), Vector3::forward()); }

} // namespace

void RectTransformUtility::SetCameraProjection(RayFn screenPointToRay, ProjectFn worldToScreenPoint) {
    P().ray = std::move(screenPointToRay);
    P().project = std::move(worldToScreenPoint);
}

bool RectTransformUtility::IsInScreenSpace(const RectTransform* rect) {
    // A null rectangle, or one without a canvas, counts as world space. The mode is read from the
    // root canvas, so nested canvases follow it.
    Canvas* canvas = rect ? Canvas::FindCanvas(rect) : nullptr;
    return canvas && canvas->rootCanvas()->renderMode() != RenderMode::WorldSpace;
}

Ray RectTransformUtility::ScreenPointToRay(Camera* cam, Vector2 screenPos) {
    if (!cam) return StraightRay(screenPos);
    if (!P().ray) throw InvalidOperationException("No camera projection is available for a world-space UI query.");
    return P().ray(*cam, screenPos);
}

Vector2 RectTransformUtility::WorldToScreenPoint(Camera* cam, Vector3 worldPoint) {
    if (!cam) return {worldPoint.x, worldPoint.y};
    if (!P().project) throw InvalidOperationException("No camera projection is available for a world-space UI query.");
    Vector3 s = P().project(*cam, worldPoint);
    return {s.x, s.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                              Vector3& worldPoint) {
    // Cleared first, so a false return leaves zero in the output.
    worldPoint = Vector3::zero();
    if (!rect) return false;
    // The plane is built from the world rotation and position, which must reflect the current
    // anchors.
    rect->ForceUpdateRectTransforms();
    Ray ray = IsInScreenSpace(rect) ? StraightRay(screenPoint) : ScreenPointToRay(cam, screenPoint);
    // The plane passes through the pivot and has no borders: true means that the plane was hit,
    // not that the point is inside the rectangle.
    Plane plane(rect->rotation() * Vector3::back(), rect->position());
    float distance = 0.0f;
    if (!plane.Raycast(ray, distance)) return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                              Vector2& localPoint) {
    localPoint = Vector2::zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    Vector3 local = rect->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
    // Both the point and the rectangle are in local space with the pivot as origin, so rotation
    // and scale need no further handling.
    return rect->rect().Contains(local);
}

} // namespace Engine
