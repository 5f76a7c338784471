// Tile queries: the lazy ring-by-ring walk over a beast's tile adjacency.
#include <gtest/gtest.h>

#include <iterator>
#include <ranges>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "game/battle/fight/BeastUtil.h"
#include "TilesFixture.h"

namespace TileTests {
namespace {

using DM::BeastUtil;
using DM::Tile;
using DM::TileFilter;

// Checks the lazy walk that yields a start tile and then its neighbours, ring by ring, up to a
// depth. Tests link a small beast's tiles and compare the names that Walk joins into one string.
// Where the moment of the work matters, they pass the Recording filter and read back through Asked
// which tiles the walk has looked at so far. The two assertions below hold the sequence to the
// input range concepts, which range adaptors need.
static_assert(std::input_iterator<BeastUtil::AdjacentTiles::iterator>);
static_assert(std::ranges::input_range<BeastUtil::AdjacentTiles>);

class BeastUtilTest : public BeastTilesTest {
protected:
    // The separator goes in only once something has been written, so an empty string means that
    // not even the start came out. The default filter excludes nothing.
    std::string Walk(const Ref<Tile>& start, int depth, TileFilter filter = {}) {
        std::string out;
        for (const Ref<Tile>& tile : BeastUtil::GetAdjacentTiles(beast, start, depth, filter)) {
            out += (out.empty() ? "" : " ") + tile->name().str();
        }
        return out;
    }
    // A filter that records every tile it is asked about and excludes those named in `excluded`.
    TileFilter Recording(std::vector<std::string> excluded = {}) {
        // Each name is recorded before the verdict, so refused tiles show up in Asked too. The
        // list is captured by value because the filter is called after Recording has returned.
        return TileFilter::Bind(this, [this, excluded](Ref<Tile> tile) {
            std::string name = tile->name().str();
            asked.push_back(name);
            for (const auto& e : excluded) {
                if (e == name) return true;
            }
            return false;
        });
    }
    std::string Asked() const {
        std::string out;
        for (const auto& name : asked) out += (out.empty() ? "" : " ") + name;
        return out;
    }

    // Grows across walks within a test, so clear it before checking the questions of a new walk.
    std::vector<std::string> asked;
};

// T0 - T1 - T2 - T3 - T4 and a shortcut T0 - T4... built per test.

TEST_F(BeastUtilTest, RingsComeOutInDiscoveryOrderUpToTheDepth) {
    MakeBeast(7);
    Link(0, 1);
    Link(0, 2);
    Link(1, 3);
    Link(2, 4);
    Link(1, 5);
    Link(4, 6);
    EXPECT_EQ(Walk(tiles[0], 0), "T0");
    EXPECT_EQ(Walk(tiles[0], 1), "T0 T1 T2");
    // Ring 2 follows the order of ring 1, not the order of the Link calls: T1's neighbours T3 and
    // T5 come before T2's neighbour T4, although 2-4 was linked before 1-5.
    EXPECT_EQ(Walk(tiles[0], 2), "T0 T1 T2 T3 T5 T4");
    EXPECT_EQ(Walk(tiles[0], 3), "T0 T1 T2 T3 T5 T4 T6");
    EXPECT_EQ(Walk(tiles[0], 50), "T0 T1 T2 T3 T5 T4 T6");
    // Depth 0 still yields the start; a negative depth yields nothing.
    EXPECT_EQ(Walk(tiles[0], -1), "");
}

TEST_F(BeastUtilTest, ATileReachedTwiceComesOutOnceInItsNearestRing) {
    MakeBeast(5);
    Link(0, 1);
    Link(1, 2);
    Link(2, 3);
    Link(3, 4);
    Link(0, 3);  // the short way to T3
    EXPECT_EQ(Walk(tiles[0], 1), "T0 T1 T3");
    // Ring 2 is T2, found from T1, then T4, found from T3. T3 meets T2 again and does not repeat
    // it.
    EXPECT_EQ(Walk(tiles[0], 2), "T0 T1 T3 T2 T4");
}

TEST_F(BeastUtilTest, AFilterThatExcludesEverythingLeavesTheStart) {
    MakeBeast(3);
    Link(0, 1);
    Link(1, 2);
    EXPECT_EQ(Walk(tiles[0], 5, TileFilter::Bind(this, [](Ref<Tile>) { return true; })), "T0");
    // The start itself is never asked about.
    asked.clear();
    // T1 is on the excluded list yet comes out as the start. Both its neighbours are refused, so
    // the walk ends there.
    Walk(tiles[1], 5, Recording({"T0", "T1", "T2"}));
    EXPECT_EQ(Asked(), "T0 T2");
}

TEST_F(BeastUtilTest, ExcludedAndInactiveTilesBlockTheWalk) {
    MakeBeast(4);
    Link(0, 1);
    Link(1, 2);
    Link(2, 3);
    // T3 hangs on T2 alone, so refusing T2 hides T3 as well.
    EXPECT_EQ(Walk(tiles[0], 5, Recording({"T2"})), "T0 T1");
    tiles[1]->gameObject()->SetActive(false);
    EXPECT_EQ(Walk(tiles[0], 5), "T0");
    // An inactive start is still yielded and expanded.
    EXPECT_EQ(Walk(tiles[1], 5), "T1 T0 T2 T3");
}

TEST_F(BeastUtilTest, ARejectedTileIsAskedAgainFromAnotherNeighbour) {
    MakeBeast(3);
    Link(0, 1);
    Link(0, 2);
    Link(1, 2);
    int calls = 0;
    // Expanding T0 asks about T2 with calls at 0 and is refused; expanding T1 asks again with
    // calls at 1 and is accepted. A refused tile must therefore not be marked as visited. The name
    // is compared first so that questions about other tiles do not advance the counter.
    TileFilter once = TileFilter::Bind(this, [&calls](Ref<Tile> tile) {
        // T2 is refused the first time only.
        return tile->name() == "T2" && calls++ == 0;
    });
    EXPECT_EQ(Walk(tiles[0], 5, once), "T0 T1 T2");
}

TEST_F(BeastUtilTest, NothingIsExpandedUntilTheWalkerAsksForTheNextTile) {
    MakeBeast(5);
    Link(0, 1);
    Link(1, 2);
    Link(2, 3);
    Link(3, 4);
    auto tilesRange = BeastUtil::GetAdjacentTiles(beast, tiles[0], 1, Recording());
    EXPECT_TRUE(asked.empty()) << "making the sequence computes nothing";
    auto it = tilesRange.begin();
    EXPECT_EQ((*it)->name(), "T0");
    EXPECT_TRUE(asked.empty()) << "the start is yielded before it is expanded";
    ++it;
    EXPECT_EQ(Asked(), "T1");
    EXPECT_EQ((*it)->name(), "T1");
    // The last ring is expanded when the walker asks past it: the filter sees depth + 1.
    ++it;
    // T0 is not asked about, having been visited. T2 passes the filter but lies in ring 2, past
    // the depth of 1, so the walk is over.
    EXPECT_EQ(Asked(), "T1 T2");
    EXPECT_TRUE(it == tilesRange.end());
}

TEST_F(BeastUtilTest, EveryWalkStartsAfresh) {
    MakeBeast(3);
    Link(0, 1);
    Link(1, 2);
    auto range = BeastUtil::GetAdjacentTiles(beast, tiles[0], 2, TileFilter());
    std::vector<std::string> first;
    for (const auto& tile : range) first.push_back(tile->name().str());
    // Changed between two walks of the same range object: the second must see it, so a range may
    // not keep results from the first.
    tiles[2]->gameObject()->SetActive(false);
    std::vector<std::string> second;
    for (const auto& tile : range) second.push_back(tile->name().str());
    EXPECT_EQ(first, (std::vector<std::string>{"T0", "T1", "T2"}));
    EXPECT_EQ(second, (std::vector<std::string>{"T0", "T1"}));
}

TEST_F(BeastUtilTest, StoppingEarlyLeavesTheRestUncomputed) {
    MakeBeast(4);
    Link(0, 1);
    Link(1, 2);
    Link(2, 3);
    for (const Ref<Tile>& tile : BeastUtil::GetAdjacentTiles(beast, tiles[0], 10, Recording())) {
        // T0 had to be expanded to reach T1, but the break comes before T1 is expanded, so T2 is
        // never asked about.
        if (tile == tiles[1]) break;
    }
    EXPECT_EQ(Asked(), "T1");
}

TEST_F(BeastUtilTest, MissingArgumentsAreClearErrorsWhenTheWalkNeedsThem) {
    MakeBeast(2);
    Link(0, 1);
    EXPECT_THROW(BeastUtil::GetAdjacentTiles(beast, Ref<Tile>(), 1, TileFilter()).begin(),
                 Engine::ArgumentNullException);
    // The depth is looked at before the start, so the missing tile raises no error here.
    EXPECT_EQ(Walk(Ref<Tile>(), -1), "") << "a negative depth walks nothing at all";

    // Without a beast the start comes out, and expanding it fails.
    auto range = BeastUtil::GetAdjacentTiles(Ref<DM::Battle::Beast>(), tiles[0], 1, TileFilter());
    auto it = range.begin();
    EXPECT_EQ(*it, tiles[0]);
    EXPECT_THROW(++it, Engine::NullReferenceException);

    // Has to stay last in the test, since the beast has no relation left to walk afterwards.
    Engine::Object::DestroyImmediate(matrix.get());
    auto noMatrix = BeastUtil::GetAdjacentTiles(beast, tiles[0], 1, TileFilter());
    auto at = noMatrix.begin();
    EXPECT_THROW(++at, Engine::NullReferenceException);
}

TEST_F(BeastUtilTest, WorksWithRangeAdaptors) {
    MakeBeast(4);
    Link(0, 1);
    Link(1, 2);
    Link(2, 3);
    auto walk = BeastUtil::GetAdjacentTiles(beast, tiles[0], 10, TileFilter());
    std::vector<std::string> firstTwo;
    for (const auto& tile : walk | std::views::take(2)) firstTwo.push_back(tile->name().str());
    EXPECT_EQ(firstTwo, (std::vector<std::string>{"T0", "T1"}));
}

} // namespace
} // namespace TileTests
