#pragma once
// Canvas: the root of a piece of UI. A root canvas in a screen-space mode
// drives its own RectTransform to cover the screen: its rectangle is the
// screen size divided by scaleFactor, scaled back up by scaleFactor, with its
// lower-left corner at the world origin, so world coordinates under it are
// screen pixels. This holds for ScreenSpaceCamera canvases too: nothing is
// drawn, so the camera only matters to code that asks for it. A WorldSpace
// canvas leaves its RectTransform alone.
//
// Root canvases follow the screen at loop step 9, before the layout rebuild,
// and at once when enabled or when their mode or scale factor changes.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"

namespace Engine {

class Camera;
class RectTransform;
class Transform;

// Values as the engine numbers them.
enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
    ENGINE_TYPE(Canvas, Behaviour)
public:
    Canvas() = default;

    RenderMode renderMode() const noexcept { return renderMode_; }
    void renderMode(RenderMode value);
    // The camera of a ScreenSpaceCamera or WorldSpace canvas (kept, not used for drawing).
    const Ref<Camera>& worldCamera() const noexcept { return worldCamera_; }
    void worldCamera(Ref<Camera> value) { worldCamera_ = std::move(value); }
    float planeDistance() const noexcept { return planeDistance_; }
    void planeDistance(float value) { planeDistance_ = value; }

    // Canvas units to screen pixels (root screen-space canvases; others report their root's).
    float scaleFactor() const;
    void scaleFactor(float value);
    float referencePixelsPerUnit() const noexcept { return referencePixelsPerUnit_; }
    void referencePixelsPerUnit(float value) { referencePixelsPerUnit_ = value; }

    // Draw order among canvases (a nested canvas uses its own only with overrideSorting).
    int32_t sortingOrder() const noexcept { return sortingOrder_; }
    void sortingOrder(int32_t value) { sortingOrder_ = value; }
    bool overrideSorting() const noexcept { return overrideSorting_; }
    void overrideSorting(bool value) { overrideSorting_ = value; }
    int32_t sortingLayerID() const noexcept { return sortingLayerID_; }
    void sortingLayerID(int32_t value) { sortingLayerID_ = value; }
    const String& sortingLayerName() const noexcept { return sortingLayerName_; }
    void sortingLayerName(const String& value) { sortingLayerName_ = value; }

    // No enabled canvas above it.
    bool isRootCanvas() const;
    // The outermost enabled canvas at or above this one.
    Canvas* rootCanvas() const;
    // The screen area the canvas covers, in pixels.
    Rect pixelRect() const;
    RectTransform* rectTransform() const;

    // Lays out and rebuilds every queued canvas element now.
    static void ForceUpdateCanvases();

    // Engine side: the canvas a graphic under `t` belongs to (the nearest
    // enabled canvas on an active object at or above it), or null.
    static Canvas* FindCanvas(const Transform* t);
    // Root screen-space canvases take the current screen (loop step 9).
    static void UpdateRootCanvases();

protected:
    void EngineEnable() override;
    void EngineDisable() override;
    void EngineParentChanged() override;

private:
    void UpdateRootRect();

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
    int32_t sortingOrder_ = 0;
    bool overrideSorting_ = false;
    int32_t sortingLayerID_ = 0;
    String sortingLayerName_ = "Default";
};

} // namespace Engine
