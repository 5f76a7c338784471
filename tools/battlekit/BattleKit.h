#pragma once
// BattleKit: the first fighting beast, made from the beast code itself and
// written as a prefab document. The generator program writes it into the
// content; a test makes it again and compares, so the committed file never
// drifts from the code that shapes it.
//
// The body is a field of hex scales cut by the scale pattern generator. Each
// hex becomes a tile whose face, mortar seams and collider its tile shape
// derives; the seams along the silhouette are the exterior stretch. Tiles
// that share an edge are adjacent. The centre hex is the vital core, on its
// own bone; the hex left of it is a barrier; the hexes past the tail line
// hang on a tail bone (linked from the body) around a core of their own.
// One damage attack, carried by the vital core, covers the avatar's start.
// Every breakable tile (scale or core) carries a health overlay and a mote
// dropper, so the beast's motes spill from the parts the player breaks.
//
// The tutorial beast is the same kit under another name, with the tutorial's
// highlight data on its root naming the body as the part that steps aside.
//
// Sections: 1. layout constants, 2. building the kit, 3. the document writer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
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
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/avatar/MoteDropper.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/beast/BeastBarrier.h"
#include "game/battle/beast/BeastBone.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastDeathEffect.h"
#include "game/battle/beast/BeastHealthDisplay.h"
#include "game/battle/beast/BeastMotePool.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/ScalePatternGenerator.h"
#include "game/battle/beast/ScaleShape.h"
#include "game/battle/beast/ShakeEvent.h"
#include "game/battle/beast/SoundEvent.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileAdjacencyMatrix.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TileShape_Circle.h"
#include "game/battle/beast/TileShape_Path.h"
#include "game/battle/beast/brains/StarterBrain.h"
#include "game/battle/fight/AvatarSpawnPoints.h"
#include "game/battle/fight/BeastAppearance.h"
#include "game/battle/fight/BeastShaders.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/TileDamageEffect.h"
#include "game/battle/fight/tutorials/TutorialBeastTileHighlightData.h"
#include "game/core/MeshGenerator.h"
#include "game/core/ShakeDefinition.h"
#include "game/data/BeastIdentity.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace DM::Tools {

// ---------------------------------------------------------------- 1. layout

struct BattleKitLayout {
    // Addresses the prefab names.
    static constexpr const char* kName = "TestBeast";
    static constexpr const char* kAddress = "Battle/Beasts/TestBeast";
    static constexpr const char* kControllerAddress = "Battle/Beasts/TestBeast/Controller";
    static constexpr const char* kShakeAddress = "Battle/Shakes/Stomp";
    static constexpr const char* kIdentityAddress = "Battle/Beasts/Hexback";
    static constexpr const char* kFile = "prefabs/battle/beast/TestBeast.json";
    static constexpr const char* kTutorialName = "TutorialBeast";
    static constexpr const char* kTutorialAddress = "Battle/Beasts/TutorialBeast";
    static constexpr const char* kTutorialFile = "prefabs/battle/beast/TutorialBeast.json";

    static constexpr float kHexRadius = 60.0f;
    // The soft outline: an ellipse of these half-axes around the origin.
    static constexpr float kOutlineHalfWidth = 340.0f;
    static constexpr float kOutlineHalfHeight = 170.0f;
    static constexpr int32_t kOutlinePoints = 24;
    // Hexes whose centre lies right of this line hang on the tail bone.
    static constexpr float kTailLine = 170.0f;

    static constexpr const char* kAttackName = "Bite";
    static constexpr float kAttackRadius = 220.0f;
    // Where the avatar starts, and where an advantage fight puts it.
    static constexpr float kStartX = 0.0f;
    static constexpr float kStartY = -600.0f;
    static constexpr float kAmbushX = -500.0f;
    static constexpr float kAmbushY = -450.0f;
    static constexpr float kArenaSize = 2400.0f;

    static constexpr const char* kSoundName = "Roar";
    static constexpr const char* kSoundEvent = "event:/Beasts/TestBeast/Roar";
    static constexpr const char* kShakeName = "Stomp";

    // The health overlay: a world-space canvas this many units square, its
    // number and marks scaled to match.
    static constexpr float kOverlaySize = 60.0f;
    static constexpr const char* kHealthDisplayName = "HealthDisplay";
};

// ---------------------------------------------------------------- 2. building

class BattleKit {
public:
    using Path = Kelmo::ZeRere2D::Path;
    using ObjectRef = Engine::Ref<Engine::GameObject>;

    // Stand-ins for the assets the prefab names by address.
    std::shared_ptr<Engine::AnimatorController> controller;
    std::shared_ptr<ShakeDefinition> shake;
    std::shared_ptr<BeastIdentity> identity;
    // The inert prefab tree.
    std::shared_ptr<Engine::GameObject> asset;

    struct Hex {
        Engine::Vector2 center;
        Path local;  // corners around the centre
        ObjectRef tile;
    };
    std::vector<Hex> hexes;
    // Components the tutorial adds on top of the test beast (see MakeTutorial).
    std::vector<Engine::Ref<Engine::Component>> tutorialParts;

    // Hex outlines from the scale pattern generator, run on a scene object
    // (call while playing: PlayerLoop::BeginPlay).
    static std::vector<Path> HexOutlines() {
        std::vector<Path> outlines;
        {
            ObjectRef go = Engine::GameObject::New("Scale Pattern");
            auto soft = go->AddComponent<Engine::PolygonCollider2D>();
            std::vector<Engine::Vector2> ellipse;
            for (int32_t i = 0; i < BattleKitLayout::kOutlinePoints; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(BattleKitLayout::kOutlinePoints);
                ellipse.emplace_back(BattleKitLayout::kOutlineHalfWidth * std::cos(a),
                                     BattleKitLayout::kOutlineHalfHeight * std::sin(a));
            }
            soft->points(ellipse);
            auto generator = go->AddComponent<ScalePatternGenerator>();
            generator->enableSingle = false;
            generator->enableHex = true;
            generator->hexRadius = BattleKitLayout::kHexRadius;
            generator->softOutline = soft;
            generator->GenerateShapes();
            for (const auto& shape : generator->shapes) outlines.push_back(shape->baseOutline());
            Engine::Object::DestroyImmediate(Engine::Ref<Engine::Object>(go));
        }
        if (outlines.empty()) throw Engine::InvalidOperationException("The scale pattern produced no hexes.");
        return outlines;
    }

    // The object's component of that type, added when a required one did not bring it.
    template <class T>
    static Engine::Ref<T> Ensure(const ObjectRef& go) {
        Engine::Ref<T> found = go->GetComponent<T>();
        return found ? found : go->AddComponent<T>();
    }

    static float Round(float value) { return std::round(value * 1000.0f) / 1000.0f; }
    static Engine::Vector2 Round(Engine::Vector2 v) { return Engine::Vector2(Round(v.x), Round(v.y)); }

    static ObjectRef Child(const ObjectRef& parent, const std::string& name, Engine::Vector2 localPosition = {}) {
        std::shared_ptr<Engine::GameObject> made = Engine::GameObject::NewAsset(name);
        ObjectRef child(made);
        child->transform()->SetParent(parent->transform(), false);
        child->transform()->localPosition(Engine::Vector3(localPosition.x, localPosition.y, 0.0f));
        return child;
    }

    // Call while playing.
    void Build() {
        // Written as its address; the authored controller is what loads.
        controller = Engine::AnimatorController::New("TestBeastController");
        controller->AddLayer("Base Layer").AddState("Idle");
        shake = Engine::ScriptableObject::CreateInstance<ShakeDefinition>();
        identity = Engine::ScriptableObject::CreateInstance<BeastIdentity>();

        for (const Path& outline : HexOutlines()) {
            Hex hex;
            Engine::Vector2 sum;
            for (const auto& p : outline) sum = sum + p;
            hex.center = Round(sum / static_cast<float>(outline.Count()));
            for (const auto& p : outline) hex.local.Add(Round(p - hex.center));
            hexes.push_back(std::move(hex));
        }

        asset = Engine::GameObject::NewAsset(BattleKitLayout::kName);
        ObjectRef root(asset);
        auto animator = root->AddComponent<Engine::Animator>();
        animator->runtimeAnimatorController(Engine::Ref<Engine::RuntimeAnimatorController>(controller));
        Ensure<StarterBrain>(root);
        Ensure<BeastDeathEffect>(root);
        auto spawn = Ensure<AvatarSpawnPoints>(root);
        spawn->startPoint = Engine::Vector2(BattleKitLayout::kStartX, BattleKitLayout::kStartY);
        spawn->ambushPoint = Engine::Vector2(BattleKitLayout::kAmbushX, BattleKitLayout::kAmbushY);
        auto adjacency = Ensure<TileAdjacencyMatrix>(root);
        Ensure<BeastMotePool>(root);
        Ensure<BeastAppearance>(root);
        auto beast = Ensure<Battle::Beast>(root);
        beast->identity = Engine::Ref<BeastIdentity>(identity);
        beast->arenaSize = BattleKitLayout::kArenaSize;
        auto sound = std::make_shared<SoundEvent>();
        sound->name = BattleKitLayout::kSoundName;
        sound->eventId = BattleKitLayout::kSoundEvent;
        beast->soundEvents.push_back(sound);
        auto shakeEvent = std::make_shared<ShakeEvent>();
        shakeEvent->name = BattleKitLayout::kShakeName;
        shakeEvent->shake = Engine::Ref<ShakeDefinition>(shake);
        beast->shakeEvents.push_back(shakeEvent);

        // The centre hex (nearest the origin), the barrier left of it, the tail core farthest right.
        const std::size_t centre = Nearest(Engine::Vector2(0.0f, 0.0f));
        const std::size_t barrier = Nearest(Engine::Vector2(-2.0f * BattleKitLayout::kHexRadius, 0.0f), centre);
        std::size_t tailCore = centre;
        for (std::size_t i = 0; i < hexes.size(); ++i)
            if (hexes[i].center.x > BattleKitLayout::kTailLine &&
                (tailCore == centre || std::fabs(hexes[i].center.y) < std::fabs(hexes[tailCore].center.y) ||
                 (std::fabs(hexes[i].center.y) == std::fabs(hexes[tailCore].center.y) &&
                  hexes[i].center.x < hexes[tailCore].center.x)))
                tailCore = i;
        if (tailCore == centre) throw Engine::InvalidOperationException("The scale pattern left no hexes for the tail.");

        ObjectRef body = Child(root, "Body");
        auto bodyBone = body->AddComponent<BeastBone>();
        ObjectRef heart = Child(body, "Heart", hexes[centre].center);
        heart->AddComponent<BeastBone>();
        ObjectRef tail = Child(root, "Tail", hexes[tailCore].center);
        auto tailBone = tail->AddComponent<BeastBone>();
        bodyBone->linkedBones.push_back(tailBone);

        int32_t scaleNumber = 0;
        int32_t tailScaleNumber = 0;
        for (std::size_t i = 0; i < hexes.size(); ++i) {
            Hex& hex = hexes[i];
            if (i == centre) {
                hex.tile = MakeTile(heart, "VitalCore", hex, hexes[centre].center);
                Breakable(AddPart<BeastCore>(hex.tile, TileType::Core, 3));
                hex.tile->GetComponent<TileData>()->isVital = true;
                beast->vitals.push_back(hex.tile->GetComponent<TileData>());
            } else if (i == barrier) {
                hex.tile = MakeTile(body, "Barrier", hex, {});
                AddPart<BeastBarrier>(hex.tile, TileType::Barrier, 2);
            } else if (i == tailCore) {
                hex.tile = MakeTile(tail, "TailCore", hex, hexes[tailCore].center);
                Breakable(AddPart<BeastCore>(hex.tile, TileType::Core, 2));
            } else if (hex.center.x > BattleKitLayout::kTailLine) {
                hex.tile = MakeTile(tail, "TailScale " + std::to_string(tailScaleNumber++), hex, hexes[tailCore].center);
                Breakable(AddPart<BeastScale>(hex.tile, TileType::Scale, 1));
            } else {
                hex.tile = MakeTile(body, "Scale " + std::to_string(scaleNumber++), hex, {});
                Breakable(AddPart<BeastScale>(hex.tile, TileType::Scale, 1));
            }
        }
        // Draw order: left to right, bottom to top, a block of ten per tile.
        std::vector<std::size_t> order(hexes.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            if (hexes[a].center.x != hexes[b].center.x) return hexes[a].center.x < hexes[b].center.x;
            return hexes[a].center.y < hexes[b].center.y;
        });
        for (std::size_t k = 0; k < order.size(); ++k)
            hexes[order[k]].tile->GetComponent<Tile>()->orderInLayer(static_cast<int32_t>(k + 1));

        for (std::size_t i = 0; i < hexes.size(); ++i)
            for (std::size_t j = i + 1; j < hexes.size(); ++j)
                if (Neighbours(hexes[i], hexes[j]))
                    adjacency->AddAdjacency(hexes[i].tile->GetComponent<Tile>(), hexes[j].tile->GetComponent<Tile>());

        // The attack: a circle on the floor around the avatar's start.
        const Engine::Vector2 start(BattleKitLayout::kStartX, BattleKitLayout::kStartY);
        ObjectRef bite = Child(root, BattleKitLayout::kAttackName, start);
        bite->layer(9);
        auto circle = bite->AddComponent<TileShape_Circle>();
        circle->hasMortar = false;
        circle->radius = BattleKitLayout::kAttackRadius;
        bite->AddComponent<Engine::CircleCollider2D>()->radius(BattleKitLayout::kAttackRadius);
        bite->AddComponent<MeshGenerator>();
        auto attack = bite->AddComponent<BeastAttack>();
        attack->attackType = AttackType::Damage;
        attack->attackingTiles.Add(hexes[centre].tile->GetComponent<TileData>());
    }

    // Turns the built kit into the tutorial beast: renamed, with the highlight
    // data naming the body. Call after Build; the test beast's document is
    // written before, the tutorial beast's after.
    void MakeTutorial() {
        if (!asset) throw Engine::InvalidOperationException("Build the kit before making the tutorial beast.");
        if (!tutorialParts.empty()) throw Engine::InvalidOperationException("The kit is already the tutorial beast.");
        ObjectRef root(asset);
        ObjectRef body;
        Engine::Transform* t = root->transform();
        for (int32_t i = 0; i < t->childCount() && !body; ++i)
            if (t->GetChild(i)->name() == Engine::String("Body")) body = t->GetChild(i)->gameObject();
        if (!body) throw Engine::InvalidOperationException("The kit has no Body.");
        root->name(BattleKitLayout::kTutorialName);
        auto highlight = root->AddComponent<TutorialBeastTileHighlightData>();
        highlight->bodyPartsToHide.push_back(body);
        tutorialParts.push_back(highlight);
    }

    // ---------------------------------------------------------------- 3. writing

    // The prefab document: objects depth first, components in order, fields
    // that differ from the type's defaults; references inside the tree as
    // local ids, the stand-in assets as their addresses. The tutorial's
    // additions get no id (nothing refers to them), so every id means the
    // same object in both beasts' documents.
    std::string Document() const {
        Writer writer(*this);
        Engine::JsonValue doc = Engine::JsonValue::object();
        doc["roots"] = Engine::JsonValue::array();
        doc["roots"].push_back(writer.WriteObject(*asset));
        return doc.dump(1) + "\n";
    }

private:
    std::size_t Nearest(Engine::Vector2 point, std::size_t except = static_cast<std::size_t>(-1)) const {
        std::size_t best = except;
        float bestDistance = 0.0f;
        for (std::size_t i = 0; i < hexes.size(); ++i) {
            if (i == except) continue;
            const float d = (hexes[i].center - point).sqrMagnitude();
            if (best == except || d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        return best;
    }

    static bool Neighbours(const Hex& a, const Hex& b) {
        const float d = (a.center - b.center).magnitude();
        return std::fabs(d - BattleKitLayout::kHexRadius * std::sqrt(3.0f)) < 1.0f;
    }

    // Whether the hex has a neighbour across edge k (corner k to corner k + 1).
    bool HasNeighbourAcross(const Hex& hex, int32_t k) const {
        const int32_t n = hex.local.Count();
        const Engine::Vector2 mid = hex.center + (hex.local[k] + hex.local[(k + 1) % n]) * 0.5f;
        const Engine::Vector2 across = hex.center + (mid - hex.center) * 2.0f;
        for (const Hex& other : hexes)
            if ((other.center - across).magnitude() < 1.0f) return true;
        return false;
    }

    // The tile object of a hex under `parent`, whose world position is `origin`.
    ObjectRef MakeTile(const ObjectRef& parent, const std::string& name, const Hex& hex, Engine::Vector2 origin) {
        ObjectRef go = Child(parent, name, hex.center - origin);
        auto shape = go->AddComponent<TileShape_Path>();
        for (const auto& p : hex.local) shape->points.emplace_back(p.x, p.y, 0.0f);
        SetExteriorStretch(*shape, hex);

        shape->CreateCollider();
        go->AddComponent<TileData>();
        go->AddComponent<Entity>();
        ObjectRef inner = Child(go, "Inner");
        AddMesh(inner, *shape->GetInnerOutline());
        std::vector<Engine::Ref<MeshGenerator>> interior;
        std::vector<Engine::Ref<MeshGenerator>> exterior;
        int32_t index = 0;
        for (const auto& seam : shape->GetMortarData()) {
            std::shared_ptr<Path> band = shape->GetMortarOutline(*seam);
            if (!band) continue;
            ObjectRef mortar = Child(go, "Mortar " + std::to_string(index++));
            (seam->isExterior ? exterior : interior).push_back(AddMesh(mortar, *band));
        }
        auto tile = go->AddComponent<Tile>();
        tile->innerTile = inner->GetComponent<MeshGenerator>();
        tile->interiorMortar = interior;
        tile->exteriorMortar = exterior;
        go->AddComponent<BeastShaders>();
        return go;
    }

    // The exterior stretch: the longest run of edges with no neighbour across
    // (a run may wrap past corner 0).
    void SetExteriorStretch(TileShape& shape, const Hex& hex) const {
        const int32_t n = hex.local.Count();
        std::vector<bool> open(static_cast<std::size_t>(n));
        int32_t openCount = 0;
        for (int32_t k = 0; k < n; ++k) openCount += (open[static_cast<std::size_t>(k)] = !HasNeighbourAcross(hex, k));
        if (openCount == 0) return;
        if (openCount == n) {
            shape.exteriorIndexStart = 0;
            shape.exteriorIndexEnd = n;
            return;
        }
        int32_t bestStart = 0;
        int32_t bestLength = 0;
        for (int32_t s = 0; s < n; ++s) {
            if (!open[static_cast<std::size_t>(s)] || open[static_cast<std::size_t>((s + n - 1) % n)]) continue;
            int32_t length = 0;
            while (length < n && open[static_cast<std::size_t>((s + length) % n)]) ++length;
            if (length > bestLength) {
                bestStart = s;
                bestLength = length;
            }
        }
        shape.exteriorIndexStart = bestStart;
        shape.exteriorIndexEnd = (bestStart + bestLength) % n;
        if (shape.exteriorIndexEnd == 0) shape.exteriorIndexEnd = n;
    }

    static Engine::Ref<MeshGenerator> AddMesh(const ObjectRef& go, const Path& outline) {
        auto mesh = go->AddComponent<MeshGenerator>();
        mesh->outline = std::make_shared<std::vector<Engine::Vector2>>();
        for (const auto& p : outline) mesh->outline->push_back(Round(p));
        return mesh;
    }

    // A part the player can break: its health overlay and its share of the motes.
    static void Breakable(const Engine::Ref<BeastBreakable>& part) {
        ObjectRef go = part->gameObject();
        part->healthDisplay = HealthDisplay(go);
        go->AddComponent<MoteDropper>();
        go->AddComponent<TileDamageEffect>();
    }

    // The overlay under a breakable tile: a world-space canvas with the health
    // number, the glyph (shown when a glyph protects the tile) and the vital marker.
    static Engine::Ref<BeastHealthDisplay> HealthDisplay(const ObjectRef& tile) {
        const float size = BattleKitLayout::kOverlaySize;
        ObjectRef go = UiChild(tile, BattleKitLayout::kHealthDisplayName, Engine::Vector2(size, size));
        auto canvas = go->AddComponent<Engine::Canvas>();
        canvas->renderMode(Engine::RenderMode::WorldSpace);
        auto display = go->AddComponent<BeastHealthDisplay>();
        display->canvas = canvas;

        ObjectRef glyph = UiChild(go, "Glyph", Engine::Vector2(size, size));
        display->glyphImage = glyph->AddComponent<Engine::Image>();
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
        Engine::Ref<Engine::RectTransform> rect = go->AddComponent<Engine::RectTransform>();
        rect->SetParent(parent->transform(), false);
        rect->sizeDelta(size);
        return go;
    }

    template <class Part>
    static Engine::Ref<Part> AddPart(const ObjectRef& go, TileType type, int32_t health) {
        auto data = go->GetComponent<TileData>();
        data->type = type;
        data->baseHealth = health;
        Engine::Ref<Part> part = go->AddComponent<Part>();
        go->layer(part->layer());
        return part;
    }

    class Writer : public Engine::JsonReferenceResolver {
    public:
        explicit Writer(const BattleKit& kit) : kit_(kit) {
            for (const auto& part : kit.tutorialParts) unnumbered_.insert(part.get());
            Number(*kit.asset);
        }

        Engine::JsonValue WriteReference(Engine::Object& target, const Engine::FieldKind&) override {
            if (&target == kit_.controller.get()) return BattleKitLayout::kControllerAddress;
            if (&target == kit_.shake.get()) return BattleKitLayout::kShakeAddress;
            if (&target == kit_.identity.get()) return BattleKitLayout::kIdentityAddress;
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
            if (!go.activeSelf()) out["activeSelf"] = false;
            if (go.layer() != 0) out["layer"] = go.layer();
            Engine::JsonValue components = Engine::JsonValue::array();
            for (const auto& component : go.components()) {
                Engine::JsonValue entry = Engine::JsonValue::object();
                const Engine::TypeInfo& type = component->GetType();
                entry["$type"] = type.FullName().str();
                const auto id = ids_.find(component.get());
                if (id != ids_.end()) entry["$id"] = id->second;
                Engine::JsonValue values = Members(type, component.get());
                const Engine::JsonValue& defaults = Defaults(type);
                for (auto it = values.begin(); it != values.end(); ++it)
                    if (!defaults.contains(it.key()) || defaults[it.key()] != it.value()) entry[it.key()] = it.value();
                components.push_back(std::move(entry));
            }
            out["components"] = std::move(components);
            Engine::JsonValue children = Engine::JsonValue::array();
            Engine::Transform* t = go.transform();
            for (int32_t i = 0; i < t->childCount(); ++i) children.push_back(WriteObject(*t->GetChild(i)->gameObject()));
            if (!children.empty()) out["children"] = std::move(children);
            return out;
        }

    private:
        Engine::JsonValue Members(const Engine::TypeInfo& type, Engine::Component* component) {
            Engine::FieldWriter fields(this);
            return fields.WriteMembers(type, type.FromObject(component));
        }

        void Number(Engine::GameObject& go) {
            ids_[&go] = next_++;
            for (const auto& component : go.components())
                if (!unnumbered_.count(component.get())) ids_[component.get()] = next_++;
            Engine::Transform* t = go.transform();
            for (int32_t i = 0; i < t->childCount(); ++i) Number(*t->GetChild(i)->gameObject());
        }

        // The members of a fresh component of `type` (on a scratch asset object).
        const Engine::JsonValue& Defaults(const Engine::TypeInfo& type) {
            auto found = defaults_.find(&type);
            if (found != defaults_.end()) return found->second;
            std::shared_ptr<Engine::GameObject> scratch = Engine::GameObject::NewAsset("Defaults");
            // A type whose required components cannot stand alone (a tile needs a
            // concrete shape) keeps every member, as does a default that names an object.
            if (type.Is(Engine::TypeOf<Tile>())) scratch->AddComponent<TileShape_Path>();
            Engine::JsonValue values = Engine::JsonValue::object();
            try {
                // A transform of another type (a rect transform) replaces the plain one.
                Engine::Ref<Engine::Component> made = &type == &Engine::TypeOf<Engine::Transform>()
                                                          ? Engine::Ref<Engine::Component>(scratch->transform())
                                                          : Engine::Ref<Engine::Component>(scratch->AddComponent(type));
                Engine::FieldWriter fields(nullptr);
                values = fields.WriteMembers(type, type.FromObject(made.get()));
            } catch (const Engine::Exception&) {
                values = Engine::JsonValue::object();
            }
            return defaults_.emplace(&type, std::move(values)).first->second;
        }

        const BattleKit& kit_;
        std::map<const Engine::Object*, int64_t> ids_;
        std::set<const Engine::Object*> unnumbered_;
        std::map<const Engine::TypeInfo*, Engine::JsonValue> defaults_;
        int64_t next_ = 1;
    };
};

} // namespace DM::Tools
