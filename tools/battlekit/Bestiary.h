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

inline std::vector<BeastRecipe> Bestiary() {
    return {TestBeastRecipe(), TutorialBeastRecipe()};
}

} // namespace DM::Tools
