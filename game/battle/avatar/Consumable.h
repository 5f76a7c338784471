#pragma once
// Consumable: an item carried into a fight, an object under the avatar that
// owns one ability and a counter of uses. The avatar removes it when its uses
// run out; the HUD row shows one slot per consumable and its tooltip reads
// the range line from here.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/String.h"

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
    // The tooltip's range line when the ability has no range.
    Engine::String noRangeString;
    // The range line's format; argument 0 is the ability's steps.
    Engine::String rangeString;

    // Remaining uses: start and maximum the data's uses, neither past the
    // maximum nor below 0. Made when the consumable wakes.
    std::shared_ptr<Resource> uses() const { return uses_; }

    // noRangeString for an ability without steps or that moves nothing, else
    // rangeString filled with the steps.
    Engine::Task<Engine::String> GetRangeTooltip();

protected:
    // Without data the consumable wakes with no use (and logs an error).
    void Awake() override;

private:
    std::shared_ptr<Resource> uses_;
};

} // namespace DM
