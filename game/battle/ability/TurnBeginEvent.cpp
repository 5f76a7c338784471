/*
 * Subscribes to the avatar's turn callback in Initialize, passes each call on to the turn
 * handlers, and unsubscribes on destruction.
 */
#include "game/battle/ability/TurnBeginEvent.h"

#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"

namespace DM {

ENGINE_DEFINE_TYPE(TurnBeginEvent, "DM") {}

namespace {
using Handler = AsyncCallback<>::AsyncHandler;
} // namespace

void TurnBeginEvent::Initialize(Engine::Ref<PlayerAbility> ability) {
    PlayerAbilityEventOf::Initialize(std::move(ability));
    // Drops any earlier subscription, so initializing twice does not run the effects twice a turn.
    Unhook();
    // The parameter hides the method of the same name and has been moved from, hence this->.
    source_ = this->ability()->targetAvatar()->onResolveTurn;
    source_->Add(Handler(this, &TurnBeginEvent::OnTurnBegin));
}

void TurnBeginEvent::OnDestroy() { Unhook(); }

void TurnBeginEvent::Unhook() {
    if (source_) source_->Remove(Handler(this, &TurnBeginEvent::OnTurnBegin));
    source_.reset();
}

Engine::Task<> TurnBeginEvent::OnTurnBegin() {
    return Dispatch(CheckConditionData(ability(), {}, {}, {}),
                    [](ITurnBegin& handler) { return handler.OnTurnBegin(); });
}

} // namespace DM
