#pragma once
// IDamageDealer: anything that can be named as the source of damage. Dealers
// are engine components (entities, beast cores, health-reducing effects), so
// records hold them through Engine::Ref<IDamageDealer>.
#include "engine/core/String.h"

namespace DM {

class IDamageDealer {
public:
    virtual ~IDamageDealer() = default;
    // The name shown for the source of damage.
    virtual Engine::String damageDealerName() const = 0;

protected:
    IDamageDealer() = default;
    IDamageDealer(const IDamageDealer&) = default;
    IDamageDealer& operator=(const IDamageDealer&) = default;
};

} // namespace DM
