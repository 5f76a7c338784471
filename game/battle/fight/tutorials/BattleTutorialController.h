#pragma once
// BattleTutorialController: what both tutorial fights' controllers share.
// Instantiated by the fight at the end of its set-up; its handlers, added
// after the scene's own, run first: the first phase begins on the fight-start
// event (before the screen binds its views) and the avatar's death is undone
// behind a black screen instead of ending the fight. Each tutorial adds its
// own handlers on the rampage counter.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/dialogue/TutorialController.h"

namespace DM {

class DeathRecord;
class Entity;
class FightManager;
class Resource;

class BattleTutorialController : public TutorialController {
    ENGINE_TYPE(BattleTutorialController, TutorialController)
public:
    // Serialized.
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::CanvasGroup> fadeToBlack;

    // Awaited by the avatar's death: black out, revive, fade back.
    Engine::Task<> OnPlayerDied(std::shared_ptr<DeathRecord> record);

protected:
    BattleTutorialController() = default;

    // Seats the canvas on the main camera and subscribes to the fight: its
    // start, the rampage counter (AddRampageHandlers) and the avatar's death.
    // InvalidOperationException outside a fight, NullReferenceException
    // without a canvas.
    void BindFight();
    virtual void AddRampageHandlers(Resource& flee) = 0;
    virtual void RemoveRampageHandlers(Resource& flee) = 0;

    void OnDestroy() override;

private:
    // What BindFight subscribed to, left by OnDestroy.
    Engine::Ref<FightManager> fight_;
    // Not owned: the counter's events hold this controller.
    std::weak_ptr<Resource> flee_;
    Engine::Ref<Entity> avatarEntity_;
};

} // namespace DM
