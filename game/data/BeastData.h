#pragma once
// BeastData: a rolled beast, a species at a level.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/data/BeastIdentity.h"

namespace DM {

class BeastData {
public:
    BeastData(Engine::Ref<BeastIdentity> identity, int32_t level) : identity(std::move(identity)), level(level) {}

    Engine::Ref<BeastIdentity> identity;
    int32_t level = 0;

    // The identity's display name (NullReferenceException without an identity).
    Engine::String displayName() const { return identity->displayName; }
};

} // namespace DM
