/*
 * Moves one map object at a time under this view: the held one is released first, then the new one
 * is parented, centred and activated.
 */
#include "game/expedition/RegionObjectView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/expedition/RegionObject.h"

namespace DM {

ENGINE_DEFINE_TYPE(RegionObjectView, "DM") {}

void RegionObjectView::SetObject(const Engine::Ref<RegionObject>& obj) {
    // The copy keeps the value steady while the held object is detached, even when the argument
    // refers to currentObject itself.
    Engine::Ref<RegionObject> next = obj;
    if (RegionObject* held = currentObject.get()) {
        // Only an object still under this view is this view's to let go.
        if (held->transform()->parent() == transform()) {
            held->transform()->SetParent(nullptr);
            held->gameObject()->SetActive(false);
        }
    }
    currentObject = next;
    if (RegionObject* shown = next.get()) {
        shown->transform()->SetParent(transform());
        shown->transform()->localPosition({0.0f, 0.0f, 0.0f});
        shown->gameObject()->SetActive(true);
    }
}

} // namespace DM
