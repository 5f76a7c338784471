#pragma once
// Bestiary: the recipes of every shipped beast. Each beast is a few plates
// cut by one scale pattern, named parts on bones, attacks on the floor and
// the plans its brain sets; the kit (BattleKit.h) builds the rest.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "game/battle/beast/brains/BeastPlanNames.h"
#include "game/battle/beast/brains/StarterBrain.h"
#include "tools/battlekit/BeastRecipe.h"

namespace DM::Tools {

namespace Shapes {

// An ellipse of these half-axes around a centre, counter-clockwise.
inline std::vector<Engine::Vector2> Ellipse(float halfWidth, float halfHeight, int points,
                                            Engine::Vector2 center = Engine::Vector2(0.0f, 0.0f)) {
    std::vector<Engine::Vector2> outline;
    for (int i = 0; i < points; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
        outline.emplace_back(center.x + halfWidth * std::cos(a), center.y + halfHeight * std::sin(a));
    }
    return outline;
}

inline TileRole Role(PartKind kind, const std::string& bone, int health) {
    TileRole role;
    role.kind = kind;
    role.bone = bone;
    role.health = health;
    return role;
}

// A beast whose controller and clips the kit writes, at the bestiary's paths.
inline BeastRecipe Named(const std::string& name, const std::string& identity) {
    BeastRecipe r;
    r.name = name;
    r.address = "Battle/Beasts/" + name;
    r.file = "prefabs/battle/beast/" + name + ".json";
    r.identity = identity;
    r.controllerFile = "animation/battle/beasts/" + name + "Controller.json";
    r.clipFolder = "animation/battle/beasts";
    return r;
}

inline AttackSpec Circle(const std::string& name, Engine::Vector2 at, float radius, std::vector<std::string> carriers) {
    AttackSpec a;
    a.name = name;
    a.position = at;
    a.radius = radius;
    a.carriers = std::move(carriers);
    return a;
}

inline PlanSpec Plan(const std::string& trigger, std::vector<std::string> attacks, PlanKind kind = PlanKind::Turn) {
    PlanSpec p;
    p.trigger = trigger;
    p.attacks = std::move(attacks);
    p.kind = kind;
    return p;
}

// A plan that strikes `left` while the side flag in `side` is clear and `right` while it is set.
inline PlanSpec SidePlan(const std::string& trigger, const std::string& side, std::vector<std::string> left,
                         std::vector<std::string> right) {
    PlanSpec p = Plan(trigger, std::move(left));
    p.side = side;
    p.flipped = std::move(right);
    return p;
}

} // namespace Shapes

// The first fighting beast: a field of hex scales, the vital core at the
// centre on its own bone, a barrier left of it, and a tail (linked from the
// body) right of x = 170 around a core of its own. One bite, carried by the
// vital core, covers the avatar's start.
inline BeastRecipe TestBeastRecipe() {
    using namespace Shapes;
    BeastRecipe r;
    r.name = "TestBeast";
    r.address = "Battle/Beasts/TestBeast";
    r.file = "prefabs/battle/beast/TestBeast.json";
    r.identity = "Battle/Beasts/Hexback";
    r.controller = "Battle/Beasts/TestBeast/Controller";
    r.soundEvent = "event:/Beasts/TestBeast/Roar";
    r.drawAttacks = false;
    r.keepPatterns = false;
    r.brain = &Engine::TypeOf<StarterBrain>();

    PlateSpec body;
    body.name = "Body";
    body.pattern = PatternSpec::Hex(60.0f);
    body.outline = Ellipse(340.0f, 170.0f, 24);
    body.role = Role(PartKind::Scale, "Body", 1);
    r.plates.push_back(body);

    const float tailLine = 170.0f;
    r.parts.push_back({"VitalCore", {0.0f, 0.0f}, Role(PartKind::Core, "Heart", 3), true, {}});
    r.parts.push_back({"Barrier", {-120.0f, 0.0f}, Role(PartKind::Barrier, "Body", 2), false, {}});
    r.parts.push_back({"TailCore", {tailLine, 0.0f}, Role(PartKind::Core, "Tail", 2), false,
                       [tailLine](Engine::Vector2 c) { return c.x > tailLine; }});
    r.regions.push_back({[tailLine](Engine::Vector2 c) { return c.x > tailLine; }, Role(PartKind::Scale, "Tail", 1),
                         "TailScale"});

    r.bones.push_back({"Body", "", "", {}, {"Tail"}});
    r.bones.push_back({"Heart", "Body", "VitalCore", {}, {}});
    r.bones.push_back({"Tail", "", "TailCore", {}, {}});

    AttackSpec bite;
    bite.name = "Bite";
    bite.position = r.start;
    bite.radius = 220.0f;
    bite.carriers = {"VitalCore"};
    r.attacks.push_back(bite);
    return r;
}

// The tutorial beast: the test beast under another name, with the tutorial's
// highlight data naming the body.
inline BeastRecipe TutorialBeastRecipe() {
    BeastRecipe r = TestBeastRecipe();
    r.name = "TutorialBeast";
    r.address = "Battle/Beasts/TutorialBeast";
    r.file = "prefabs/battle/beast/TutorialBeast.json";
    r.tutorialHides = {"Body"};
    return r;
}

// The forest's first beast, met in the first hunt: the test beast's hex body
// with a bite at the front and a tail lash to its right, carried by the tail
// core (breaking the tail ends the lash).
inline BeastRecipe EmberdrakeRecipe() {
    using namespace Shapes;
    BeastRecipe r = TestBeastRecipe();
    const BeastRecipe named = Named("Emberdrake", "Beasts/Emberdrake");
    r.name = named.name;
    r.address = named.address;
    r.file = named.file;
    r.identity = named.identity;
    r.controller.clear();
    r.controllerFile = named.controllerFile;
    r.clipFolder = named.clipFolder;
    r.soundEvent.clear();
    r.drawAttacks = true;
    r.keepPatterns = true;
    r.configBiome = "Biomes/Forest";
    r.configLevel = 1;
    r.attacks.push_back(Circle("TailLash", {640.0f, -120.0f}, 260.0f, {"TailCore"}));
    r.openingAttacks = {"Bite"};
    r.plans.push_back(Plan(BeastPlanNames::Basic, {"Bite", "TailLash"}));
    return r;
}

inline std::vector<BeastRecipe> Bestiary() {
    return {TestBeastRecipe(), TutorialBeastRecipe(), EmberdrakeRecipe()};
}

} // namespace DM::Tools
