#pragma once
// DaggerAttachEvent: runs the effects on its object at a thrown dagger of the ability sticking into an entity,
// from the ability's Initialize until the component is destroyed, readied or
// not. The ability must be a dagger ability.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEvent.h"
#include "game/core/AsyncCallback.h"

namespace DM {

class Entity;

class DaggerAttachEvent : public PlayerAbilityEventOf<IDaggerAttach> {
    ENGINE_TYPE(DaggerAttachEvent, PlayerAbilityEvent)
public:
    DaggerAttachEvent() = default;

    // Finds the handlers, then listens to the source.
    void Initialize(Engine::Ref<PlayerAbility> ability) override;

    Engine::Task<> OnDaggerAttach(Engine::Ref<Entity> entity);

protected:
    void OnDestroy() override;

private:
    using Source = AsyncCallback<Engine::Ref<Entity>>;
    void Unhook();

    // The event listened to, kept so the destruction removes the handler
    // even once the ability is gone.
    std::shared_ptr<Source> source_;
};

} // namespace DM
