/*
 * Finds the rectangle from which a layout must be redone and runs the layout passes over its
 * subtree. MarkLayoutForRebuild climbs to that root and registers a rebuilder for it, while
 * ForceRebuildLayoutImmediate calls Rebuild directly. Rebuild alternates PerformLayoutCalculation,
 * which gathers sizes from the bottom up, with PerformLayoutControl, which applies them from the
 * top down. Both recurse through child rectangles and look up components anew at each one.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine {

namespace {

// Components of `go` that are T, leaving out behaviours that are not active and enabled.
template <class T>
std::vector<std::pair<std::shared_ptr<Component>, T*>> Enabled(const GameObject& go) {
    // The shared pointer keeps each component's memory valid while the callbacks run, even if one
    // of them destroys a component. Callers still check IsAlive before use.
    std::vector<std::pair<std::shared_ptr<Component>, T*>> out;
    for (const auto& c : go.components()) {
        if (!c->IsAlive()) continue;
        T* t = dynamic_cast<T*>(c.get());
        if (!t) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        out.emplace_back(c, t);
    }
    return out;
}

// Unlike Enabled, this also counts components that are switched off.
template <class T>
bool HasAny(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (c->IsAlive() && dynamic_cast<T*>(c.get())) return true;
    }
    return false;
}

// With groupsOnly just layout groups match, otherwise any layout controller. A match counts only
// if it is a Behaviour that is active and enabled.
bool HasEnabled(const GameObject& go, bool groupsOnly) {
    for (const auto& c : go.components()) {
        if (!c->IsAlive()) continue;
        bool match = groupsOnly ? dynamic_cast<ILayoutGroup*>(c.get()) != nullptr
                                : dynamic_cast<ILayoutController*>(c.get()) != nullptr;
        if (!match) continue;
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && b->isActiveAndEnabled()) return true;
    }
    return false;
}

// Returned by value, so a loop over it walks a list of its own even if a callback adds or removes
// children.
std::vector<std::shared_ptr<GameObject>> Children(const RectTransform& rect) { return rect.gameObject()->children(); }

} // namespace

// Each mark creates a new rebuilder, so equality goes by the root and not by the object's address.
bool LayoutRebuilder::SameElement(const ICanvasElement& other) const {
    auto* o = dynamic_cast<const LayoutRebuilder*>(&other);
    return o && o->root_ == root_;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !rect->IsAlive()) return;
    RectTransform* layoutRoot = rect;
    // The outermost of an unbroken chain of parents with enabled layout groups.
    for (auto* parent = dynamic_cast<RectTransform*>(rect->parent()); parent;
         parent = dynamic_cast<RectTransform*>(parent->parent())) {
        // One parent without an enabled group ends the climb. If A lies in group B, B in group C,
        // and C in a plain D, the root is C, even if D itself lies in a group.
        if (!HasEnabled(*parent->gameObject(), true)) break;
        layoutRoot = parent;
    }
    // When the climb found no group, the rectangle is worth a rebuild only if it has an enabled
    // controller of its own.
    if (layoutRoot == rect && !HasEnabled(*rect->gameObject(), false)) return;
    CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(
        std::make_shared<LayoutRebuilder>(Ref<RectTransform>(layoutRoot)));
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect || !rect->IsAlive()) return;
    // Starts at the given rectangle without climbing, so parent groups are not laid out again.
    LayoutRebuilder(Ref<RectTransform>(rect)).Rebuild(CanvasUpdate::Layout);
}

void LayoutRebuilder::Rebuild(CanvasUpdate executing) {
    if (executing != CanvasUpdate::Layout) return;
    RectTransform* root = root_.get();
    if (!root) return;
    PerformLayoutCalculation(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    PerformLayoutControl(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    // Runs after the widths are set, so that a height may depend on the final width, as with
    // wrapped text.
    PerformLayoutCalculation(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    PerformLayoutControl(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

void LayoutRebuilder::PerformLayoutCalculation(RectTransform* rect, void (*action)(ILayoutElement&)) {
    if (!rect || !rect->IsAlive()) return;
    GameObject& go = *rect->gameObject();
    auto elements = Enabled<ILayoutElement>(go);
    // A group that is switched off still lets the walk reach its children; a rectangle with
    // neither elements nor a group ends it.
    if (elements.empty() && !HasAny<ILayoutGroup>(go)) return;
    // Children first: a parent's sizes are made from its children's.
    for (const auto& child : Children(*rect)) {
        PerformLayoutCalculation(dynamic_cast<RectTransform*>(child->transform()), action);
    }
    for (const auto& [owner, element] : elements) {
        // An earlier callback in this pass may have destroyed the component.
        if (owner->IsAlive()) action(*element);
    }
}

void LayoutRebuilder::PerformLayoutControl(RectTransform* rect, void (*action)(ILayoutController&)) {
    if (!rect || !rect->IsAlive()) return;
    auto controllers = Enabled<ILayoutController>(*rect->gameObject());
    if (controllers.empty()) return;
    // Parents first: children are placed inside their parent's size. Controllers
    // that size their own rectangle go before those that place the children.
    for (const auto& [owner, controller] : controllers) {
        if (owner->IsAlive() && dynamic_cast<ILayoutSelfController*>(controller)) action(*controller);
    }
    for (const auto& [owner, controller] : controllers) {
        if (owner->IsAlive() && !dynamic_cast<ILayoutSelfController*>(controller)) action(*controller);
    }
    for (const auto& child : Children(*rect)) {
        PerformLayoutControl(dynamic_cast<RectTransform*>(child->transform()), action);
    }
}

} // namespace Engine
