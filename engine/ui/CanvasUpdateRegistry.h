#pragma once
// CanvasUpdateRegistry: the queues of the UI rebuild. Layout roots and
// graphics mark themselves here; the rebuild runs at loop step 9 (after the
// OnGUI pass) or when Canvas::ForceUpdateCanvases asks:
//   1. layout: the queued layout roots, shallowest first, each through the
//      Prelayout, Layout and PostLayout passes (IsRebuildingLayout holds);
//   2. graphics: the queued graphics through PreRender and LatePreRender
//      (IsRebuildingGraphics holds).
// An element marked while its queue is being rebuilt is not lost: when it is
// not in the running pass already it waits for the next update.
#include <cstdint>
#include <memory>

namespace Engine {

class Transform;

// Values as the engine numbers them.
enum class CanvasUpdate { Prelayout = 0, Layout = 1, PostLayout = 2, PreRender = 3, LatePreRender = 4, MaxUpdateValue = 5 };

class ICanvasElement {
public:
    virtual ~ICanvasElement() = default;
    virtual void Rebuild(CanvasUpdate executing) = 0;
    virtual void LayoutComplete() {}
    virtual void GraphicUpdateComplete() {}
    // A destroyed element is dropped from the queues.
    virtual bool IsElementDestroyed() const = 0;
    // The transform the element rebuilds (queues order layout roots by its depth).
    virtual Transform* elementTransform() const = 0;
    // Queues hold one entry per element; layout rebuilders are equal by root.
    virtual bool SameElement(const ICanvasElement& other) const { return this == &other; }
};

class CanvasUpdateRegistry {
public:
    static bool IsRebuildingLayout() noexcept;
    static bool IsRebuildingGraphics() noexcept;

    // False when the element is already queued (or null).
    static bool TryRegisterCanvasElementForLayoutRebuild(std::shared_ptr<ICanvasElement> element);
    static void RegisterCanvasElementForLayoutRebuild(std::shared_ptr<ICanvasElement> element);
    static bool TryRegisterCanvasElementForGraphicRebuild(std::shared_ptr<ICanvasElement> element);
    static void RegisterCanvasElementForGraphicRebuild(std::shared_ptr<ICanvasElement> element);
    static void UnRegisterCanvasElementForRebuild(const ICanvasElement* element);
    static void DisableCanvasElementForRebuild(const ICanvasElement* element) { UnRegisterCanvasElementForRebuild(element); }

    // Runs both queues now.
    static void PerformUpdate();

    // Queue sizes, for tests.
    static int32_t pendingLayoutCount() noexcept;
    static int32_t pendingGraphicCount() noexcept;
};

} // namespace Engine
