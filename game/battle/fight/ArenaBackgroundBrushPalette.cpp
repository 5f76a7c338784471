/*
 * Registers the palette's brush list under its serialized field name.
 */
#include "game/battle/fight/ArenaBackgroundBrushPalette.h"

namespace DM {

ENGINE_DEFINE_TYPE(ArenaBackgroundBrushPalette, "DM") {
    type.Field("brushes", &ArenaBackgroundBrushPalette::brushes);
}

} // namespace DM
