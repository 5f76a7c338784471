#pragma once
// TileAdjacencyMatrix: which tiles of a beast touch which. Authored data: the
// relation lives in `adjacency` at run time and is stored with the beast as
// three parallel lists, which the member table's before-write hook fills from
// the map and its after-read hook (also run on an Instantiate copy, whose
// stored references point into the copy) turns back into the map.
//
// Keys and neighbours are the tiles' game objects. A fight only reads the
// relation; tiles that die stay in it.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace DM {

class Tile;

class TileAdjacencyMatrix : public Engine::MonoBehaviour {
    ENGINE_TYPE(TileAdjacencyMatrix, MonoBehaviour)
public:
    using ObjectRef = Engine::Ref<Engine::GameObject>;
    // Keys by object identity: destroyed tiles keep their own entries.
    struct IdentityEqual {
        bool operator()(const ObjectRef& a, const ObjectRef& b) const noexcept { return a.identity() == b.identity(); }
    };
    using AdjacencyMap = Engine::Dictionary<ObjectRef, Engine::List<ObjectRef>, std::hash<ObjectRef>, IdentityEqual>;

    TileAdjacencyMatrix() = default;

    // Not stored: each tile object's neighbours, in insertion order.
    AdjacencyMap adjacency;
    // Not stored: the number of two-way pairs.
    int32_t numberOfAdjacencies = 0;

    // Stored: the editor display of the relation.
    bool _isVisible = true;
    float _scale = 1.0f;
    Engine::Color _color = Engine::Color::red();

    // Stored form: the keys in map order, for key i the number of its
    // neighbours, and all neighbours key by key.
    std::vector<ObjectRef> serializedAdjacencyKeys;
    std::vector<int32_t> serializedAdjacencyLengths;
    std::vector<ObjectRef> serializedAdjacencyValues;

    bool isVisible() const { return _isVisible; }
    float scale() const { return _scale; }
    Engine::Color color() const { return _color; }

    // A new list of the tile's live neighbours that carry a Tile; empty for a
    // missing tile or one without an entry.
    Engine::List<Engine::Ref<Tile>> GetAdjacentTiles(const Engine::Ref<Tile>& tile) const;
    // Both directions; the pair is counted when both were added.
    bool AddAdjacency(const Engine::Ref<Tile>& a, const Engine::Ref<Tile>& b);
    bool AddMonodirectionalAdjacency(const Engine::Ref<Tile>& from, const Engine::Ref<Tile>& to);
    bool RemoveAdjacency(const Engine::Ref<Tile>& a, const Engine::Ref<Tile>& b);
    bool RemoveMonodirectionalAdjacency(const Engine::Ref<Tile>& from, const Engine::Ref<Tile>& to);
    // One direction only: whether b is listed under a.
    bool AreTilesAdjacent(const Engine::Ref<Tile>& a, const Engine::Ref<Tile>& b) const;
    int32_t GetNumberOfAdjacencies() const { return numberOfAdjacencies; }
    // Empties the map; the stored lists follow at the next write.
    void Clear();

    // The writer: the map into the three lists, leaving out destroyed keys and
    // neighbours.
    void OnBeforeSerialize();
    // The reader: the three lists into a new map. It stops at the first entry
    // it cannot read (a key without a length, a negative length, a run past
    // the end of the values, a missing or repeated key), keeps the entries
    // read before it and logs an error; it never reads outside a list. The
    // pair count is the sum of the lengths kept, halved.
    void OnAfterDeserialize();
};

} // namespace DM
