#include "game/battle/avatar/Consumable.h"

#include "engine/core/Debug.h"
#include "game/battle/ability/PlayerAbility.h"

namespace DM {

ENGINE_DEFINE_TYPE(Consumable, "DM") {
    type.Field("data", &Consumable::data);
    type.Field("ability", &Consumable::ability);
}

void Consumable::Awake() {
    if (!data) {
        Engine::Debug::LogError("Consumable " + name() + " has no data: it has no use.", this);
        uses_ = std::make_shared<Resource>(0, 0, false);
        return;
    }
    uses_ = std::make_shared<Resource>(data->uses, data->uses, false);
}

} // namespace DM
