#pragma once
// A shuffled draw pile, like a deck of cards. Drawing walks the pile from
// `drawIndex` upwards; the draw that reaches the end reshuffles the whole pile
// (cards already drawn included) and starts a new pass. With `removeDraws` a
// drawn card leaves the pile, so each card is handed out once.
//
// Every shuffle draws one Engine::Random::value per card.
//
// Invariant after every draw: drawIndex < count(), or the pile is empty and
// drawIndex is 0.
#include <cstdint>

#include "engine/core/List.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

namespace Kelmo {

template <class T>
class KeDeck {
public:
    // The cards in draw order; the bottom of the pile is the end of the list.
    Engine::List<T> drawPile;
    // How many copies of an item each addition puts in the pile.
    int32_t copies = 1;
    // The position of the next card to draw.
    int32_t drawIndex = 0;

    explicit KeDeck(int32_t copies_) : copies(copies_) {}

    bool removeDraws() const { return removeDraws_; }
    void removeDraws(bool value) { removeDraws_ = value; }

    int32_t count() const { return drawPile.Count(); }

    // `count` times, appends `copies` copies of the item (count x copies cards).
    void Add(const T& item, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            for (int32_t c = 0; c < copies; ++c) drawPile.Add(item);
    }

    // Add(item, 1) for each item, in order.
    template <class Range>
    void AddRange(const Range& items) {
        for (const auto& item : items) Add(item, 1);
    }

    // The next card, or the default value of T (changing nothing) when the pile is empty.
    T Draw() {
        if (drawPile.Count() == 0) return T{};
        T card = drawPile[drawIndex];
        drawIndex += 1;
        if (removeDraws_) Remove(card);
        if (drawIndex >= drawPile.Count()) {
            Shuffle();
            drawIndex = 0;
        }
        return card;
    }

    // Removes the first occurrence of the item, keeping the next card the same.
    void Remove(const T& item) {
        int32_t i = drawPile.IndexOf(item);
        if (i < 0) return;
        drawPile.RemoveAt(i);
        if (i < drawIndex) drawIndex -= 1;
    }

    // Fisher-Yates from the end, one random value per card; starts a new pass.
    // An empty pile draws nothing and keeps drawIndex.
    void Shuffle() {
        int32_t n = drawPile.Count();
        if (n == 0) return;
        while (n > 0) {
            // Random::value can be exactly 1, which would give n.
            int32_t j = Engine::Mathf::FloorToInt(Engine::Random::value() * static_cast<float>(n));
            if (j > n - 1) j = n - 1;
            if (j < 0) j = 0;
            T swap = drawPile[n - 1];
            drawPile[n - 1] = drawPile[j];
            drawPile[j] = swap;
            n -= 1;
        }
        drawIndex = 0;
    }

    // Moves the first occurrence of the item (if any) to the bottom; an item
    // that was not in the pile is added once. drawIndex is not changed.
    void PutBackAtBottom(const T& item) {
        drawPile.Remove(item);
        drawPile.Add(item);
    }

    bool HasItem(const T& item) const { return drawPile.Contains(item); }

    // Puts count x copies cards of the item on top of the pile: they are the
    // next cards drawn, before the rest of the current pass.
    void AddToTop(const T& item, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            for (int32_t c = 0; c < copies; ++c) drawPile.Insert(drawIndex, item);
    }

private:
    bool removeDraws_ = false;
};

} // namespace Kelmo
