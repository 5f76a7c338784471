/*
 * Stores the resource before raising onResourceChanged, so a handler that reads resource() sees
 * the new value, which may be null.
 */
#include "game/core/ResourceView.h"

#include "engine/core/Debug.h"

namespace DM {

ENGINE_DEFINE_TYPE(ResourceView, "DM") {}

void ResourceView::resource(std::shared_ptr<Resource> value) {
    resource_ = std::move(value);
    onResourceChanged.Invoke();
}

void ResourceView::DisplayUnknown() {
    Engine::Debug::LogWarning("This resource view cannot display an unknown amount.", this);
}

} // namespace DM
