/*
 * Pins down how a collection of items reports its changes: which callback each item gets, which
 * events follow, and in what order. Tokens and event handlers write into one shared trace, so a
 * single comparison covers both the calls and their sequence. Tests build a collection through the
 * fixture's factory, act on it, then compare the trace, the remaining names or the count. The
 * engine's random generator is global state and is seeded again wherever a draw matters.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "game/core/ResourceCollection.h"

using DM::IResourceObject;
using DM::ResourceCollection;
using DM::SpendMethod;

namespace {

using Trace = std::vector<std::string>;

// Declared ahead because the collection alias is needed inside the class itself, in the signatures
// of its two overrides.
class Token;
using Tokens = ResourceCollection<Token>;

// An item that traces when it is told it joined or left a collection.
class Token : public IResourceObject<Token> {
public:
    Token(std::string name_, Trace* trace_) : name(std::move(name_)), trace(trace_) {}
    // The count is read during the callback, so the number shows whether the list had already
    // changed when the item was told.
    void OnAddedTo(Tokens& collection) override { trace->push_back("added " + name + " #" + std::to_string(collection.amount())); }
    void OnRemovedFrom(Tokens& collection) override {
        trace->push_back("removed " + name + " #" + std::to_string(collection.amount()));
    }
    std::string name;
    // Not owned: the trace must outlive every token that can still be added or removed.
    Trace* trace;
};

class ResourceCollectionTest : public ::testing::Test {
protected:
    // Seeding before each test keeps results independent of which tests ran earlier and how often
    // they drew.
    void SetUp() override { Engine::Random::InitState(1234); }

    std::shared_ptr<Token> T(const std::string& name) { return std::make_shared<Token>(name, &trace); }

    // The handlers are attached after construction, so until then only the tokens' own callbacks
    // can write to the trace.
    std::unique_ptr<Tokens> Make(std::vector<std::shared_ptr<Token>> items, SpendMethod method, int max) {
        auto tokens = std::make_unique<Tokens>(nullptr, items, method, max);
        Tokens* c = tokens.get();
        int id = 0;
        // The event name is captured by value in the handler, because the handler runs long after
        // this helper and its arguments are gone.
        auto on = [&](Engine::Action<>& action, std::string name) {
            action += Engine::Action<>::Handler::Bind(&id, [this, name] { trace.push_back(name); });
        };
        on(c->onGainFromZero, "onGainFromZero");
        on(c->onBecomeZero, "onBecomeZero");
        on(c->onChange, "onChange");
        on(c->onMaxChange, "onMaxChange");
        on(c->onPushMax, "onPushMax");
        on(c->onShuffle, "onShuffle");
        c->onAdd += Engine::Action<std::shared_ptr<Token>>::Handler::Bind(
            &id, [this](std::shared_ptr<Token> t) { trace.push_back("onAdd " + t->name); });
        c->onRemove += Engine::Action<std::shared_ptr<Token>>::Handler::Bind(
            &id, [this](std::shared_ptr<Token> t) { trace.push_back("onRemove " + t->name); });
        return tokens;
    }

    static std::vector<std::string> Names(const Engine::List<std::shared_ptr<Token>>& items) {
        std::vector<std::string> names;
        for (const auto& item : items.items()) names.push_back(item->name);
        return names;
    }

    Trace trace;
};

TEST_F(ResourceCollectionTest, ConstructionCopiesTheItemsAndRaisesNothing) {
    std::vector<std::shared_ptr<Token>> items{T("x"), T("y")};
    auto c = Make(items, SpendMethod::First, -1);
    items.push_back(T("z"));
    EXPECT_EQ(c->amount(), 2);
    EXPECT_FALSE(c->hasMax());
    EXPECT_TRUE(trace.empty());

    // A null item list gives an empty collection, and 3 counts as a maximum where -1 means none.
    Tokens none(nullptr, nullptr, SpendMethod::Last, 3);
    EXPECT_EQ(none.amount(), 0);
    EXPECT_TRUE(none.hasMax());
}

TEST_F(ResourceCollectionTest, AddToAnEmptyCollectionTellsTheItemThenRaisesInOrder) {
    auto c = Make({}, SpendMethod::First, -1);
    c->Add(T("x"));
    EXPECT_EQ(trace, (Trace{"added x #1", "onGainFromZero", "onAdd x", "onChange"}));
    trace.clear();
    // Items are added one at a time: y finishes its whole sequence at count 2 before z joins at 3.
    // The collection already held x, so onGainFromZero stays silent.
    c->Add(std::vector<std::shared_ptr<Token>>{T("y"), T("z")});
    EXPECT_EQ(trace, (Trace{"added y #2", "onAdd y", "onChange", "added z #3", "onAdd z", "onChange"}));
}

TEST_F(ResourceCollectionTest, AddingToAFullCollectionPushesAndStillAdds) {
    auto c = Make({T("x"), T("y")}, SpendMethod::First, 2);
    // The maximum of 2 is already reached, so onPushMax comes first, while the item is still
    // outside. It only reports; the add goes ahead and leaves 3 items.
    c->Add(T("z"));
    EXPECT_EQ(trace, (Trace{"onPushMax", "added z #3", "onAdd z", "onChange"}));
    EXPECT_EQ(c->amount(), 3);
}

TEST_F(ResourceCollectionTest, ANullItemIsAppendedThenFails) {
    auto c = Make({}, SpendMethod::First, -1);
    // The item is appended before it is called, and the failure does not undo that, which is why
    // the count is 1 afterwards.
    EXPECT_THROW(c->Add(std::shared_ptr<Token>()), Engine::NullReferenceException);
    EXPECT_EQ(c->amount(), 1);
}

struct SpendCase {
    const char* name;
    SpendMethod method;
    int count;
    // Listed in the order of removal, so spending from the end gives z before y.
    std::vector<std::string> spent;
    std::vector<std::string> left;
};

// The parameter interface is mixed in separately because the base fixture already derives from the
// test class.
class ResourceCollectionSpendTest : public ResourceCollectionTest, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(ResourceCollectionSpendTest, SpendsByTheMethod) {
    auto c = Make({T("x"), T("y"), T("z")}, GetParam().method, -1);
    auto spent = c->Spend(GetParam().count);
    EXPECT_EQ(Names(spent), GetParam().spent);
    EXPECT_EQ(Names(c->collection()), GetParam().left);
}

// Asking for 5 of 3 items spends the three and stops without an error. Zero, negative counts and a
// method value outside the known ones spend nothing and leave the order untouched.
INSTANTIATE_TEST_SUITE_P(Methods, ResourceCollectionSpendTest,
                         ::testing::Values(SpendCase{"FirstTwo", SpendMethod::First, 2, {"x", "y"}, {"z"}},
                                           SpendCase{"LastTwo", SpendMethod::Last, 2, {"z", "y"}, {"x"}},
                                           SpendCase{"MoreThanHeld", SpendMethod::First, 5, {"x", "y", "z"}, {}},
                                           SpendCase{"None", SpendMethod::Last, 0, {}, {"x", "y", "z"}},
                                           SpendCase{"Negative", SpendMethod::Last, -2, {}, {"x", "y", "z"}},
                                           SpendCase{"UnknownMethod", static_cast<SpendMethod>(9), 2, {}, {"x", "y", "z"}}),
                         [](const ::testing::TestParamInfo<SpendCase>& info) { return std::string(info.param.name); });

TEST_F(ResourceCollectionTest, EachSpentItemRaisesItsOwnRemovalAndTheLastEmptiesTheCollection) {
    auto c = Make({T("x"), T("y")}, SpendMethod::First, -1);
    // Each item completes its own removal, callback, onRemove and onChange, before the next one
    // goes. The count falls from 1 to 0, and onBecomeZero follows the last onChange once.
    c->SpendAll();
    EXPECT_EQ(trace, (Trace{"removed x #1", "onRemove x", "onChange", "removed y #0", "onRemove y", "onChange",
                            "onBecomeZero"}));
    // A single removal has no item to take and throws, unlike a spend with a count, which simply
    // stops when nothing is left.
    EXPECT_THROW(c->Remove(), Engine::ArgumentOutOfRangeException) << "spending from an empty collection";
}

TEST_F(ResourceCollectionTest, RandomSpendPicksWithTheEngineGenerator) {
    auto c = Make({T("a"), T("b"), T("c"), T("d")}, SpendMethod::Random, -1);
    // The same seed is used twice: first to predict the index with Range(0, 4), then for the real
    // removal. The list is copied beforehand because removal shifts the later positions. Seeding
    // also restarts the draw count, so the final check sees just the one draw made by the removal.
    Engine::Random::InitState(99);
    Engine::List<std::shared_ptr<Token>> copy = c->collection();
    const int expected = Engine::Random::Range(0, 4);
    Engine::Random::InitState(99);
    auto spent = c->Remove();
    EXPECT_EQ(spent, copy[expected]);
    EXPECT_EQ(Engine::Random::drawCount(), 1);
}

TEST_F(ResourceCollectionTest, RemoveTakesTheFirstOccurrenceAndTellsEvenAnAbsentItem) {
    auto x = T("x");
    auto c = Make({x, T("y"), x}, SpendMethod::First, -1);
    // With x, y, x held, only the entry at index 0 goes, leaving the second x in place and still
    // found by Contains below.
    EXPECT_EQ(c->Remove(x), x);
    EXPECT_EQ(Names(c->collection()), (std::vector<std::string>{"y", "x"}));
    trace.clear();
    auto stranger = T("stranger");
    // The count stays at 2, yet the item and the listeners are told as if it had left, so a
    // handler cannot take the event as proof of membership.
    c->Remove(stranger);
    EXPECT_EQ(trace, (Trace{"removed stranger #2", "onRemove stranger", "onChange"}));
    EXPECT_TRUE(c->Contains(x));
    EXPECT_FALSE(c->Contains(stranger));
}

TEST_F(ResourceCollectionTest, MaximumShuffleAndAffordability) {
    auto c = Make({T("a"), T("b"), T("c")}, SpendMethod::First, -1);
    c->SetMax(1);
    EXPECT_EQ(trace, (Trace{"onMaxChange", "onChange"}));
    EXPECT_EQ(c->amount(), 3) << "items beyond a lowered maximum stay";
    EXPECT_TRUE(c->CanAfford(3));
    EXPECT_FALSE(c->CanAfford(4));

    trace.clear();
    Engine::Random::InitState(7);
    c->Shuffle();
    EXPECT_EQ(trace, (Trace{"onShuffle"}));
    EXPECT_EQ(Engine::Random::drawCount(), 2) << "the studio shuffle draws count - 1 times";
    // Sorting drops the shuffled order from the comparison, leaving only the rule that no item is
    // lost or duplicated.
    auto names = Names(c->collection());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ResourceCollectionTest, TheOwnerIsKeptWithoutBeingOwned) {
    auto owner = std::make_shared<int>(5);
    Tokens c(owner, nullptr, SpendMethod::First, -1);
    EXPECT_EQ(c.owner(), owner);
    // The local pointer was the last strong reference, so the collection must answer null from
    // here on.
    owner.reset();
    EXPECT_EQ(c.owner(), nullptr);
}

} // namespace
