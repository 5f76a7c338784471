#pragma once
// Consumable: an item carried into a fight, an object under the avatar that
// owns one ability and a counter of uses. Declared ahead here with what the
// avatar and the consumable's ability use; the consumables complete it with
// its tooltip and HUD.
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/Resource.h"
#include "game/data/ConsumableData.h"
#include "kelmo/addressables/AddressableMonoBehaviour.h"

namespace DM {

class PlayerAbility;

class Consumable : public Kelmo::AddressableMonoBehaviour {
    ENGINE_TYPE(Consumable, AddressableMonoBehaviour)
public:
    Consumable() = default;

    Engine::Ref<ConsumableData> data;
    // In practice the consumable ability on a child object.
    Engine::Ref<PlayerAbility> ability;

    // Remaining uses: start and maximum the data's uses, neither past the
    // maximum nor below 0. Made when the consumable wakes.
    std::shared_ptr<Resource> uses() const { return uses_; }

protected:
    // Without data the consumable wakes with no use (and logs an error).
    void Awake() override;

private:
    std::shared_ptr<Resource> uses_;
};

} // namespace DM
