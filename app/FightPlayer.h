#pragma once
// The runner's view of a fight and its automatic player.
//
// FightWatch follows the fight of the active scene (its manager, the
// avatar's weapon controller) and counts what the script waits for: player
// turns begun, choices offered, the fight's end.
//
// FightPlayer plays the player's side to win, through the input devices as a
// person would. At each choice it looks at every affordable ability in turn:
// it picks the ability (its hotkey, its button, or its consumable slot) and
// reads the aim preview of its aimed projectiles for a fan of aim directions
// (PreviewAim: Projectile.Aim's own prediction, taken without Aim's effects
// on the game), flying each shot on in the mind past its first contact
// (FightMind, ShotForecast). It weighs each shot with what one more shot could
// add after it, then points the mouse so the controller aims exactly the
// chosen way and clicks the Use button; an ability that needs no aim fires on
// its pick. When nothing is worth firing it ends the turn with the end-turn
// key. Everything it reads is on the screen; it draws no random numbers, so a
// fight plays the same for a seed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FightMind.h"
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

// One weighed way to use an ability.
struct ShotChoice {
    Engine::Ref<DM::PlayerAbility> ability;
    // The aim angle the controller will take from the pointer, and the pointer's place.
    float angle = 0.0f;
    Engine::Vector2 pointer;
    bool aimed = false;  // false: the ability fires without an aim
    ShotValue shot;
    // The shot's gains and standing, and with the best follow-up.
    double alone = 0.0;
    double total = 0.0;
};

class FightPlayer {
public:
    // One step between frames: looks at the fight and queues the input the
    // moment needs (or nothing).
    void Step(ScriptContext& context);

    // The last decision made: the shot chosen, or none when the turn was ended.
    const std::optional<ShotChoice>& lastChoice() const { return lastChoice_; }
    // Choices decided, and of them the ones that ended the turn.
    int32_t decisions() const { return decisions_; }
    int32_t turnsEnded() const { return turnsEnded_; }
    // Abilities looked at through their aim preview so far.
    int32_t surveys() const { return surveys_; }

    // Below this a shot is not worth firing (the turn ends instead).
    static constexpr double kWorthFiring = 0.25;
    // Shots worth less than this (no real progress) are fired at most
    // kMinorShots times a turn: a throw that only wins its dagger back would
    // otherwise be thrown for ever.
    static constexpr double kMinorWorth = 3.0;
    static constexpr int32_t kMinorShots = 2;
    // A turn whose shots leave the board as it was this many times in a row ends.
    static constexpr int32_t kStalledChoices = 3;

private:
    enum class Phase { Idle, Surveying, Releasing, Committing, Aiming, Firing, EndingTurn };

    void BeginChoice(ScriptContext& context, FightWatch& watch);
    void Pick(ScriptContext& context, FightWatch& watch, const Engine::Ref<DM::PlayerAbility>& ability, const char* why);
    void Survey(FightWatch& watch);
    void Decide(ScriptContext& context, FightWatch& watch);
    void Commit(ScriptContext& context, FightWatch& watch);
    void EndTurn(ScriptContext& context, const std::string& why);
    // The pointer's place for an aim angle from the avatar: on the screen,
    // off the HUD; none when no place along the line will do.
    std::optional<Engine::Vector2> PointerFor(float angle) const;
    // The angle the controller reads from that pointer place.
    float AngleOf(Engine::Vector2 pointer) const;
    std::vector<ShotChoice> WeighAimed(FightWatch& watch, const Engine::Ref<DM::PlayerAbility>& ability,
                                       const std::vector<float>& angles);

    Phase phase_ = Phase::Idle;
    int32_t phaseFrame_ = 0;
    int32_t endTurnFrame_ = -1000;
    Board board_;
    std::vector<Engine::Ref<DM::PlayerAbility>> choosable_;
    std::vector<Engine::Ref<DM::PlayerAbility>> toSurvey_;
    size_t surveyed_ = 0;
    std::vector<ShotChoice> options_;
    std::optional<ShotChoice> plan_;
    std::optional<ShotChoice> lastChoice_;
    int32_t decisions_ = 0;
    int32_t turnsEnded_ = 0;
    int32_t surveys_ = 0;
    // Minor shots fired in the turn counted by turnOfMinor_.
    int32_t minorShots_ = 0;
    int64_t turnOfMinor_ = -1;
    // Choices in a row, this turn, that found the board as the one before.
    int32_t stalled_ = 0;
    int64_t turnOfStall_ = -1;
    std::vector<int64_t> lastLook_;
};

} // namespace Runner
