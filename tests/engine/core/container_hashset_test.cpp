// HashSet: the runtime's enumeration order and the enumeration guard.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/HashSet.h"
#include "engine/core/String.h"

using namespace Engine;

namespace {
using V = std::vector<String>;
}

// Freed slots are reused last-freed first, and enumeration follows slot order. In t, removing b
// and then c frees slots 1 and 2; x takes slot 2, y takes slot 1, so the order is a, y, x, d.
TEST(ContainerHashSet, AdditionAfterRemovalTakesTheFreedSlot) {
    HashSet<String> s = {"a", "b", "c"};
    EXPECT_TRUE(s.Remove("b"));
    EXPECT_TRUE(s.Add("d"));
    EXPECT_EQ(s.ToVector(), (V{"a", "d", "c"}));

    HashSet<String> t = {"a", "b", "c", "d"};
    t.Remove("b");
    t.Remove("c");
    t.Add("x");
    t.Add("y");
    EXPECT_EQ(t.ToVector(), (V{"a", "y", "x", "d"}));
}

TEST(ContainerHashSet, EmptyingResetsTheSlots) {
    HashSet<String> s = {"a", "b", "c"};
    s.Remove("a");
    s.Remove("b");
    s.Remove("c");
    // With last-freed-first reuse alone the order here would be z, y, x. The set must forget its
    // freed slots once it holds nothing, so that filling starts again at the front.
    s.Add("x");
    s.Add("y");
    s.Add("z");
    EXPECT_EQ(s.ToVector(), (V{"x", "y", "z"}));
}

TEST(ContainerHashSet, Api) {
    HashSet<int> s;
    EXPECT_TRUE(s.Add(4));
    EXPECT_FALSE(s.Add(4));
    EXPECT_TRUE(s.Contains(4));
    EXPECT_FALSE(s.Remove(5));
    s.UnionWith(std::vector<int>{1, 2, 3, 4});
    // 4 was there before the union, so it keeps its place in front and is not added twice.
    EXPECT_EQ(s.ToVector(), (std::vector<int>{4, 1, 2, 3}));
    EXPECT_EQ(s.RemoveWhere([](int v) { return v % 2 == 0; }), 2);
    EXPECT_EQ(s.ToVector(), (std::vector<int>{1, 3}));
    s.ExceptWith(std::vector<int>{1});
    EXPECT_EQ(s.Count(), 1);
    HashSet<String> names;
    EXPECT_TRUE(names.Add(String()));  // null is an element like any other
    EXPECT_TRUE(names.Contains(String()));
    EXPECT_FALSE(names.Contains(""));
    auto object = std::make_shared<int>(1);
    HashSet<std::shared_ptr<int>> objects = {object, std::make_shared<int>(1)};
    EXPECT_EQ(objects.Count(), 2);  // identity, not value
}

TEST(ContainerHashSet, ChangesDuringEnumerationThrow) {
    // Each change is made while elements are still to come, so the loop has to take another step
    // and meets the guard there.
    HashSet<int> s = {1, 2, 3};
    EXPECT_THROW(
        for (int v : s) {
            if (v == 1) s.Add(10);
        },
        InvalidOperationException);
    HashSet<int> t = {1, 2, 3};
    EXPECT_THROW(
        for (int v : t) {
            if (v == 2) t.Remove(3);
        },
        InvalidOperationException);
    HashSet<int> u = {1, 2, 3};
    EXPECT_NO_THROW(for (int v : u) {
        if (v == 2) {
            u.Add(1);     // already present: no change
            u.Remove(9);  // absent: no change
        }
    });
}

TEST(ContainerHashSet, CopyAddsInEnumerationOrder) {
    HashSet<String> s = {"a", "b", "c"};
    s.Remove("a");
    HashSet<String> copy = s;
    copy.Add("n");
    s.Add("n");
    // Copying packs the elements, so the copy has no hole and n goes last. The source still has
    // the slot of a free, and n lands in front.
    EXPECT_EQ(copy.ToVector(), (V{"b", "c", "n"}));
    EXPECT_EQ(s.ToVector(), (V{"n", "b", "c"}));
}
