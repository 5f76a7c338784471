/*
 * Checks the random picks, the shuffles and the list, array and dictionary helpers of ZeRere and
 * KeExtensions. The random tests work by replay: they save the state of the shared Random
 * generator, make the draws themselves, put the state back, and then expect the helper to give the
 * same result from the same draws. Draw counts are compared as well, so a helper that gives
 * correct values but uses more or fewer draws still fails. Exact contents, returned references and
 * exception types are checked for the other helpers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/Exceptions.h"
#include "engine/core/HashSet.h"
#include "engine/core/List.h"
#include "engine/core/Random.h"
#include "engine/core/Vector2.h"
#include "kelmo/helpers/KeExtensions.h"
#include "kelmo/helpers/ZeRere.h"

using Engine::List;
using Engine::Random;
using Engine::Vector2;
namespace ZeRere = Kelmo::ZeRere;
namespace KeExtensions = Kelmo::KeExtensions;

namespace {

// Overwrites the whole generator state, so the forced value serves just the next draw. Call it
// directly before the code under test, since a draw in between would use it up.
void NextValueIsOne() { Random::state({0u, 1u, 1u, 0x7FFFF0u}); }

class CollectionsTest : public ::testing::Test {
protected:
    // The fixed seed gives each test the same sequence, whatever ran before it.
    void SetUp() override { Random::InitState(99); }

    // The index Random::Range(0, n) would give next, without consuming it.
    static int32_t PeekRange(int32_t n) {
        // Putting the state back lets the next Range(0, n) return this same index. The peek itself
        // draws, so the tests reset the draw count after peeking, not before.
        Random::State saved = Random::state();
        int32_t i = Random::Range(0, n);
        Random::state(saved);
        return i;
    }
    template <class T>
    static std::vector<T> Sorted(std::vector<T> v) {
        // Works on its own copy, so the caller's vector keeps the order under test.
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_F(CollectionsTest, PickRandomTakesTheElementAtOneRangeDraw) {
    List<int> list{10, 20, 30, 40, 50};
    for (int i = 0; i < 20; ++i) {
        // The peek has to come right before the pick, so that both start from the same generator
        // state.
        int32_t expected = PeekRange(5);
        Random::ResetDrawCount();
        EXPECT_EQ(ZeRere::PickRandom(list), list[expected]);
        EXPECT_EQ(Random::drawCount(), 1);
    }
    std::vector<int> array{1, 2, 3};
    int32_t expected = PeekRange(3);
    EXPECT_EQ(ZeRere::PickRandomFromArray(array), array[static_cast<std::size_t>(expected)]);
    expected = PeekRange(3);
    // The value at index i is 7 + i, so a draw of 2 must give 9.
    EXPECT_EQ(ZeRere::PickRandom({7, 8, 9}), 7 + expected);

    // An empty List and an empty vector fail with different exception types, and the vector type
    // is the same through both function names.
    EXPECT_THROW(ZeRere::PickRandom(List<int>{}), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(ZeRere::PickRandomFromArray(std::vector<int>{}), Engine::IndexOutOfRangeException);
    EXPECT_THROW(ZeRere::PickRandom(std::vector<int>{}), Engine::IndexOutOfRangeException);
}

TEST_F(CollectionsTest, PickRandomFromAnEnumerationCopiesItInOrder) {
    Engine::HashSet<int> set;
    for (int v : {4, 8, 15, 16}) set.Add(v);
    int32_t expected = PeekRange(4);
    Random::ResetDrawCount();
    // Indexes a plain vector in the order of the Add calls, so this fails if the set is enumerated
    // in another order.
    EXPECT_EQ(ZeRere::PickRandom(set), (std::vector<int>{4, 8, 15, 16})[static_cast<std::size_t>(expected)]);
    EXPECT_EQ(Random::drawCount(), 1);
}

TEST_F(CollectionsTest, PickRandomWithAPredicate) {
    List<int> list{1, 2, 3, 4, 5, 6};
    auto even = [](int v) { return v % 2 == 0; };
    // Three of the six values are even, so the draw is over 3 and not 6. Index i among 2, 4, 6 is
    // 2 * (i + 1), so index 2 gives 6.
    int32_t expected = PeekRange(3);
    EXPECT_EQ(ZeRere::PickRandom(list, even), 2 * (expected + 1));

    Random::ResetDrawCount();
    // With no match the result is the default value of the element type: 0 for int, null for a
    // shared_ptr.
    EXPECT_EQ(ZeRere::PickRandom(list, [](int v) { return v > 10; }), 0);
    List<std::shared_ptr<int>> objects{std::make_shared<int>(1)};
    EXPECT_EQ(ZeRere::PickRandom(objects, [](const std::shared_ptr<int>&) { return false; }), nullptr);
    EXPECT_EQ(Random::drawCount(), 0);  // nothing passed: no draw
}

TEST_F(CollectionsTest, PickSeveralFromAnArray) {
    const std::vector<int> array{1, 2, 3, 4, 5};
    Random::ResetDrawCount();
    // Asking for as many elements as there are, or more, returns them all in their own order
    // without drawing.
    EXPECT_EQ(ZeRere::PickRandom(array, 5), array);  // the whole array, unchanged
    EXPECT_EQ(ZeRere::PickRandom(array, 9), array);
    EXPECT_EQ(Random::drawCount(), 0);

    for (int round = 0; round < 20; ++round) {
        // Replay the draws: an index drawn before is drawn again.
        Random::State saved = Random::state();
        Random::ResetDrawCount();
        std::vector<int> expected;
        std::set<int32_t> used;
        // A repeated index adds nothing but still costs a draw, so the count differs between
        // rounds. Indices 4, 4, 1, 2 take four draws and give 5, 2, 3.
        while (expected.size() < 3) {
            int32_t i = Random::Range(0, 5);
            if (used.insert(i).second) expected.push_back(array[static_cast<std::size_t>(i)]);
        }
        int64_t draws = Random::drawCount();
        // Rewinds to the state the replay started from, so PickRandom meets the same indices.
        Random::state(saved);
        Random::ResetDrawCount();
        EXPECT_EQ(ZeRere::PickRandom(array, 3), expected);
        EXPECT_EQ(Random::drawCount(), draws);
    }
    EXPECT_TRUE(ZeRere::PickRandom(array, 0).empty());
    EXPECT_THROW(ZeRere::PickRandom(array, -1), Engine::ArgumentOutOfRangeException);
}

TEST_F(CollectionsTest, ShufflesDrawTheDocumentedNumberOfValues) {
    List<int> one{1};
    // Shuffle draws one time fewer than there are elements (1 gives 0, 7 gives 6), while
    // ShuffleList draws once per element (1 gives 1, 7 gives 7, 4 gives 4). Swapping one for the
    // other would shift the results of later draws.
    Random::ResetDrawCount();
    ZeRere::Shuffle(one);
    EXPECT_EQ(Random::drawCount(), 0);
    List<int> copy = ZeRere::ShuffleList(one);
    EXPECT_EQ(Random::drawCount(), 1);
    EXPECT_EQ(copy.ToArray(), one.ToArray());

    List<int> list{1, 2, 3, 4, 5, 6, 7};
    Random::ResetDrawCount();
    ZeRere::Shuffle(list);
    EXPECT_EQ(Random::drawCount(), 6);
    // Sorting before comparing shows that no element was lost or doubled, without fixing the
    // shuffled order.
    EXPECT_EQ(Sorted(list.ToArray()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

    List<int> source{1, 2, 3, 4, 5, 6, 7};
    Random::ResetDrawCount();
    List<int> shuffled = ZeRere::ShuffleList(source);
    EXPECT_EQ(Random::drawCount(), 7);
    EXPECT_EQ(source.ToArray(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));  // the source keeps its order
    EXPECT_EQ(Sorted(shuffled.ToArray()), source.ToArray());

    std::vector<int> array{1, 2, 3, 4};
    Random::ResetDrawCount();
    // Given a vector, ShuffleList works in place and returns that same vector; given a List it
    // returns a new one.
    std::vector<int>& same = ZeRere::ShuffleList(array);
    EXPECT_EQ(&same, &array);
    EXPECT_EQ(Random::drawCount(), 4);
    EXPECT_EQ(Sorted(array), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(CollectionsTest, TheExtensionShuffleIsTheSameShuffle) {
    List<int> a{1, 2, 3, 4, 5, 6, 7, 8};
    List<int> b = a;
    Random::State saved = Random::state();
    ZeRere::Shuffle(a);
    // Without this rewind b would be shuffled by later draws and would end in another order than
    // a.
    Random::state(saved);
    List<int>& returned = KeExtensions::Shuffle(b);
    EXPECT_EQ(&returned, &b);
    EXPECT_EQ(a.ToArray(), b.ToArray());
}

TEST_F(CollectionsTest, ARandomValueOfExactlyOneNeverIndexesPastTheEnd) {
    List<int> list{1, 2};
    // Scaling a value of 1 by the length 2 would give index 2, one past the last element.
    NextValueIsOne();
    ZeRere::Shuffle(list);
    EXPECT_EQ(Sorted(list.ToArray()), (std::vector<int>{1, 2}));
    // One element is enough here, because ShuffleList draws even for a single element.
    std::vector<int> array{5};
    NextValueIsOne();
    ZeRere::ShuffleList(array);
    EXPECT_EQ(array, std::vector<int>{5});
}

TEST_F(CollectionsTest, DictionaryValuesFollowItsEnumerationOrder) {
    Engine::Dictionary<Engine::String, int> d;
    d.Add("a", 1);
    d.Add("b", 2);
    d.Add("c", 3);
    // Frees the middle slot, which d then fills, so the enumeration is a, d, c and the values are
    // 1, 4, 3.
    d.Remove("b");
    d.Add("d", 4);  // takes the freed slot
    EXPECT_EQ(ZeRere::GetAllValues(d).ToArray(), (std::vector<int>{1, 4, 3}));
}

TEST_F(CollectionsTest, ArrayHelpers) {
    EXPECT_EQ(ZeRere::Concat(std::vector<int>{1, 2}, std::vector<int>{3}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ZeRere::RemoveAt(std::vector<int>{1, 2, 3}, 1), (std::vector<int>{1, 3}));
    EXPECT_TRUE(ZeRere::RemoveAt(std::vector<int>{9}, 0).empty());
    EXPECT_THROW(ZeRere::RemoveAt(std::vector<int>{1}, 1), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(ZeRere::RemoveAt(std::vector<int>{1}, -1), Engine::ArgumentOutOfRangeException);

    std::vector<std::vector<int>> grid{{1, 2, 3}, {4, 5, 6}};
    // The sizes are rows, then columns: 3 by 2 cuts the third column and adds a third row of
    // zeros.
    std::vector<std::vector<int>> resized = ZeRere::Resize2D(grid, 3, 2);
    EXPECT_EQ(resized, (std::vector<std::vector<int>>{{1, 2}, {4, 5}, {0, 0}}));
    EXPECT_THROW(ZeRere::Resize2D(grid, -1, 2), Engine::ArgumentOutOfRangeException);
}

TEST_F(CollectionsTest, AddRangeNoRepeats) {
    List<char> target;
    List<char>& same = KeExtensions::AddRangeNoRepeats(target, List<char>{'a', 'a', 'b'});
    EXPECT_EQ(&same, &target);
    EXPECT_EQ(target.ToArray(), (std::vector<char>{'a', 'b'}));
    // Repeats within the added range are dropped too, not just those already in the target: the
    // second c is skipped along with b.
    KeExtensions::AddRangeNoRepeats(target, std::vector<char>{'c', 'b', 'c'});
    EXPECT_EQ(target.ToArray(), (std::vector<char>{'a', 'b', 'c'}));
}

TEST_F(CollectionsTest, SpliceRemovesThenInserts) {
    List<int> list{0, 1, 2, 3, 4};
    List<int>& same = KeExtensions::Splice(list, 1, 2);
    EXPECT_EQ(&same, &list);
    EXPECT_EQ(list.ToArray(), (std::vector<int>{0, 3, 4}));
    // Removes the 3 at index 1, then puts 7 and 8 in its place.
    KeExtensions::Splice(list, 1, 1, 7, 8);
    EXPECT_EQ(list.ToArray(), (std::vector<int>{0, 7, 8, 4}));
    // A start equal to the length, with nothing to remove, appends.
    KeExtensions::Splice(list, 4, 0, std::vector<int>{9});
    EXPECT_EQ(list.ToArray(), (std::vector<int>{0, 7, 8, 4, 9}));

    List<Vector2> points{{0, 0}, {1, 1}, {2, 2}};
    KeExtensions::Splice(points, 1, 1, Vector2(5, 5), Vector2(6, 6));
    EXPECT_EQ(points.Count(), 4);
    EXPECT_EQ(points[2], Vector2(6, 6));

    // The list holds five elements by now, so from index 3 there are two left to remove, not five.
    // A negative start has its own exception type.
    EXPECT_THROW(KeExtensions::Splice(list, 3, 5), Engine::ArgumentException);
    EXPECT_THROW(KeExtensions::Splice(list, -1, 1), Engine::ArgumentOutOfRangeException);
}

} // namespace
