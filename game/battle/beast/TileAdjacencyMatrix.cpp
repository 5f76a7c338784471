/*
 * Keeps the neighbour relation of a beast's tiles as a map from tile object to neighbour list, and
 * converts it to and from flat lists for storage. The two-way methods are built on the one-way
 * ones and alone adjust the pair count while editing; loading recomputes it from the lengths.
 * Tiles are turned into their game objects on the way in, and back into Tile components when
 * neighbours are asked for. The writer and the reader must agree on the order of the values, since
 * only the lengths say where an entry begins.
 */
#include "game/battle/beast/TileAdjacencyMatrix.h"

#include <cstddef>
#include <string>

#include "engine/core/Debug.h"
#include "game/battle/beast/Tile.h"
#include "kelmo/attributes/ConditionalAttributes.h"

namespace DM {

using Engine::Ref;

ENGINE_DEFINE_TYPE(TileAdjacencyMatrix, "DM") {
    type.Field("_isVisible", &TileAdjacencyMatrix::_isVisible);
    type.Field("_scale", &TileAdjacencyMatrix::_scale);
    type.Field("_color", &TileAdjacencyMatrix::_color);
    type.Field("serializedAdjacencyKeys", &TileAdjacencyMatrix::serializedAdjacencyKeys);
    type.Field("serializedAdjacencyLengths", &TileAdjacencyMatrix::serializedAdjacencyLengths);
    type.Field("serializedAdjacencyValues", &TileAdjacencyMatrix::serializedAdjacencyValues);
    type.BeforeWrite(&TileAdjacencyMatrix::OnBeforeSerialize);
    type.AfterRead(&TileAdjacencyMatrix::OnAfterDeserialize);
    using Engine::AttributeTargets;
    // The condition is bound by the field's name as text, so renaming _isVisible means changing
    // these strings too.
    Engine::MemberAttributes::Attach<AttributeTargets::Field>(type.info(), "_scale",
                                                              Kelmo::ShowIfBoolAttribute("_isVisible"));
    Engine::MemberAttributes::Attach<AttributeTargets::Field>(type.info(), "_color",
                                                              Kelmo::ShowIfBoolAttribute("_isVisible"));
}

namespace {

// The tile's object, or an unset reference for a missing tile.
TileAdjacencyMatrix::ObjectRef ObjectOf(const Ref<Tile>& tile) {
    if (!tile) return {};
    return TileAdjacencyMatrix::ObjectRef(tile->gameObject());
}

} // namespace

Engine::List<Ref<Tile>> TileAdjacencyMatrix::GetAdjacentTiles(const Ref<Tile>& tile) const {
    Engine::List<Ref<Tile>> tiles;
    ObjectRef key = ObjectOf(tile);
    if (!key || !adjacency.ContainsKey(key)) return tiles;
    for (const ObjectRef& neighbour : adjacency.Get(key)) {
        // A destroyed neighbour stays in the list but tests as unset, so it is passed over here
        // rather than removed.
        if (!neighbour) continue;
        Ref<Tile> found = neighbour->GetComponent<Tile>();
        if (found) tiles.Add(found);
    }
    return tiles;
}

bool TileAdjacencyMatrix::AddAdjacency(const Ref<Tile>& a, const Ref<Tile>& b) {
    bool added = AddMonodirectionalAdjacency(a, b);
    // The reverse direction is tried only when the first was new, so adding a known pair again
    // returns false and is not counted twice.
    if (added) {
        added = AddMonodirectionalAdjacency(b, a);
        if (added) ++numberOfAdjacencies;
    }
    return added;
}

bool TileAdjacencyMatrix::AddMonodirectionalAdjacency(const Ref<Tile>& from, const Ref<Tile>& to) {
    if (!from || !to) return false;
    ObjectRef key = ObjectOf(from);
    ObjectRef value = ObjectOf(to);
    // A first neighbour creates the entry; the reference below is taken after that, so it points
    // at the list stored in the map.
    if (!adjacency.ContainsKey(key)) adjacency.Add(key, Engine::List<ObjectRef>());
    Engine::List<ObjectRef>& neighbours = adjacency.Get(key);
    if (neighbours.Contains(value)) return false;
    neighbours.Add(value);
    return true;
}

bool TileAdjacencyMatrix::RemoveAdjacency(const Ref<Tile>& a, const Ref<Tile>& b) {
    bool removed = RemoveMonodirectionalAdjacency(a, b);
    if (removed) {
        removed = RemoveMonodirectionalAdjacency(b, a);
        if (removed) --numberOfAdjacencies;
    }
    return removed;
}

bool TileAdjacencyMatrix::RemoveMonodirectionalAdjacency(const Ref<Tile>& from, const Ref<Tile>& to) {
    if (!from || !to) return false;
    ObjectRef key = ObjectOf(from);
    if (!adjacency.ContainsKey(key)) return false;
    // Removing the last neighbour leaves the key with an empty list, which is stored with length 0
    // and read back as such.
    return adjacency.Get(key).Remove(ObjectOf(to));
}

bool TileAdjacencyMatrix::AreTilesAdjacent(const Ref<Tile>& a, const Ref<Tile>& b) const {
    if (!a || !b) return false;
    ObjectRef key = ObjectOf(a);
    if (!adjacency.ContainsKey(key)) return false;
    return adjacency.Get(key).Contains(ObjectOf(b));
}

void TileAdjacencyMatrix::Clear() {
    adjacency.Clear();
    numberOfAdjacencies = 0;
}

void TileAdjacencyMatrix::OnBeforeSerialize() {
    // The lists are rebuilt from nothing, as a second write would otherwise append to the first.
    // For A touching B and C they become keys A, B, C, lengths 2, 1, 1 and values B, C, A, A.
    serializedAdjacencyKeys.clear();
    serializedAdjacencyLengths.clear();
    serializedAdjacencyValues.clear();
    for (const auto& entry : adjacency) {
        if (!entry.Key) continue;  // a destroyed tile leaves the stored relation
        serializedAdjacencyKeys.push_back(entry.Key);
        int32_t count = 0;
        for (const ObjectRef& neighbour : entry.Value) {
            if (!neighbour) continue;
            serializedAdjacencyValues.push_back(neighbour);
            // Counts the neighbours really written, not the list's size; a skipped one included
            // here would shift the start of each later entry.
            ++count;
        }
        serializedAdjacencyLengths.push_back(count);
    }
}

void TileAdjacencyMatrix::OnAfterDeserialize() {
    adjacency = AdjacencyMap();
    numberOfAdjacencies = 0;
    // Start of the current entry in the values: lengths 2, 1, 1 move it from 0 to 2, 3 and 4.
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < serializedAdjacencyKeys.size(); ++i) {
        const char* problem = nullptr;
        const int32_t length = i < serializedAdjacencyLengths.size() ? serializedAdjacencyLengths[i] : 0;
        const ObjectRef& key = serializedAdjacencyKeys[i];
        if (i >= serializedAdjacencyLengths.size()) {
            // The order of these tests matters: a negative length must be caught before the cast
            // to an unsigned type turns it into a huge number. The cursor never passes the end, so
            // the subtraction cannot wrap; with 3 values, cursor 2 and length 2, the test 2 > 1
            // stops the read.
            problem = "has no length";
        } else if (length < 0) {
            problem = "has a negative length";
        } else if (static_cast<std::size_t>(length) > serializedAdjacencyValues.size() - cursor) {
            problem = "runs past the end of the stored neighbours";
        } else if (!key) {
            problem = "names no tile";
        } else if (adjacency.ContainsKey(key)) {
            problem = "repeats a tile already read";
        }
        if (problem) {
            Engine::Debug::LogError("TileAdjacencyMatrix on '" + name() + "': stored entry " + std::to_string(i) + " " +
                                        problem + "; it and the entries after it were not read.",
                                    this);
            // Later entries are located by adding up the lengths before them, so after a bad
            // length their start is unknown.
            break;
        }
        const auto first = serializedAdjacencyValues.begin() + static_cast<std::ptrdiff_t>(cursor);
        adjacency.Add(key, Engine::List<ObjectRef>(first, first + length));
        numberOfAdjacencies += length;
        cursor += static_cast<std::size_t>(length);
    }
    // Each two-way pair was stored under both of its tiles.
    numberOfAdjacencies /= 2;
}

} // namespace DM
