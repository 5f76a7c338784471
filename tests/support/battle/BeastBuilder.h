#pragma once
// Builds a tiny battle beast in code: a root with the beast, its animator,
// brain, death effect, avatar spawn points and tile adjacency, and bones whose square tiles
// carry cores, scales or barriers. Built in the scene (woken as it is made)
// or as a prefab asset tree (woken only in its copies, as the fight's
// Instantiate makes them).
//
//     Testing::BeastBuilder b;                 // in the scene
//     auto bone = b.Bone("Spine");
//     b.AddTile<DM::BeastCore>(bone, "Heart");
//     b.Setup(/*level*/ 5, /*aggro*/ 3);
//
//     Testing::BeastBuilder prefab(Testing::BeastBuilder::AsPrefab);
//     ... data->beastPrefab = prefab.root;     // the builder keeps the asset alive
//
// Other battle tests extend it through their own headers (subclass or free
// helpers), never by editing this one. Header-only.
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastBone.h"
#include "game/battle/beast/BeastBrain.h"
#include "game/battle/beast/BeastDeathEffect.h"
#include "game/battle/beast/TileAdjacencyMatrix.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TileShape_Polygon.h"
#include "game/battle/fight/AvatarSpawnPoints.h"
#include "game/state/BeastStats.h"
#include "support/battle/TileBuilder.h"

namespace Testing {

template <class Brain = DM::BeastBrain>
class BasicBeastBuilder {
public:
    enum Mode { InScene, AsPrefab };

    explicit BasicBeastBuilder(Mode mode = InScene, const std::string& name = "Beast") {
        if (mode == AsPrefab) {
            asset = Engine::GameObject::NewAsset(name);
            root = Engine::Ref<Engine::GameObject>(asset);
        } else {
            root = Engine::GameObject::New(name);
        }
        animator = root->AddComponent<Engine::Animator>();
        brain = root->AddComponent<Brain>();
        deathEffect = root->AddComponent<DM::BeastDeathEffect>();
        spawnPoints = root->AddComponent<DM::AvatarSpawnPoints>();
        adjacency = root->AddComponent<DM::TileAdjacencyMatrix>();
        beast = root->AddComponent<DM::Battle::Beast>();
    }

    bool isPrefab() const { return static_cast<bool>(asset); }

    // A bone under the root.
    Engine::Ref<Engine::GameObject> Bone(const std::string& name) {
        Engine::Ref<Engine::GameObject> go = NewChild(root, name);
        go->AddComponent<DM::BeastBone>();
        return go;
    }

    // A square tile of the part kind under `bone`, 100 units right of the last.
    template <class Part>
    Engine::Ref<Part> AddTile(const Engine::Ref<Engine::GameObject>& bone, const std::string& name, int health = 1) {
        Engine::Ref<Engine::GameObject> go = NewChild(bone, name);
        go->transform()->position(Engine::Vector3(100.0f * static_cast<float>(tiles++), 0.0f, 0.0f));
        auto shape = go->AddComponent<DM::TileShape_Polygon>();
        shape->sides = 4;
        shape->radius = 50.0f;
        BuildTile(go);
        go->GetComponent<DM::TileData>()->baseHealth = health;
        Engine::Ref<Part> part = go->AddComponent<Part>();
        go->layer(part->layer());
        return part;
    }

    // Makes the part's tile one the beast lives by.
    template <class Part>
    void AddVital(const Engine::Ref<Part>& part) {
        beast->vitals.push_back(part->gameObject()->template GetComponent<DM::TileData>());
    }

    // Stats whose aggro starts the fight's rampage counter.
    static std::shared_ptr<DM::BeastStats> Stats(int level = 5, int aggro = 3) {
        return std::make_shared<DM::BeastStats>(level, 1, 1, aggro);
    }

    // Assigns stats and runs the beast's fight set-up (scene beasts only).
    void Setup(int level = 5, int aggro = 3) {
        beast->stats(Stats(level, aggro));
        beast->Setup();
    }

    // Set when built as a prefab: owns the inert asset tree.
    std::shared_ptr<Engine::GameObject> asset;
    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<DM::Battle::Beast> beast;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Brain> brain;
    Engine::Ref<DM::BeastDeathEffect> deathEffect;
    Engine::Ref<DM::AvatarSpawnPoints> spawnPoints;
    // Empty: no tile neighbours another until a test says so.
    Engine::Ref<DM::TileAdjacencyMatrix> adjacency;
    int tiles = 0;
};

using BeastBuilder = BasicBeastBuilder<>;

} // namespace Testing
