#pragma once
// The fight around a small test beast for the tile modifier and essence
// tests: a core and a row of three linked scales (health 5 each), the
// fight's joined avatar, an arena for the stamps, and a pool of particle
// effects for the bursts. Helpers make modifiers of each kind on their own
// objects, attack and impact parts, and read the stamps and sounds.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/textmesh/TextMeshPro.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/TileModifier.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/Entity.h"
#include "game/core/KeStamp.h"
#include "game/core/KeStampManager.h"
#include "game/core/MeshGenerator.h"
#include "game/dialogue/ParticleEffect.h"
#include "game/battle/beast/BeastTurnsFixture.h"
#include "kelmo/pools/PrefabPool.h"
#include "support/battle/IndicatorViewDouble.h"

namespace ModifierTests {

using DM::BeastBreakable;
using DM::BeastScale;
using DM::Entity;
using DM::ImpactRecord;
using Engine::GameObject;
using Engine::Ref;
using Engine::Task;
using Engine::Vector2;
using Engine::Vector3;

class ModifierTest : public BeastTurnTests::BeastTurnsTest {
public:
    void SetUp() override {
        BeastTurnsTest::SetUp();
        arena = GameObject::New("Arena")->AddComponent<DM::Arena>();
        manager->arena = arena;

        b = &NewBeast();
        bone = b->Bone("Spine");
        heart = b->AddTile<DM::BeastCore>(bone, "Heart", 5);
        s1 = b->AddTile<BeastScale>(bone, "S1", 5);
        s2 = b->AddTile<BeastScale>(bone, "S2", 5);
        s3 = b->AddTile<BeastScale>(bone, "S3", 5);
        b->Link(heart, s1);
        b->Link(s1, s2);
        b->Link(s2, s3);
        b->Setup(5, 3, 1, 1);

        avatar = NewAvatar(0.0f, -500.0f);
        Ref<GameObject> marker = GameObject::New<Testing::IndicatorViewDouble>("Indicator");
        marker->transform()->SetParent(avatar->transform());
        avatar->indicator = marker->GetComponent<Testing::IndicatorViewDouble>();
        avatar->JoinFight();

        Ref<GameObject> burst = GameObject::New("Burst");
        burst->AddComponent<Engine::ParticleSystem>();
        Ref<DM::ParticleEffect> effect = burst->AddComponent<DM::ParticleEffect>();
        pool = GameObject::New("Bursts")->AddComponent<Kelmo::PrefabPool>();
        pool->prefab = effect;

        faceMaterial = Engine::Material::New(Engine::Shader::Find("Standard"));
        for (const Ref<BeastBreakable>& part : Parts()) part->tile()->innerTile->meshRenderer()->sharedMaterial(faceMaterial);
    }

    std::vector<Ref<BeastBreakable>> Parts() const {
        return {Ref<BeastBreakable>(heart), Ref<BeastBreakable>(s1), Ref<BeastBreakable>(s2), Ref<BeastBreakable>(s3)};
    }

    // A modifier of kind M on its own scene object, with a mesh generator for
    // its overlay and the burst pool where the kind has those fields.
    template <class M>
    Ref<M> Make(const std::string& name) {
        Ref<GameObject> go = GameObject::New(name);
        Ref<M> modifier = go->AddComponent<M>();
        modifier->nameString = name;
        if constexpr (requires { modifier->meshGenerator; }) modifier->meshGenerator = go->AddComponent<DM::MeshGenerator>();
        if constexpr (requires { modifier->particlesPool; }) modifier->particlesPool = pool;
        if constexpr (requires { modifier->burnParticlesPool; }) modifier->burnParticlesPool = pool;
        if constexpr (requires { modifier->stopRegrowthSound; }) modifier->stopRegrowthSound = "event:/tile/stop-regrow";
        return modifier;
    }
    template <class M>
    Ref<M> Put(const Ref<BeastBreakable>& part, const std::string& name) {
        Ref<M> modifier = Make<M>(name);
        part->AddTileModifier(modifier);
        return modifier;
    }
    template <class M>
    static bool Holds(const Ref<BeastBreakable>& part) {
        return part->template HasTileModifier<M>();
    }

    // An impact at the part's centre naming only the part.
    static std::shared_ptr<ImpactRecord> ImpactOn(const Ref<BeastBreakable>& part) {
        const Vector2 at = part->tile()->GetCenter();
        auto impact = std::make_shared<ImpactRecord>(Ref<DM::Projectile>(), at, Vector2(0, 1), Vector2(0, -1),
                                                     Vector2(0, -1), 1, false, false, false);
        impact->AddEntity(part->entity());
        return impact;
    }
    // Runs the task to its end; false when it faulted.
    template <class T>
    bool Run(const Task<T>& task) {
        Finish(task);
        EXPECT_TRUE(task.IsCompleted());
        return task.IsCompleted() && !task.IsFaulted();
    }
    bool Hit(const Ref<BeastBreakable>& part, int amount, std::shared_ptr<ImpactRecord> impact = nullptr) {
        return Run(part->entity()->Damage(amount, {}, std::move(impact), false, 0));
    }
    static int Health(const Ref<BeastBreakable>& part) { return part->entity()->health()->amount(); }
    static bool Alive(const Ref<BeastBreakable>& part) { return part->entity()->isAlive(); }

    // The stamps shown since the test began, as "text|r,g,b".
    static std::vector<std::string> Stamps() {
        std::vector<std::string> shown;
        for (const Ref<DM::KeStamp>& stamp : DM::KeStampManager::I()->stamps) {
            if (!stamp || !stamp->text()) continue;
            const Engine::Color c = stamp->text()->color();
            shown.push_back(stamp->text()->text().str() + "|" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                            std::to_string(c.b));
        }
        return shown;
    }
    int Bursts() const { return pool->active.Count(); }
    int StopSounds() const {
        int n = 0;
        for (const std::string& sound : Sounds()) n += sound == "event:/tile/stop-regrow";
        return n;
    }

    Ref<DM::Arena> arena;
    Testing::BeastTurnsBuilder* b = nullptr;
    Ref<GameObject> bone;
    Ref<DM::BeastCore> heart;
    Ref<BeastScale> s1, s2, s3;
    Ref<DM::Avatar> avatar;
    Ref<Kelmo::PrefabPool> pool;
    std::shared_ptr<Engine::Material> faceMaterial;
};

} // namespace ModifierTests
