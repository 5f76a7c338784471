/*
 * Registers Collider with the type system, listing its private trigger flag.
 */
#include "engine/physics3d/Collider.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Collider, "Engine") { type.Field("isTrigger", &Collider::isTrigger_, FieldAccess::Private); }

} // namespace Engine
