#pragma once
// BeastRecipe: the small description a designer writes for one beast, from
// which the kit builds its prefab, its animator controller and its clips.
//
// A beast is a set of plates. A plate is an outline that one scale pattern
// covers with tiles (the single pattern makes the outline itself one tile).
// Named parts take the tile nearest their point; regions give the remaining
// tiles their bone, kind and health; a plate's defaults cover the rest.
// Bones hold the tiles and their cores; attacks are areas on the floor; plans
// are the animator triggers the brain sets, each with the attacks its clip
// strikes.
//
// Sections: 1. tiles and plates, 2. attacks and plans, 3. the recipe.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/core/Vector2.h"
#include "game/battle/beast/BeastAttack.h"

namespace DM::Tools {

class KitWiring;

// ---------------------------------------------------------------- 1. tiles

enum class PatternKind { Single, Grid, Hex, Circles, PenroseP3 };

struct PatternSpec {
    PatternKind kind = PatternKind::Single;
    Engine::Vector2 origin;
    float angle = 0.0f;
    // Hex and circle radius, rhomb side.
    float size = 50.0f;
    float cellWidth = 100.0f;
    float cellHeight = 100.0f;
    bool alignToCorner = false;
    float circleResolution = 30.0f;
    // The draws of the rhomb tiling start from this seed.
    int32_t seed = 1;

    static PatternSpec Single() { return {}; }
    static PatternSpec Hex(float radius) {
        PatternSpec p;
        p.kind = PatternKind::Hex;
        p.size = radius;
        return p;
    }
    static PatternSpec Grid(float width, float height) {
        PatternSpec p;
        p.kind = PatternKind::Grid;
        p.cellWidth = width;
        p.cellHeight = height;
        return p;
    }
    static PatternSpec Circles(float radius, float resolution) {
        PatternSpec p;
        p.kind = PatternKind::Circles;
        p.size = radius;
        p.circleResolution = resolution;
        return p;
    }
    static PatternSpec Rhombs(float side, int32_t seed) {
        PatternSpec p;
        p.kind = PatternKind::PenroseP3;
        p.size = side;
        p.seed = seed;
        return p;
    }
    PatternSpec& At(Engine::Vector2 seedPoint) {
        origin = seedPoint;
        return *this;
    }
    PatternSpec& Turned(float degrees) {
        angle = degrees;
        return *this;
    }
};

// What a tile is: its part, the bone that carries it and its health.
enum class PartKind { Scale, AltScale, Core, Barrier, Solid };

struct TileRole {
    PartKind kind = PartKind::Scale;
    std::string bone;
    int32_t health = 1;
    // A glyph key of the beast's glyph data; empty for none.
    std::string glyph;
    bool startDead = false;
};

struct PlateSpec {
    std::string name;
    PatternSpec pattern;
    std::vector<Engine::Vector2> outline;
    // Tiles reaching past this polygon are cut to it (optional).
    std::vector<Engine::Vector2> clip;
    // The tiles no part or region claims, named prefix + number.
    TileRole role;
    std::string prefix = "Scale";
};

// A named tile: the one nearest `at` that no earlier part took (among those
// `within` accepts, when set).
struct PartSpec {
    std::string name;
    Engine::Vector2 at;
    TileRole role;
    bool vital = false;
    std::function<bool(Engine::Vector2)> within;
};

// The tiles whose centre `contains` accepts (the first region that does).
struct RegionSpec {
    std::function<bool(Engine::Vector2)> contains;
    TileRole role;
    std::string prefix;
};

struct BoneSpec {
    std::string name;
    // Empty: a child of the beast's root.
    std::string parent;
    // The bone sits at this part's centre, else at `at`.
    std::string atPart;
    Engine::Vector2 at;
    // Bones that die with this one.
    std::vector<std::string> linked;
};

// ---------------------------------------------------------------- 2. attacks

enum class AttackShape { Circle, Line };

struct AttackSpec {
    std::string name;
    AttackType type = AttackType::Damage;
    AttackShape shape = AttackShape::Circle;
    // A circle's centre; a line's start.
    Engine::Vector2 position;
    float radius = 200.0f;
    // A line runs `length` from its start at `angle` degrees (0 along +x).
    float length = 500.0f;
    float angle = 90.0f;
    // Parts that carry the attack, and how many of them must live (0: all).
    std::vector<std::string> carriers;
    int32_t necessary = 0;
    // The field a status-field attack leaves (an address).
    std::string statusField;
    // A ball rolls along a line attack's path.
    bool damageBall = false;
    // Mirrored with the beast's flip constraint.
    bool flips = false;
};

// A thorn: the part fires this attack at the start of every resolve and
// spends itself; its visuals fly from the tile to `target`.
struct ThornSpec {
    std::string part;
    AttackSpec attack;
    Engine::Vector2 target;
};

// A region of the arena a brain names; a regular polygon.
struct AreaSpec {
    std::string name;
    Engine::Vector2 position;
    int32_t sides = 3;
    float radius = 400.0f;
    float angle = 90.0f;
};

enum class PlanKind {
    // Sets up (the freeze), strikes its attacks in the resolve, resolves.
    Turn,
    // Started during the player's turn; strikes and resolves when the resolve comes.
    Reaction,
    // A triggered animation: sets up at once, resolves without striking.
    Triggered,
};

struct PlanSpec {
    std::string trigger;
    std::vector<std::string> attacks;
    PlanKind kind = PlanKind::Turn;
    // With a side bool: while the brain's side flag (written to `side`) is
    // set, the plan plays its flipped state, which strikes these instead.
    std::string side;
    std::vector<std::string> flipped;
};

// ---------------------------------------------------------------- 3. the recipe

struct BeastRecipe {
    std::string name;
    // The prefab's address and file (relative to the content folder).
    std::string address;
    std::string file;
    std::string identity;
    // An authored controller (its address) or, when empty, one the kit writes
    // at "<address>/Controller" with a clip per plan at "<address>/Clips/<trigger>".
    std::string controller;
    std::string controllerFile;  // generated: relative to the content folder
    std::string clipFolder;      // generated: relative to the content folder

    float arenaSize = 2400.0f;
    Engine::Vector2 start = Engine::Vector2(0.0f, -600.0f);
    Engine::Vector2 ambush = Engine::Vector2(-500.0f, -450.0f);

    std::vector<PlateSpec> plates;
    std::vector<PartSpec> parts;
    std::vector<RegionSpec> regions;
    std::vector<BoneSpec> bones;
    std::vector<AttackSpec> attacks;
    std::vector<ThornSpec> thorns;
    std::vector<AreaSpec> areas;
    std::vector<PlanSpec> plans;
    // The attacks of both openings (the fight's first round).
    std::vector<std::string> openingAttacks;
    // Triggers the brain sets that start no animation of their own.
    std::vector<std::string> extraTriggers;

    const Engine::TypeInfo* brain = nullptr;
    std::function<void(KitWiring&)> wire;

    // The beast's glyph data (an address) when its tiles carry glyphs.
    std::string glyphs;
    // Bones the tutorial hides while it points at the body (tutorial beasts only).
    std::vector<std::string> tutorialHides;
    // The kit writes the floor areas into the meshes and lets each clip
    // show only its own attacks (generated controllers).
    bool drawAttacks = true;
    // The beast's motes spill from its cores only: each dropper's share of the
    // level's motes is rounded on its own, so a mote dropper on every tile of a
    // large body would get less than half a mote each and nothing would drop.
    bool motesFromCores = true;
    // Keep the pattern generator that shaped each plate on the beast, as the
    // designer left it (inactive, so it takes no part in the fight).
    bool keepPatterns = true;

    // The battle test offers one configuration per weapon for this beast, at
    // this level in this biome (an address); none when the level is 0.
    std::string configBiome;
    int32_t configLevel = 0;

    std::string soundName = "Roar";
    std::string soundEvent;
    std::string shakeName = "Stomp";
    std::string shakeAddress = "Battle/Shakes/Stomp";
};

} // namespace DM::Tools
