#pragma once
// LayoutRebuilder: lays out one layout root.
//
// MarkLayoutForRebuild(rect) climbs from `rect` through parents that carry an
// enabled layout group and queues the topmost one (or `rect` itself when it
// has an enabled layout controller) for the next rebuild (loop step 9).
// ForceRebuildLayoutImmediate(rect) lays `rect` out now. A rebuild runs four
// passes over the root's subtree:
//   1. CalculateLayoutInputHorizontal, children before parents;
//   2. SetLayoutHorizontal, parents before children (self-sizing controllers
//      of a rectangle before its other controllers);
//   3. CalculateLayoutInputVertical, children before parents;
//   4. SetLayoutVertical, parents before children.
// A subtree is entered only where the rectangle has enabled layout elements
// or a layout group (passes 1, 3) or enabled controllers (passes 2, 4).
#include "engine/core/Ref.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class ILayoutElement;
class ILayoutController;

class LayoutRebuilder : public ICanvasElement {
public:
    explicit LayoutRebuilder(Ref<RectTransform> root) : root_(std::move(root)) {}

    static void MarkLayoutForRebuild(RectTransform* rect);
    static void MarkLayoutForRebuild(const Ref<RectTransform>& rect) { MarkLayoutForRebuild(rect.get()); }
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    static void ForceRebuildLayoutImmediate(const Ref<RectTransform>& rect) { ForceRebuildLayoutImmediate(rect.get()); }

    RectTransform* transform() const { return root_.get(); }

    void Rebuild(CanvasUpdate executing) override;
    bool IsElementDestroyed() const override { return !root_; }
    Transform* elementTransform() const override { return root_.get(); }
    bool SameElement(const ICanvasElement& other) const override;

private:
    static void PerformLayoutCalculation(RectTransform* rect, void (*action)(ILayoutElement&));
    static void PerformLayoutControl(RectTransform* rect, void (*action)(ILayoutController&));

    Ref<RectTransform> root_;
};

} // namespace Engine
