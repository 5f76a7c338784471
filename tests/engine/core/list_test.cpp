/*
 * Exercises List's enumeration guard, index checks, sorting, searching and range operations. The
 * enumeration tests pass a loop to a shared helper, which demands one exception type with one
 * exact message. Changes are made from inside a running loop, so the guard has to notice them when
 * the enumeration goes on. The other tests compare return values and the resulting contents, often
 * reusing one list, so the order of statements within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/List.h"
#include "engine/core/Vector2.h"

using Engine::List;

namespace {

const char* const kModified = "Collection was modified; enumeration operation may not execute.";

// Runs the body and requires InvalidOperationException with the exact text. An exception of an
// unrelated type is not caught here and fails the test through gtest. FAIL returns from the
// enclosing function, which is why this one must return void.
template <class Body>
void ExpectModifiedDuringEnumeration(Body body) {
    try {
        body();
        FAIL() << "no exception";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), kModified);
    }
}

TEST(CheckedListTest, StructuralChangesDuringEnumerationThrow) {
    struct Case {
        const char* name;
        // The list comes in as a parameter, so the lambdas capture nothing and convert to a plain
        // function pointer.
        void (*change)(List<int>&);
    };
    const Case cases[] = {
        {"Add", [](List<int>& l) { l.Add(9); }},
        {"Insert", [](List<int>& l) { l.Insert(0, 9); }},
        {"Remove", [](List<int>& l) { l.Remove(3); }},
        {"RemoveAt", [](List<int>& l) { l.RemoveAt(0); }},
        {"RemoveAll", [](List<int>& l) { l.RemoveAll([](int v) { return v == 2; }); }},
        {"Clear", [](List<int>& l) { l.Clear(); }},
        {"Sort", [](List<int>& l) { l.Sort(); }},
        {"Reverse", [](List<int>& l) { l.Reverse(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list for each case keeps one change from affecting the next. It is already in
        // order, so the Sort case shows that the guard reacts to the call even when no element
        // moves.
        List<int> list{1, 2, 3};
        ExpectModifiedDuringEnumeration([&] {
            for (int v : list)
                if (v == 1) c.change(list);
        });
    }
}

TEST(CheckedListTest, RemovingTheLastElementWhileOnItStillThrows) {
    // After 3 is removed, the loop stands past the new end with nothing left to visit. It must
    // throw instead of ending quietly or running on.
    List<int> list{1, 2, 3};
    ExpectModifiedDuringEnumeration([&] {
        for (int v : list)
            if (v == 3) list.Remove(3);
    });
}

TEST(CheckedListTest, NonStructuralActivityDoesNotDisturbEnumeration) {
    List<int> list{1, 2, 3};
    int sum = 0;
    for (int& v : list) {
        // v is a reference, so on the first pass this write is seen by the addition below, and 10
        // is summed in place of 1.
        list[0] = 10;                 // element writes are allowed
        EXPECT_FALSE(list.Remove(42));  // nothing removed, nothing changed
        EXPECT_EQ(list.RemoveAll([](int x) { return x > 100; }), 0);
        list.RemoveRange(0, 0);
        sum += v;
    }
    EXPECT_EQ(sum, 10 + 2 + 3);
}

TEST(CheckedListTest, ForEachThrowsWhenTheActionChangesTheList) {
    List<int> list{1, 2, 3};
    ExpectModifiedDuringEnumeration([&] { list.ForEach([&](int v) { if (v == 2) list.Add(4); }); });
    // The Add itself succeeds and stays in effect; the exception comes only after the action has
    // changed the list.
    EXPECT_EQ(list.Count(), 4);
}

TEST(CheckedListTest, IndexErrorsAreArgumentOutOfRange) {
    List<int> list{1, 2};
    EXPECT_THROW(list[2], Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(list[-1], Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(list.RemoveAt(2), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(list.Insert(3, 0), Engine::ArgumentOutOfRangeException);
    // An index equal to Count is a legal insert position and appends, whereas 3 was refused above
    // with two elements.
    list.Insert(2, 3);
    EXPECT_EQ(list.items(), (std::vector<int>{1, 2, 3}));
    // Start and count are each acceptable alone for three elements, but 2 + 2 runs past the end.
    EXPECT_THROW(list.GetRange(2, 2), Engine::ArgumentException);
    EXPECT_THROW(list.RemoveRange(-1, 1), Engine::ArgumentOutOfRangeException);
    const List<int>& cref = list;
    EXPECT_THROW(cref[5], Engine::ArgumentOutOfRangeException);
}

TEST(CheckedListTest, SortIsStableWithIntOrBoolComparisons) {
    struct Item {
        int key;
        std::string name;
    };
    List<Item> items{{2, "a"}, {1, "b"}, {2, "c"}, {1, "d"}, {0, "e"}, {2, "f"}};
    // An int result is read by its sign: negative puts x first. Equal keys keep their order, so
    // the groups are e, then b d, then a c f.
    items.Sort([](const Item& x, const Item& y) { return x.key - y.key; });
    std::string order;
    for (const auto& i : items) order += i.name;
    EXPECT_EQ(order, "ebdacf");
    // A bool result means that x goes before y, so this sorts by descending key. Ties keep the
    // order left by the first sort, giving a c f, b d, e.
    items.Sort([](const Item& x, const Item& y) { return x.key > y.key; });
    order.clear();
    for (const auto& i : items) order += i.name;
    EXPECT_EQ(order, "acfbde");
}

TEST(CheckedListTest, SearchesUseExactEqualityForVectors) {
    using Engine::Vector2;
    List<Vector2> list{{0.0f, 0.0f}, {1.0f, 1.0f}};
    EXPECT_TRUE(Vector2(0.0f, 0.0f) == Vector2(1e-6f, 0.0f));  // approximate ==
    EXPECT_FALSE(list.Contains(Vector2(1e-6f, 0.0f)));        // exact Equals
    EXPECT_EQ(list.IndexOf(Vector2(1.0f, 1.0f)), 1);
}

TEST(CheckedListTest, RemoveAllFindAndRanges) {
    List<int> list{5, 1, 4, 1, 3};
    EXPECT_EQ(list.RemoveAll([](int v) { return v == 1; }), 2);
    EXPECT_EQ(list.items(), (std::vector<int>{5, 4, 3}));
    EXPECT_EQ(list.Find([](int v) { return v < 5; }), 4);
    // No match gives the default value, 0 for int, which looks the same as finding a 0. Exists or
    // FindIndex can tell the two apart.
    EXPECT_EQ(list.Find([](int v) { return v > 50; }), 0);
    EXPECT_EQ(list.FindIndex([](int v) { return v == 3; }), 2);
    EXPECT_TRUE(list.Exists([](int v) { return v == 5; }));
    list.AddRange(list);  // a list may append itself
    EXPECT_EQ(list.items(), (std::vector<int>{5, 4, 3, 5, 4, 3}));
    EXPECT_EQ(list.LastIndexOf(5), 3);
    // The arguments are start and count, not start and end.
    EXPECT_EQ(list.GetRange(1, 2).items(), (std::vector<int>{4, 3}));
    list.RemoveRange(0, 3);
    EXPECT_EQ(list.ToArray(), (std::vector<int>{5, 4, 3}));
    EXPECT_EQ(*std::max_element(list.begin(), list.end()), 5);
}

} // namespace
