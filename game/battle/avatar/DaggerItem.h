#pragma once
// DaggerItem: the pickup on a thrown dagger. Declared ahead here with the
// events the dagger ability listens to and its link back to that ability;
// the pickups complete it.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/core/AsyncCallback.h"

namespace DM {

class DaggerAbility;
class Entity;

class DaggerItem : public Engine::MonoBehaviour {
    ENGINE_TYPE(DaggerItem, MonoBehaviour)
public:
    using PickedUpEvent = AsyncCallback<>;
    using EntityEvent = AsyncCallback<Engine::Ref<Entity>>;

    DaggerItem() = default;

    // The avatar collected the dagger.
    std::shared_ptr<PickedUpEvent> onPickedUp = std::make_shared<PickedUpEvent>();
    // The dagger stuck in an entity.
    std::shared_ptr<EntityEvent> onAttached = std::make_shared<EntityEvent>();
    // The dagger came loose from the entity it stuck in.
    std::shared_ptr<EntityEvent> onDetached = std::make_shared<EntityEvent>();

    // The dagger ability that threw it (set by that ability).
    Engine::Ref<DaggerAbility> ability() const { return ability_; }
    void ability(Engine::Ref<DaggerAbility> value) { ability_ = std::move(value); }

private:
    Engine::Ref<DaggerAbility> ability_;
};

} // namespace DM
