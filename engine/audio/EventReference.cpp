/*
 * Registers Path as the type's one field, under that name.
 */
#include "engine/audio/EventReference.h"

namespace Engine {

ENGINE_DEFINE_TYPE(EventReference, "Engine") { type.Field("Path", &EventReference::Path); }

} // namespace Engine
