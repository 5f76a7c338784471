/*
 * Ties a tutorial controller to one running fight and unties it again when destroyed. BindFight
 * looks up the fight, its flee counter and the avatar's entity, keeps a reference to each and adds
 * the handlers; OnDestroy uses those same references to take them off. The derived class supplies
 * the counter's handlers through a matching add and remove pair.
 */
#include "game/battle/fight/tutorials/BattleTutorialController.h"

#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/tutorials/TutorialHud.h"
#include "game/core/Resource.h"

namespace DM {

ENGINE_DEFINE_TYPE(BattleTutorialController, "DM") {
    type.Field("canvas", &BattleTutorialController::canvas);
    type.Field("fadeToBlack", &BattleTutorialController::fadeToBlack);
}

namespace {
using StartHandler = AsyncCallback<>::SyncHandler;
using DeathHandler = AsyncCallback<std::shared_ptr<DeathRecord>>::AsyncHandler;
}

void BattleTutorialController::BindFight() {
    if (!canvas) throw Engine::NullReferenceException(name() + ": the tutorial has no canvas.");
    canvas->worldCamera(Engine::Camera::main());

    fight_ = TutorialHud::Fight();
    const std::shared_ptr<Resource> flee = fight_->flee();
    flee_ = flee;
    avatarEntity_ = TutorialHud::FightAvatar()->entity();
    // Both lookups are checked before the first Add, so a throw here leaves no handler behind.
    if (!flee) throw Engine::InvalidOperationException("The tutorial needs the fight's rampage counter.");
    if (!avatarEntity_) throw Engine::InvalidOperationException("The tutorial needs the avatar's entity.");
    fight_->onFightStart->Add(StartHandler(this, &TutorialController::NextPhase));
    AddRampageHandlers(*flee);
    avatarEntity_->onPostDie->Add(DeathHandler(this, &BattleTutorialController::OnPlayerDied));
}

void BattleTutorialController::OnDestroy() {
    // The scene is going: the fight took its events with it.
    if (!FightManager::I() || !fight_) return;
    fight_->onFightStart->Remove(StartHandler(this, &TutorialController::NextPhase));
    // The counter is held weakly, so it may already be gone; then there is nothing to remove.
    if (const std::shared_ptr<Resource> flee = flee_.lock()) RemoveRampageHandlers(*flee);
    if (Entity* entity = avatarEntity_.unchecked())
        entity->onPostDie->Remove(DeathHandler(this, &BattleTutorialController::OnPlayerDied));
}

// Hands back the revival's own task, so awaiting this handler waits for all of it.
Engine::Task<> BattleTutorialController::OnPlayerDied(std::shared_ptr<DeathRecord>) {
    return TutorialHud::ReviveBehindBlack(fadeToBlack);
}

} // namespace DM
