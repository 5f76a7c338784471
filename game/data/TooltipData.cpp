/*
 * Registers the tooltip's serialized fields and picks the text to show, falling back to the plain
 * one when the upgraded variant is blank.
 */
#include "game/data/TooltipData.h"

#include "engine/text/Text.h"

namespace DM {

ENGINE_DEFINE_TYPE(TooltipData, "DM") {
    type.Field("trigger", &TooltipData::trigger);
    type.Field("text", &TooltipData::text);
    type.Field("upgradedText", &TooltipData::upgradedText);
}

Engine::String TooltipData::GetText(bool upgraded) const {
    if (upgraded && !Engine::IsNullOrWhiteSpace(upgradedText)) return upgradedText;
    return text;
}

} // namespace DM
