#pragma once
// A fight around a beast of square tiles, with helpers that build circular
// beast attacks carried by its tiles and avatars standing on the floor.
#include <initializer_list>
#include <string>

#include "../beast/BeastTurnsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TileShape_Circle.h"
#include "game/battle/fight/Entity.h"
#include "game/core/MeshGenerator.h"
#include "game/core/Resource.h"

namespace AttackTests {

using Engine::GameObject;
using Engine::Ref;

class AttackTest : public BeastTurnTests::BeastTurnsTest {
protected:
    void SetUp() override {
        BeastTurnsTest::SetUp();
        b = &NewBeast();
        bone = b->Bone("Spine");
    }

    // Stats with this strength, and the beast's fight set-up.
    void SetupBeast(int strength) { b->Setup(5, 3, strength, 1); }

    Ref<DM::BeastScale> Scale(const std::string& name) { return b->AddTile<DM::BeastScale>(bone, name); }

    // A circular attack of `radius` around `center`, carried by `carriers`,
    // built inactive and then woken as a prefab copy would be.
    Ref<DM::BeastAttack> CircleAttack(const std::string& name, Engine::Vector2 center, float radius,
                                      std::initializer_list<Ref<DM::BeastScale>> carriers, int necessary = 0,
                                      DM::AttackType type = DM::AttackType::Damage, Ref<GameObject> parent = {}) {
        Ref<GameObject> go = Testing::NewChild(parent ? parent : b->root, name);
        go->SetActive(false);
        go->transform()->position(Engine::Vector3(center.x, center.y, 0.0f));
        Ref<DM::TileShape_Circle> circle = go->AddComponent<DM::TileShape_Circle>();
        circle->hasMortar = false;
        circle->radius = radius;
        go->AddComponent<Engine::CircleCollider2D>()->radius(radius);
        go->AddComponent<DM::MeshGenerator>();
        Ref<DM::BeastAttack> attack = go->AddComponent<DM::BeastAttack>();
        attack->attackType = type;
        attack->numAttackingEntitiesNecessary = necessary;
        for (const auto& carrier : carriers)
            attack->attackingTiles.Add(carrier->gameObject()->GetComponent<DM::TileData>());
        go->SetActive(true);
        attack->RefreshShape();
        return attack;
    }

    // An avatar standing at (x, y) with `health` (and no block).
    Ref<DM::Avatar> Standing(float x, float y, int health = 20) {
        Ref<DM::Avatar> avatar = NewAvatar(x, y);
        Engine::Task<> filled = avatar->entity()->health()->SetMax(health, DM::ResourceMaxBehaviour::SetToMax);
        Finish(filled);
        return avatar;
    }

    void Kill(const Ref<DM::BeastScale>& part) {
        Engine::Task<> died = part->entity()->Die({}, false, false, true, nullptr);
        Finish(died);
        ASSERT_TRUE(died.IsCompleted() && !died.IsFaulted());
    }
    void Revive(const Ref<DM::BeastScale>& part) {
        Engine::Task<> revived = part->entity()->Resurrect(0);
        Finish(revived);
        ASSERT_TRUE(revived.IsCompleted() && !revived.IsFaulted());
    }

    // Runs the trigger to its end; fails the test when it faults.
    void Trigger(const Ref<DM::BeastAttack>& attack) {
        Engine::Task<> fired = attack->TriggerAttack();
        Finish(fired);
        ASSERT_TRUE(fired.IsCompleted());
        ASSERT_FALSE(fired.IsFaulted());
    }

    static bool RendererOn(const Ref<DM::BeastAttack>& attack) {
        return attack->GetComponent<Engine::MeshRenderer>()->enabled();
    }

    // Live handlers of an awaitable event.
    template <class Event>
    static int Handlers(const Event& event) {
        int n = 0;
        for (const auto& slot : event->callbacks) n += slot.isRemoved() ? 0 : 1;
        return n;
    }

    Testing::BeastTurnsBuilder* b = nullptr;
    Ref<GameObject> bone;
};

} // namespace AttackTests
