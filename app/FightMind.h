#pragma once
// FightMind: how the automatic player weighs a shot, from what the screen
// shows. The board is the beast's tiles with their health displays, the
// HUD's numbers (the avatar's health, block and turn resources, the beast's
// stats, condition bars and rampage counter) and the attacks the beast shows
// on the floor. A shot is judged by flying it in the mind (ShotForecast) and
// running the ability's effects on what each contact hits, as the ability's
// description says: damage, condition buildup, resources won. Its worth is
// what it breaks (vital cores first, then cores, whose fall refills the
// rampage counter and shatters their limb, then the scales that bare a vital
// core), the conditions it builds (stun and slow spare the avatar the beast's
// next strike, scar stops regrowth) and where it leaves the avatar: standing
// in a shown attack that would kill it weighs most. The mind reads nothing
// the screen does not show: no brain's decision, no hidden tile trait.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/ShotForecast.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace Engine {
class Collider2D;
}
namespace DM {
class BeastAttack;
class Entity;
class FightManager;
class PlayerAbility;
class Projectile;
class Tile;
class WeaponViewController;
namespace Battle {
class Beast;
}
}  // namespace DM

namespace Runner {

// The turn resources the HUD shows and the weapon's cost rules as its
// buttons state them: what a use costs and whether one is affordable.
struct Budget {
    enum class Kit { Base, Bow, Dagger, Hammer, Spellbook, Sword };
    Kit kit = Kit::Base;
    int32_t actions = 0;
    int32_t ammo = 0;
    int32_t charge = 0;
    // The daggers in hand of each dagger ability that counts them.
    std::map<const DM::PlayerAbility*, int32_t> daggers;

    static Budget Read(const DM::WeaponViewController& controller);
    bool CanAfford(DM::PlayerAbility& ability) const;
    void Pay(DM::PlayerAbility& ability);
};

// A beast tile as it looks.
struct BoardTile {
    Engine::Ref<DM::Entity> entity;
    Engine::Ref<Engine::Collider2D> collider;
    std::string name;
    bool vital = false;
    bool core = false;
    bool scale = false;
    bool invulnerable = false;
    // A broken tile of this kind hides and stops no shot (its collision goes with it).
    bool hidesWhenBroken = false;
    int32_t maxHealth = 0;
    Engine::Vector2 center;
    std::vector<int32_t> neighbours;
    // For a core: the tiles of its limb, which its fall shatters.
    std::vector<int32_t> limb;
};

// An attack the beast shows on the floor.
struct Threat {
    Engine::Ref<DM::BeastAttack> attack;
    bool strikes = false;  // deals damage (a status-field attack leaves a field)
    int32_t damage = 0;
    std::vector<int32_t> carriers;
    int32_t carriersNeeded = 0;
};

// An arcane beast's glyph group: its cores stay shielded while one of its scales lives.
struct GlyphGroup {
    std::vector<int32_t> cores;
    std::vector<int32_t> scales;
};

// A status field on the floor, or one a shown attack will leave: it acts on
// the avatar standing in it when the player next chooses.
struct FieldArea {
    Engine::Vector2 center;
    float radius = 0.0f;
};

// The body, the shown attacks and the fields, as read once per choice.
struct BoardLayout {
    std::vector<BoardTile> tiles;
    std::vector<Threat> threats;
    std::vector<FieldArea> fields;
    std::vector<GlyphGroup> glyphGroups;
    std::unordered_map<const void*, int32_t> byEntity;
    std::unordered_map<const void*, int32_t> byCollider;
    float stepSize = 100.0f;
    // The avatar's entity (an area may take it in) and its size.
    Engine::Ref<DM::Entity> avatarEntity;
    float avatarRadius = 0.0f;

    int32_t IndexOf(const DM::Entity* entity) const;
    int32_t IndexOfCollider(const Engine::Collider2D* collider) const;
};

// The fight as the player sees it, or expects it after some shots.
struct Board {
    std::shared_ptr<const BoardLayout> layout;
    std::vector<int32_t> health;
    std::vector<int32_t> block;
    // Tiles nothing hurts now (barriers, glyph-shielded cores, as their look shows).
    std::vector<bool> shielded;
    // Condition bars: buildup and its maximum, per condition type (Anger .. Weak).
    std::array<int32_t, 5> buildup{};
    std::array<int32_t, 5> buildupMax{};
    // A condition that fills on this turn: the beast skips this round's strike
    // (stun, slow) or strikes weakened.
    std::array<bool, 5> gained{};
    bool resolveSkipped = false;
    bool weakened = false;
    // Shown attacks a shot has distracted (they strike nothing this turn), by threat.
    std::vector<bool> distracted;
    Engine::Vector2 avatar;
    int32_t avatarHealth = 0;
    int32_t avatarMaxHealth = 0;
    int32_t avatarBlock = 0;
    Budget budget;
    int32_t flee = 0;
    // The weapon moves the avatar with its shots: where it stands counts.
    bool avatarMoves = false;

    static Board Read(DM::FightManager& fight);
    bool Alive(int32_t tile) const { return health[static_cast<size_t>(tile)] > 0; }
    // The collider's tile broke in this picture and no longer stops shots.
    bool Passable(const Engine::Collider2D& collider) const;
    bool BeastDead() const;
};

// What one use of an ability is expected to do.
struct ShotValue {
    double value = 0.0;  // the gains; the standing at the turn's end is TerminalValue's
    Board after;
    int32_t damage = 0;
    std::vector<int32_t> broken;
    // The first projectile's path (where a moving avatar ends up).
    ShotPath path;
    bool win = false;
};

// How a board stands if the turn ends on it: the shown attacks that would
// strike the avatar where it stands, and (for an avatar that moves) its
// distance to the nearest living vital core.
double TerminalValue(const Board& board);

// Judges one use of `ability` whose projectiles start as `flights` (one per
// projectile; `projectiles` the matching objects, for the effects' records).
ShotValue JudgeShot(const Board& board, DM::PlayerAbility& ability, const std::vector<FlightStart>& flights,
                    const std::vector<Engine::Ref<DM::Projectile>>& projectiles);

// The flights an ability that is not aimed yet would fly at `angle` from the
// board's avatar (the player's picture of its preview).
std::vector<FlightStart> PictureFlights(const Board& board, DM::PlayerAbility& ability, float angle,
                                        std::vector<Engine::Ref<DM::Projectile>>& projectiles);

// The best follow-up value (gains plus standing) of one more shot from `board`
// with the abilities that may be chosen, over `directions` evenly spread
// angles; TerminalValue(board) when nothing affordable does better.
double BestFollowUp(const Board& board, const std::vector<Engine::Ref<DM::PlayerAbility>>& choosable, int32_t directions);

} // namespace Runner
