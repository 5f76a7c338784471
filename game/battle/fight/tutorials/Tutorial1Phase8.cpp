/*
 * Plays a conversation in a detached coroutine and then hands the turn back.
 */
#include "game/battle/fight/tutorials/Tutorial1Phase8.h"

#include <memory>

#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/fight/tutorials/TutorialHud.h"

namespace DM {

ENGINE_DEFINE_TYPE(Tutorial1Phase8, "DM") {
    type.Field("conversation", &Tutorial1Phase8::conversation);
}

void Tutorial1Phase8::OnBegin() { Engine::FireAndForget(Begin()); }

Engine::Task<> Tutorial1Phase8::Begin() {
    const std::shared_ptr<Tutorial1Phase8> self = Engine::SharedFrom(this);
    Engine::Task<> talking = ShowConvo(conversation);
    co_await talking;
    Engine::Ref<WeaponViewController> weapon = TutorialHud::Weapon();
    // Called before the turn is ended, so handlers the next phase adds as it begins are there for
    // what follows.
    NextPhase();
    weapon->requireManualEndTurn(false);
    Engine::FireAndForget(weapon->EndTurn());
}

} // namespace DM
