/*
 * Registers the loading overlay's type with no fields of its own.
 */
#include "game/core/LoadingOverlayView.h"

namespace DM {

ENGINE_DEFINE_TYPE(LoadingOverlayView, "DM") {}

} // namespace DM
