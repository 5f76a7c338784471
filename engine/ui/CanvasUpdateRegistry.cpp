/*
 * Collects UI elements that need rebuilding and runs them in two phases, layout and then graphics.
 * All state sits in one RegistryState: a queue per phase, a waiting list per phase for marks that
 * arrive mid-pass, and a flag per phase that tells Add which of the two to use. PerformUpdate
 * takes each queue, walks a local copy through its steps, and finally moves the waiting marks into
 * the queues for the next update. A hook registered at static initialization drives this from the
 * player loop.
 */
#include "engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace Engine {

namespace {

using ElementList = std::vector<std::shared_ptr<ICanvasElement>>;

struct RegistryState {
    ElementList layoutQueue;
    ElementList graphicQueue;
    // Marks made while their queue was being rebuilt: they wait for the next update.
    ElementList layoutLater;
    ElementList graphicLater;
    bool performingLayout = false;
    bool performingGraphics = false;
};

// Built on first use, so the state exists even when another static initializer gets here first.
RegistryState& R() {
    static RegistryState state;
    return state;
}

bool Contains(const ElementList& list, const ICanvasElement& e) {
    // Dereferences each entry, which relies on Add keeping null out of the lists.
    return std::any_of(list.begin(), list.end(), [&](const auto& x) { return x.get() == &e || x->SameElement(e); });
}

bool Valid(const std::shared_ptr<ICanvasElement>& e) { return e && !e->IsElementDestroyed(); }

// Counts ancestors: a top-level transform gives 0, its grandchild 2. No transform also gives 0.
int32_t Depth(const ICanvasElement& e) {
    int32_t depth = 0;
    Transform* t = e.elementTransform();
    if (!t) return 0;
    for (Transform* p = t->parent(); p; p = p->parent()) ++depth;
    return depth;
}

bool Add(ElementList& queue, ElementList& later, bool performing, std::shared_ptr<ICanvasElement> element) {
    if (!element) return false;
    // During a pass the queue still holds the running elements. With A and B running, marking A
    // again returns false, while marking C puts it on the waiting list and returns true.
    if (Contains(queue, *element)) return false;
    if (performing) {
        if (Contains(later, *element)) return false;
        later.push_back(std::move(element));
        return true;
    }
    queue.push_back(std::move(element));
    return true;
}

void Remove(ElementList& list, const ICanvasElement* element) {
    // Matches by address only, unlike Contains, so an entry that is merely equal through
    // SameElement stays.
    std::erase_if(list, [&](const auto& x) { return x.get() == element; });
}

// A frame's rebuild: root canvases take the screen first, then the queues run.
void FrameUpdate() {
    Canvas::UpdateRootCanvases();
    CanvasUpdateRegistry::PerformUpdate();
}

[[maybe_unused]] const int32_t kFrameHook = PlayerLoop::AddHook(PlayerLoopStep::GUI, &FrameUpdate, 100);
// Drops the queued elements when play stops, so the queues hold no shared ownership of them beyond
// that point.
[[maybe_unused]] const int32_t kStopHook = PlayerLoop::AddStopPlayHook([] {
    RegistryState& r = R();
    r.layoutQueue.clear();
    r.graphicQueue.clear();
    r.layoutLater.clear();
    r.graphicLater.clear();
});

} // namespace

bool CanvasUpdateRegistry::IsRebuildingLayout() noexcept { return R().performingLayout; }
bool CanvasUpdateRegistry::IsRebuildingGraphics() noexcept { return R().performingGraphics; }

bool CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(std::shared_ptr<ICanvasElement> element) {
    RegistryState& r = R();
    return Add(r.layoutQueue, r.layoutLater, r.performingLayout, std::move(element));
}

void CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(std::shared_ptr<ICanvasElement> element) {
    TryRegisterCanvasElementForLayoutRebuild(std::move(element));
}

bool CanvasUpdateRegistry::TryRegisterCanvasElementForGraphicRebuild(std::shared_ptr<ICanvasElement> element) {
    RegistryState& r = R();
    return Add(r.graphicQueue, r.graphicLater, r.performingGraphics, std::move(element));
}

void CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(std::shared_ptr<ICanvasElement> element) {
    TryRegisterCanvasElementForGraphicRebuild(std::move(element));
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(const ICanvasElement* element) {
    RegistryState& r = R();
    // Removing from a running queue would shift the walk: the walk skips destroyed elements instead.
    if (!r.performingLayout) Remove(r.layoutQueue, element);
    if (!r.performingGraphics) Remove(r.graphicQueue, element);
    // The waiting lists are not being walked during a pass, so entries can be taken out at once.
    Remove(r.layoutLater, element);
    Remove(r.graphicLater, element);
}

void CanvasUpdateRegistry::PerformUpdate() {
    RegistryState& r = R();
    if (r.performingLayout || r.performingGraphics) return;  // a rebuild asked for a rebuild

    r.performingLayout = true;
    ElementList layout = std::move(r.layoutQueue);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    r.layoutQueue.clear();
    // Must come before the depth loop, which dereferences each element.
    std::erase_if(layout, [](const auto& e) { return !Valid(e); });
    std::vector<std::pair<int32_t, std::shared_ptr<ICanvasElement>>> ordered;
    ordered.reserve(layout.size());
    for (auto& e : layout) ordered.emplace_back(Depth(*e), e);
    // Parents go before their descendants, and equal depths keep the order they were marked in:
    // depths 3, 1, 1 run as 1, 1, 3.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The running queue answers Contains() for marks made during the pass.
    for (std::size_t i = 0; i < ordered.size(); ++i) layout[i] = ordered[i].second;
    r.layoutQueue = layout;
    // The step is the outer loop, so every element finishes Prelayout before the first one starts
    // Layout.
    for (int step = static_cast<int>(CanvasUpdate::Prelayout); step <= static_cast<int>(CanvasUpdate::PostLayout); ++step) {
        for (const auto& e : layout) {
            // Checked again at each step because an earlier Rebuild may have destroyed the
            // element.
            if (!Valid(e)) continue;
            Guarded(nullptr, [&] { e->Rebuild(static_cast<CanvasUpdate>(step)); });
        }
    }
    for (const auto& e : layout) {
        if (Valid(e)) Guarded(nullptr, [&] { e->LayoutComplete(); });
    }
    // Without this the finished elements would still count as queued and their next marks would be
    // refused.
    r.layoutQueue.clear();
    r.performingLayout = false;

    r.performingGraphics = true;
    // Graphics marked during the layout phase went straight into this queue, so they are rebuilt
    // in this same update. They run in the order they were marked, with no depth sort.
    ElementList graphics = std::move(r.graphicQueue);
    r.graphicQueue = graphics;
    // MaxUpdateValue is an end marker and not a step, hence the strict comparison.
    for (int step = static_cast<int>(CanvasUpdate::PreRender); step < static_cast<int>(CanvasUpdate::MaxUpdateValue); ++step) {
        for (const auto& e : graphics) {
            if (!Valid(e)) continue;
            Guarded(nullptr, [&] { e->Rebuild(static_cast<CanvasUpdate>(step)); });
        }
    }
    for (const auto& e : graphics) {
        if (Valid(e)) Guarded(nullptr, [&] { e->GraphicUpdateComplete(); });
    }
    r.graphicQueue.clear();
    r.performingGraphics = false;

    // Both flags are down by now, so these land in the real queues. A layout element that waited
    // and was then marked again during the graphics phase is already queued, and Add drops the
    // second entry.
    for (auto& e : std::exchange(r.layoutLater, {})) TryRegisterCanvasElementForLayoutRebuild(std::move(e));
    for (auto& e : std::exchange(r.graphicLater, {})) TryRegisterCanvasElementForGraphicRebuild(std::move(e));
}

int32_t CanvasUpdateRegistry::pendingLayoutCount() noexcept {
    // During a layout pass this includes the elements being rebuilt, since the queue keeps a copy
    // of them.
    return static_cast<int32_t>(R().layoutQueue.size() + R().layoutLater.size());
}
int32_t CanvasUpdateRegistry::pendingGraphicCount() noexcept {
    return static_cast<int32_t>(R().graphicQueue.size() + R().graphicLater.size());
}

} // namespace Engine
