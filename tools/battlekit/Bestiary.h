#pragma once
// Bestiary: the recipes of every shipped beast. Each beast is a few plates
// cut by one scale pattern, named parts on bones, attacks on the floor and
// the plans its brain sets; the kit (BattleKit.h) builds the rest.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "game/battle/beast/brains/BeastPlanNames.h"
#include "game/battle/beast/brains/BeetleBrain.h"
#include "game/battle/beast/brains/BirdBrain.h"
#include "game/battle/beast/brains/FrogBrain.h"
#include "game/battle/beast/brains/MiniBeastBrain.h"
#include "game/battle/beast/brains/RiggedBoarBrain.h"
#include "game/battle/beast/brains/RiggedFrogBrain.h"
#include "game/battle/beast/brains/RiggedSharkBrain.h"
#include "game/battle/beast/brains/SharkBrain.h"
#include "game/battle/beast/brains/StarterBrain.h"
#include "game/battle/beast/brains/TestBrain.h"
#include "game/battle/beast/brains/TigerBrain.h"
#include "game/battle/beast/brains/TurtleBrain.h"
#include "game/battle/beast/brains/TutorialBrain.h"
#include "game/core/FlipConstraint.h"
#include "tools/battlekit/BattleKit.h"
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

inline std::vector<Engine::Vector2> Quad(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c, Engine::Vector2 d) {
    return {a, b, c, d};
}

// A regular polygon of `sides` corners, the first at `angle` degrees.
inline std::vector<Engine::Vector2> Regular(Engine::Vector2 center, float radius, int sides, float angle = 0.0f) {
    std::vector<Engine::Vector2> outline;
    for (int i = 0; i < sides; ++i) {
        const float a = (angle + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * 0.017453292f;
        outline.emplace_back(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
    }
    return outline;
}

// The band between two radii from angle a0 to a1 (degrees), each arc in `arc` steps.
inline std::vector<Engine::Vector2> Sector(Engine::Vector2 center, float inner, float outer, float a0, float a1, int arc) {
    std::vector<Engine::Vector2> outline;
    for (int i = 0; i <= arc; ++i) {
        const float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(arc)) * 0.017453292f;
        outline.emplace_back(center.x + outer * std::cos(a), center.y + outer * std::sin(a));
    }
    for (int i = arc; i >= 0; --i) {
        const float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(arc)) * 0.017453292f;
        outline.emplace_back(center.x + inner * std::cos(a), center.y + inner * std::sin(a));
    }
    return outline;
}

inline PlateSpec Plate(const std::string& name, PatternSpec pattern, std::vector<Engine::Vector2> outline, TileRole role,
                       const std::string& prefix, bool clipToOutline) {
    PlateSpec p;
    p.name = name;
    p.pattern = pattern;
    p.outline = std::move(outline);
    if (clipToOutline) p.clip = p.outline;
    p.role = role;
    p.prefix = prefix;
    return p;
}

inline PartSpec Part(const std::string& name, Engine::Vector2 at, TileRole role, bool vital = false) {
    PartSpec p;
    p.name = name;
    p.at = at;
    p.role = std::move(role);
    p.vital = vital;
    return p;
}

inline TileRole Glyph(TileRole role, const std::string& glyph) {
    role.glyph = glyph;
    return role;
}

inline RegionSpec Region(std::function<bool(Engine::Vector2)> contains, TileRole role, const std::string& prefix) {
    RegionSpec r;
    r.contains = std::move(contains);
    r.role = std::move(role);
    r.prefix = prefix;
    return r;
}

inline BoneSpec Bone(const std::string& name, const std::string& parent, const std::string& atPart,
                     std::vector<std::string> linked = {}) {
    BoneSpec b;
    b.name = name;
    b.parent = parent;
    b.atPart = atPart;
    b.linked = std::move(linked);
    return b;
}

inline BoneSpec BoneAt(const std::string& name, const std::string& parent, Engine::Vector2 at,
                       std::vector<std::string> linked = {}) {
    BoneSpec b = Bone(name, parent, "", std::move(linked));
    b.at = at;
    return b;
}

inline AttackSpec Line(const std::string& name, Engine::Vector2 start, float angle, float length, float radius,
                       std::vector<std::string> carriers) {
    AttackSpec a;
    a.name = name;
    a.shape = AttackShape::Line;
    a.position = start;
    a.angle = angle;
    a.length = length;
    a.radius = radius;
    a.carriers = std::move(carriers);
    return a;
}

inline AttackSpec Field(const std::string& name, Engine::Vector2 at, float radius, const std::string& field,
                        std::vector<std::string> carriers) {
    AttackSpec a = Circle(name, at, radius, std::move(carriers));
    a.type = AttackType::StatusField;
    a.statusField = field;
    return a;
}

inline AttackSpec Flipping(AttackSpec a) {
    a.flips = true;
    return a;
}

inline AttackSpec Needing(AttackSpec a, int necessary) {
    a.necessary = necessary;
    return a;
}

inline AreaSpec Area(const std::string& name, Engine::Vector2 at, int sides, float radius, float angle) {
    AreaSpec a;
    a.name = name;
    a.position = at;
    a.sides = sides;
    a.radius = radius;
    a.angle = angle;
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
    r.motesFromCores = false;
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

// The tutorial beast: the test beast's hex body with its second core as a
// head on the right (its bone linked from the body), and the tutorial's
// highlight data naming the body. While the head lives it bites ahead or
// swipes the side the avatar stands at; with the head broken it only nips.
inline BeastRecipe TutorialBeastRecipe() {
    using namespace Shapes;
    BeastRecipe r = TestBeastRecipe();
    const BeastRecipe named = Named("TutorialBeast", "Beasts/TutorialHexback");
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
    r.motesFromCores = true;
    r.brain = &Engine::TypeOf<TutorialBrain>();
    r.tutorialHides = {"Body"};
    // Outside its tutorials it fights as any beast (the tutorials' quests start it at level 2).
    r.configBiome = "Biomes/Forest";
    r.configLevel = 2;
    for (PartSpec& part : r.parts)
        if (part.name == "TailCore") {
            part.name = "HeadCore";
            part.role.bone = "Head";
        }
    for (RegionSpec& region : r.regions) {
        region.role.bone = "Head";
        region.prefix = "HeadScale";
    }
    for (BoneSpec& bone : r.bones) {
        if (bone.name == "Tail") {
            bone.name = "Head";
            bone.atPart = "HeadCore";
        }
        for (std::string& linked : bone.linked)
            if (linked == "Tail") linked = "Head";
    }
    r.attacks.push_back(Circle("SwipeLeft", {-700.0f, -120.0f}, 280.0f, {"HeadCore"}));
    r.attacks.push_back(Circle("SwipeRight", {700.0f, -120.0f}, 280.0f, {"HeadCore"}));
    r.attacks.push_back(Circle("Nip", {0.0f, -600.0f}, 180.0f, {"VitalCore"}));
    r.attacks.push_back(Circle("NipLeft", {-640.0f, -120.0f}, 200.0f, {"VitalCore"}));
    r.attacks.push_back(Circle("NipRight", {640.0f, -120.0f}, 200.0f, {"VitalCore"}));
    r.openingAttacks = {"Bite"};
    r.plans.push_back(Plan(BeastPlanNames::TutorialFront, {"Bite"}));
    r.plans.push_back(SidePlan(BeastPlanNames::TutorialSide, BeastPlanNames::SecondSideParameter, {"SwipeLeft"}, {"SwipeRight"}));
    r.plans.push_back(Plan(BeastPlanNames::TutorialWeakFront, {"Nip"}));
    r.plans.push_back(SidePlan(BeastPlanNames::TutorialWeakSide, BeastPlanNames::SecondSideParameter, {"NipLeft"}, {"NipRight"}));
    r.wire = [](KitWiring& k) { k.Brain<TutorialBrain>()->headCore = k.Tile("HeadCore"); };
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
    r.motesFromCores = true;
    r.configBiome = "Biomes/Forest";
    r.configLevel = 1;
    // The drake shows its heart at the front of its body, so a first hunter
    // reaches it; it bites whoever comes close.
    for (PartSpec& part : r.parts) {
        if (part.name == "VitalCore") {
            part.at = Engine::Vector2(0.0f, -104.0f);
            part.role.health = 8;
        }
        // Its barrier shields the heart's back, not the hunter's way in.
        if (part.name == "Barrier") part.at = Engine::Vector2(0.0f, 0.0f);
    }
    r.attacks[0].position = Engine::Vector2(0.0f, -390.0f);
    r.attacks[0].radius = 240.0f;
    r.attacks.push_back(Circle("TailLash", {640.0f, -120.0f}, 260.0f, {"TailCore"}));
    r.openingAttacks = {"Bite"};
    r.plans.push_back(Plan(BeastPlanNames::Basic, {"Bite", "TailLash"}));
    return r;
}

// The forest stag: a body of square bark plates (the grid pattern, cut to
// its silhouette), a crown of antler tiles whose two thorns strike ahead of
// it every resolve, and a pelvis core on the hind bone (linked from the
// body). Its brain reads where the avatar stands: close by it tramples and
// bucks, at either flank it gores or kicks that side, far off it bellows.
inline BeastRecipe ThornstagRecipe() {
    using namespace Shapes;
    BeastRecipe r = Named("Thornstag", "Beasts/Thornstag");
    r.brain = &Engine::TypeOf<TigerBrain>();
    r.configBiome = "Biomes/Forest";
    r.configLevel = 2;
    // The body's silhouette with the antler crown rising from the head.
    std::vector<Engine::Vector2> outline;
    for (const Engine::Vector2& p : Ellipse(330.0f, 170.0f, 28)) {
        if (p.x < -150.0f && p.y > 60.0f) continue;
        if (p.x < -150.0f && p.y <= 60.0f && outline.size() > 0 && outline.back().x > -150.0f && outline.back().y > 60.0f) {
            for (const Engine::Vector2& crown : {Engine::Vector2(-150.0f, 150.0f), Engine::Vector2(-120.0f, 360.0f),
                                                 Engine::Vector2(-200.0f, 385.0f), Engine::Vector2(-280.0f, 385.0f),
                                                 Engine::Vector2(-360.0f, 360.0f), Engine::Vector2(-340.0f, 60.0f)})
                outline.push_back(crown);
        }
        outline.push_back(p);
    }
    r.plates.push_back(Plate("Body", PatternSpec::Grid(80.0f, 80.0f).At({1.0f, 0.0f}), outline, Role(PartKind::Scale, "Body", 1),
                             "Scale", true));
    r.regions.push_back(Region([](Engine::Vector2 c) { return c.y > 170.0f; }, Role(PartKind::AltScale, "Body", 1), "Antler"));
    r.parts.push_back(Part("Heart", {-120.0f, 0.0f}, Role(PartKind::Core, "Heart", 4), true));
    r.parts.push_back(Part("Pelvis", {200.0f, 0.0f}, Role(PartKind::Core, "Hind", 3)));
    r.parts.push_back(Part("Brow", {-280.0f, 40.0f}, Role(PartKind::Barrier, "Body", 2)));
    r.parts.push_back(Part("ThornLeft", {-320.0f, 330.0f}, Role(PartKind::Scale, "Body", 1)));
    r.parts.push_back(Part("ThornRight", {-160.0f, 330.0f}, Role(PartKind::Scale, "Body", 1)));
    r.regions.push_back(Region([](Engine::Vector2 c) { return c.x > 80.0f; }, Role(PartKind::Scale, "Hind", 1), "HindScale"));
    r.bones.push_back(BoneAt("Body", "", {0.0f, 0.0f}, {"Hind"}));
    r.bones.push_back(Bone("Heart", "Body", "Heart"));
    r.bones.push_back(Bone("Hind", "", "Pelvis"));

    r.attacks.push_back(Circle("Trample", {-60.0f, -330.0f}, 300.0f, {"Heart"}));
    r.attacks.push_back(Circle("Buck", {160.0f, 330.0f}, 300.0f, {"Pelvis"}));
    r.attacks.push_back(Circle("Gore", {-820.0f, 0.0f}, 320.0f, {"Heart"}));
    r.attacks.push_back(Circle("Kick", {820.0f, 0.0f}, 320.0f, {"Pelvis"}));
    r.attacks.push_back(Circle("BellowLow", {0.0f, -680.0f}, 300.0f, {"Heart"}));
    r.attacks.push_back(Circle("BellowHigh", {0.0f, 680.0f}, 300.0f, {"Heart"}));
    ThornSpec left;
    left.part = "ThornLeft";
    left.attack = Circle("ThornVolleyLeft", {-700.0f, -420.0f}, 190.0f, {});
    left.target = left.attack.position;
    r.thorns.push_back(left);
    ThornSpec right;
    right.part = "ThornRight";
    right.attack = Circle("ThornVolleyRight", {-300.0f, -640.0f}, 190.0f, {});
    right.target = right.attack.position;
    r.thorns.push_back(right);

    r.openingAttacks = {"BellowLow"};
    r.plans.push_back(Plan(BeastPlanNames::TigerCentre, {"Trample", "Buck"}));
    r.plans.push_back(Plan(BeastPlanNames::TigerCentreWithoutPelvis, {"Trample"}));
    r.plans.push_back(SidePlan(BeastPlanNames::TigerSide, BeastPlanNames::FirstSideParameter, {"Gore"}, {"Kick"}));
    r.plans.push_back(SidePlan(BeastPlanNames::TigerFar, BeastPlanNames::FirstSideParameter, {"BellowLow"}, {"BellowHigh"}));
    r.wire = [](KitWiring& k) { k.Brain<TigerBrain>()->corePelvis = k.Tile("Pelvis"); };
    return r;
}

// The forest wolf, a rigged beast: a few large hand-drawn plates, one tile
// each (the single pattern), from snout to tail. The skull is its vital
// core; the chest core's bone is linked to the haunch's, so breaking the
// chest blasts the whole hind part and its barrier neck with it. The flank is
// solid hide that shots pass through.
inline BeastRecipe BristlewolfRecipe() {
    using namespace Shapes;
    BeastRecipe r = Named("Bristlewolf", "Beasts/Bristlewolf");
    r.brain = &Engine::TypeOf<RiggedBoarBrain>();
    r.configBiome = "Biomes/Forest";
    r.configLevel = 2;
    // The body's outline runs through these columns, top and bottom.
    const float xs[] = {-420.0f, -300.0f, -180.0f, -40.0f, 100.0f, 240.0f, 360.0f};
    const float top[] = {40.0f, 70.0f, 110.0f, 130.0f, 120.0f, 100.0f, 60.0f};
    const float bottom[] = {-40.0f, -60.0f, -90.0f, -110.0f, -110.0f, -90.0f, -50.0f};
    const char* names[] = {"Snout", "Skull", "Neck", "Chest", "Flank", "Haunch"};
    for (int i = 0; i < 6; ++i) {
        r.plates.push_back(Plate(names[i], PatternSpec::Single(),
                                 Quad({xs[i], bottom[i]}, {xs[i + 1], bottom[i + 1]}, {xs[i + 1], top[i + 1]}, {xs[i], top[i]}),
                                 Role(PartKind::Scale, "Body", 2), names[i], false));
    }
    r.plates.push_back(Plate("Tail", PatternSpec::Single(),
                             Quad({360.0f, -50.0f}, {520.0f, 20.0f}, {500.0f, 90.0f}, {360.0f, 60.0f}),
                             Role(PartKind::Scale, "Hind", 1), "Tail", false));
    r.plates.push_back(Plate("Jaw", PatternSpec::Single(),
                             Quad({-310.0f, -130.0f}, {-190.0f, -160.0f}, {-180.0f, -90.0f}, {-300.0f, -60.0f}),
                             Role(PartKind::Scale, "Head", 3), "Jaw", false));
    r.plates.push_back(Plate("Mane", PatternSpec::Single(),
                             Quad({-180.0f, 110.0f}, {-40.0f, 130.0f}, {-60.0f, 230.0f}, {-200.0f, 190.0f}),
                             Role(PartKind::AltScale, "Body", 2), "Mane", false));
    r.plates.push_back(Plate("ForeLeg", PatternSpec::Single(),
                             Quad({-40.0f, -110.0f}, {-40.0f, -260.0f}, {60.0f, -260.0f}, {60.0f, -110.0f}),
                             Role(PartKind::Scale, "Body", 2), "ForeLeg", false));
    r.plates.push_back(Plate("HindLeg", PatternSpec::Single(),
                             Quad({240.0f, -90.0f}, {230.0f, -250.0f}, {330.0f, -250.0f}, {330.0f, -70.0f}),
                             Role(PartKind::Scale, "Hind", 2), "HindLeg", false));
    // A part takes the plate whose tile lies nearest its point.
    r.parts.push_back(Part("Skull", {-240.0f, 0.0f}, Role(PartKind::Core, "Head", 6), true));
    r.parts.push_back(Part("Snout", {-360.0f, 0.0f}, Role(PartKind::Scale, "Head", 2)));
    r.parts.push_back(Part("Neck", {-110.0f, 0.0f}, Role(PartKind::Barrier, "Body", 2)));
    r.parts.push_back(Part("Chest", {30.0f, 0.0f}, Role(PartKind::Core, "Body", 4)));
    r.parts.push_back(Part("Flank", {170.0f, 0.0f}, Role(PartKind::Solid, "Hind", 3)));
    r.parts.push_back(Part("Haunch", {300.0f, 0.0f}, Role(PartKind::Core, "Hind", 3)));
    r.bones.push_back(Bone("Head", "", "Skull"));
    r.bones.push_back(Bone("Body", "", "Chest", {"Hind"}));
    r.bones.push_back(Bone("Hind", "", "Haunch"));

    r.attacks.push_back(Circle("Thrash", {-40.0f, -320.0f}, 320.0f, {"Chest"}));
    r.attacks.push_back(Circle("Lunge", {-820.0f, -40.0f}, 300.0f, {"Skull"}));
    r.attacks.push_back(Circle("Kick", {800.0f, -40.0f}, 300.0f, {"Haunch"}));
    r.attacks.push_back(Circle("HowlLow", {0.0f, -680.0f}, 300.0f, {"Skull"}));
    r.attacks.push_back(Circle("HowlHigh", {0.0f, 660.0f}, 300.0f, {"Skull"}));

    r.openingAttacks = {"HowlLow"};
    r.plans.push_back(Plan(BeastPlanNames::BoarFixed, {"Thrash", "HowlLow"}));
    r.plans.push_back(Plan(BeastPlanNames::BoarCentre, {"Thrash"}));
    r.plans.push_back(SidePlan(BeastPlanNames::BoarSide, BeastPlanNames::FirstSideParameter, {"Lunge"}, {"Kick"}));
    // The side flag is set for the right and bottom wedges: far below, the low howl.
    r.plans.push_back(SidePlan(BeastPlanNames::BoarFar, BeastPlanNames::FirstSideParameter, {"HowlHigh"}, {"HowlLow"}));
    return r;
}

// The ash bird of the forest: a hex breast with two great wing feathers and
// two leg cores beneath. Close by it rakes with its talons while a leg
// stands; at either flank it sweeps the wing of that side; far off it dives
// along a lane while its right leg holds, else it pecks.
inline BeastRecipe AshwingRecipe() {
    using namespace Shapes;
    BeastRecipe r = Named("Ashwing", "Beasts/Ashwing");
    r.brain = &Engine::TypeOf<BirdBrain>();
    r.configBiome = "Biomes/Forest";
    r.configLevel = 3;
    const std::vector<Engine::Vector2> breast = Ellipse(200.0f, 140.0f, 24);
    r.plates.push_back(Plate("Breast", PatternSpec::Hex(42.0f), breast, Role(PartKind::Scale, "Body", 1), "Scale", true));
    // Each wing meets the breast along three of its outline's corners.
    r.plates.push_back(Plate("WingLeft", PatternSpec::Single(),
                             {breast[13], breast[12], breast[11], {-420.0f, 150.0f}, {-560.0f, 40.0f}, {-420.0f, -70.0f}},
                             Role(PartKind::AltScale, "Body", 3), "Wing", false));
    r.plates.push_back(Plate("WingRight", PatternSpec::Single(),
                             {breast[23], breast[0], breast[1], {420.0f, 150.0f}, {560.0f, 40.0f}, {420.0f, -70.0f}},
                             Role(PartKind::AltScale, "Body", 3), "Wing", false));
    r.plates.push_back(Plate("LegLeft", PatternSpec::Single(),
                             {breast[16], breast[17], {-80.0f, -260.0f}, {-150.0f, -240.0f}}, Role(PartKind::Core, "Legs", 2),
                             "Leg", false));
    r.plates.push_back(Plate("LegRight", PatternSpec::Single(),
                             {breast[19], breast[20], {150.0f, -240.0f}, {80.0f, -260.0f}}, Role(PartKind::Core, "Legs", 2),
                             "Leg", false));
    r.parts.push_back(Part("Heart", {0.0f, 20.0f}, Role(PartKind::Core, "Heart", 4), true));
    r.parts.push_back(Part("Beak", {0.0f, -110.0f}, Role(PartKind::Barrier, "Body", 2)));
    r.parts.push_back(Part("LegCoreLeft", {-110.0f, -210.0f}, Role(PartKind::Core, "Legs", 2)));
    r.parts.push_back(Part("LegCoreRight", {110.0f, -210.0f}, Role(PartKind::Core, "Legs", 2)));
    r.parts.push_back(Part("WingFeatherLeft", {-420.0f, 40.0f}, Role(PartKind::AltScale, "Body", 3)));
    r.parts.push_back(Part("WingFeatherRight", {420.0f, 40.0f}, Role(PartKind::AltScale, "Body", 3)));
    r.bones.push_back(BoneAt("Body", "", {0.0f, 0.0f}));
    r.bones.push_back(Bone("Heart", "Body", "Heart"));
    r.bones.push_back(BoneAt("Legs", "Body", {0.0f, -220.0f}));

    r.attacks.push_back(Needing(Circle("Talons", {0.0f, -380.0f}, 300.0f, {"LegCoreLeft", "LegCoreRight"}), 1));
    r.attacks.push_back(Circle("WingLeft", {-780.0f, 60.0f}, 320.0f, {"WingFeatherLeft"}));
    r.attacks.push_back(Circle("WingRight", {780.0f, 60.0f}, 320.0f, {"WingFeatherRight"}));
    r.attacks.push_back(Line("Dive", {0.0f, -260.0f}, -90.0f, 620.0f, 150.0f, {"LegCoreRight"}));
    r.attacks.push_back(Circle("Peck", {0.0f, -640.0f}, 240.0f, {"Heart"}));

    r.openingAttacks = {"Peck"};
    r.plans.push_back(Plan(BeastPlanNames::Centre, {"Talons"}));
    r.plans.push_back(SidePlan(BeastPlanNames::Sweep, BeastPlanNames::SecondSideParameter, {"WingLeft"}, {"WingRight"}));
    r.plans.push_back(Plan(BeastPlanNames::BirdLeg, {"Dive"}));
    r.plans.push_back(Plan(BeastPlanNames::BirdFallback, {"Peck"}));
    r.wire = [](KitWiring& k) {
        auto brain = k.Brain<BirdBrain>();
        brain->coreLegBotL = k.Tile("LegCoreLeft");
        brain->coreLegBotR = k.Tile("LegCoreRight");
    };
    return r;
}

// A grub of the forest floor: a small hex body that only ever nibbles. Its
// brain has no plans of its own, so it repeats its opening every round. The
// husk beetle names it as the minibeast it would spawn.
inline BeastRecipe GrublingRecipe() {
    using namespace Shapes;
    BeastRecipe r = Named("Grubling", "Beasts/Grubling");
    r.brain = &Engine::TypeOf<MiniBeastBrain>();
    r.configBiome = "Biomes/Forest";
    r.configLevel = 1;
    r.plates.push_back(Plate("Body", PatternSpec::Hex(40.0f), Ellipse(170.0f, 100.0f, 20), Role(PartKind::Scale, "Body", 1),
                             "Scale", false));
    r.parts.push_back(Part("Heart", {0.0f, -70.0f}, Role(PartKind::Core, "Body", 3), true));
    r.bones.push_back(BoneAt("Body", "", {0.0f, 0.0f}));
    r.attacks.push_back(Circle("Nibble", {0.0f, -380.0f}, 230.0f, {"Heart"}));
    r.openingAttacks = {"Nibble"};
    return r;
}

// The forest's armoured beetle: a carapace of solid plates (the grid pattern,
// turned) that shots pierce, over a torso core and a horn core. Its brain is
// designer data only (front, back and side areas, the cores, the grub it
// would spawn): it charges with its opening every round.
inline BeastRecipe HuskBeetleRecipe() {
    using namespace Shapes;
    BeastRecipe r = Named("HuskBeetle", "Beasts/HuskBeetle");
    r.brain = &Engine::TypeOf<BeetleBrain>();
    r.configBiome = "Biomes/Forest";
    r.configLevel = 3;
    r.plates.push_back(Plate("Carapace", PatternSpec::Grid(90.0f, 70.0f).Turned(15.0f), Ellipse(280.0f, 200.0f, 28),
                             Role(PartKind::Solid, "Body", 2), "Plate", true));
    r.plates.push_back(Plate("Horn", PatternSpec::Single(), Quad({-60.0f, -196.0f}, {60.0f, -196.0f}, {20.0f, -330.0f}, {-20.0f, -330.0f}),
                             Role(PartKind::Scale, "Horn", 2), "Horn", false));
    r.parts.push_back(Part("Torso", {0.0f, 30.0f}, Role(PartKind::Core, "Torso", 5), true));
    r.parts.push_back(Part("HornCore", {0.0f, -150.0f}, Role(PartKind::Core, "Horn", 3)));
    r.parts.push_back(Part("Shoulder", {-120.0f, -90.0f}, Role(PartKind::Scale, "Body", 1)));
    r.parts.push_back(Part("ShoulderRight", {120.0f, -90.0f}, Role(PartKind::Scale, "Body", 1)));
    r.bones.push_back(BoneAt("Body", "", {0.0f, 0.0f}, {"Horn"}));
    r.bones.push_back(Bone("Torso", "Body", "Torso"));
    r.bones.push_back(Bone("Horn", "", "HornCore"));
    r.areas.push_back(Area("Front", {0.0f, -620.0f}, 3, 420.0f, -90.0f));
    r.areas.push_back(Area("Back", {0.0f, 620.0f}, 3, 420.0f, 90.0f));
    r.areas.push_back(Area("Side", {760.0f, 0.0f}, 4, 380.0f, 45.0f));

    r.attacks.push_back(Line("HornCharge", {0.0f, -300.0f}, -90.0f, 520.0f, 170.0f, {"HornCore"}));
    r.attacks.push_back(Circle("Stamp", {0.0f, 430.0f}, 280.0f, {"Torso"}));
    r.openingAttacks = {"HornCharge", "Stamp"};
    r.wire = [](KitWiring& k) {
        auto brain = k.Brain<BeetleBrain>();
        brain->frontArea = k.Area("Front");
        brain->backArea = k.Area("Back");
        brain->sideArea = k.Area("Side");
        brain->torsoCore = k.Tile("Torso");
        brain->hornCore = k.Tile("HornCore");
        brain->miniBeastPrefab = k.Prefab("Battle/Beasts/Grubling");
    };
    return r;
}

// The marsh frog: a skin of bubbles (the circle pattern) around a heart whose
// health marks its three phases. Its eyes fire reactions when a shot hits them
// square; two warts grow back after every resolve. It spits a toxic mist when
// no field lies on the arena, lashes its tongue (or, with the tongue broken,
// bursts its sacs) to the avatar's side, or leaps at the avatar below or
// above; its attacks mirror to the avatar's side.
inline BeastRecipe MirefrogRecipe() {
    using namespace Shapes;
    BeastRecipe r = Named("Mirefrog", "Beasts/Mirefrog");
    r.brain = &Engine::TypeOf<FrogBrain>();
    r.configBiome = "Biomes/Marsh";
    r.configLevel = 3;
    r.plates.push_back(Plate("Skin", PatternSpec::Circles(45.0f, 20.0f), Ellipse(300.0f, 190.0f, 28),
                             Role(PartKind::Scale, "Body", 1), "Bubble", false));
    r.parts.push_back(Part("Heart", {0.0f, 0.0f}, Role(PartKind::Core, "Heart", 6), true));
    r.parts.push_back(Part("Tongue", {0.0f, -150.0f}, Role(PartKind::Core, "Jaw", 3)));
    r.parts.push_back(Part("EyeLeft", {-130.0f, 140.0f}, Role(PartKind::Scale, "Body", 1)));
    r.parts.push_back(Part("EyeRight", {130.0f, 140.0f}, Role(PartKind::Scale, "Body", 1)));
    r.parts.push_back(Part("SacLeft", {-230.0f, -60.0f}, Role(PartKind::AltScale, "Jaw", 2)));
    r.parts.push_back(Part("SacRight", {230.0f, -60.0f}, Role(PartKind::AltScale, "Jaw", 2)));
    r.parts.push_back(Part("WartLeft", {-90.0f, 70.0f}, Role(PartKind::Scale, "Body", 1)));
    r.parts.push_back(Part("WartRight", {90.0f, 70.0f}, Role(PartKind::Scale, "Body", 1)));
    r.parts.push_back(Part("Brow", {0.0f, 150.0f}, Role(PartKind::Barrier, "Body", 2)));
    r.regions.push_back(Region([](Engine::Vector2 c) { return c.y < -80.0f; }, Role(PartKind::AltScale, "Jaw", 1), "Belly"));
    r.bones.push_back(BoneAt("Body", "", {0.0f, 0.0f}, {"Jaw"}));
    r.bones.push_back(Bone("Heart", "Body", "Heart"));
    r.bones.push_back(Bone("Jaw", "", "Tongue"));

    // Unflipped: the lashes to the right, the leap below, the mist up right.
    r.attacks.push_back(Flipping(Circle("Croak", {0.0f, -120.0f}, 560.0f, {"Heart"})));
    r.attacks.push_back(Flipping(Line("TongueLash", {160.0f, -150.0f}, 0.0f, 900.0f, 120.0f, {"Tongue"})));
    r.attacks.push_back(Flipping(Needing(Circle("SacBurst", {640.0f, -180.0f}, 280.0f, {"SacLeft", "SacRight"}), 1)));
    r.attacks.push_back(Flipping(Circle("Leap", {0.0f, -660.0f}, 320.0f, {"Heart"})));
    r.attacks.push_back(Flipping(Field("MistSpit", {620.0f, 460.0f}, 260.0f, "Battle/StatusFields/ToxicMist", {"Heart"})));
    r.attacks.push_back(Flipping(Circle("BlinkLeft", {-500.0f, -280.0f}, 260.0f, {})));
    r.attacks.push_back(Flipping(Circle("BlinkRight", {500.0f, -280.0f}, 260.0f, {})));

    r.openingAttacks = {"Leap"};
    r.extraTriggers = {BeastPlanNames::FrogSetupTriggerA, BeastPlanNames::FrogSetupTriggerB};
    r.plans.push_back(Plan(BeastPlanNames::FrogPhaseChangeTrigger, {"Croak"}));
    r.plans.push_back(Plan(BeastPlanNames::FrogHorizontalTrigger, {"TongueLash"}));
    r.plans.push_back(Plan(BeastPlanNames::FrogHorizontalTrigger2, {"SacBurst"}));
    r.plans.push_back(Plan(BeastPlanNames::FrogVerticalTrigger, {"Leap"}));
    r.plans.push_back(Plan(BeastPlanNames::FrogNoFieldTrigger, {"MistSpit"}));
    r.plans.push_back(Plan(BeastPlanNames::FrogReactionTriggerA, {"BlinkLeft"}, PlanKind::Reaction));
    r.plans.push_back(Plan(BeastPlanNames::FrogReactionTriggerB, {"BlinkRight"}, PlanKind::Reaction));
    r.wire = [](KitWiring& k) {
        auto brain = k.Brain<FrogBrain>();
        brain->phaseCore = k.Tile("Heart");
        brain->triggerTileA = k.Tile("EyeLeft");
        brain->triggerTileB = k.Tile("EyeRight");
        brain->primaryAttackPart = k.Tile("Tongue");
        brain->secondaryAttackPartA = k.Tile("SacLeft");
        brain->secondaryAttackPartB = k.Tile("SacRight");
        brain->restoredTiles.Add(k.Tile("WartLeft"));
        brain->restoredTiles.Add(k.Tile("WartRight"));
        brain->flip = k.Flip();
    };
    return r;
}

// The bloated toad of the marsh, a rigged beast of hand-drawn plates: a gut
// core inside a ring of six warts (one starts each fight burst), a jaw
// barrier in front. One plan: it slams its belly down before it and leaves a
// quagmire where the avatar started.
inline BeastRecipe BogbloatRecipe() {
    using namespace Shapes;
    BeastRecipe r = Named("Bogbloat", "Beasts/Bogbloat");
    r.brain = &Engine::TypeOf<RiggedFrogBrain>();
    r.configBiome = "Biomes/Marsh";
    r.configLevel = 2;
    const Engine::Vector2 c(0.0f, 0.0f);
    r.plates.push_back(Plate("Gut", PatternSpec::Single(), Regular(c, 100.0f, 12, 15.0f), Role(PartKind::Core, "Body", 6),
                             "Gut", false));
    for (int i = 0; i < 6; ++i) {
        const float a0 = 15.0f + 60.0f * static_cast<float>(i);
        r.plates.push_back(Plate("Wart" + std::to_string(i), PatternSpec::Single(), Sector(c, 100.0f, 230.0f, a0, a0 + 60.0f, 2),
                                 Role(i % 2 ? PartKind::AltScale : PartKind::Scale, "Body", 2), "Wart", false));
    }
    r.parts.push_back(Part("Gut", c, Role(PartKind::Core, "Body", 6), true));
    TileRole burst = Role(PartKind::Scale, "Body", 2);
    burst.startDead = true;
    r.parts.push_back(Part("BurstWart", {165.0f, 50.0f}, burst));
    r.parts.push_back(Part("Jaw", {0.0f, -165.0f}, Role(PartKind::Barrier, "Body", 2)));
    r.bones.push_back(BoneAt("Body", "", c));

    r.attacks.push_back(Circle("BellySlam", {0.0f, -330.0f}, 290.0f, {"Gut"}));
    r.attacks.push_back(Field("Quagmire", {0.0f, -660.0f}, 240.0f, "Battle/StatusFields/Quagmire", {"Gut"}));
    r.openingAttacks = {"BellySlam"};
    r.plans.push_back(Plan(BeastPlanNames::RiggedFrogAttackTrigger, {"BellySlam", "Quagmire"}));
    return r;
}

// The marsh serpent: a long body of rhomb scales (the rhomb tiling, kept
// small so it always closes) with its head as the vital core and three body
// cores, each guarding a scale the brain arms in its set-up: breaking the
// armed scale rewards the avatar with an action and an ammo and staggers the
// serpent. It coils at the avatar's side below, crushes close by, whips its
// tail above, and snaps when its cores are gone; its attacks mirror.
inline BeastRecipe SiltSerpentRecipe() {
    using namespace Shapes;
    BeastRecipe r = Named("SiltSerpent", "Beasts/SiltSerpent");
    r.brain = &Engine::TypeOf<RiggedSharkBrain>();
    r.configBiome = "Biomes/Marsh";
    r.configLevel = 4;
    r.plates.push_back(Plate("Body", PatternSpec::Rhombs(70.0f, 7), Ellipse(360.0f, 130.0f, 28),
                             Role(PartKind::Scale, "Body", 1), "Scale", true));
    r.parts.push_back(Part("Head", {-290.0f, 0.0f}, Role(PartKind::Core, "Head", 9), true));
    r.parts.push_back(Part("Jaw", {-280.0f, -70.0f}, Role(PartKind::Barrier, "Head", 2)));
    r.parts.push_back(Part("CoreBody1", {-90.0f, -20.0f}, Role(PartKind::Core, "Body1", 3)));
    r.parts.push_back(Part("CoreBody2", {90.0f, 20.0f}, Role(PartKind::Core, "Body2", 3)));
    r.parts.push_back(Part("CoreTail", {270.0f, 0.0f}, Role(PartKind::Core, "Tail", 3)));
    r.parts.push_back(Part("DorsalScale1", {-90.0f, 90.0f}, Role(PartKind::Scale, "Body1", 2)));
    r.parts.push_back(Part("DorsalScale2", {90.0f, -90.0f}, Role(PartKind::Scale, "Body2", 2)));
    r.parts.push_back(Part("TailScale1", {330.0f, 60.0f}, Role(PartKind::Scale, "Tail", 2)));
    r.regions.push_back(Region([](Engine::Vector2 p) { return p.x < -200.0f; }, Role(PartKind::Scale, "Head", 1), "HeadScale"));
    r.regions.push_back(Region([](Engine::Vector2 p) { return p.x > 200.0f; }, Role(PartKind::AltScale, "Tail", 1), "TailScale"));
    r.regions.push_back(Region([](Engine::Vector2 p) { return p.x < 0.0f; }, Role(PartKind::Scale, "Body1", 1), "FrontScale"));
    r.regions.push_back(Region([](Engine::Vector2) { return true; }, Role(PartKind::Scale, "Body2", 1), "BackScale"));
    r.bones.push_back(BoneAt("Spine", "", {0.0f, 0.0f}));
    r.bones.push_back(Bone("Head", "Spine", "Head"));
    r.bones.push_back(Bone("Body1", "Spine", "CoreBody1", {"Body2"}));
    r.bones.push_back(Bone("Body2", "Spine", "CoreBody2"));
    r.bones.push_back(Bone("Tail", "Spine", "CoreTail"));

    // Unflipped: the coil down left, the tail up right, the snap down left.
    r.attacks.push_back(Flipping(Circle("Coil", {-560.0f, -420.0f}, 330.0f, {"CoreBody1"})));
    r.attacks.push_back(Flipping(Circle("Crush", {0.0f, -300.0f}, 330.0f, {"CoreBody2"})));
    r.attacks.push_back(Flipping(Circle("TailWhip", {560.0f, 420.0f}, 330.0f, {"CoreTail"})));
    r.attacks.push_back(Flipping(Circle("Snap", {-620.0f, -460.0f}, 300.0f, {"Head"})));

    r.openingAttacks = {"Crush"};
    r.plans.push_back(Plan(BeastPlanNames::SharkBody1Trigger, {"Coil"}));
    r.plans.push_back(Plan(BeastPlanNames::SharkBody2Trigger, {"Crush"}));
    r.plans.push_back(Plan(BeastPlanNames::SharkTailTrigger, {"TailWhip"}));
    r.plans.push_back(Plan(BeastPlanNames::SharkIdleTrigger, {"Snap"}));
    r.plans.push_back(Plan(BeastPlanNames::SharkRewardTrigger, {}, PlanKind::Triggered));
    r.plans.push_back(Plan(BeastPlanNames::SharkTailRewardTrigger, {}, PlanKind::Triggered));
    r.wire = [](KitWiring& k) {
        auto brain = k.Brain<RiggedSharkBrain>();
        brain->flip = k.Flip();
        brain->dorsalScale1 = k.Tile("DorsalScale1");
        brain->coreBody1 = k.Tile("CoreBody1");
        brain->tailScale1 = k.Tile("TailScale1");
        brain->coreTail = k.Tile("CoreTail");
        brain->dorsalScale2 = k.Tile("DorsalScale2");
        brain->coreBody2 = k.Tile("CoreBody2");
    };
    return r;
}

// The reed pike of the marsh: a body of diamond scales (the grid pattern
// turned by 45 degrees) with jaw, fin and tail cores. Its brain keeps its
// opening: every round it chomps before it and rolls a ball of silt along the
// lane below. Its designer data names the chomp tiles and three arena areas.
inline BeastRecipe ReedjawRecipe() {
    using namespace Shapes;
    BeastRecipe r = Named("Reedjaw", "Beasts/Reedjaw");
    r.brain = &Engine::TypeOf<SharkBrain>();
    r.configBiome = "Biomes/Marsh";
    r.configLevel = 4;
    r.plates.push_back(Plate("Body", PatternSpec::Grid(70.0f, 70.0f).Turned(45.0f), Ellipse(320.0f, 150.0f, 28),
                             Role(PartKind::Scale, "Body", 1), "Scale", true));
    r.parts.push_back(Part("Jaw", {-240.0f, 0.0f}, Role(PartKind::Core, "Head", 5), true));
    r.parts.push_back(Part("Fin", {0.0f, 100.0f}, Role(PartKind::Core, "Body", 3)));
    r.parts.push_back(Part("TailCore", {240.0f, 0.0f}, Role(PartKind::Core, "Tail", 3)));
    r.parts.push_back(Part("Snout", {-300.0f, -20.0f}, Role(PartKind::Barrier, "Head", 2)));
    r.parts.push_back(Part("FinSpine", {0.0f, 150.0f}, Role(PartKind::Scale, "Body", 1)));
    r.parts.push_back(Part("TailFluke", {300.0f, 40.0f}, Role(PartKind::Scale, "Tail", 1)));
    r.parts.push_back(Part("Gill", {-160.0f, -60.0f}, Role(PartKind::Scale, "Head", 1)));
    r.parts.push_back(Part("Throat", {-160.0f, 60.0f}, Role(PartKind::Scale, "Head", 1)));
    r.regions.push_back(Region([](Engine::Vector2 p) { return p.x < -140.0f; }, Role(PartKind::Scale, "Head", 1), "HeadScale"));
    r.regions.push_back(Region([](Engine::Vector2 p) { return p.x > 160.0f; }, Role(PartKind::Scale, "Tail", 1), "TailScale"));
    r.bones.push_back(BoneAt("Spine", "", {0.0f, 0.0f}));
    r.bones.push_back(Bone("Head", "Spine", "Jaw"));
    r.bones.push_back(Bone("Body", "Spine", "Fin", {"Tail"}));
    r.bones.push_back(Bone("Tail", "Spine", "TailCore"));
    r.areas.push_back(Area("TopTri", {0.0f, 640.0f}, 3, 420.0f, 90.0f));
    r.areas.push_back(Area("SideTri", {820.0f, 0.0f}, 3, 420.0f, 0.0f));
    r.areas.push_back(Area("BottomTri", {0.0f, -640.0f}, 3, 420.0f, -90.0f));

    r.attacks.push_back(Circle("Chomp", {-380.0f, -420.0f}, 280.0f, {"Jaw"}));
    AttackSpec silt = Line("SiltRoll", {-900.0f, -800.0f}, 0.0f, 1800.0f, 120.0f, {"TailCore"});
    silt.damageBall = true;
    r.attacks.push_back(silt);
    r.openingAttacks = {"Chomp", "SiltRoll"};
    r.wire = [](KitWiring& k) {
        auto brain = k.Brain<SharkBrain>();
        brain->possibleChompTriggerTiles.Add(k.Tile("Gill"));
        brain->possibleChompTriggerTiles.Add(k.Tile("Throat"));
        brain->finTriggerTile = k.Tile("FinSpine");
        brain->tailTriggerTile = k.Tile("TailFluke");
        brain->topTri = k.Area("TopTri");
        brain->sideTri = k.Area("SideTri");
        brain->bottomTri = k.Area("BottomTri");
        brain->finCore = k.Tile("Fin");
        brain->jawCore = k.Tile("Jaw");
        brain->tailCore = k.Tile("TailCore");
    };
    return r;
}

// The mud golem of the marsh, shelled like a turtle: a hex shell over a heart
// core, two shell cores at its sides and a head core at the front, rimmed
// by barriers. Close by it stomps; every other set-up, with both shell cores
// standing, it rolls its shell as a ball along the lane below; else it snaps
// across the diagonal where the avatar stands, or butts ahead.
inline BeastRecipe MudshellRecipe() {
    using namespace Shapes;
    BeastRecipe r = Named("Mudshell", "Beasts/Mudshell");
    r.brain = &Engine::TypeOf<TurtleBrain>();
    r.configBiome = "Biomes/Marsh";
    r.configLevel = 4;
    r.plates.push_back(Plate("Shell", PatternSpec::Hex(54.0f), Ellipse(320.0f, 220.0f, 28), Role(PartKind::Scale, "Shell", 1),
                             "Scale", true));
    r.parts.push_back(Part("Heart", {0.0f, 0.0f}, Role(PartKind::Core, "Heart", 5), true));
    r.parts.push_back(Part("ShellLeft", {-200.0f, 0.0f}, Role(PartKind::Core, "ShellLeft", 3)));
    r.parts.push_back(Part("ShellRight", {200.0f, 0.0f}, Role(PartKind::Core, "ShellRight", 3)));
    r.parts.push_back(Part("HeadCore", {0.0f, -190.0f}, Role(PartKind::Core, "Head", 3)));
    r.parts.push_back(Part("RimLeft", {-100.0f, 130.0f}, Role(PartKind::Barrier, "Shell", 2)));
    r.parts.push_back(Part("RimRight", {100.0f, 130.0f}, Role(PartKind::Barrier, "Shell", 2)));
    r.regions.push_back(Region([](Engine::Vector2 p) { return p.x < -150.0f; }, Role(PartKind::Scale, "ShellLeft", 1), "LeftScale"));
    r.regions.push_back(Region([](Engine::Vector2 p) { return p.x > 150.0f; }, Role(PartKind::Scale, "ShellRight", 1), "RightScale"));
    r.bones.push_back(BoneAt("Shell", "", {0.0f, 0.0f}));
    r.bones.push_back(Bone("Heart", "Shell", "Heart"));
    r.bones.push_back(Bone("ShellLeft", "Shell", "ShellLeft", {"ShellRight"}));
    r.bones.push_back(Bone("ShellRight", "Shell", "ShellRight"));
    r.bones.push_back(Bone("Head", "Shell", "HeadCore"));

    r.attacks.push_back(Circle("Stomp", {0.0f, -330.0f}, 340.0f, {"Heart"}));
    AttackSpec roll = Needing(Line("ShellRoll", {-950.0f, -560.0f}, 0.0f, 1900.0f, 140.0f, {"ShellLeft", "ShellRight"}), 2);
    roll.damageBall = true;
    r.attacks.push_back(roll);
    r.attacks.push_back(Circle("SnapNorthEast", {650.0f, 460.0f}, 300.0f, {"HeadCore"}));
    r.attacks.push_back(Circle("SnapSouthWest", {-650.0f, -460.0f}, 300.0f, {"HeadCore"}));
    r.attacks.push_back(Circle("SnapNorthWest", {-650.0f, 460.0f}, 300.0f, {"HeadCore"}));
    r.attacks.push_back(Circle("SnapSouthEast", {650.0f, -460.0f}, 300.0f, {"HeadCore"}));
    r.attacks.push_back(Circle("HeadButt", {0.0f, -640.0f}, 260.0f, {"Heart"}));

    r.openingAttacks = {"HeadButt"};
    r.plans.push_back(Plan(BeastPlanNames::Centre, {"Stomp"}));
    r.plans.push_back(Plan(BeastPlanNames::TurtleShell, {"ShellRoll"}));
    r.plans.push_back(Plan(BeastPlanNames::TurtleDiagonalA, {"SnapNorthEast", "SnapSouthWest"}));
    r.plans.push_back(Plan(BeastPlanNames::TurtleDiagonalB, {"SnapNorthWest", "SnapSouthEast"}));
    r.plans.push_back(Plan(BeastPlanNames::Basic, {"HeadButt"}));
    r.wire = [](KitWiring& k) {
        auto brain = k.Brain<TurtleBrain>();
        brain->headCore = k.Tile("HeadCore");
        brain->shellLCore = k.Tile("ShellLeft");
        brain->shellRCore = k.Tile("ShellRight");
    };
    return r;
}

// The rune golem of the marsh, its arcane form: stone plates (the grid
// pattern) whose cores are sealed by glyphs. Each core is invulnerable while
// a scale of its glyph stands (the sun, the moon, and the star that seals the
// heart), so the player breaks a glyph's scales before its core, and a
// regrown scale seals it again. Close by it pulses; at a flank it casts a
// beam to that side; far off it drops a rune where the avatar stands.
inline BeastRecipe RunebackRecipe() {
    using namespace Shapes;
    BeastRecipe r = Named("Runeback", "Beasts/Runeback");
    r.brain = &Engine::TypeOf<TestBrain>();
    r.configBiome = "Biomes/Marsh";
    r.configLevel = 5;
    r.glyphs = "Battle/Beasts/ArcaneGlyphs";
    r.plates.push_back(Plate("Body", PatternSpec::Grid(75.0f, 75.0f).At({2.0f, 1.0f}), Ellipse(300.0f, 200.0f, 28), Role(PartKind::Scale, "Body", 1),
                             "Plate", true));
    r.parts.push_back(Part("Heart", {0.0f, 0.0f}, Glyph(Role(PartKind::Core, "Heart", 4), "Star"), true));
    r.parts.push_back(Part("SunCore", {-190.0f, 40.0f}, Glyph(Role(PartKind::Core, "Sun", 3), "Sun")));
    r.parts.push_back(Part("MoonCore", {190.0f, 40.0f}, Glyph(Role(PartKind::Core, "Moon", 3), "Moon")));
    const Engine::Vector2 stars[] = {{0.0f, 150.0f}, {-110.0f, -120.0f}, {110.0f, -120.0f}};
    for (int i = 0; i < 3; ++i)
        r.parts.push_back(Part("StarScale" + std::to_string(i), stars[i], Glyph(Role(PartKind::Scale, "Body", 1), "Star")));
    const Engine::Vector2 suns[] = {{-260.0f, -40.0f}, {-190.0f, 140.0f}};
    for (int i = 0; i < 2; ++i)
        r.parts.push_back(Part("SunScale" + std::to_string(i), suns[i], Glyph(Role(PartKind::Scale, "Sun", 1), "Sun")));
    const Engine::Vector2 moons[] = {{260.0f, -40.0f}, {190.0f, 140.0f}};
    for (int i = 0; i < 2; ++i)
        r.parts.push_back(Part("MoonScale" + std::to_string(i), moons[i], Glyph(Role(PartKind::Scale, "Moon", 1), "Moon")));
    r.parts.push_back(Part("Plinth", {0.0f, -190.0f}, Role(PartKind::Barrier, "Body", 2)));
    r.bones.push_back(BoneAt("Body", "", {0.0f, 0.0f}, {"Sun", "Moon"}));
    r.bones.push_back(Bone("Heart", "Body", "Heart"));
    r.bones.push_back(Bone("Sun", "", "SunCore"));
    r.bones.push_back(Bone("Moon", "", "MoonCore"));

    r.attacks.push_back(Circle("Pulse", {0.0f, -340.0f}, 330.0f, {"Heart"}));
    r.attacks.push_back(Line("BeamLeft", {-300.0f, -40.0f}, 180.0f, 820.0f, 130.0f, {"SunCore"}));
    r.attacks.push_back(Line("BeamRight", {300.0f, -40.0f}, 0.0f, 820.0f, 130.0f, {"MoonCore"}));
    r.attacks.push_back(Circle("RuneLow", {0.0f, -660.0f}, 280.0f, {"Heart"}));
    r.attacks.push_back(Circle("RuneHigh", {0.0f, 660.0f}, 280.0f, {"Heart"}));

    r.openingAttacks = {"RuneLow"};
    const std::string prefix = BeastPlanNames::TestTriggerPrefix;
    r.plans.push_back(Plan(prefix + BeastPlanNames::Centre, {"Pulse"}));
    r.plans.push_back(SidePlan(prefix + BeastPlanNames::Basic, BeastPlanNames::FirstSideParameter, {"BeamLeft"}, {"BeamRight"}));
    r.plans.push_back(SidePlan(prefix + BeastPlanNames::TestFar, BeastPlanNames::FirstSideParameter, {"RuneLow"}, {"RuneHigh"}));
    return r;
}

inline std::vector<BeastRecipe> Bestiary() {
    return {TestBeastRecipe(),   TutorialBeastRecipe(), EmberdrakeRecipe(), ThornstagRecipe(), BristlewolfRecipe(),
            AshwingRecipe(),     GrublingRecipe(),      HuskBeetleRecipe(), MirefrogRecipe(),  BogbloatRecipe(),
            SiltSerpentRecipe(), ReedjawRecipe(),       MudshellRecipe(),   RunebackRecipe()};
}

} // namespace DM::Tools
