/*
 * Supplies an empty DrawText, so calls to it ignore their arguments.
 */
#include "kelmo/attributes/TextGizmo.h"

namespace Kelmo {

void TextGizmo::DrawText(const Engine::FormatArg&, Engine::Vector3, int32_t) {}

} // namespace Kelmo
