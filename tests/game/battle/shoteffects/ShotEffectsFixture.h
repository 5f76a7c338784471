#pragma once
// The fixture of the shot-effect tests: the ability fixture's avatar and
// ability, with the effects under test put beside one event object and
// initialised through the ability, and small builders of areas and shots.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "game/battle/ability/ProjectileImpactEvent.h"
#include "game/battle/fight/AoeData.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/ability/AbilityFixture.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/BeastCore.h"
#include "support/battle/BeastTurnsBuilder.h"

namespace ShotEffectTests {

using namespace AbilityTests;

class ShotEffectTest : public AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        event = AddEvent<DM::ProjectileImpactEvent>("Effects");
    }
    // The effect E on the effects' object; call Ready() once all are added.
    template <class E>
    Ref<E> Add() {
        return event->gameObject()->AddComponent<E>();
    }
    // The ability is bound; effects the impact event does not run are bound to it by hand.
    void Ready() {
        ability->Initialize(avatar, false);
        for (const Ref<DM::PlayerAbilityEffect>& effect : event->gameObject()->GetComponents<DM::PlayerAbilityEffect>())
            if (!effect->abilityEvent) effect->Initialize(event);
    }

    // An area prefab: a circle of the radius that flashes for no time.
    Ref<DM::AreaOfEffect> AreaPrefab(float radius = 10.0f, const char* name = "Blast") {
        std::shared_ptr<GameObject> prefab = GameObject::NewAsset<Engine::CircleCollider2D, DM::AreaOfEffect>(name);
        prefab->GetComponent<Engine::CircleCollider2D>()->radius(radius);
        Ref<DM::AreaOfEffect> area = prefab->GetComponent<DM::AreaOfEffect>();
        area->overlapCollider = prefab->GetComponent<Engine::CircleCollider2D>();
        area->flashTime = 0.0f;
        prefabs.push_back(prefab);
        return area;
    }
    static Ref<DM::Projectile> ShotAt(Vector2 at, const char* name = "Shot") {
        Ref<DM::Projectile> shot = MakeShot(name);
        shot->transform()->position(Vector3(at.x, at.y, 0.0f));
        return shot;
    }

    Ref<DM::ProjectileImpactEvent> event;
};

// The same with a fight around a small beast whose square tiles sit in a
// row 100 units apart, linked only where a test links them.
class BeastEffectTest : public ShotEffectTest {
protected:
    void SetUp() override {
        ShotEffectTest::SetUp();
        fight = MakeFight();
        b = std::make_unique<Testing::BeastTurnsBuilder>();
        bone = b->Bone("Spine");
        fight->beast(b->beast);
    }
    void TearDown() override {
        b.reset();
        ShotEffectTest::TearDown();
    }
    // A live part with `health`, its hits noted in `attacked` by name.
    template <class Part = DM::BeastScale>
    Ref<Part> Tile(const std::string& name, int health = 5) {
        Ref<Part> part = b->AddTile<Part>(bone, name, health);
        Ref<Entity> entity = part->gameObject()->template GetComponent<Entity>();
        Engine::Discard(entity->health()->SetMax(health, DM::ResourceMaxBehaviour::SetToMax));
        entity->onAttacked->Add(Entity::AttackEvent::SyncHandler::Bind(
            entity.get(), [this, name](std::shared_ptr<DM::AttackRecord>) { attacked.push_back(name); }));
        return part;
    }
    static Ref<Entity> EntityOf(const Ref<DM::BeastPart>& part) { return part->gameObject()->GetComponent<Entity>(); }

    Ref<DM::FightManager> fight;
    std::unique_ptr<Testing::BeastTurnsBuilder> b;
    Ref<GameObject> bone;
    std::vector<std::string> attacked;
};

} // namespace ShotEffectTests
