#pragma once
// FightOverView: the end-of-fight overlay. Hidden and click-through until
// Show, which reveals it and plays the alert of the way the fight ended.
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/fight/EndCondition.h"
#include "game/battle/fight/TextAlertView.h"

namespace DM {

class FightOverView : public Engine::MonoBehaviour {
    ENGINE_TYPE(FightOverView, MonoBehaviour)
public:
    FightOverView() = default;

    // Serialized.
    Engine::Ref<TextAlertView> diedAlertView;
    Engine::Ref<TextAlertView> rampageAlertView;
    Engine::Ref<TextAlertView> beastDefeated;
    // Taken from the same object on awake.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    // Shows the overlay and awaits the condition's alert; a condition
    // without an alert logs an error and completes.
    Engine::Task<> Show(EndCondition condition);

protected:
    void Awake() override;
};

} // namespace DM
