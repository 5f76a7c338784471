#pragma once
// The fixture of the tile tests: play runs, and helpers make shapes, built
// tiles and a beast whose tiles sit in a line or a grid.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileAdjacencyMatrix.h"
#include "game/battle/beast/TileShape_Polygon.h"
#include "support/EngineTest.h"
#include "support/battle/TileBuilder.h"

namespace TileTests {

using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

class TilesTest : public Testing::EngineTest {
protected:
    // A shape of kind S on a new object at `at`.
    template <class S>
    static Ref<S> MakeShape(const char* name, Vector2 at = Vector2(0, 0)) {
        Ref<GameObject> go = GameObject::New(name);
        go->transform()->position(Vector3(at.x, at.y, 0.0f));
        return go->AddComponent<S>();
    }

    // A built square tile (a 4-sided polygon turned 45 degrees, 100 x 100
    // before its mortar) at `at`, under `parent` when given.
    static Ref<DM::Tile> SquareTile(const std::string& name, Vector2 at, Engine::Transform* parent = nullptr) {
        Ref<GameObject> go = GameObject::New(name);
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->position(Vector3(at.x, at.y, 0.0f));
        go->transform()->localEulerAngles(Vector3(0.0f, 0.0f, 45.0f));
        auto shape = go->AddComponent<DM::TileShape_Polygon>();
        shape->sides = 4;
        shape->radius = 50.0f * std::sqrt(2.0f);
        return Testing::BuildTile(go);
    }

    static std::string Names(const Engine::List<Ref<DM::Tile>>& tiles) {
        std::string out;
        for (const auto& tile : tiles) out += (out.empty() ? "" : " ") + tile->name().str();
        return out;
    }
};

// A beast root with an adjacency matrix and `count` square tiles in a row
// (tile i at x = 100 i), each named "T<i>".
class BeastTilesTest : public TilesTest {
protected:
    void MakeBeast(int count) {
        beastObject = GameObject::New("Beast");
        matrix = beastObject->AddComponent<DM::TileAdjacencyMatrix>();
        beast = beastObject->AddComponent<DM::Battle::Beast>();
        for (int i = 0; i < count; ++i) {
            tiles.push_back(SquareTile("T" + std::to_string(i), Vector2(100.0f * static_cast<float>(i), 0.0f),
                                       beastObject->transform()));
        }
    }
    void Link(int a, int b) { ASSERT_TRUE(matrix->AddAdjacency(tiles[a], tiles[b])); }

    Ref<GameObject> beastObject;
    Ref<DM::TileAdjacencyMatrix> matrix;
    Ref<DM::Battle::Beast> beast;
    std::vector<Ref<DM::Tile>> tiles;
};

} // namespace TileTests
