/*
 * Writes a dust amount into its label as plain digits, 1200 as "1200".
 */
#include "game/homebase/DustView.h"

#include <string>

namespace DM {

ENGINE_DEFINE_TYPE(DustView, "DM") { type.Field("text", &DustView::text); }

void DustView::Refresh(int32_t value) { text->text(Engine::String(std::to_string(value))); }

} // namespace DM
