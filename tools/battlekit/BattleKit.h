#pragma once
// BattleKit: a fighting beast made from its recipe (BeastRecipe.h) with the
// beast code itself, and written as a prefab document, with its animator
// controller and clips when the recipe asks the kit to write them. The
// generator program writes every beast of the bestiary into the content; a
// test makes them again and compares, so the committed files never drift
// from the code that shapes them.
//
// Each plate of the recipe is covered by the scale pattern generator; each
// outline becomes a tile whose face, mortar seams and collider its tile shape
// derives; the seams along the silhouette are the exterior stretch. Tiles
// whose outlines run together over a stretch are adjacent. Every breakable
// tile carries a health overlay and a mote dropper, so the beast's motes
// spill from the parts the player breaks.
//
// Sections: 1. the kit's parts, 2. building, 3. tiles, 4. attacks and the
// rest of the body, 5. the animator controller, 6. the document writer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/Component.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/json/FieldWriter.h"
#include "engine/json/Json.h"
#include "engine/json/JsonReferences.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/avatar/MoteDropper.h"
#include "game/battle/avatar/StatusField.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastArcane.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/beast/BeastBarrier.h"
#include "game/battle/beast/BeastBone.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastDeathEffect.h"
#include "game/battle/beast/BeastHealthDisplay.h"
#include "game/battle/beast/BeastMotePool.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/BeastThorn.h"
#include "game/battle/beast/DamageBallInstance.h"
#include "game/battle/beast/GlyphTile.h"
#include "game/battle/beast/ScalePatternGenerator.h"
#include "game/battle/beast/ScaleShape.h"
#include "game/battle/beast/ShakeEvent.h"
#include "game/battle/beast/SoundEvent.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileAdjacencyMatrix.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TileShape_Circle.h"
#include "game/battle/beast/TileShape_Line.h"
#include "game/battle/beast/TileShape_Path.h"
#include "game/battle/beast/TileShape_Polygon.h"
#include "game/battle/beast/TriggerArea.h"
#include "game/battle/beast/brains/BeastPlanNames.h"
#include "game/battle/fight/AvatarSpawnPoints.h"
#include "game/battle/fight/BeastAppearance.h"
#include "game/battle/fight/BeastShaders.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/TileDamageEffect.h"
#include "game/battle/fight/tutorials/TutorialBeastTileHighlightData.h"
#include "game/core/FlipConstraint.h"
#include "game/core/MeshGenerator.h"
#include "game/core/ShakeDefinition.h"
#include "game/data/ArcaneGlyphsData.h"
#include "game/data/BeastIdentity.h"
#include "kelmo/helpers/ZeRere2D.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"
#include "tools/battlekit/BeastRecipe.h"

namespace DM::Tools {

// ---------------------------------------------------------------- 1. parts

// Shared names of the kit.
struct BattleKitLayout {
    // The clips every generated controller shares: the idle pose, the
    // rampage and the stunned turn name no attack of their own.
    static constexpr const char* kIdleClip = "Battle/Beasts/TestBeast/Clips/Idle";
    static constexpr const char* kRampageClip = "Battle/Beasts/TestBeast/Clips/Rampage";
    static constexpr const char* kStunnedClip = "Battle/Beasts/TestBeast/Clips/Stunned";
    // What a thorn flies from its tile to its target.
    static constexpr const char* kThornVisual = "Battle/Beasts/Parts/ThornSpike";
    static constexpr const char* kHealthDisplayName = "HealthDisplay";
    static constexpr const char* kPatternsName = "Scale Patterns";
    // Parent of the attacks that flip. The name is also the first part of their path in the
    // generated clips' curves, so the object and the path have to keep using the same constant.
    static constexpr const char* kAttacksName = "Attacks";
    static constexpr const char* kAreasName = "Areas";
    // The health overlay: a world-space canvas this many units square, its
    // number and marks scaled to match.
    static constexpr float kOverlaySize = 60.0f;
    // Outlines closer than this run together; adjacent tiles do so over at
    // least kMinContact units of outline (a shared corner is no contact).
    static constexpr float kTouch = 2.0f;
    static constexpr float kMinContact = 8.0f;
};

// One file the kit writes: its path under the content folder and its text.
struct KitFile {
    std::string file;
    // The name other content refers to this file by; the controller's transitions to clips, for
    // example, work through states that hold clip addresses and not file paths.
    std::string address;
    std::string type;
    std::string text;
};

// Declared ahead because KitWiring holds a reference to the kit. The bodies of its methods stand
// after BattleKit, where the full type is known.
class BattleKit;

// What a recipe's brain wiring reaches: the brain and the beast's own parts.
class KitWiring {
public:
    // Borrows the kit. Build makes the wiring as a local for the length of the recipe's call, so a
    // recipe must not keep a reference to it.
    explicit KitWiring(BattleKit& kit) : kit_(kit) {}
    // Throws when the beast's brain is not a T, so a recipe wired for another brain fails while
    // the beast is built and not in the fight.
    template <class T>
    Engine::Ref<T> Brain();
    // Takes any tile name, that of a part or a numbered one such as "Belly 2"; an unknown name
    // throws.
    Engine::Ref<TileData> Tile(const std::string& part);
    Engine::Ref<TriggerArea> Area(const std::string& name);
    // The constraint exists only when at least one attack of the recipe flips; otherwise this
    // throws.
    Engine::Ref<FlipConstraint> Flip();
    // A stand-in for the prefab at `address`, written as that address.
    Engine::Ref<Engine::GameObject> Prefab(const std::string& address);

private:
    BattleKit& kit_;
};

// ---------------------------------------------------------------- 2. building

class BattleKit {
public:
    using Path = Kelmo::ZeRere2D::Path;
    using ObjectRef = Engine::Ref<Engine::GameObject>;

    explicit BattleKit(BeastRecipe recipe) : recipe(std::move(recipe)) {}

    // Read by Build and again by Files for names, addresses, plans and configurations, so a change
    // made between the two would let the prefab and the other files disagree.
    BeastRecipe recipe;
    // The inert prefab tree.
    std::shared_ptr<Engine::GameObject> asset;

    // One tile to be, first as plain geometry and later with its object. MakeCells fills the
    // centre, corners and plate, AssignRoles the name, role and vital mark, MakeTiles the tile
    // reference.
    struct Cell {
        // In the beast's root space and rounded to thousandths. The corners are taken relative to
        // the rounded value, so centre plus corner gives the outline back.
        Engine::Vector2 center;
        Path local;  // corners around the centre
        // Index into recipe.plates, used for the default role and name prefix of cells that no
        // part or region claims.
        std::size_t plate = 0;
        TileRole role;
        std::string name;
        bool vital = false;
        ObjectRef tile;
    };
    // In plate order, then in the order the generator gave the outlines. Part picks, numbering,
    // vitals and adjacency all follow this order, so a changed order changes the written document.
    std::vector<Cell> cells;

    // Call while playing (the pattern generator works on scene objects).
    void Build() {
        if (!recipe.brain) throw Engine::InvalidOperationException(recipe.name + ": the recipe names no brain.");
        // Cells and roles are settled before the first object is made: bones may sit at a part's
        // centre, and a tile's exterior stretch depends on where all the other cells lie.
        MakeCells();
        AssignRoles();

        asset = Engine::GameObject::NewAsset(recipe.name);
        ObjectRef root(asset);
        auto animator = root->AddComponent<Engine::Animator>();
        animator->runtimeAnimatorController(
            Engine::Ref<Engine::RuntimeAnimatorController>(StandIn<Engine::AnimatorController>(ControllerAddress())));
        // The brain goes on first and may bring components it requires. That is why the ones below
        // go through Ensure, which takes an existing component instead of adding a second.
        brain_ = root->AddComponent(*recipe.brain);
        Ensure<BeastDeathEffect>(root);
        auto spawn = Ensure<AvatarSpawnPoints>(root);
        spawn->startPoint = recipe.start;
        spawn->ambushPoint = recipe.ambush;
        adjacency_ = Ensure<TileAdjacencyMatrix>(root);
        Ensure<BeastMotePool>(root);
        Ensure<BeastAppearance>(root);
        beast_ = Ensure<Battle::Beast>(root);
        beast_->identity = Engine::Ref<BeastIdentity>(StandIn<BeastIdentity>(recipe.identity));
        beast_->arenaSize = recipe.arenaSize;
        AddSound(recipe.soundName, recipe.soundEvent);
        auto shakeEvent = std::make_shared<ShakeEvent>();
        shakeEvent->name = recipe.shakeName;
        shakeEvent->shake = Engine::Ref<ShakeDefinition>(StandIn<ShakeDefinition>(recipe.shakeAddress));
        beast_->shakeEvents.push_back(shakeEvent);
        // Thorns play a sound of their own by a fixed name, so the beast gets an entry for it,
        // with the same event as its main sound when the recipe gives one.
        if (!recipe.thorns.empty()) AddSound(BeastThorn::kFireSound, recipe.soundEvent);
        if (!recipe.glyphs.empty()) Ensure<BeastArcane>(root);

        // Tiles hang on bones, attacks list tiles as their carriers, and thorns add components to
        // tiles, so this order has to stay. The recipe's wiring comes after them, as it may ask
        // for a tile, an area or the flip constraint.
        MakeBones(root);
        MakeTiles();
        MakeAttacks(root);
        MakeThorns();
        MakeAreas(root);
        if (recipe.keepPatterns) MakePatternRecords(root);
        if (recipe.wire) {
            KitWiring wiring(*this);
            recipe.wire(wiring);
        }
        if (!recipe.tutorialHides.empty()) {
            auto highlight = root->AddComponent<TutorialBeastTileHighlightData>();
            for (const std::string& bone : recipe.tutorialHides) highlight->bodyPartsToHide.push_back(Bone(bone));
            // Left out of the numbering, so the ids of the other objects and components are the
            // same with or without the tutorial part.
            unnumbered_.insert(highlight.get());
        }
    }

    // Every file of this beast: its prefab, its controller and clips when
    // generated, and its battle test configurations.
    std::vector<KitFile> Files() const {
        std::vector<KitFile> files;
        files.push_back({recipe.file, recipe.address, "Engine.GameObject", Document()});
        // An empty controller name means the kit writes the controller and its clips. With a name,
        // the prefab points at that existing controller and no such files come out.
        if (recipe.controller.empty()) {
            for (KitFile& f : ControllerFiles()) files.push_back(std::move(f));
        }
        for (KitFile& f : ConfigFiles()) files.push_back(std::move(f));
        return files;
    }

    // The weapon a fresh avatar of each weapon type carries into the battle test.
    struct TestWeapon {
        const char* name;
        const char* kit;
        int32_t type;
    };
    static constexpr TestWeapon kTestWeapons[] = {
        {"Sword", "Equipment/Sword/KnightsSet", 0},    {"Bow", "Equipment/Bow/HuntersBow", 1},
        {"Hammer", "Equipment/Hammer/StoneMaul", 2},   {"Dagger", "Equipment/Dagger/TwinFangs", 3},
        {"Spellbook", "Equipment/Spellbook/ApprenticeTome", 4},
    };
    static constexpr const char* kTestArmor = "Equipment/Armor/HideArmor";

    // One configuration per weapon: the beast at its level in its biome,
    // fought in the fresh avatar's armour, without hidden strength or weakness.
    std::vector<KitFile> ConfigFiles() const {
        std::vector<KitFile> files;
        // A recipe without a positive level gets no battle test configurations.
        if (recipe.configLevel <= 0) return files;
        for (const TestWeapon& weapon : kTestWeapons) {
            Engine::JsonValue config = Engine::JsonValue::object();
            config["biome"] = recipe.configBiome;
            config["beast"] = recipe.identity;
            config["level"] = recipe.configLevel;
            config["strengthCondition"] = 99;
            config["weaknessCondition"] = 99;
            config["armorSet"] = kTestArmor;
            config["weapons"] = Engine::JsonValue::array({weapon.kit});
            config["weaponType"] = weapon.type;
            // For a recipe named "Drake" the bow's configuration becomes
            // data/battle/configs/DrakeBow.json at the address Battle/TestConfigs/DrakeBow.
            const std::string name = recipe.name + weapon.name;
            files.push_back({"data/battle/configs/" + name + ".json", "Battle/TestConfigs/" + name, "DM.BattleConfig",
                             config.dump(4) + "\n"});
        }
        return files;
    }

    // The prefab document: objects depth first, components in order, fields
    // that differ from the type's defaults; references inside the tree as
    // local ids, the stand-in assets as their addresses. Components added only
    // for the tutorial get no id (nothing refers to them).
    std::string Document() const {
        // The writer numbers the whole tree when it is made, before any object is written. A
        // reference to something further down the tree can therefore already be given its id.
        Writer writer(*this);
        Engine::JsonValue doc = Engine::JsonValue::object();
        doc["roots"] = Engine::JsonValue::array();
        doc["roots"].push_back(writer.WriteObject(*asset));
        return doc.dump(1) + "\n";
    }

    // The prefab and the generated controller file both take the address from here, so they cannot
    // drift apart.
    std::string ControllerAddress() const {
        return recipe.controller.empty() ? recipe.address + "/Controller" : recipe.controller;
    }

    // The tile of a named part; an error when the recipe has none of that name.
    const Cell& Part(const std::string& name) const {
        // Searches all cells and not only the recipe's parts, and gives the first with that name
        // in cell order.
        for (const Cell& c : cells)
            if (c.name == name) return c;
        throw Engine::InvalidOperationException(recipe.name + ": no part is named '" + name + "'.");
    }

    template <class T>
    Engine::Ref<T> BrainAs() const {
        Engine::Ref<T> b = brain_.As<T>();
        if (!b) throw Engine::InvalidOperationException(recipe.name + ": the brain is not a " + Engine::TypeOf<T>().Name().str() + ".");
        return b;
    }
    Engine::Ref<TriggerArea> AreaNamed(const std::string& name) const {
        auto found = areas_.find(name);
        if (found == areas_.end()) throw Engine::InvalidOperationException(recipe.name + ": no area is named '" + name + "'.");
        return found->second;
    }
    Engine::Ref<FlipConstraint> FlipConstraintOf() const {
        if (!flip_) throw Engine::InvalidOperationException(recipe.name + ": no attack flips, so the beast has no flip constraint.");
        return flip_;
    }
    // A stand-in asset of type T for `address`, made once.
    template <class T>
    std::shared_ptr<T> StandIn(const std::string& address) {
        if (address.empty()) throw Engine::InvalidOperationException(recipe.name + ": a stand-in asset needs an address.");
        auto found = standInsByAddress_.find(address);
        if (found != standInsByAddress_.end()) {
            // One address stands for one kind of asset. Asking for it again with the same type
            // gives the same object; another type ends in the error below.
            std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(found->second);
            if (!typed) throw Engine::InvalidOperationException(recipe.name + ": '" + address + "' stands for two kinds of asset.");
            return typed;
        }
        std::shared_ptr<T> made = MakeStandIn<T>();
        // Two maps are kept in step: this one owns the object and finds it by address, the other
        // leads from the object's pointer back to the address when a reference is written. Without
        // the owner here the pointer in the other map would dangle.
        standInsByAddress_[address] = made;
        standIns_[made.get()] = address;
        return made;
    }
    // A prefab stand-in: its root (and its component of type C, when given) write as the address.
    template <class C = Engine::Transform>
    Engine::Ref<C> PrefabStandIn(const std::string& address) {
        std::shared_ptr<Engine::GameObject> go;
        auto found = standInsByAddress_.find(address);
        if (found != standInsByAddress_.end()) {
            // The cast gives null when the address already stands for something that is not a
            // prefab, and the check below turns that into an error.
            go = std::dynamic_pointer_cast<Engine::GameObject>(found->second);
        } else {
            go = Engine::GameObject::NewAsset(address);
            standInsByAddress_[address] = go;
            standIns_[go.get()] = address;
        }
        if (!go) throw Engine::InvalidOperationException(recipe.name + ": '" + address + "' stands for two kinds of asset.");
        Engine::Ref<C> component = Engine::Ref<Engine::GameObject>(go)->GetComponent<C>();
        if (!component) component = Engine::Ref<Engine::GameObject>(go)->AddComponent<C>();
        standIns_[component.get()] = address;
        return component;
    }

private:
    template <class T>
    static std::shared_ptr<T> MakeStandIn() {
        if constexpr (std::is_same_v<T, Engine::AnimatorController>) {
            auto controller = Engine::AnimatorController::New("Controller");
            controller->AddLayer("Base Layer").AddState("Idle");
            return controller;
        } else {
            return Engine::ScriptableObject::CreateInstance<T>();
        }
    }

    // The object's component of that type, added when a required one did not bring it.
    template <class T>
    static Engine::Ref<T> Ensure(const ObjectRef& go) {
        Engine::Ref<T> found = go->GetComponent<T>();
        return found ? found : go->AddComponent<T>();
    }

    // Three decimals, so 12.34567 becomes 12.346. Centres, corners and mesh outlines pass through
    // here, which keeps tiny differences of calculation out of the committed text.
    static float Round(float value) { return std::round(value * 1000.0f) / 1000.0f; }
    static Engine::Vector2 Round(Engine::Vector2 v) { return Engine::Vector2(Round(v.x), Round(v.y)); }

    // `made` keeps the new object alive until SetParent hands it to the tree; the reference alone
    // does not. The position is local, so callers with a root-space point first subtract the
    // parent's WorldOf.
    static ObjectRef Child(const ObjectRef& parent, const std::string& name, Engine::Vector2 localPosition = {}) {
        std::shared_ptr<Engine::GameObject> made = Engine::GameObject::NewAsset(name);
        ObjectRef child(made);
        child->transform()->SetParent(parent->transform(), false);
        child->transform()->localPosition(Engine::Vector3(localPosition.x, localPosition.y, 0.0f));
        return child;
    }

    static Engine::Vector2 WorldOf(const ObjectRef& go) {
        const Engine::Vector3 p = go->transform()->position();
        return Engine::Vector2(p.x, p.y);
    }

    // The first entry of a name stays and later ones are ignored. Without an event id one is put
    // together: the sound "Roar" of a recipe named "Drake" becomes event:/Beasts/Drake/Roar.
    void AddSound(const std::string& name, const std::string& eventId) {
        for (const auto& s : beast_->soundEvents)
            if (s->name == Engine::String(name)) return;
        auto sound = std::make_shared<SoundEvent>();
        sound->name = name;
        sound->eventId = eventId.empty() ? "event:/Beasts/" + recipe.name + "/" + name : eventId;
        beast_->soundEvents.push_back(sound);
    }

    // Outlines of one plate from the scale pattern generator, run on a scene object.
    static std::vector<Path> PlateOutlines(const PlateSpec& plate) {
        std::vector<Path> outlines;
        ObjectRef go = Engine::GameObject::New("Scale Pattern");
        Configure(plate, go, false);
        // The random state is shared by the whole program, so it is set right before the shapes
        // are generated. The same plate and seed then give the same outlines, whatever drew random
        // numbers earlier.
        Engine::Random::InitState(plate.pattern.seed);
        auto generator = go->GetComponent<ScalePatternGenerator>();
        generator->GenerateShapes();
        // The outlines are collected before the object that owns the shapes is destroyed below.
        for (const auto& shape : generator->shapes) outlines.push_back(shape->baseOutline());
        Engine::Object::DestroyImmediate(Engine::Ref<Engine::Object>(go));
        if (outlines.empty())
            throw Engine::InvalidOperationException("The scale pattern of plate '" + plate.name + "' produced no tiles.");
        CheckCovered(plate, outlines);
        return outlines;
    }

    // A tiling pattern covers its outline's inside without holes. The lattice
    // flood tells points apart by their hash codes, so some seeds make it
    // take two lattice points for one and stop short; the designer then moves
    // the seed, as the preview shows.
    static void CheckCovered(const PlateSpec& plate, const std::vector<Path>& outlines) {
        // `step` is the spacing of the test points and `margin` the strip along the outline that
        // is not tested. Hexes of size 40 are tested every 20 units and from 40 units inside; a
        // grid of 30 by 20 cells every 10 units and from 30 inside. The sizes must be above zero,
        // or the scan below would not advance.
        float step = 0.0f, margin = 0.0f;
        switch (plate.pattern.kind) {
            case PatternKind::Hex: step = plate.pattern.size * 0.5f; margin = plate.pattern.size; break;
            case PatternKind::Grid:
                step = std::min(plate.pattern.cellWidth, plate.pattern.cellHeight) * 0.5f;
                margin = std::max(plate.pattern.cellWidth, plate.pattern.cellHeight);
                break;
            case PatternKind::PenroseP3: step = plate.pattern.size * 0.3f; margin = plate.pattern.size * 1.2f; break;
            // Circles leave gaps between them by nature and a single shape is the outline itself,
            // so neither is tested for holes.
            case PatternKind::Circles:
            case PatternKind::Single: return;
        }
        Path soft;
        for (const auto& p : plate.outline) soft.Add(p);
        float minX = soft[0].x, maxX = soft[0].x, minY = soft[0].y, maxY = soft[0].y;
        for (const auto& p : soft) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        for (float y = minY; y <= maxY; y += step) {
            for (float x = minX; x <= maxX; x += step) {
                const Engine::Vector2 p(x, y);
                // A point counts only when it lies inside the plate and at least the margin away
                // from its outline. Cells along the rim may leave slivers uncovered without an
                // error.
                if (!Kelmo::ZeRere2D::IsPointInPolygon(p, soft) || DistanceToOutline(soft, p) < margin) continue;
                bool covered = false;
                for (const Path& o : outlines) covered = covered || Kelmo::ZeRere2D::IsPointInPolygon(p, o);
                if (!covered)
                    throw Engine::InvalidOperationException("The scale pattern of plate '" + plate.name + "' leaves a hole at (" +
                                                            std::to_string(static_cast<int>(x)) + ", " +
                                                            std::to_string(static_cast<int>(y)) + "): move its seed.");
            }
        }
    }

    // The generator as the designer sets it up for a plate (also kept on the
    // beast): its soft outline on its object, its clip polygon on a child.
    static void Configure(const PlateSpec& plate, const ObjectRef& go, bool inAsset) {
        // Used both for shaping a plate and for the record kept on the beast, so the record shows
        // the settings that really cut the tiles. `inAsset` only decides which kind of object the
        // clip child becomes.
        auto soft = go->AddComponent<Engine::PolygonCollider2D>();
        soft->points(plate.outline);
        auto generator = go->AddComponent<ScalePatternGenerator>();
        // Exactly one pattern is on, whatever the type's defaults say.
        generator->enableSingle = plate.pattern.kind == PatternKind::Single;
        generator->enableGrid = plate.pattern.kind == PatternKind::Grid;
        generator->enableHex = plate.pattern.kind == PatternKind::Hex;
        generator->enableCircles = plate.pattern.kind == PatternKind::Circles;
        generator->enablePenroseP3 = plate.pattern.kind == PatternKind::PenroseP3;
        generator->origin = plate.pattern.origin;
        generator->angle = plate.pattern.angle;
        // Only the chosen pattern's settings are filled in. The others keep their defaults, and
        // the writer leaves default values out of the document.
        switch (plate.pattern.kind) {
            case PatternKind::Grid:
                generator->gridCellWidth = plate.pattern.cellWidth;
                generator->gridCellHeight = plate.pattern.cellHeight;
                generator->gridAlignToCorner = plate.pattern.alignToCorner;
                break;
            case PatternKind::Hex: generator->hexRadius = plate.pattern.size; break;
            case PatternKind::Circles:
                generator->circleRadius = plate.pattern.size;
                generator->circleResolution = plate.pattern.circleResolution;
                break;
            case PatternKind::PenroseP3: generator->p3SideScale = plate.pattern.size; break;
            case PatternKind::Single: break;
        }
        generator->softOutline = soft;
        if (!plate.clip.empty()) {
            // The made object stays held until its parent holds it.
            std::shared_ptr<Engine::GameObject> made;
            ObjectRef clipGo;
            // A child has to be of the same kind as its parent: an inert object under the kept
            // record, a scene object under the one made for shaping.
            if (inAsset) {
                made = Engine::GameObject::NewAsset("Clip");
                clipGo = ObjectRef(made);
            } else {
                clipGo = Engine::GameObject::New("Clip");
            }
            clipGo->transform()->SetParent(go->transform(), false);
            auto clip = clipGo->AddComponent<Engine::PolygonCollider2D>();
            clip->points(plate.clip);
            generator->clipOutline = clip;
        }
    }

    void MakeCells() {
        for (std::size_t plateIndex = 0; plateIndex < recipe.plates.size(); ++plateIndex) {
            const PlateSpec& plate = recipe.plates[plateIndex];
            for (Path outline : PlateOutlines(plate)) {
                // Every tile walks its outline counter-clockwise, as the patterns' cells do.
                if (SignedArea(outline) < 0.0f) outline.Reverse();
                Cell cell;
                cell.plate = plateIndex;
                Engine::Vector2 center;
                // A single shape takes the centre that GetCenter computes; the cells of a pattern
                // take the mean of their corners.
                if (plate.pattern.kind == PatternKind::Single) {
                    center = Kelmo::ZeRere2D::GetCenter(outline);
                } else {
                    Engine::Vector2 sum;
                    for (const auto& p : outline) sum = sum + p;
                    center = sum / static_cast<float>(outline.Count());
                }
                // The centre is rounded first and the corners are measured from the rounded value,
                // so the error of the centre does not add to theirs: each corner ends within half
                // a thousandth of where the generator put it on either axis.
                cell.center = Round(center);
                for (const auto& p : outline) cell.local.Add(Round(p - cell.center));
                cells.push_back(std::move(cell));
            }
        }
    }

    // Parts take their nearest tiles in recipe order; regions and the plates'
    // defaults name the rest, numbered per name.
    void AssignRoles() {
        std::vector<bool> taken(cells.size(), false);
        // The cell index each part took, in recipe order; the second loop searches it backwards,
        // from cell to part.
        std::vector<std::size_t> partCell(recipe.parts.size());
        for (std::size_t k = 0; k < recipe.parts.size(); ++k) {
            const PartSpec& part = recipe.parts[k];
            // An index past the end stands for "none found yet", so the first free cell is taken
            // whatever its distance, and a part that finds none is an error.
            std::size_t best = cells.size();
            float bestDistance = 0.0f;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                // A part's optional `within` test limits which cells it may take, judged by their
                // centres. As a taken cell is closed to later parts, two parts aimed at the same
                // spot get the nearest and the second nearest tile, so moving a part in the recipe
                // can move others.
                if (taken[i] || (part.within && !part.within(cells[i].center))) continue;
                const float d = (cells[i].center - part.at).sqrMagnitude();
                // The strict comparison leaves a tie with the cell that comes first.
                if (best == cells.size() || d < bestDistance) {
                    best = i;
                    bestDistance = d;
                }
            }
            if (best == cells.size())
                throw Engine::InvalidOperationException(recipe.name + ": no tile is left for the part '" + part.name + "'.");
            taken[best] = true;
            partCell[k] = best;
        }
        // One counter per prefix across the whole beast: two plates with the prefix "Scale" go on
        // counting together, and no name comes twice from them.
        std::map<std::string, int32_t> numbers;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            Cell& cell = cells[i];
            auto part = std::find(partCell.begin(), partCell.end(), i);
            if (part != partCell.end()) {
                const PartSpec& spec = recipe.parts[static_cast<std::size_t>(part - partCell.begin())];
                cell.name = spec.name;
                cell.role = spec.role;
                cell.vital = spec.vital;
                // Parts skip the counter, so the numbered names have no gaps where a part took a
                // tile.
                continue;
            }
            const PlateSpec& plate = recipe.plates[cell.plate];
            cell.role = plate.role;
            std::string prefix = plate.prefix;
            // The first region that contains the centre wins, so overlapping regions have to be
            // listed with the more specific one first.
            for (const RegionSpec& region : recipe.regions) {
                if (!region.contains(cell.center)) continue;
                cell.role = region.role;
                prefix = region.prefix;
                break;
            }
            cell.name = prefix + " " + std::to_string(numbers[prefix]++);
        }
    }

    void MakeBones(const ObjectRef& root) {
        // A parent has to stand before its children in the recipe, as it is looked up among the
        // bones already made; a later one gives the "no bone" error.
        for (const BoneSpec& spec : recipe.bones) {
            ObjectRef parent = spec.parent.empty() ? root : Bone(spec.parent);
            const Engine::Vector2 world = spec.atPart.empty() ? spec.at : Part(spec.atPart).center;
            // Both points are in root space, and the difference is the local position as long as
            // bones are neither turned nor scaled, which the kit never does. A bone at (120, 80)
            // under a parent at (100, 50) gets (20, 30).
            ObjectRef bone = Child(parent, spec.name, world - WorldOf(parent));
            bones_[spec.name] = bone->AddComponent<BeastBone>();
        }
        // Links are made in a second pass, because a bone may link to one that comes later in the
        // recipe.
        for (const BoneSpec& spec : recipe.bones)
            for (const std::string& linked : spec.linked) bones_.at(spec.name)->linkedBones.push_back(BoneComponent(linked));
    }

    ObjectRef Bone(const std::string& name) const { return BoneComponent(name)->gameObject(); }
    Engine::Ref<BeastBone> BoneComponent(const std::string& name) const {
        auto found = bones_.find(name);
        if (found == bones_.end()) throw Engine::InvalidOperationException(recipe.name + ": no bone is named '" + name + "'.");
        return found->second;
    }

    // ---------------------------------------------------------------- 3. tiles

    void MakeTiles() {
        for (Cell& cell : cells) {
            if (cell.role.bone.empty())
                throw Engine::InvalidOperationException(recipe.name + ": the tile '" + cell.name + "' hangs on no bone.");
            ObjectRef bone = Bone(cell.role.bone);
            // The bone's world position goes along so the tile lands at its cell's centre whatever
            // bone carries it.
            cell.tile = MakeTile(bone, cell.name, cell, WorldOf(bone));
            // With motesFromCores set, only cores drop motes; other breakable tiles still get
            // their overlay and damage effect.
            const bool motes = !recipe.motesFromCores || cell.role.kind == PartKind::Core;
            switch (cell.role.kind) {
                case PartKind::Core: Breakable(AddPart<BeastCore>(cell.tile, TileType::Core, cell.role.health), motes); break;
                // A barrier does not pass through Breakable, so it has no health overlay, mote
                // dropper or damage effect.
                case PartKind::Barrier: AddPart<BeastBarrier>(cell.tile, TileType::Barrier, cell.role.health); break;
                case PartKind::Solid:
                    Breakable(AddPart<BeastBreakable>(cell.tile, TileType::Solid, cell.role.health), motes);
                    break;
                case PartKind::Scale:
                case PartKind::AltScale: {
                    auto scale = AddPart<BeastScale>(cell.tile, cell.role.kind == PartKind::Scale ? TileType::Scale : TileType::AltScale,
                                                     cell.role.health);
                    scale->startDead = cell.role.startDead;
                    Breakable(scale, motes);
                    break;
                }
            }
            // The mark is set on the tile's data and the tile is listed on the beast. Both are
            // written here together, so neither is to be changed alone.
            if (cell.vital) {
                cell.tile->GetComponent<TileData>()->isVital = true;
                beast_->vitals.push_back(cell.tile->GetComponent<TileData>());
            }
            if (!cell.role.glyph.empty()) {
                // The beast gets its arcane component only when the recipe names glyph data, so a
                // glyph without that data stops the build.
                if (recipe.glyphs.empty())
                    throw Engine::InvalidOperationException(recipe.name + ": '" + cell.name + "' carries a glyph but the beast has no glyph data.");
                auto glyph = cell.tile->AddComponent<GlyphTile>();
                glyph->glyphsData = Engine::Ref<ArcaneGlyphsData>(StandIn<ArcaneGlyphsData>(recipe.glyphs));
                glyph->glyphKey = cell.role.glyph;
            }
        }
        // Draw order: left to right, bottom to top, a block of ten per tile.
        std::vector<std::size_t> order(cells.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // The stable sort keeps cell order for equal centres, so the same recipe gives the same
        // draw order on each platform.
        std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            if (cells[a].center.x != cells[b].center.x) return cells[a].center.x < cells[b].center.x;
            return cells[a].center.y < cells[b].center.y;
        });
        for (std::size_t k = 0; k < order.size(); ++k)
            cells[order[k]].tile->GetComponent<Tile>()->orderInLayer(static_cast<int32_t>(k + 1));

        // Each pair is tested once and entered once, with the earlier cell first.
        for (std::size_t i = 0; i < cells.size(); ++i)
            for (std::size_t j = i + 1; j < cells.size(); ++j)
                if (Adjacent(cells[i], cells[j]))
                    adjacency_->AddAdjacency(cells[i].tile->GetComponent<Tile>(), cells[j].tile->GetComponent<Tile>());
    }

    // Half the sum of the corner cross products, positive for a counter-clockwise walk. The square
    // (0,0), (2,0), (2,2), (0,2) sums to 8 and gives 4; walked the other way it gives -4, which
    // makes MakeCells reverse it.
    static float SignedArea(const Path& outline) {
        float twice = 0.0f;
        const int32_t n = outline.Count();
        for (int32_t k = 0; k < n; ++k) {
            const Engine::Vector2 a = outline[k];
            const Engine::Vector2 b = outline[(k + 1) % n];
            twice += a.x * b.y - b.x * a.y;
        }
        return twice * 0.5f;
    }

    // Back in root space, where cells of different centres can be compared.
    static Path WorldOutline(const Cell& c) {
        Path world;
        for (const auto& p : c.local) world.Add(c.center + p);
        return world;
    }

    // The smallest distance over all edges, including the one from the last corner back to the
    // first. The -1 is a mark for "nothing measured yet" and comes back only for an outline
    // without corners.
    static float DistanceToOutline(const Path& outline, Engine::Vector2 p) {
        float best = -1.0f;
        const int32_t n = outline.Count();
        for (int32_t k = 0; k < n; ++k) {
            const float d = Kelmo::ZeRere2D::GetDistToLine(outline[k], outline[(k + 1) % n], p);
            if (best < 0.0f || d < best) best = d;
        }
        return best;
    }

    // The length of a's outline that runs within the touch distance of b's.
    static float Contact(const Path& a, const Path& b) {
        float length = 0.0f;
        const int32_t n = a.Count();
        for (int32_t k = 0; k < n; ++k) {
            const Engine::Vector2 from = a[k];
            const Engine::Vector2 to = a[(k + 1) % n];
            const float edge = (to - from).magnitude();
            // The edge is cut into pieces of at most one unit and each is judged by its middle. An
            // edge of 10.4 units has 11 pieces of about 0.945; nine of them near b add 8.5, enough
            // for contact. At least one piece keeps the division valid for an edge of no length.
            const int32_t steps = std::max(1, static_cast<int32_t>(std::ceil(edge)));
            for (int32_t s = 0; s < steps; ++s) {
                const Engine::Vector2 p = from + (to - from) * ((static_cast<float>(s) + 0.5f) / static_cast<float>(steps));
                // A point inside b counts as well, so outlines that overlap are in contact even
                // where their edges lie far apart.
                if (DistanceToOutline(b, p) <= BattleKitLayout::kTouch || Kelmo::ZeRere2D::IsPointInPolygon(p, b))
                    length += edge / static_cast<float>(steps);
            }
        }
        return length;
    }

    static bool Adjacent(const Cell& a, const Cell& b) {
        // Far apart: no need to walk the outlines.
        float reachA = 0.0f, reachB = 0.0f;
        // Each cell is enclosed in a circle around its centre. When the circles are more than
        // twice the touch distance apart, no sampled point could be close enough, and the costly
        // walk is left out.
        for (const auto& p : a.local) reachA = std::max(reachA, p.magnitude());
        for (const auto& p : b.local) reachB = std::max(reachB, p.magnitude());
        if ((a.center - b.center).magnitude() > reachA + reachB + BattleKitLayout::kTouch * 2.0f) return false;
        const Path wa = WorldOutline(a);
        const Path wb = WorldOutline(b);
        // Contact walks one outline and measures against the other, so the two directions can
        // differ, as with a small tile beside a long edge. The greater one decides.
        return std::max(Contact(wa, wb), Contact(wb, wa)) >= BattleKitLayout::kMinContact;
    }

    // Whether another tile lies just across edge k of the cell.
    bool HasNeighbourAcross(const Cell& cell, int32_t k) const {
        const int32_t n = cell.local.Count();
        const Engine::Vector2 a = cell.center + cell.local[k];
        const Engine::Vector2 b = cell.center + cell.local[(k + 1) % n];
        const Engine::Vector2 mid = (a + b) * 0.5f;
        const Engine::Vector2 along = b - a;
        // An edge of no length has no side to look across. Answering true keeps it from counting
        // as open silhouette.
        if (along.sqrMagnitude() <= 0.0f) return true;
        // For a counter-clockwise outline this normal points outward. The probe lies 3 units out,
        // one and a half times the touch distance: for the edge (0,0) to (10,0) it is the point
        // (5,-3). The probe at the middle decides for the whole edge.
        Engine::Vector2 normal = Engine::Vector2(along.y, -along.x).normalized() * (BattleKitLayout::kTouch * 1.5f);
        const Path own = WorldOutline(cell);
        // At a narrow or bent place the probe can still land inside the cell itself; it is then
        // taken on the other side.
        if (Kelmo::ZeRere2D::IsPointInPolygon(mid + normal, own)) normal = normal * -1.0f;
        const Engine::Vector2 across = mid + normal;
        for (const Cell& other : cells) {
            // The cell is told from the others by its address, so callers must pass an element of
            // `cells` and not a copy.
            if (&other == &cell) continue;
            if (Kelmo::ZeRere2D::IsPointInPolygon(across, WorldOutline(other))) return true;
        }
        return false;
    }

    // The tile object of a cell under `parent`, whose world position is `origin`.
    ObjectRef MakeTile(const ObjectRef& parent, const std::string& name, const Cell& cell, Engine::Vector2 origin) {
        ObjectRef go = Child(parent, name, cell.center - origin);
        auto shape = go->AddComponent<TileShape_Path>();
        for (const auto& p : cell.local) shape->points.emplace_back(p.x, p.y, 0.0f);
        // Set before the mortar is asked for below, because each seam is then sorted by whether it
        // is exterior.
        SetExteriorStretch(*shape, cell);

        shape->CreateCollider();
        go->AddComponent<TileData>();
        go->AddComponent<Entity>();
        ObjectRef inner = Child(go, "Inner");
        // The inner outline is null when the mortar leaves no face. A tile without one could not
        // be drawn, so the build stops and names it.
        std::shared_ptr<Path> face = shape->GetInnerOutline();
        if (!face) throw Engine::InvalidOperationException(recipe.name + ": the tile '" + name + "' is too small for its mortar.");
        AddMesh(inner, *face);
        std::vector<Engine::Ref<MeshGenerator>> interior;
        std::vector<Engine::Ref<MeshGenerator>> exterior;
        int32_t index = 0;
        for (const auto& seam : shape->GetMortarData()) {
            std::shared_ptr<Path> band = shape->GetMortarOutline(*seam);
            // A seam without a band gets no child. The index grows only for bands that exist, so
            // the names stay "Mortar 0", "Mortar 1" without gaps.
            if (!band) continue;
            ObjectRef mortar = Child(go, "Mortar " + std::to_string(index++));
            (seam->isExterior ? exterior : interior).push_back(AddMesh(mortar, *band));
        }
        // Added after the children, whose meshes it is given at once. Face and mortar meshes are
        // found through these references, not through the children's names.
        auto tile = go->AddComponent<Tile>();
        tile->innerTile = inner->GetComponent<MeshGenerator>();
        tile->interiorMortar = interior;
        tile->exteriorMortar = exterior;
        go->AddComponent<BeastShaders>();
        return go;
    }

    // The exterior stretch: the longest run of edges with no tile across
    // (a run may wrap past corner 0).
    void SetExteriorStretch(TileShape& shape, const Cell& cell) const {
        const int32_t n = cell.local.Count();
        std::vector<bool> open(static_cast<std::size_t>(n));
        int32_t openCount = 0;
        for (int32_t k = 0; k < n; ++k) openCount += (open[static_cast<std::size_t>(k)] = !HasNeighbourAcross(cell, k));
        // A tile enclosed on all sides keeps the shape's default stretch.
        if (openCount == 0) return;
        // With every edge open there is no closed edge for the search below to start behind, so
        // the whole round, 0 to n, is set here.
        if (openCount == n) {
            shape.exteriorIndexStart = 0;
            shape.exteriorIndexEnd = n;
            return;
        }
        int32_t bestStart = 0;
        int32_t bestLength = 0;
        for (int32_t s = 0; s < n; ++s) {
            // A run starts only at an open edge behind a closed one, so each run is measured once
            // and from its true beginning, even when it passes corner 0.
            if (!open[static_cast<std::size_t>(s)] || open[static_cast<std::size_t>((s + n - 1) % n)]) continue;
            int32_t length = 0;
            while (length < n && open[static_cast<std::size_t>((s + length) % n)]) ++length;
            // Of equally long runs the one with the lowest start stays. A shape holds a single
            // stretch, so shorter runs elsewhere on the tile count as interior.
            if (length > bestLength) {
                bestStart = s;
                bestLength = length;
            }
        }
        shape.exteriorIndexStart = bestStart;
        // The end is the corner after the last open edge. With six edges, a run of four from edge
        // 4 covers 4, 5, 0 and 1 and ends at 8 % 6 = 2; a run of three from edge 3 would end at 0,
        // which is written as 6 below.
        shape.exteriorIndexEnd = (bestStart + bestLength) % n;
        if (shape.exteriorIndexEnd == 0) shape.exteriorIndexEnd = n;
    }

    // Only the outline is stored. The tree is inert, so no mesh is generated here.
    static Engine::Ref<MeshGenerator> AddMesh(const ObjectRef& go, const Path& outline) {
        auto mesh = go->AddComponent<MeshGenerator>();
        mesh->outline = std::make_shared<std::vector<Engine::Vector2>>();
        for (const auto& p : outline) mesh->outline->push_back(Round(p));
        return mesh;
    }

    // A part the player can break: its health overlay and, when it drops motes, its share of them.
    static void Breakable(const Engine::Ref<BeastBreakable>& part, bool motes) {
        ObjectRef go = part->gameObject();
        part->healthDisplay = HealthDisplay(go);
        if (motes) go->AddComponent<MoteDropper>();
        go->AddComponent<TileDamageEffect>();
    }

    // The overlay under a breakable tile: a world-space canvas with the health
    // number, the glyph (shown when a glyph protects the tile) and the vital marker.
    static Engine::Ref<BeastHealthDisplay> HealthDisplay(const ObjectRef& tile) {
        // The other measures follow from this one: at 60 units the vital marker is 24 wide and
        // sits 27 above the middle, and the number has a font size of 30.
        const float size = BattleKitLayout::kOverlaySize;
        ObjectRef go = UiChild(tile, BattleKitLayout::kHealthDisplayName, Engine::Vector2(size, size));
        auto canvas = go->AddComponent<Engine::Canvas>();
        canvas->renderMode(Engine::RenderMode::WorldSpace);
        auto display = go->AddComponent<BeastHealthDisplay>();
        display->canvas = canvas;

        ObjectRef glyph = UiChild(go, "Glyph", Engine::Vector2(size, size));
        display->glyphImage = glyph->AddComponent<Engine::Image>();
        // The glyph and the vital marker start hidden. The display holds references to both, so
        // they can be shown later without a search by name.
        glyph->SetActive(false);
        ObjectRef vital = UiChild(go, "VitalMarker", Engine::Vector2(size * 0.4f, size * 0.4f));
        vital->GetComponent<Engine::RectTransform>()->anchoredPosition(Engine::Vector2(0.0f, size * 0.45f));
        vital->AddComponent<Engine::Image>();
        vital->SetActive(false);
        display->vitalMarker = vital;
        ObjectRef number = UiChild(go, "Health", Engine::Vector2(size, size));
        auto text = number->AddComponent<Engine::TextMeshProUGUI>();
        text->fontSize(size * 0.5f);
        display->healthText = text;
        return display;
    }

    // A child on the UI layer whose transform is a rect transform of that size.
    static ObjectRef UiChild(const ObjectRef& parent, const std::string& name, Engine::Vector2 size) {
        std::shared_ptr<Engine::GameObject> made = Engine::GameObject::NewAsset(name);
        ObjectRef go(made);
        go->layer(5);
        // The rect transform takes the place of the plain transform, so it has to be added before
        // the object is parented and sized; the parent is set on the new transform.
        Engine::Ref<Engine::RectTransform> rect = go->AddComponent<Engine::RectTransform>();
        rect->SetParent(parent->transform(), false);
        rect->sizeDelta(size);
        return go;
    }

    template <class PartType>
    static Engine::Ref<PartType> AddPart(const ObjectRef& go, TileType type, int32_t health) {
        // Type and health are stored on the tile's data, which MakeTile has already added, before
        // the part joins the object.
        auto data = go->GetComponent<TileData>();
        data->type = type;
        data->baseHealth = health;
        Engine::Ref<PartType> part = go->AddComponent<PartType>();
        // Which layer a tile lies on is the part's own choice, so this has to follow the adding of
        // the part.
        go->layer(part->layer());
        return part;
    }

    // ---------------------------------------------------------------- 4. attacks and the rest

    void MakeAttacks(const ObjectRef& root) {
        ObjectRef flipped;
        for (const AttackSpec& spec : recipe.attacks) {
            ObjectRef parent = root;
            // The holder for flipping attacks is made at the first one and shared by the rest. A
            // beast without any gets neither the holder nor the constraint, and FlipConstraintOf
            // then throws.
            if (spec.flips) {
                if (!flipped) {
                    flipped = Child(root, BattleKitLayout::kAttacksName);
                    flip_ = flipped->AddComponent<FlipConstraint>();
                    flip_->data().transformOne = flipped->transform();
                }
                parent = flipped;
            }
            attacks_[spec.name] = MakeAttack(parent, spec);
        }
    }

    // Serves the beast's own attacks and the thorns' alike; the position in the spec is in root
    // space and is made local to the parent. A line at 90 degrees keeps its object upright, one at
    // 0 degrees turns it by -90 so that it runs to the right.
    Engine::Ref<BeastAttack> MakeAttack(const ObjectRef& parent, const AttackSpec& spec) {
        ObjectRef go = Child(parent, spec.name, spec.position - WorldOf(parent));
        go->layer(9);
        Engine::Ref<TileShape> shape;
        if (spec.shape == AttackShape::Circle) {
            auto circle = go->AddComponent<TileShape_Circle>();
            // An attack area has no seams, so its inner outline is not narrowed by mortar.
            circle->hasMortar = false;
            circle->radius = spec.radius;
            go->AddComponent<Engine::CircleCollider2D>()->radius(spec.radius);
            shape = circle;
        } else {
            // The capsule runs up its object's y axis, so the object turns to the line's angle.
            go->transform()->localEulerAngles(Engine::Vector3(0.0f, 0.0f, spec.angle - 90.0f));
            auto line = go->AddComponent<TileShape_Line>();
            line->hasMortar = false;
            line->radius = spec.radius;
            line->length = spec.length;
            line->CreateCollider();
            shape = line;
        }
        auto mesh = go->AddComponent<MeshGenerator>();
        // The mesh component is there in either case. Its outline is filled only when the recipe
        // wants its attacks drawn, and also stays unset when the shape gives no inner outline.
        if (recipe.drawAttacks) {
            std::shared_ptr<Path> area = shape->GetInnerOutline();
            if (area) {
                mesh->outline = std::make_shared<std::vector<Engine::Vector2>>();
                for (const auto& p : *area) mesh->outline->push_back(Round(p));
            }
        }
        auto attack = go->AddComponent<BeastAttack>();
        attack->attackType = spec.type;
        // The carriers are looked up by part name, so the tiles must exist already, and a misspelt
        // carrier stops the build.
        for (const std::string& carrier : spec.carriers) attack->attackingTiles.Add(Part(carrier).tile->GetComponent<TileData>());
        attack->numAttackingEntitiesNecessary = spec.necessary;
        if (spec.type == AttackType::StatusField) {
            if (spec.shape != AttackShape::Circle)
                throw Engine::InvalidOperationException(recipe.name + ": the field attack '" + spec.name + "' must be a circle.");
            attack->statusFieldPrefab = PrefabStandIn<StatusField>(spec.statusField);
        }
        if (spec.damageBall) {
            if (spec.shape != AttackShape::Line)
                throw Engine::InvalidOperationException(recipe.name + ": the ball of '" + spec.name + "' needs a line to roll along.");
            // The ball has the line's radius, so it fills the line's width as it rolls. Its step
            // count is the length in hundreds, rounded: 260 units give 3 steps, and a length below
            // 50 still gives 1.
            auto ballInstance = go->AddComponent<DamageBallInstance>();
            ballInstance->beastAttack = attack;
            ObjectRef ball = Child(go, "Ball");
            ball->layer(9);
            auto collider = ball->AddComponent<Engine::CircleCollider2D>();
            collider->radius(spec.radius);
            ballInstance->ballCollider = collider;
            ObjectRef visual = Child(ball, "Visual");
            visual->AddComponent<Engine::SpriteRenderer>();
            ballInstance->ballVisual = visual;
            // The path is steps long; the ball's own path length follows from it.
            ballInstance->maxSteps = std::max(1, static_cast<int32_t>(std::lround(spec.length / 100.0f)));
        }
        return attack;
    }

    void MakeThorns() {
        for (const ThornSpec& spec : recipe.thorns) {
            ObjectRef tile = Part(spec.part).tile;
            // The attack in a thorn's spec goes through MakeAttack but not into the recipe's
            // attack list, so no plan can strike it and no clip has a curve for it.
            auto thorn = tile->AddComponent<BeastThorn>();
            // A thorn's attack is a child of its tile: the beast leaves it to the thorn.
            thorn->attack = MakeAttack(tile, spec.attack);
            thorn->thornVisuals.Add(PrefabStandIn<Engine::Transform>(BattleKitLayout::kThornVisual)->gameObject());
            // The target is given in root space but kept relative to the tile. For an unturned
            // tile at (100, 40) the target (130, 0) becomes (30, -40).
            const Engine::Vector3 local =
                tile->transform()->InverseTransformPoint(Engine::Vector3(spec.target.x, spec.target.y, 0.0f));
            thorn->thornVisualTarget = Round(Engine::Vector2(local.x, local.y));
        }
    }

    void MakeAreas(const ObjectRef& root) {
        // No empty holder is left in the prefab when the recipe has no areas.
        if (recipe.areas.empty()) return;
        ObjectRef holder = Child(root, BattleKitLayout::kAreasName);
        for (const AreaSpec& spec : recipe.areas) {
            ObjectRef go = Child(holder, spec.name, spec.position);
            go->transform()->localEulerAngles(Engine::Vector3(0.0f, 0.0f, spec.angle));
            // The shape goes on before the trigger area, which needs a concrete shape beside it.
            auto shape = go->AddComponent<TileShape_Polygon>();
            shape->hasMortar = false;
            shape->sides = spec.sides;
            shape->radius = spec.radius;
            areas_[spec.name] = go->AddComponent<TriggerArea>();
        }
    }

    // The generator of each plate, set up as it shaped the plate, under one
    // inactive child: a record of how the scales were cut, out of the fight.
    void MakePatternRecords(const ObjectRef& root) {
        ObjectRef holder = Child(root, BattleKitLayout::kPatternsName);
        // Switching the holder off covers every record below it, so the generators stay in the
        // document without running with the beast.
        holder->SetActive(false);
        for (const PlateSpec& plate : recipe.plates) Configure(plate, Child(holder, plate.name), true);
    }

    // ---------------------------------------------------------------- 5. the controller

    static Engine::JsonValue Key(double time, double value) {
        // Both tangents are zero, so the value is level at the key and two equal keys hold a
        // constant.
        Engine::JsonValue key = Engine::JsonValue::object();
        key["time"] = time;
        key["value"] = value;
        key["inTangent"] = 0;
        key["outTangent"] = 0;
        return key;
    }

    static Engine::JsonValue Event(double time, const char* function, const std::string& parameter = "") {
        Engine::JsonValue e = Engine::JsonValue::object();
        // Rounded to milliseconds, because times built by adding 0.1 again and again would
        // otherwise be written with long binary remainders.
        e["time"] = std::round(time * 1000.0) / 1000.0;
        e["functionName"] = function;
        if (!parameter.empty()) e["stringParameter"] = parameter;
        return e;
    }

    // The path of an attack object from the beast's root.
    std::string AttackPath(const std::string& attack) const {
        // Only the recipe's own attacks are known here. A flipping attack "Swipe" gives
        // "Attacks/Swipe", any other just its name, matching the parents MakeAttacks chose.
        for (const AttackSpec& spec : recipe.attacks)
            if (spec.name == attack) return spec.flips ? std::string(BattleKitLayout::kAttacksName) + "/" + attack : attack;
        throw Engine::InvalidOperationException(recipe.name + ": a plan strikes '" + attack + "', which is no attack of the beast.");
    }

    // One plan's clip: each kind's events; with drawn attacks, a curve per
    // attack object showing only this plan's own.
    std::string ClipText(const std::vector<std::string>& strikes, PlanKind kind) const {
        Engine::JsonValue events = Engine::JsonValue::array();
        double end = 0.0;
        switch (kind) {
            // The strikes follow each other by a tenth of a second, then the shake, then the
            // signal that the turn is resolved. One strike comes at 0.55, the shake at 0.65 and
            // the end at 0.85.
            case PlanKind::Turn: {
                events.push_back(Event(0.2, "Signal_PlaySound", recipe.soundName));
                events.push_back(Event(0.4, "Signal_TurnSetUp"));
                double t = 0.55;
                for (const std::string& a : strikes) {
                    events.push_back(Event(t, "Signal_TriggerAttack", a));
                    t += 0.1;
                }
                events.push_back(Event(t, "Signal_PlayShake", recipe.shakeName));
                events.push_back(Event(t + 0.2, "Signal_TurnResolved"));
                end = t + 0.2;
                break;
            }
            // Like a turn but without sound and set-up, so the strikes start at 0.3. Six strikes
            // put the last at 0.8, the shake at 0.9 and the end at 1.1, for a clip of 1.2 seconds.
            case PlanKind::Reaction: {
                double t = 0.3;
                for (const std::string& a : strikes) {
                    events.push_back(Event(t, "Signal_TriggerAttack", a));
                    t += 0.1;
                }
                events.push_back(Event(t, "Signal_PlayShake", recipe.shakeName));
                events.push_back(Event(t + 0.2, "Signal_TurnResolved"));
                end = t + 0.2;
                break;
            }
            // This kind sends no strike events of its own; its strikes only decide which attack
            // areas are drawn.
            case PlanKind::Triggered:
                events.push_back(Event(0.3, "Signal_TurnSetUp"));
                events.push_back(Event(0.8, "Signal_TurnResolved"));
                end = 0.8;
                break;
        }
        // A tenth of a second is added and the sum rounded to tenths, with one second as the
        // least. The last event therefore lies before the clip's end and is not lost when the
        // state leaves at its exit time.
        const double length = std::max(1.0, std::round((end + 0.1) * 10.0) / 10.0);
        Engine::JsonValue curves = Engine::JsonValue::array();
        if (recipe.drawAttacks) {
            for (const AttackSpec& spec : recipe.attacks) {
                // Every attack of the recipe gets a curve in every clip, those not struck with the
                // value 0, so an area left showing by the clip before is hidden again.
                const bool on = std::find(strikes.begin(), strikes.end(), spec.name) != strikes.end();
                Engine::JsonValue curve = Engine::JsonValue::object();
                curve["path"] = AttackPath(spec.name);
                curve["type"] = "Engine.GameObject";
                curve["propertyName"] = "m_IsActive";
                curve["curve"]["keys"] = Engine::JsonValue::array({Key(0.0, on ? 1 : 0), Key(length, on ? 1 : 0)});
                curves.push_back(std::move(curve));
            }
        }
        Engine::JsonValue clip = Engine::JsonValue::object();
        clip["length"] = length;
        clip["frameRate"] = 60;
        clip["loop"] = false;
        clip["curves"] = std::move(curves);
        clip["events"] = std::move(events);
        return clip.dump(4) + "\n";
    }

    std::vector<KitFile> ControllerFiles() const {
        // One state of the controller and what leads to it. Two states may share a trigger; the
        // side then tells them apart.
        struct Playing {
            std::string state;
            std::string trigger;
            std::string clip;
            std::string side;  // the bool that must be set, for a flipped state
        };
        std::vector<KitFile> files;
        std::vector<Playing> states;
        // Writes the clip's file and lists its state together, so no state can name a clip that
        // was not written. A trigger "Swipe" with a side gives the states "SwipeFlipped" and
        // "Swipe", each with its own clip under the recipe's address.
        auto clipOf = [&](const std::string& stateName, const std::string& trigger, const std::vector<std::string>& strikes,
                          PlanKind kind, const std::string& side) {
            // The path is thrown away; the call is there to refuse a strike that is no attack of
            // the beast, also when no areas are drawn and ClipText would not ask.
            for (const std::string& a : strikes) AttackPath(a);
            const std::string address = recipe.address + "/Clips/" + stateName;
            files.push_back({recipe.clipFolder + "/" + recipe.name + stateName + ".json", address, "Engine.AnimationClip",
                             ClipText(strikes, kind)});
            states.push_back({stateName, trigger, address, side});
        };
        // Both openings play the same attacks but need their own states, as the fight sets a
        // different trigger for each.
        clipOf(FightManager::kStandardOpeningPlan, FightManager::kStandardOpeningPlan, recipe.openingAttacks, PlanKind::Turn, "");
        clipOf(FightManager::kAdvantageOpeningPlan, FightManager::kAdvantageOpeningPlan, recipe.openingAttacks, PlanKind::Turn, "");
        for (const PlanSpec& plan : recipe.plans) {
            // The flipped state is listed first: its transition must be tried first.
            if (!plan.side.empty()) clipOf(plan.trigger + "Flipped", plan.trigger, plan.flipped, plan.kind, plan.side);
            clipOf(plan.trigger, plan.trigger, plan.attacks, plan.kind, "");
        }
        // These two states use shared clips that already exist, so they are listed without a file.
        states.push_back({Battle::Beast::kRampageTrigger, Battle::Beast::kRampageTrigger, BattleKitLayout::kRampageClip, ""});
        states.push_back({Battle::Beast::kStunnedTrigger, Battle::Beast::kStunnedTrigger, BattleKitLayout::kStunnedClip, ""});

        Engine::JsonValue parameters = Engine::JsonValue::array();
        Engine::JsonValue speed = Engine::JsonValue::object();
        speed["name"] = Battle::Beast::kSpeedParameter;
        speed["type"] = 1;
        speed["defaultFloat"] = 1;
        parameters.push_back(speed);
        std::set<std::string> named;
        auto trigger = [&](const std::string& name) {
            // Two plans with one trigger would make two transitions compete for it, so a repeated
            // name is refused.
            if (!named.insert(name).second)
                throw Engine::InvalidOperationException(recipe.name + ": the trigger '" + name + "' is named twice.");
            Engine::JsonValue p = Engine::JsonValue::object();
            p["name"] = name;
            p["type"] = 9;
            parameters.push_back(p);
        };
        // A flipped state uses the trigger of its plain twin. Passing over it declares that
        // trigger once and keeps it from being taken for a repeat.
        for (const Playing& s : states)
            if (s.side.empty()) trigger(s.trigger);
        for (const std::string& extra : recipe.extraTriggers) trigger(extra);
        // Both side parameters are declared on each generated controller, so they can be set even
        // when no plan has a flipped form.
        for (const char* side : {BeastPlanNames::FirstSideParameter, BeastPlanNames::SecondSideParameter}) {
            Engine::JsonValue p = Engine::JsonValue::object();
            p["name"] = side;
            p["type"] = 4;
            p["defaultBool"] = false;
            parameters.push_back(p);
        }

        auto state = [](const std::string& name, const std::string& clip, bool returns) {
            Engine::JsonValue s = Engine::JsonValue::object();
            s["name"] = name;
            s["motion"] = clip;
            s["speedParameter"] = Battle::Beast::kSpeedParameter;
            s["speedParameterActive"] = true;
            s["transitions"] = Engine::JsonValue::array();
            // A state that returns goes back to Idle when its clip has played through once,
            // without blending. Idle itself stays until a trigger comes.
            if (returns) {
                Engine::JsonValue back = Engine::JsonValue::object();
                back["destinationState"] = "Idle";
                back["hasExitTime"] = true;
                back["exitTime"] = 1;
                back["duration"] = 0;
                s["transitions"].push_back(back);
            }
            return s;
        };
        Engine::JsonValue layer = Engine::JsonValue::object();
        layer["name"] = "Base Layer";
        layer["defaultState"] = "Idle";
        layer["defaultWeight"] = 1;
        layer["states"] = Engine::JsonValue::array();
        layer["states"].push_back(state("Idle", BattleKitLayout::kIdleClip, false));
        layer["anyStateTransitions"] = Engine::JsonValue::array();
        auto condition = [](const std::string& parameter) {
            Engine::JsonValue c = Engine::JsonValue::object();
            c["mode"] = 1;
            c["parameter"] = parameter;
            c["threshold"] = 0;
            return c;
        };
        // States and transitions keep the order of the list. The plain transition asks for the
        // trigger alone and would also match with the side set, so the flipped one has to come
        // before it.
        for (const Playing& s : states) {
            layer["states"].push_back(state(s.state, s.clip, true));
            Engine::JsonValue any = Engine::JsonValue::object();
            any["destinationState"] = s.state;
            any["conditions"] = Engine::JsonValue::array({condition(s.trigger)});
            // A flipped state needs both its trigger and its side; conditions of one transition
            // hold together.
            if (!s.side.empty()) any["conditions"].push_back(condition(s.side));
            any["hasExitTime"] = false;
            any["duration"] = 0;
            // Lets a plan triggered again start over while its own state is still playing.
            any["canTransitionToSelf"] = true;
            layer["anyStateTransitions"].push_back(any);
        }
        Engine::JsonValue controller = Engine::JsonValue::object();
        controller["parameters"] = std::move(parameters);
        controller["layers"] = Engine::JsonValue::array({layer});
        // The controller goes in front of its clips, though its text can only be made after they
        // have been listed.
        files.insert(files.begin(), KitFile{recipe.controllerFile, ControllerAddress(), "Engine.AnimatorController",
                                            controller.dump(4) + "\n"});
        return files;
    }

    // ---------------------------------------------------------------- 6. writing

    class Writer : public Engine::JsonReferenceResolver {
    public:
        explicit Writer(const BattleKit& kit) : kit_(kit) { Number(*kit.asset); }

        Engine::JsonValue WriteReference(Engine::Object& target, const Engine::FieldKind&) override {
            auto standIn = kit_.standIns_.find(&target);
            if (standIn != kit_.standIns_.end()) return standIn->second;
            auto found = ids_.find(&target);
            if (found == ids_.end())
                throw Engine::InvalidOperationException("The kit refers to an object outside the prefab: " +
                                                        target.name().str());
            Engine::JsonValue ref = Engine::JsonValue::object();
            ref["$ref"] = found->second;
            return ref;
        }

        Engine::JsonValue WriteObject(Engine::GameObject& go) {
            Engine::JsonValue out = Engine::JsonValue::object();
            out["$id"] = ids_.at(&go);
            out["name"] = go.name().str();
            // An active object and layer 0 are the defaults and are left out, like component
            // fields that equal theirs.
            if (!go.activeSelf()) out["activeSelf"] = false;
            if (go.layer() != 0) out["layer"] = go.layer();
            Engine::JsonValue components = Engine::JsonValue::array();
            for (const auto& component : go.components()) {
                Engine::JsonValue entry = Engine::JsonValue::object();
                const Engine::TypeInfo& type = component->GetType();
                entry["$type"] = type.FullName().str();
                // A component without a number is still written, only without an id.
                const auto id = ids_.find(component.get());
                if (id != ids_.end()) entry["$id"] = id->second;
                Engine::JsonValue values = Members(type, component.get());
                // The comparison is by written value and not by object, so a field set to exactly
                // its default leaves no trace in the document.
                const Engine::JsonValue& defaults = Defaults(type);
                for (auto it = values.begin(); it != values.end(); ++it)
                    if (!defaults.contains(it.key()) || defaults[it.key()] != it.value()) entry[it.key()] = it.value();
                components.push_back(std::move(entry));
            }
            out["components"] = std::move(components);
            Engine::JsonValue children = Engine::JsonValue::array();
            Engine::Transform* t = go.transform();
            // Children follow in sibling order, the same walk Number takes.
            for (int32_t i = 0; i < t->childCount(); ++i) children.push_back(WriteObject(*t->GetChild(i)->gameObject()));
            if (!children.empty()) out["children"] = std::move(children);
            return out;
        }

    private:
        Engine::JsonValue Members(const Engine::TypeInfo& type, Engine::Component* component) {
            // The writer passes itself as the resolver, so references met inside a component's
            // fields come back to WriteReference.
            Engine::FieldWriter fields(this);
            return fields.WriteMembers(type, type.FromObject(component));
        }

        void Number(Engine::GameObject& go) {
            // Ids are given in the order of the walk: an object, its components, then each child's
            // branch. A root with three components takes 1 to 4 and its first child 5, so a
            // component added early shifts the later ids.
            ids_[&go] = next_++;
            for (const auto& component : go.components())
                if (!kit_.unnumbered_.count(component.get())) ids_[component.get()] = next_++;
            Engine::Transform* t = go.transform();
            for (int32_t i = 0; i < t->childCount(); ++i) Number(*t->GetChild(i)->gameObject());
        }

        // The members of a fresh component of `type` (on a scratch asset object).
        const Engine::JsonValue& Defaults(const Engine::TypeInfo& type) {
            // Worked out once per type and kept, as a beast has many components of the same few
            // types.
            auto found = defaults_.find(&type);
            if (found != defaults_.end()) return found->second;
            std::shared_ptr<Engine::GameObject> scratch = Engine::GameObject::NewAsset("Defaults");
            // A type whose required components cannot stand alone (a tile needs a
            // concrete shape) keeps every member, as does a default that names an object.
            if (type.Is(Engine::TypeOf<Tile>()) || type.Is(Engine::TypeOf<TriggerArea>()))
                scratch->AddComponent<TileShape_Path>();
            Engine::JsonValue values = Engine::JsonValue::object();
            try {
                // A transform of another type (a rect transform) replaces the plain one.
                Engine::Ref<Engine::Component> made = &type == &Engine::TypeOf<Engine::Transform>()
                                                          ? Engine::Ref<Engine::Component>(scratch->transform())
                                                          : Engine::Ref<Engine::Component>(scratch->AddComponent(type));
                // With no resolver there is nothing to turn an object reference into text. A type
                // whose fresh component cannot be made or written ends in the catch with an empty
                // set, and its members are then written in full.
                Engine::FieldWriter fields(nullptr);
                values = fields.WriteMembers(type, type.FromObject(made.get()));
            } catch (const Engine::Exception&) {
                values = Engine::JsonValue::object();
            }
            // A std::map does not move its entries, so the returned reference stays valid when
            // later types are added.
            return defaults_.emplace(&type, std::move(values)).first->second;
        }

        const BattleKit& kit_;
        std::map<const Engine::Object*, int64_t> ids_;
        std::map<const Engine::TypeInfo*, Engine::JsonValue> defaults_;
        // Ids start at 1.
        int64_t next_ = 1;
    };

    friend class KitWiring;

    Engine::Ref<Engine::Component> brain_;
    Engine::Ref<Battle::Beast> beast_;
    Engine::Ref<TileAdjacencyMatrix> adjacency_;
    // Null until the first flipping attack is made.
    Engine::Ref<FlipConstraint> flip_;
    // Filled in recipe order while the bones are made, which is why a parent has to come first.
    std::map<std::string, Engine::Ref<BeastBone>> bones_;
    std::map<std::string, Engine::Ref<BeastAttack>> attacks_;
    std::map<std::string, Engine::Ref<TriggerArea>> areas_;
    std::map<const Engine::Object*, std::string> standIns_;
    std::map<std::string, std::shared_ptr<Engine::Object>> standInsByAddress_;
    // Components of the tree that are written without an id. A reference to one of them would make
    // the writer throw.
    std::set<const Engine::Object*> unnumbered_;
};

template <class T>
Engine::Ref<T> KitWiring::Brain() {
    return kit_.BrainAs<T>();
}
// Null-free only after MakeTiles has run, since the tile is looked up through the cell; Build
// calls the recipe's wiring later than that.
inline Engine::Ref<TileData> KitWiring::Tile(const std::string& part) { return kit_.Part(part).tile->GetComponent<TileData>(); }
inline Engine::Ref<TriggerArea> KitWiring::Area(const std::string& name) { return kit_.AreaNamed(name); }
inline Engine::Ref<FlipConstraint> KitWiring::Flip() { return kit_.FlipConstraintOf(); }
inline Engine::Ref<Engine::GameObject> KitWiring::Prefab(const std::string& address) {
    // The object, not its transform, is handed out; both are entered under the address, so either
    // one writes the same.
    return kit_.PrefabStandIn<Engine::Transform>(address)->gameObject();
}

} // namespace DM::Tools
