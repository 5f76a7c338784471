/*
 * A breadth-first walk is split into single steps so that a range-for loop can drive it. begin()
 * copies the arguments into a fresh Walk, and each increment first expands the current tile into
 * the next ring and then advances to another tile. With depth 1 and a start A touching B and C,
 * the walk yields A, B and C, then ends as ring 2 exceeds the depth.
 */
#include "game/battle/fight/BeastUtil.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileAdjacencyMatrix.h"

namespace DM {

using Engine::Ref;

BeastUtil::AdjacentTiles BeastUtil::GetAdjacentTiles(Ref<Battle::Beast> beast, Ref<Tile> start, int32_t depth,
                                                     TileFilter filter) {
    return AdjacentTiles(std::move(beast), std::move(start), depth, std::move(filter));
}

BeastUtil::AdjacentTiles::iterator BeastUtil::AdjacentTiles::begin() const {
    // Copies of an iterator share this state, so advancing one advances them all.
    auto walk = std::make_shared<Walk>();
    walk->beast = beast_;
    walk->depth = depth_;
    walk->filter = filter_;
    // Tested before the start tile, so a negative depth gives an empty walk even without one.
    if (depth_ < 0) {
        walk->done = true;
        return iterator(std::move(walk));
    }
    if (!start_) throw Engine::ArgumentNullException("GetAdjacentTiles needs a start tile.");
    walk->next.push_back(start_);
    walk->visited.insert(start_.identity());
    walk->ring = -1;  // the start's ring, 0, begins at the first advance
    walk->Advance();
    return iterator(std::move(walk));
}

const Ref<Tile>& BeastUtil::AdjacentTiles::iterator::operator*() const {
    if (!walk_ || walk_->done) throw Engine::InvalidOperationException("The adjacent-tile walk has no current tile.");
    return walk_->yielded;
}

BeastUtil::AdjacentTiles::iterator& BeastUtil::AdjacentTiles::iterator::operator++() {
    if (!walk_ || walk_->done) throw Engine::InvalidOperationException("The adjacent-tile walk has already ended.");
    // Expansion must come first: Advance clears the yielded tile and decides from the next ring
    // whether the walk is over.
    walk_->Expand();
    walk_->Advance();
    return *this;
}

void BeastUtil::AdjacentTiles::Walk::Expand() {
    if (!beast) throw Engine::NullReferenceException("GetAdjacentTiles: the beast is missing.");
    Ref<TileAdjacencyMatrix> matrix = beast->tileAdjacencyMatrix();
    if (!matrix) {
        throw Engine::NullReferenceException("GetAdjacentTiles: beast '" + beast->name() +
                                             "' has no tile adjacency matrix.");
    }
    for (const Ref<Tile>& neighbour : matrix->GetAdjacentTiles(yielded)) {
        if (visited.contains(neighbour.identity())) continue;
        if (!neighbour->gameObject()->activeInHierarchy()) continue;
        // An excluded tile is not marked as visited, so the filter may be asked about it again
        // from another neighbour.
        if (filter && filter(neighbour)) continue;
        next.push_back(neighbour);
        // Marking on queueing, not on yielding, keeps a tile that touches two tiles of this ring
        // from being queued twice.
        visited.insert(neighbour.identity());
    }
}

void BeastUtil::AdjacentTiles::Walk::Advance() {
    yielded.reset();
    if (current.empty()) {
        ++ring;
        if (ring > depth || next.empty()) {
            done = true;
            return;
        }
        // The current ring is empty here, so the swap also leaves an empty queue for the following
        // ring.
        std::swap(current, next);
    }
    yielded = current.front();
    current.pop_front();
}

} // namespace DM
