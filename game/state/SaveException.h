#pragma once
// SaveException: the game state cannot be written into a save (an asset
// without a usable address, a missing expedition or hand-over record).
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/String.h"

namespace DM {

class SaveException : public Engine::Exception {
public:
    explicit SaveException(Engine::String message) : Engine::Exception(std::move(message)) {}
    const char* TypeName() const noexcept override { return "SaveException"; }
};

} // namespace DM
