/*
 * Hands the UI system's own messages to the UIBehaviour components of one object, or of an object
 * and everything below it. The public senders differ just in the message and in that reach.
 */
#include "engine/ui/UIBehaviour.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"

namespace Engine {

ENGINE_DEFINE_TYPE(UIBehaviour, "Engine") {
    type.Receiver("OnDidApplyAnimationProperties", &UIBehaviour::OnDidApplyAnimationProperties);
}

namespace {

// Snapshot first: a handler may add or remove components.
template <class Fn>
void Deliver(GameObject& go, Fn fn) {
    if (!go.activeInHierarchy()) return;
    std::vector<std::shared_ptr<Component>> comps = go.components();
    for (const auto& c : comps) {
        auto* ui = dynamic_cast<UIBehaviour*>(c.get());
        // Tested right before each call, so a component that an earlier handler disabled is
        // skipped.
        if (!ui || !ui->isActiveAndEnabled()) continue;
        Guarded(ui, [&] { fn(*ui); });
    }
}

template <class Fn>
void DeliverTree(GameObject& root, Fn fn) {
    // An inactive object ends the walk for its whole branch.
    if (!root.activeInHierarchy()) return;
    Deliver(root, fn);
    // Children are read after this object's handlers ran, so children those handlers added are
    // reached too.
    std::vector<std::shared_ptr<GameObject>> children = root.children();
    for (const auto& child : children) DeliverTree(*child, fn);
}

} // namespace

void UIBehaviour::SendRectTransformDimensionsChange(GameObject& go) {
    Deliver(go, [](UIBehaviour& b) { b.OnRectTransformDimensionsChange(); });
}

void UIBehaviour::SendCanvasGroupChanged(GameObject& root) {
    DeliverTree(root, [](UIBehaviour& b) { b.OnCanvasGroupChanged(); });
}

void UIBehaviour::SendCanvasHierarchyChanged(GameObject& root) {
    DeliverTree(root, [](UIBehaviour& b) { b.OnCanvasHierarchyChanged(); });
}

} // namespace Engine
