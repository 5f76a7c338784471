/*
 * Writes the fixed debug text into the referenced text component.
 */
#include "game/battle/fight/DebugUI.h"

namespace DM {

ENGINE_DEFINE_TYPE(DebugUI, "DM") { type.Field("text", &DebugUI::text); }

void DebugUI::Update() { text->text(Engine::String(DebugText)); }

} // namespace DM
