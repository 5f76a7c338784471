#pragma once
// The runner's view of a fight and its automatic player.
//
// FightWatch follows the fight of the active scene (its manager, the
// avatar's weapon controller) and counts what the script waits for: player
// turns begun, choices offered, the fight's end. FightPlayer plays the
// player's side through the input devices as a person would: at each choice
// the first affordable ability, chosen by its hotkey (its button when it has
// none), aimed with the mouse at the nearest living vital core and fired
// with the Use button; the turn is ended with the end-turn key when nothing
// is affordable and the controller waits for it. It knows no weapon: what is
// affordable is the controller's answer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "engine/core/Vector2.h"
#include "game/battle/fight/EndCondition.h"

namespace DM {
class Entity;
class FightManager;
class PlayerAbility;
class WeaponViewController;
}  // namespace DM

namespace Runner {

class ScriptContext;

class FightWatch : public Engine::Shared {
public:
    // Finds the fight and the controller and subscribes to what is new. Run
    // it after every frame while a fight may be on, so no event is missed.
    void Poll();

    const Engine::Ref<DM::FightManager>& fight() const { return fight_; }
    const Engine::Ref<DM::WeaponViewController>& controller() const { return controller_; }
    int64_t turns() const { return turns_; }
    int64_t choices() const { return choices_; }
    bool ended() const { return end_.has_value(); }
    DM::EndCondition end() const { return end_.value_or(DM::EndCondition::None); }

    // The controller is in its turn and waits for an ability to be chosen.
    bool IsChoosing() const;

    // For the script's waits: true once for each new turn (choice) since the
    // last time it returned true; a choice counts while the controller waits.
    bool TakeTurn();
    bool TakeChoice();

    void OnPlayerTurnStart();
    void OnChoice();
    void OnFightEnd(DM::EndCondition end);

private:
    Engine::Ref<DM::FightManager> fight_;
    Engine::Ref<DM::WeaponViewController> controller_;
    int64_t turns_ = 0;
    int64_t choices_ = 0;
    int64_t takenTurns_ = 0;
    int64_t takenChoices_ = 0;
    std::optional<DM::EndCondition> end_;
};

// How the runner's lines name a fight's end ("beast fled").
const char* EndConditionName(DM::EndCondition end);

// The nearest living vital core of the fight's beast to the avatar, or none.
Engine::Ref<DM::Entity> NearestLivingVitalCore(const DM::FightManager& fight);
// `to` when it lies on a screen of this size, else the point where the line
// from `from` (on the screen) towards it leaves the screen: the pointer then
// aims the same way. Throws a ScriptError when `from` is off the screen.
Engine::Vector2 ClampOntoScreen(Engine::Vector2 from, Engine::Vector2 to, float width, float height);
// Where on the screen the mouse points to aim from the avatar at `target`:
// the target's screen position, pulled back along the line from the avatar
// onto the screen when it lies off it. Throws without a world camera.
Engine::Vector2 AimPoint(const DM::FightManager& fight, const DM::Entity& target);

class FightPlayer {
public:
    // One step between frames: looks at the fight and queues the input the
    // moment needs (or nothing).
    void Step(ScriptContext& context);

private:
    enum class Phase { Idle, Selecting, Aiming, Firing };
    void Choose(ScriptContext& context, FightWatch& watch);
    void Aim(ScriptContext& context, FightWatch& watch);
    // Presses the end-turn key, at most once per retry span.
    void EndTurn(ScriptContext& context);

    Phase phase_ = Phase::Idle;
    int32_t phaseFrame_ = 0;
    int32_t endTurnFrame_ = -1000;
    Engine::Ref<DM::PlayerAbility> ability_;
};

} // namespace Runner
