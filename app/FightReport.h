#pragma once
// FightReport: the runner's readable account of a fight, one line a moment.
//
//   shot: <ability>, aim <angle>: <impacts>; dealt <n> (<tile> <n>, ...); broke <tiles>; <condition bars>
//   beast: <attack> strikes the avatar for <n> (blocked <b>), health <h>/<max>
//   beast: <attack> misses the avatar | gains <condition> | <core> breaks; the rampage counter refills to <n>
//   state: round <n> ends: avatar health <h>/<max> block <b>; beast <core> <h>/<max> block <b>, ...; <k>/<n> parts standing; rampage in <r>
//   outcome: <end> after <n> rounds: <why>; motes collected: <kind> <n>, ...
//
// Shots are told from what the fight shows: the tiles' health before and
// after each ability, the shots' recorded paths, the condition bars. The
// report also keeps the short summary a quiet run prints at its end.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "game/battle/fight/EndCondition.h"

namespace DM {
enum class BeastConditionType : int32_t;
class Avatar;
class BeastCondition;
class BeastCore;
class DamageRecord;
class Entity;
class FightManager;
class MovePath;
class PlayerAbility;
class Projectile;
namespace Battle {
class Beast;
}
}  // namespace DM

namespace Runner {

class ScriptContext;

// What a run's summary says of its fight and its results.
struct RunSummary {
    // "Hexback level 5" and "sword": who fought.
    std::string beast;
    std::string weapon;
    std::optional<DM::EndCondition> end;
    int32_t rounds = 0;
    std::string why;
    // Motes collected in the fight, by kind.
    std::vector<std::pair<std::string, int32_t>> motes;
    // The results screen's renown, when a hunt's results showed it.
    std::optional<std::string> renown;
    int32_t shots = 0;

    // "Hexback level 5 against the sword: beast defeated after 2 rounds (why); renown: ...; motes: Ember 3"
    // (or that no fight was played to its end).
    std::string Describe() const;
};

class FightReport : public Engine::Shared {
public:
    // Finds the fight and subscribes to what is new; prints through the context.
    void Poll(ScriptContext& context);

    RunSummary& summary() { return summary_; }

    void OnAbilityStart(Engine::Ref<DM::PlayerAbility> ability);
    void OnAbilityEnd(Engine::Ref<DM::PlayerAbility> ability);
    void OnAvatarDamaged(std::shared_ptr<DM::DamageRecord> record);
    void OnGainCondition(Engine::Ref<DM::BeastCondition> condition);
    void OnCoreDie(Engine::Ref<DM::BeastCore> core);
    void OnPreResolve();
    void OnPostResolve();
    void OnRoundEnd();
    void OnFightEnd(DM::EndCondition end);

private:
    struct TileState {
        Engine::Ref<DM::Entity> entity;
        std::string name;
        int32_t health = 0;
        int32_t block = 0;
        bool alive = false;
    };
    std::vector<TileState> Snapshot() const;
    std::vector<int32_t> Buildup() const;
    std::string State() const;
    void Print(const std::string& text) const;

    ScriptContext* context_ = nullptr;
    Engine::Ref<DM::FightManager> fight_;
    Engine::Ref<DM::Avatar> avatarSubscribed_;
    Engine::Ref<DM::Battle::Beast> beastSubscribed_;
    float aimAngle_ = 0.0f;
    int32_t avatarHealthBefore_ = 0;
    int32_t avatarBlockBefore_ = 0;
    // The shot in progress: the board and the paths as they were at its start.
    std::vector<TileState> before_;
    std::vector<int32_t> buildupBefore_;
    std::vector<std::shared_ptr<DM::MovePath>> pathsBefore_;
    int32_t strikesThisResolve_ = 0;
    std::string lastShot_;
    std::string lastStrike_;
    RunSummary summary_;
};

// How the account names a condition ("stun").
const char* ConditionName(DM::BeastConditionType type);

// Polls the run's fight watch and its report (call after every frame while a
// fight may be on).
void WatchFight(ScriptContext& context);

struct Options;
// What a quiet run prints at its end: one summary line, and after a failure
// the transcript's lines that say why.
void PrintSummary(std::ostream& out, const Options& options, int exitCode, const std::string& transcript,
                  ScriptContext* context);

} // namespace Runner
