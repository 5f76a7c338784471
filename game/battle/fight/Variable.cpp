/*
 * Builds the display text of a number, plain when it equals its base and otherwise inside a colour
 * tag. The visual settings are fetched only when the two differ, so an equal value can be shown
 * even if the settings cannot be loaded.
 */
#include "game/battle/fight/Variable.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Ref.h"
#include "engine/text/Format.h"
#include "game/battle/fight/VisualSettings.h"
#include "kelmo/helpers/ZeRereGeneral.h"

namespace DM {

namespace {

// The text component's colour markup: {0} the six hex digits, {1} the text.
constexpr const char* kColorMarkup = "<color=#{0}>{1}</color>";

Engine::String Colored(const Engine::String& text, Engine::Color color) {
    return Engine::Format(kColorMarkup, Kelmo::ZeRere::ColorToHex(color), text);
}

Engine::Ref<VisualSettings> RequireVisuals() {
    Engine::Ref<VisualSettings> visuals = VisualSettings::I();
    if (!visuals) throw Engine::NullReferenceException("Variable: the visual settings could not be loaded.");
    return visuals;
}

}  // namespace

Engine::String Variable::GetDisplayString() const {
    Engine::String text = Engine::ToString(value);
    // Value 7 with base 5 shows 7 in the positive colour; the base is not printed.
    if (value > baseValue) return Colored(text, RequireVisuals()->varPositiveColor);
    if (value < baseValue) return Colored(text, RequireVisuals()->varNegativeColor);
    return text;
}

} // namespace DM
