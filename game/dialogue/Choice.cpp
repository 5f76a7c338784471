/*
 * Moves the label and the callback into the new choice.
 */
#include "game/dialogue/Choice.h"

#include <utility>

namespace DM {

Choice::Choice(Engine::String text_, Callback onChosen_, bool available_)
    : text(std::move(text_)), available(available_), onChosen(std::move(onChosen_)) {}

} // namespace DM
