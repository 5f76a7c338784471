// Dictionary: the runtime's enumeration order, its API and the guard against
// changes during enumeration.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/Exceptions.h"
#include "engine/core/String.h"

using namespace Engine;

namespace {

template <class D>
std::vector<String> KeysOf(const D& d) {
    std::vector<String> keys;
    for (const auto& pair : d) keys.push_back(pair.Key);
    return keys;
}

using V = std::vector<String>;

} // namespace

// Slots start as a, b, c; removing b frees slot 1, and d goes there rather than to the end.
// Enumeration walks the slots in order, so d comes out between a and c.
TEST(ContainerDictionary, AdditionAfterRemovalTakesTheFreedSlot) {
    Dictionary<String, int> d;
    d.Add("a", 1);
    d.Add("b", 2);
    d.Add("c", 3);
    d.Remove("b");
    d.Add("d", 4);
    EXPECT_EQ(KeysOf(d), (V{"a", "d", "c"}));
    EXPECT_EQ(d.Count(), 3);
}

TEST(ContainerDictionary, FreedSlotsAreReusedMostRecentFirst) {
    Dictionary<String, int> d = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    d.Remove("b");
    d.Remove("c");
    d.Add("x", 0);  // takes c's slot
    d.Add("y", 0);  // takes b's slot
    d.Add("z", 0);  // no free slot left: appended
    EXPECT_EQ(KeysOf(d), (V{"a", "y", "x", "d", "z"}));

    // Emptying does not reset the slots: the free list still runs c, b, a.
    Dictionary<String, int> e = {{"a", 1}, {"b", 2}, {"c", 3}};
    e.Remove("a");
    e.Remove("b");
    e.Remove("c");
    // x takes c's slot 2, y slot 1 and z slot 0, so the enumeration runs backwards from the order
    // of adding.
    e.Add("x", 0);
    e.Add("y", 0);
    e.Add("z", 0);
    EXPECT_EQ(KeysOf(e), (V{"z", "y", "x"}));

    // Clear does.
    e.Clear();
    e.Add("p", 0);
    e.Add("q", 0);
    EXPECT_EQ(KeysOf(e), (V{"p", "q"}));
}

TEST(ContainerDictionary, OrderSurvivesGrowth) {
    Dictionary<int, int> d;
    for (int i = 0; i < 1000; ++i) d.Add(i, i);
    for (int i = 0; i < 1000; i += 2) d.Remove(i);
    for (int i = 0; i < 3; ++i) d.Add(1000 + i, 0);  // into the slots of 998, 996, 994
    std::vector<int> keys;
    for (const auto& [key, value] : d) keys.push_back(key);
    // 500 odd keys remain and 3 were added. The odd keys 1 to 993 fill indexes 0 to 496; slots 994
    // to 999 then hold 1002, 995, 1001, 997, 1000, 999, which are indexes 497 to 502.
    ASSERT_EQ(keys.size(), 503u);
    EXPECT_EQ(keys[0], 1);
    EXPECT_EQ(keys[496], 993);
    EXPECT_EQ(keys[497], 1002);
    EXPECT_EQ(keys[499], 1001);
    EXPECT_EQ(keys[501], 1000);
    EXPECT_EQ(keys[502], 999);
    for (int i = 1; i < 1000; i += 2) EXPECT_EQ(d[i], i);
}

TEST(ContainerDictionary, IndexerAndLookups) {
    Dictionary<String, int> d;
    d["x"] = 1;  // adds
    d["y"] = 2;
    d["x"] = 5;  // replaces in place
    EXPECT_EQ(KeysOf(d), (V{"x", "y"}));
    d["y"] += 10;
    int y = d["y"];
    EXPECT_EQ(y, 12);
    EXPECT_TRUE(d["x"] == 5);
    // Reading a missing key throws instead of inserting it as std::map would. The cast is needed
    // because the non-const indexer returns an object that stands for the entry, and the lookup
    // fails when it is read as an int; on a const dictionary the indexer itself throws.
    EXPECT_THROW(static_cast<int>(d["missing"]), KeyNotFoundException);
    const auto& constView = d;
    EXPECT_THROW(constView["missing"], KeyNotFoundException);
    EXPECT_THROW(d.Add("x", 0), ArgumentException);
    EXPECT_FALSE(d.TryAdd("x", 0));
    EXPECT_TRUE(d.TryAdd("z", 0));
    int value = -1;
    EXPECT_TRUE(d.TryGetValue("x", value));
    // Still 5: neither the refused Add nor the failed TryAdd touched the stored value.
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(d.TryGetValue("w", value));
    EXPECT_EQ(d.GetValueOrDefault("w", 7), 7);
    EXPECT_TRUE(d.ContainsKey("z"));
    EXPECT_TRUE(d.ContainsValue(12));
    EXPECT_FALSE(d.ContainsValue(99));
    int removed = 0;
    // This overload hands back the value that was removed, 2 + 10 = 12; the second Remove finds
    // nothing and returns false without throwing.
    EXPECT_TRUE(d.Remove("y", removed));
    EXPECT_EQ(removed, 12);
    EXPECT_FALSE(d.Remove("y"));
    EXPECT_EQ(d.Keys().ToVector(), (V{"x", "z"}));
    EXPECT_EQ(d.Values().ToVector(), (std::vector<int>{5, 0}));
}

TEST(ContainerDictionary, NullKeysAreRejected) {
    Dictionary<String, int> d;
    // A default String is null, not empty. Lookup and removal reject it as Add does, so a null key
    // is not merely reported as missing.
    EXPECT_THROW(d.Add(String(), 1), ArgumentNullException);
    EXPECT_THROW(d.ContainsKey(String()), ArgumentNullException);
    EXPECT_THROW(d.Remove(String()), ArgumentNullException);
    Dictionary<std::shared_ptr<int>, int> byObject;
    EXPECT_THROW(byObject.Add(nullptr, 1), ArgumentNullException);
}

TEST(ContainerDictionary, SharedPointerKeysCompareByIdentity) {
    // The struct has no equality or hash of its own, so two assets with equal names can be told
    // apart just by their pointers.
    struct Asset {
        String name;
        int Level() const { return 3; }
    };
    auto a = std::make_shared<Asset>(Asset{"same"});
    auto b = std::make_shared<Asset>(Asset{"same"});
    Dictionary<std::shared_ptr<Asset>, std::shared_ptr<Asset>> d;
    d.Add(a, a);
    d.Add(b, b);
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d[b]->Level(), 3);
    EXPECT_TRUE(d[a] == a);
}

TEST(ContainerDictionary, CopyAddsInEnumerationOrder) {
    Dictionary<String, int> d = {{"a", 1}, {"b", 2}, {"c", 3}};
    d.Remove("a");
    // Copying adds the entries one by one, so b and c move to slots 0 and 1 and n is appended. The
    // original still has a's slot 0 free, and n goes there.
    Dictionary<String, int> copy = d;
    copy.Add("n", 0);
    d.Add("n", 0);
    EXPECT_EQ(KeysOf(copy), (V{"b", "c", "n"}));  // the copy has no free slot
    EXPECT_EQ(KeysOf(d), (V{"n", "b", "c"}));
}

TEST(ContainerDictionary, ChangesDuringEnumerationThrow) {
    struct Change {
        const char* name;
        void (*apply)(Dictionary<String, int>&);
        // False for calls that leave the dictionary as it was; replacing the value of an existing
        // key counts as a change.
        bool throws;
    };
    const Change changes[] = {
        {"add", [](Dictionary<String, int>& d) { d.Add("new", 0); }, true},
        {"set new key", [](Dictionary<String, int>& d) { d["new"] = 0; }, true},
        {"replace value", [](Dictionary<String, int>& d) { d["b"] = 9; }, true},
        {"remove", [](Dictionary<String, int>& d) { d.Remove("c"); }, true},
        {"clear", [](Dictionary<String, int>& d) { d.Clear(); }, true},
        {"remove missing key", [](Dictionary<String, int>& d) { d.Remove("zzz"); }, false},
        {"failed TryAdd", [](Dictionary<String, int>& d) { d.TryAdd("a", 0); }, false},
        {"read", [](Dictionary<String, int>& d) { (void)d.ContainsKey("a"); }, false},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        Dictionary<String, int> d = {{"a", 1}, {"b", 2}, {"c", 3}};
        auto walk = [&] {
            for (const auto& pair : d) {
                // The change is made at the first of three elements, so the exception comes when
                // the loop steps on to the next.
                if (pair.Key == "a") change.apply(d);
            }
        };
        if (change.throws) {
            EXPECT_THROW(walk(), InvalidOperationException);
        } else {
            EXPECT_NO_THROW(walk());
        }
    }

    // A change in the body for the last element is still seen by the final step.
    Dictionary<String, int> d = {{"a", 1}};
    EXPECT_THROW(
        for (const auto& pair : d) {
            if (pair.Key == "a") d.Remove("a");
        },
        InvalidOperationException);

    // The key and value collections are guarded the same way.
    Dictionary<String, int> e = {{"a", 1}, {"b", 2}};
    // Adding at the first key makes the step to the second throw, though the loop runs over the
    // key collection and not the dictionary.
    EXPECT_THROW(
        for (const auto& key : e.Keys()) {
            if (key == "a") e.Add("c", 3);
        },
        InvalidOperationException);
}
