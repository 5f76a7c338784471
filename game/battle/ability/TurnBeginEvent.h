#pragma once
// TurnBeginEvent: runs the effects on its object at the start of every turn of the ability's avatar,
// from the ability's Initialize until the component is destroyed, readied or
// not.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEvent.h"
#include "game/core/AsyncCallback.h"

namespace DM {

class TurnBeginEvent : public PlayerAbilityEventOf<ITurnBegin> {
    ENGINE_TYPE(TurnBeginEvent, PlayerAbilityEvent)
public:
    TurnBeginEvent() = default;

    // Finds the handlers, then listens to the source.
    void Initialize(Engine::Ref<PlayerAbility> ability) override;

    Engine::Task<> OnTurnBegin();

protected:
    void OnDestroy() override;

private:
    using Source = AsyncCallback<>;
    void Unhook();

    // The event listened to, kept so the destruction removes the handler
    // even once the ability is gone.
    std::shared_ptr<Source> source_;
};

} // namespace DM
