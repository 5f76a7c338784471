/*
 * Appends options to a choice, each as its own shared object, so that a clicked option can be
 * recognised by pointer.
 */
#include "game/expedition/RegionChoice.h"

namespace DM {

void RegionChoice::AddOption(Engine::String text, Callback callback, std::vector<Arg> args, bool closesChoice) {
    auto option = std::make_shared<Option>();
    option->text = std::move(text);
    option->callback = std::move(callback);
    option->args = std::move(args);
    option->closesChoice = closesChoice;
    options.push_back(std::move(option));
}

} // namespace DM
