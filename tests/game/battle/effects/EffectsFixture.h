/*
 * Builds the scene the effect tests share and puts the clocks back after each one. SetUp first
 * makes the after-image material, then the effects object and its four pools, because the fragment
 * and after-image templates take that material as they are built. Tiles are not part of the
 * set-up: a test makes its own with MakeTile, changes it, and reads what was written for drawing
 * through Block. A derived fixture that overrides SetUp has to call this one before it uses any of
 * these pieces.
 */
#pragma once
// The pieces the tile render effects work with: the fight's effects with
// fragment, after-image and burst pools, and square beast tiles carrying
// their shaders, built in code.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/battle/beast/ShatteredTileFragment.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileAfterImage.h"
#include "game/battle/beast/TileShape_Polygon.h"
#include "game/battle/fight/BattleEffects.h"
#include "game/battle/fight/BeastShaders.h"
#include "game/dialogue/ParticleEffect.h"
#include "kelmo/pools/PrefabPool.h"
#include "support/EngineTest.h"
#include "support/battle/TileBuilder.h"
#include "support/battle/WorldReset.h"

namespace EffectsTests {

using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

class EffectsTest : public Testing::EngineTest {
protected:
    static constexpr float kStartAlpha = 0.8f;

    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed makes the random draws the same on every run.
        Engine::Random::InitState(1);
        afterImageMaterial = Engine::Material::New(Engine::Shader::Find("Tile After Image"));
        afterImageMaterial->SetFloat(DM::TileAfterImage::AlphaID(), kStartAlpha);
        effects = GameObject::New("Effects")->AddComponent<DM::BattleEffects>();
        effects->shatteredTileFragmentPrefabPool = Pool<DM::ShatteredTileFragment>("Fragments", true);
        effects->afterImagePrefabPool = Pool<DM::TileAfterImage>("AfterImages", true);
        // The burst templates carry the particle effect alone, with no mesh filter or renderer.
        effects->shatterParticlePool = Pool<DM::ParticleEffect>("Bursts", false);
        effects->shatterParticlePoolAlt = Pool<DM::ParticleEffect>("BurstsAlt", false);
    }
    void TearDown() override {
        // Freezing the world and changing the frame time act on static state, which would
        // otherwise carry over into the next test.
        Testing::ResetWorldClock();
        Engine::Time::frameTime(1.0 / 60.0);
        EngineTest::TearDown();
    }

    // A growing pool of copies of a template carrying T (and a mesh filter
    // and renderer with the after-image material when asked).
    template <class T>
    Ref<Kelmo::PrefabPool> Pool(const std::string& name, bool withMesh) {
        Ref<GameObject> holder = GameObject::New(name);
        // The holder stays inactive until the prefab is set, so the pool does not become active
        // without a template.
        holder->SetActive(false);
        Ref<Kelmo::PrefabPool> pool = holder->AddComponent<Kelmo::PrefabPool>();
        Ref<GameObject> original = GameObject::New(name + " Template");
        original->transform()->SetParent(holder->transform(), false);
        if (withMesh) {
            // The filter and renderer go on before T, so they are already present when T is added.
            original->AddComponent<Engine::MeshFilter>();
            original->AddComponent<Engine::MeshRenderer>()->sharedMaterial(Ref<Engine::Material>(afterImageMaterial));
        }
        // The pool is given the component on the template, not its GameObject.
        pool->prefab = original->AddComponent<T>();
        holder->SetActive(true);
        return pool;
    }

    // A regular polygon tile (square by default) with its shaders, at `at`.
    static Ref<DM::Tile> MakeTile(const std::string& name, Vector3 at = Vector3(0.0f, 0.0f, 0.0f),
                                  Vector3 scale = Vector3(1.0f, 1.0f, 1.0f), int sides = 4, float radius = 50.0f) {
        Ref<GameObject> go = GameObject::New(name);
        go->transform()->position(at);
        go->transform()->localScale(scale);
        auto shape = go->AddComponent<DM::TileShape_Polygon>();
        // The outline must be set before BuildTile runs at the end, since the tile is built from
        // what the object carries then.
        shape->sides = sides;
        shape->radius = radius;
        go->AddComponent<DM::BeastShaders>();  // before the Tile, whose Awake finds it
        return Testing::BuildTile(go);
    }

    // The block is filled into a local and returned by value, so it is a snapshot: call again
    // after each change. On a tile that was never refreshed it simply has no properties.
    static Engine::MaterialPropertyBlock Block(const Ref<DM::Tile>& tile) {
        Engine::MaterialPropertyBlock block;
        tile->innerTile->meshRenderer()->GetPropertyBlock(block);
        return block;
    }

    // Held here for the whole test, as the template renderers are handed only a Ref to it.
    std::shared_ptr<Engine::Material> afterImageMaterial;
    Ref<DM::BattleEffects> effects;
};

} // namespace EffectsTests
