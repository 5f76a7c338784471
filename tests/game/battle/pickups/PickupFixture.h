#pragma once
// The fixture of the pickup tests: a joined avatar (its collector collects
// on the pickup layer) in a fight, and pickups built in code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/TaskCompletionSource.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "game/battle/avatar/Pickup.h"
#include "game/battle/avatar/PickupCollector.h"
#include "game/battle/avatar/PlayerStat.h"
#include "game/battle/fight/GameManager.h"
#include "game/battle/fight/World.h"
#include "game/battle/avatar/AvatarFixture.h"

namespace PickupTests {

using AvatarTests::AvatarTest;
using DM::Avatar;
using DM::Entity;
using Engine::GameObject;
using Engine::Ref;
using Engine::Task;
using Engine::Vector2;
using Engine::Vector3;

// A pickup that counts its collections and turns its collider off, so a
// later pass does not see it again. It may hold its task open on a gate.
class CountingPickup : public DM::Pickup {
public:
    int32_t pickups = 0;
    Ref<Entity> collector;
    std::shared_ptr<Engine::TaskCompletionSource<>> gate;
    Task<> OnPickup(Ref<Entity> by) override {
        ++pickups;
        collector = by;
        GetComponent<Engine::CircleCollider2D>()->enabled(false);
        if (gate) return gate->task();
        return Engine::CompletedTask();
    }
};

class PickupTest : public AvatarTest {
protected:
    static constexpr int32_t kPickupLayer = 12;

    void SetUp() override {
        AvatarTest::SetUp();
        fight = MakeFight(4000.0f);
        GameObject::New<DM::GameManager>("Game");
        GameObject::New<DM::World>("World");
        avatar = JoinedAvatar();
        fight->avatar(avatar);
        collector = avatar->pickupCollector();
        collector->pickupLayers = Engine::LayerMask(1 << kPickupLayer);
    }

    // A pickup of type T with a small circle on the pickup layer, at the point.
    template <class T = CountingPickup>
    static Ref<T> MakePickup(Vector2 at, const char* name = "Pickup") {
        Ref<GameObject> go = GameObject::New<Engine::CircleCollider2D, T>(name);
        go->layer(kPickupLayer);
        go->transform()->position(Vector3(at.x, at.y, 0.0f));
        go->GetComponent<Engine::CircleCollider2D>()->radius(5.0f);
        Engine::Physics2D::SyncTransforms();
        return go->GetComponent<T>();
    }
    // One collection pass for the avatar's step, run to its end.
    void StepPass() {
        Ref<DM::Projectile> own = avatar->projectile();
        Task<> pass = own->onTakeStep->Invoke(own, 1, nullptr);
        StepUntil([&] { return pass.IsCompleted(); }, 60);
        ASSERT_TRUE(pass.IsCompletedSuccessfully());
    }

    Ref<DM::FightManager> fight;
    Ref<Avatar> avatar;
    Ref<DM::PickupCollector> collector;
};

} // namespace PickupTests
