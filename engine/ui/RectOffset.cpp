/*
 * Registers the four insets of RectOffset as named fields with the type system.
 */
#include "engine/ui/RectOffset.h"

namespace Engine {

ENGINE_DEFINE_TYPE(RectOffset, "Engine") {
    type.Field("m_Left", &RectOffset::m_Left);
    type.Field("m_Right", &RectOffset::m_Right);
    type.Field("m_Top", &RectOffset::m_Top);
    type.Field("m_Bottom", &RectOffset::m_Bottom);
}

} // namespace Engine
