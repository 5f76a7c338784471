#pragma once
// LoadException: a save that cannot be turned back into the game state: it
// names the battle scene without a battle state, or its record tree is broken
// (a missing record, an entry without an address).
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/String.h"

namespace DM {

class LoadException : public Engine::Exception {
public:
    explicit LoadException(Engine::String message) : Engine::Exception(std::move(message)) {}
    const char* TypeName() const noexcept override { return "LoadException"; }
};

} // namespace DM
