#pragma once
// The fixture of the fight tests: play runs, the static game clock starts
// running at scale 1, the catalogue is empty (tests add the assets they
// need), and helpers build entities and areas on plain objects.
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "game/battle/fight/Entity.h"
#include "support/EngineTest.h"
#include "support/battle/WorldReset.h"

namespace FightTests {

class FightTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        Engine::AssetDatabase::Clear();
        EngineTest::SetUp();
        Testing::ResetWorldClock();
    }
    void TearDown() override {
        Testing::ResetWorldClock();
        EngineTest::TearDown();
        Engine::AssetDatabase::Clear();
    }

    // An object at (x, y) with a box collider of the given size.
    static Engine::Ref<Engine::GameObject> Box(const char* name, Engine::Vector2 at, Engine::Vector2 size) {
        Engine::Ref<Engine::GameObject> go = Engine::GameObject::New(name);
        go->transform()->position(Engine::Vector3(at.x, at.y, 0.0f));
        go->AddComponent<Engine::BoxCollider2D>()->size(size);
        return go;
    }
    // An entity standing at (x, y) on a 10 x 10 box.
    static Engine::Ref<DM::Entity> EntityAt(const char* name, Engine::Vector2 at) {
        return Box(name, at, Engine::Vector2(10.0f, 10.0f))->AddComponent<DM::Entity>();
    }
    static void MoveTo(const Engine::Ref<Engine::GameObject>& go, Engine::Vector2 at) {
        go->transform()->position(Engine::Vector3(at.x, at.y, 0.0f));
    }
};

} // namespace FightTests
