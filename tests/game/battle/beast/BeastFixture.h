/*
 * Base fixture for tests that need a small beast without loading one. SetUp makes the root; a test
 * then adds bones, hangs tiles on them and calls Setup last, which gives the beast fresh stats and
 * runs its own setup. Work that spans frames is driven by Finish, which steps the engine until the
 * task ends.
 */
#pragma once
// A beast of a few square tiles built in code: a root with the beast, its
// brain and death effect, and bones whose tiles carry cores, scales and
// barriers.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastBarrier.h"
#include "game/battle/beast/BeastBone.h"
#include "game/battle/beast/BeastBrain.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastDeathEffect.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/TileShape_Polygon.h"
#include "game/state/BeastStats.h"
#include "support/EngineTest.h"
#include "support/battle/TileBuilder.h"

namespace BeastTests {

using Engine::GameObject;
using Engine::Ref;

class BeastTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::New("Beast");
        root->AddComponent<DM::BeastBrain>();
        deathEffect = root->AddComponent<DM::BeastDeathEffect>();
        beast = root->AddComponent<DM::Battle::Beast>();
    }

    Ref<GameObject> Bone(const std::string& name) {
        Ref<GameObject> go = GameObject::New(name);
        go->transform()->SetParent(root->transform(), false);
        go->AddComponent<DM::BeastBone>();
        return go;
    }

    template <class Part>
    Ref<Part> AddTile(const Ref<GameObject>& bone, const std::string& name, int health = 1) {
        Ref<GameObject> go = GameObject::New(name);
        go->transform()->SetParent(bone->transform(), false);
        // The counter runs on across bones, so tiles line up 100 apart: x is 0 for the first, 100
        // for the second, 200 for the third.
        go->transform()->position(Engine::Vector3(100.0f * static_cast<float>(count++), 0.0f, 0.0f));
        auto shape = go->AddComponent<DM::TileShape_Polygon>();
        shape->sides = 4;
        shape->radius = 50.0f;
        // The shape needs its sides and radius before the tile is built, and the tile data is used
        // right after.
        Testing::BuildTile(go);
        go->GetComponent<DM::TileData>()->baseHealth = health;
        Ref<Part> part = go->AddComponent<Part>();
        // The layer comes from the part, so the part must be added first.
        go->layer(part->layer());
        return part;
    }

    void Setup(int level = 5) {
        beast->stats(std::make_shared<DM::BeastStats>(level, 1, 1, 1));
        beast->Setup();
    }

    // Runs frames until the task ends; the number of frames it took.
    template <class T>
    int Finish(const Engine::Task<T>& task) {
        // Gives up after 2000 frames, so callers still have to check that the task completed.
        return StepUntil([&] { return task.IsCompleted(); }, 2000);
    }

    Ref<GameObject> root;
    Ref<DM::Battle::Beast> beast;
    Ref<DM::BeastDeathEffect> deathEffect;
    int count = 0;
};

} // namespace BeastTests
