/*
 * Checks how pooled objects are created, handed out again and counted. ObjectPool keeps released
 * elements as a stack: Get takes the top one or creates one when none is left, and the active
 * count is all created minus those lying in the stack. ListPool puts one shared pool per element
 * type on top of that and empties a list as it comes back. Those shared pools outlive a test, so
 * the list tests take back what they put in or compare counts before and after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kelmo/pools/ListPool.h"
#include "kelmo/pools/ObjectPool.h"
#include "support/LogCapture.h"

using Kelmo::ListPool;
using Kelmo::ObjectPool;

namespace {

struct Item {
    int uses = 0;
};

TEST(ObjectPoolTest, GetCreatesOnlyWhenEmptyAndReusesReleasedElements) {
    ObjectPool<Item> pool;
    auto a = pool.Get();
    EXPECT_EQ(pool.countAll(), 1);
    EXPECT_EQ(pool.countActive(), 1);
    EXPECT_EQ(pool.countInactive(), 0);
    pool.Release(a);
    EXPECT_EQ(pool.countActive(), 0);
    EXPECT_EQ(pool.countInactive(), 1);
    EXPECT_EQ(pool.Get(), a);
    // Reuse leaves the total at 1; the next Get finds the stack empty and raises it to 2.
    EXPECT_EQ(pool.countAll(), 1);
    auto b = pool.Get();
    EXPECT_NE(b, a);
    EXPECT_EQ(pool.countAll(), 2);
}

TEST(ObjectPoolTest, CallbacksSeeEveryElementHandedOutAndTakenBack) {
    std::vector<std::pair<char, Item*>> calls;
    ObjectPool<Item> pool([&](const std::shared_ptr<Item>& i) { calls.push_back({'g', i.get()}); },
                          [&](const std::shared_ptr<Item>& i) { calls.push_back({'r', i.get()}); });
    auto a = pool.Get();
    pool.Release(a);
    pool.Get();
    // The get callback runs for a newly created element as well as for a reused one.
    EXPECT_EQ(calls, (std::vector<std::pair<char, Item*>>{{'g', a.get()}, {'r', a.get()}, {'g', a.get()}}));
}

TEST(ObjectPoolTest, ReleasingTheLastReleasedElementAgainLogsOnceAndKeepsBoth) {
    ObjectPool<Item> pool;
    auto a = pool.Get();
    auto b = pool.Get();
    Testing::LogCapture log;
    pool.Release(a);
    pool.Release(b);
    pool.Release(a);  // not the top: no check beyond it
    EXPECT_EQ(log.ErrorCount(), 0);
    pool.Release(a);  // the top: a double release
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    // The stack holds a, b, a, a: the release that was logged is still pushed, so four entries
    // stand for two elements and the next two calls of Get both return a.
    EXPECT_EQ(pool.countInactive(), 4);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_THROW(pool.Release(nullptr), Engine::ArgumentNullException);
}

TEST(ListPoolTest, ReleasedListsComeBackEmpty) {
    auto list = ListPool<int>::Get();
    list->Add(1);
    list->Add(2);
    ListPool<int>::Release(list);
    // Emptied on release, not on the next Get, so a reference kept by the caller sees the list
    // empty too.
    EXPECT_EQ(list->Count(), 0);
    auto again = ListPool<int>::Get();
    EXPECT_EQ(again, list);
    EXPECT_EQ(again->Count(), 0);
    // Another element type has its own pool.
    int32_t strings = ListPool<Engine::String>::Pool().countAll();
    ListPool<Engine::String>::Release(ListPool<Engine::String>::Get());
    EXPECT_EQ(ListPool<Engine::String>::Pool().countAll(), strings + 1);
    ListPool<int>::Release(again);
}

TEST(ListPoolTest, ADoubleReleaseLogsAnError) {
    auto list = ListPool<float>::Get();
    Testing::LogCapture log;
    ListPool<float>::Release(list);
    ListPool<float>::Release(list);
    EXPECT_EQ(log.ErrorCount(), 1);
    // Takes both entries out again, so the shared pool does not go on holding the same list twice.
    ListPool<float>::Get();
    ListPool<float>::Get();
}

} // namespace
