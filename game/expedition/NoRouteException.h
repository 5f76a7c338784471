#pragma once
// NoRouteException: the map beast has no goal, or no route to its goal, for
// the step it is planning. It fails the reaction that plans the step; the beast
// stays where it is and plans again after the avatar's next step.
#include "engine/core/Exceptions.h"

namespace DM {

class NoRouteException : public Engine::Exception {
public:
    explicit NoRouteException(Engine::String message = "The map beast has no route to a goal.")
        : Engine::Exception(std::move(message)) {}
    const char* TypeName() const noexcept override { return "NoRouteException"; }
};

} // namespace DM
