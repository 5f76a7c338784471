#pragma once
// BeastUtil: static queries over the tiles of a beast.
//
// GetAdjacentTiles walks the beast's tile adjacency outward from a tile, ring
// by ring up to a depth, breadth first, and hands the tiles back lazily as an
// input range: nothing is computed until the range is walked, a yielded tile
// is expanded only when the walker asks for the next one, and every walk
// (every begin()) starts afresh from the arguments. A filter that answers true
// excludes a tile, which then also blocks the walk; inactive tiles block it
// too. The start tile is yielded first and is never filtered. Because the
// tiles of the last ring are expanded when they are yielded, a filter with
// side effects also sees the ring beyond the depth.
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <unordered_set>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"

namespace DM {

class Tile;
namespace Battle {
class Beast;
}

// True excludes the tile.
using TileFilter = Engine::Delegate<bool(Engine::Ref<Tile>)>;

class BeastUtil {
public:
    class AdjacentTiles;

    BeastUtil() = delete;

    // The lazy walk. A negative depth yields nothing. Walking needs the start
    // tile (ArgumentNullException when the walk begins without one) and, once
    // a tile is expanded, the beast's adjacency matrix (NullReferenceException
    // without a beast or a matrix).
    static AdjacentTiles GetAdjacentTiles(Engine::Ref<Battle::Beast> beast, Engine::Ref<Tile> start, int32_t depth,
                                          TileFilter filter);
};

class BeastUtil::AdjacentTiles {
    struct Walk;

public:
    class iterator {
    public:
        using value_type = Engine::Ref<Tile>;
        using difference_type = std::ptrdiff_t;
        using iterator_concept = std::input_iterator_tag;

        iterator() = default;

        const Engine::Ref<Tile>& operator*() const;
        iterator& operator++();
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& it, std::default_sentinel_t) noexcept { return !it.walk_ || it.walk_->done; }

    private:
        friend class AdjacentTiles;
        explicit iterator(std::shared_ptr<Walk> walk) : walk_(std::move(walk)) {}
        std::shared_ptr<Walk> walk_;
    };

    AdjacentTiles(Engine::Ref<Battle::Beast> beast, Engine::Ref<Tile> start, int32_t depth, TileFilter filter)
        : beast_(std::move(beast)), start_(std::move(start)), depth_(depth), filter_(std::move(filter)) {}

    // Starts a new walk; the start tile (when the depth allows) is its first tile.
    iterator begin() const;
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    // One walk's state: the ring being yielded, the next ring and the visited set.
    struct Walk {
        Engine::Ref<Battle::Beast> beast;
        int32_t depth = 0;
        TileFilter filter;
        std::deque<Engine::Ref<Tile>> current;
        std::deque<Engine::Ref<Tile>> next;
        std::unordered_set<const void*> visited;  // by object identity
        int32_t ring = 0;
        Engine::Ref<Tile> yielded;
        bool done = false;

        // Adds the unvisited, active, unfiltered neighbours of the yielded tile to the next ring.
        void Expand();
        // Moves to the next tile to yield, starting the next ring when this one is spent.
        void Advance();
    };

    Engine::Ref<Battle::Beast> beast_;
    Engine::Ref<Tile> start_;
    int32_t depth_;
    TileFilter filter_;
};

} // namespace DM
