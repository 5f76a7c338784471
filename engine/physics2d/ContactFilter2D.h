#pragma once
// ContactFilter2D: which colliders a query keeps.
//
// With every flag off (the default value) a filter keeps every layer and
// leaves trigger colliders out; useLayerMask restricts to `layerMask`;
// useTriggers lets triggers in.
#include "engine/core/LayerMask.h"

namespace Engine {

class Collider2D;
class GameObject;

struct ContactFilter2D {
    bool useTriggers = false;
    bool useLayerMask = false;
    LayerMask layerMask;

    // True when the filter leaves anything out.
    bool isFiltering() const noexcept { return !useTriggers || useLayerMask; }

    void SetLayerMask(LayerMask mask) noexcept {
        layerMask = mask;
        useLayerMask = true;
    }
    void ClearLayerMask() noexcept { useLayerMask = false; }
    // Keeps everything (triggers included); returns the filter.
    ContactFilter2D NoFilter() noexcept {
        useTriggers = true;
        useLayerMask = false;
        layerMask = LayerMask(-1);
        return *this;
    }

    // Whether the filter leaves `collider` out for being a trigger / `obj` for its layer.
    bool IsFilteringTrigger(const Collider2D* collider) const;
    bool IsFilteringLayerMask(const GameObject* obj) const;
};

} // namespace Engine
