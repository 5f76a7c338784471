/*
 * Checks a card deck that is drawn by moving an index along a pile: the tests build a small pile,
 * draw from it or edit it, then compare the pile's order, the index and the number of random
 * values used. Without removal, cards below drawIndex have been handed out and the one at
 * drawIndex comes next. Reaching the end shuffles the pile and starts again at 0. Seeding before
 * each test makes the shuffled orders repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "kelmo/containers/KeDeck.h"

using Engine::Random;
using Kelmo::KeDeck;

namespace {

class DeckTest : public ::testing::Test {
protected:
    void SetUp() override { Random::InitState(7); }

    // A deck of the given cards in the given order (no shuffle has run yet).
    static KeDeck<int> Deck(std::initializer_list<int> cards) {
        KeDeck<int> deck(1);
        for (int c : cards) deck.Add(c, 1);
        return deck;
    }
    static std::vector<int> Pile(const KeDeck<int>& deck) { return deck.drawPile.ToArray(); }
};

TEST_F(DeckTest, EachAdditionPutsCopiesTimesCountCards) {
    KeDeck<int> deck(2);
    deck.Add(9, 3);
    EXPECT_EQ(deck.count(), 6);
    // A count of zero or less adds nothing, so the 2 * 3 = 6 cards from the first call remain.
    deck.Add(4, 0);
    deck.Add(4, -2);
    EXPECT_EQ(deck.count(), 6);
    deck.AddRange(std::vector<int>{1, 2});
    EXPECT_EQ(Pile(deck), (std::vector<int>{9, 9, 9, 9, 9, 9, 1, 1, 2, 2}));
}

TEST_F(DeckTest, APassHandsOutEveryCardOnceAndTheLastDrawReshuffles) {
    KeDeck<int> deck = Deck({1, 2, 3});
    std::vector<int> drawn;
    drawn.push_back(deck.Draw());
    drawn.push_back(deck.Draw());
    EXPECT_EQ(deck.drawIndex, 2);
    int64_t before = Random::drawCount();
    drawn.push_back(deck.Draw());
    // The third draw reached the end: one random value per card, a new pass.
    EXPECT_EQ(Random::drawCount() - before, 3);
    EXPECT_EQ(deck.drawIndex, 0);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3}));

    // Read after the reshuffle, so its first card is the one the new pass must hand out.
    std::vector<int> pile = Pile(deck);
    EXPECT_EQ(deck.Draw(), pile[0]);
    EXPECT_EQ(deck.drawIndex, 1);
    EXPECT_EQ(deck.count(), 3);
}

TEST_F(DeckTest, RemovingDrawsEmptiesTheDeckAndThenYieldsTheDefault) {
    KeDeck<int> deck = Deck({5});
    deck.removeDraws(true);
    EXPECT_EQ(deck.Draw(), 5);
    EXPECT_EQ(deck.count(), 0);
    EXPECT_EQ(deck.drawIndex, 0);
    int64_t before = Random::drawCount();
    // An empty deck gives the type's default, 0 for int and null for a pointer, and uses no random
    // value because there is nothing to shuffle.
    EXPECT_EQ(deck.Draw(), 0);
    EXPECT_EQ(Random::drawCount(), before);

    KeDeck<std::shared_ptr<int>> objects(1);
    EXPECT_EQ(objects.Draw(), nullptr);
}

TEST_F(DeckTest, RemovingDrawsHandsOutEachCardOnce) {
    KeDeck<int> deck = Deck({1, 2, 3, 4, 5});
    deck.removeDraws(true);
    std::vector<int> drawn;
    for (int i = 0; i < 5; ++i) drawn.push_back(deck.Draw());
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(deck.count(), 0);
}

TEST_F(DeckTest, RemoveKeepsTheNextCard) {
    KeDeck<int> deck = Deck({1, 2, 3, 4});
    EXPECT_EQ(deck.Draw(), 1);
    EXPECT_EQ(deck.Draw(), 2);
    // Two cards are drawn, so drawIndex is 2 and points at card 3. Taking out a card below it
    // moves 3 down to position 1, and the index must follow or 3 would be skipped.
    deck.Remove(1);  // below drawIndex
    EXPECT_EQ(deck.drawIndex, 1);
    deck.Remove(42);  // absent
    EXPECT_EQ(Pile(deck), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(deck.drawIndex, 1);
    deck.Remove(4);  // above drawIndex
    EXPECT_EQ(deck.drawIndex, 1);
    EXPECT_EQ(deck.Draw(), 3);
}

TEST_F(DeckTest, PutBackAtBottomMovesOrAppendsWithoutTouchingTheIndex) {
    KeDeck<int> deck = Deck({1, 2, 3});
    deck.Draw();
    // Card 2 was next in line at index 1. After the move card 3 stands there, so the next draw
    // changes although the index does not.
    deck.PutBackAtBottom(2);
    EXPECT_EQ(Pile(deck), (std::vector<int>{1, 3, 2}));
    deck.PutBackAtBottom(7);
    EXPECT_EQ(Pile(deck), (std::vector<int>{1, 3, 2, 7}));
    EXPECT_EQ(deck.drawIndex, 1);
    EXPECT_TRUE(deck.HasItem(7));
    EXPECT_FALSE(deck.HasItem(8));
}

TEST_F(DeckTest, ShuffleDrawsOneValuePerCardAndStartsAPass) {
    KeDeck<int> empty(1);
    int64_t before = Random::drawCount();
    empty.Shuffle();
    EXPECT_EQ(Random::drawCount(), before);

    KeDeck<int> deck = Deck({1, 2, 3, 4, 5, 6});
    deck.Draw();
    before = Random::drawCount();
    deck.Shuffle();
    EXPECT_EQ(Random::drawCount() - before, 6);
    EXPECT_EQ(deck.drawIndex, 0);
    std::vector<int> pile = Pile(deck);
    std::sort(pile.begin(), pile.end());
    EXPECT_EQ(pile, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(DeckTest, ARandomValueOfExactlyOneStaysInsideThePile) {
    KeDeck<int> deck = Deck({1, 2});
    // Generator states whose next two values are exactly 1.
    Random::state({0u, 1u, 1u, 0x7FFFF0u});
    float first = Random::value();
    ASSERT_EQ(first, 1.0f);
    // The check above used up one value, so the state is set again for Shuffle to meet the same
    // 1s.
    Random::state({0u, 1u, 1u, 0x7FFFF0u});
    deck.Shuffle();  // j = floor(1 * 2) = 2 must become 1
    EXPECT_EQ(deck.count(), 2);
    std::vector<int> pile = Pile(deck);
    std::sort(pile.begin(), pile.end());
    EXPECT_EQ(pile, (std::vector<int>{1, 2}));
}

TEST_F(DeckTest, AddToTopPutsCardsNextInLine) {
    KeDeck<int> deck(2);
    deck.Add(1, 1);
    deck.Add(2, 1);
    EXPECT_EQ(deck.Draw(), 1);
    // The pile is 1, 1, 2, 2 with drawIndex at 1. Two 9s go in at the index, giving 1, 9, 9, 1, 2,
    // 2, so the card already drawn stays behind and the second 1 follows the 9s.
    deck.AddToTop(9, 1);
    EXPECT_EQ(deck.count(), 6);
    EXPECT_EQ(deck.Draw(), 9);
    EXPECT_EQ(deck.Draw(), 9);
    EXPECT_EQ(deck.Draw(), 1);

    KeDeck<int> empty(1);
    empty.AddToTop(3, 2);
    EXPECT_EQ(empty.Draw(), 3);
}

} // namespace
