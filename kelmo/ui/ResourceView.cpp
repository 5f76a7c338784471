/*
 * Gives views a fallback for unknown amounts that only logs a warning.
 */
#include "kelmo/ui/ResourceView.h"

#include "engine/core/Debug.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(ResourceView, "Kelmo") {}

void ResourceView::DisplayUnknown() {
    Engine::Debug::LogWarning("This resource view cannot display an unknown amount.", this);
}

} // namespace Kelmo
