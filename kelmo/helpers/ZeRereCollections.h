#pragma once
// ZeRere's random picks and collection helpers. Every random choice draws from
// the engine's global generator (Random::value for shuffles, Random::Range with
// an excluded upper bound for picks), so a seed reproduces every pick.
//
// Containers: lists are Engine::List<T>, arrays are std::vector<T>, a grid is a
// std::vector of rows (first index, then second), dictionaries are
// Engine::Dictionary. An array result is a value: the count form of PickRandom
// that keeps the whole array returns a copy with the same elements in the same
// order.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <ranges>
#include <type_traits>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/Exceptions.h"
#include "engine/core/List.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

namespace Kelmo::ZeRere {

namespace Detail {
// floor(Random::value * n), at most n - 1 (the value can be exactly 1).
inline int32_t RandomIndexBelow(int32_t n) {
    int32_t j = Engine::Mathf::FloorToInt(Engine::Random::value() * static_cast<float>(n));
    if (j > n - 1) j = n - 1;
    if (j < 0) j = 0;
    return j;
}
} // namespace Detail

// --- random picks ---

// The element at Random::Range(0, count); an empty list throws ArgumentOutOfRangeException.
template <class T>
T PickRandom(const Engine::List<T>& list) {
    return list[Engine::Random::Range(0, list.Count())];
}

// Copies the enumeration into a new list and picks from it.
template <std::ranges::input_range R>
std::ranges::range_value_t<R> PickRandom(const R& items) {
    Engine::List<std::ranges::range_value_t<R>> list;
    for (const auto& item : items) list.Add(item);
    return PickRandom(list);
}

// A pick among the elements that satisfy the predicate, in order; the default
// value of T (0, nothing) without drawing when none does.
template <std::ranges::input_range R, class Pred>
    requires std::predicate<Pred&, const std::ranges::range_value_t<R>&>
std::ranges::range_value_t<R> PickRandom(const R& items, Pred predicate) {
    using T = std::ranges::range_value_t<R>;
    Engine::List<T> passed;
    for (const auto& item : items)
        if (predicate(item)) passed.Add(item);
    if (passed.Count() == 0) return T{};
    return PickRandom(passed);
}

// The element at Random::Range(0, length); an empty array throws IndexOutOfRangeException.
template <class T>
T PickRandomFromArray(const std::vector<T>& array) {
    int32_t i = Engine::Random::Range(0, static_cast<int32_t>(array.size()));
    if (i < 0 || static_cast<std::size_t>(i) >= array.size()) throw Engine::IndexOutOfRangeException();
    return array[static_cast<std::size_t>(i)];
}

// An array takes the array form (an empty one throws IndexOutOfRangeException).
template <class T>
T PickRandom(const std::vector<T>& array) {
    return PickRandomFromArray(array);
}

// PickRandomFromArray of the options: ZeRere::PickRandom({a, b, c}).
template <class T>
T PickRandom(std::initializer_list<T> options) {
    return PickRandomFromArray(std::vector<T>(options));
}

// `count` elements at distinct random indices, in draw order (an index drawn
// twice is drawn again). With count >= the length: the whole array unchanged,
// without drawing. A negative count throws ArgumentOutOfRangeException.
template <class T>
std::vector<T> PickRandom(const std::vector<T>& array, int32_t count) {
    int32_t length = static_cast<int32_t>(array.size());
    if (count >= length) return array;
    if (count < 0) throw Engine::ArgumentOutOfRangeException("count must not be negative.");
    std::vector<T> picked;
    picked.reserve(static_cast<std::size_t>(count));
    std::vector<bool> used(array.size(), false);
    while (static_cast<int32_t>(picked.size()) < count) {
        int32_t i = Engine::Random::Range(0, length);
        if (used[static_cast<std::size_t>(i)]) continue;
        used[static_cast<std::size_t>(i)] = true;
        picked.push_back(array[static_cast<std::size_t>(i)]);
    }
    return picked;
}

// --- shuffles ---

// In place, Fisher-Yates from the end: count - 1 draws.
template <class T>
void Shuffle(Engine::List<T>& list) {
    for (int32_t n = list.Count(); n >= 2; --n) {
        int32_t j = Detail::RandomIndexBelow(n);
        T swap = list[j];
        list[j] = list[n - 1];
        list[n - 1] = swap;
    }
}

namespace Detail {
// The copying shuffles' loop: count draws (the last swaps element 0 with itself).
template <class Seq>
void ShuffleAll(Seq& items, int32_t count) {
    int32_t n = count;
    while (n > 0) {
        int32_t j = RandomIndexBelow(n);
        n -= 1;
        auto swap = items[n];
        items[n] = items[j];
        items[j] = swap;
    }
}
} // namespace Detail

// A shuffled copy (count draws); the list itself is not changed.
template <class T>
Engine::List<T> ShuffleList(const Engine::List<T>& list) {
    Engine::List<T> copy(list);
    Detail::ShuffleAll(copy, copy.Count());
    return copy;
}

// The array shuffled in place with the same loop (count draws); returns it.
template <class T>
std::vector<T>& ShuffleList(std::vector<T>& array) {
    Detail::ShuffleAll(array, static_cast<int32_t>(array.size()));
    return array;
}

// --- collections ---

// The values in the dictionary's enumeration order.
template <class K, class V, class H, class E>
Engine::List<V> GetAllValues(const Engine::Dictionary<K, V, H, E>& dictionary) {
    Engine::List<V> values;
    for (const auto& pair : dictionary) values.Add(pair.Value);
    return values;
}

template <class T>
std::vector<T> Concat(const std::vector<T>& first, const std::vector<T>& second) {
    std::vector<T> out;
    out.reserve(first.size() + second.size());
    out.insert(out.end(), first.begin(), first.end());
    out.insert(out.end(), second.begin(), second.end());
    return out;
}

// A new array without the element at index; an index outside the array throws
// ArgumentOutOfRangeException.
template <class T>
std::vector<T> RemoveAt(const std::vector<T>& array, int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= array.size())
        throw Engine::ArgumentOutOfRangeException("Index was out of range. (Parameter 'index')");
    std::vector<T> out;
    out.reserve(array.size() - 1);
    for (std::size_t i = 0; i < array.size(); ++i)
        if (i != static_cast<std::size_t>(index)) out.push_back(array[i]);
    return out;
}

// A new length0 x length1 grid keeping every cell whose indices exist in both
// grids; the others hold the default value. Negative lengths throw
// ArgumentOutOfRangeException.
template <class T>
std::vector<std::vector<T>> Resize2D(const std::vector<std::vector<T>>& grid, int32_t length0, int32_t length1) {
    if (length0 < 0 || length1 < 0) throw Engine::ArgumentOutOfRangeException("Grid lengths must not be negative.");
    std::vector<std::vector<T>> out(static_cast<std::size_t>(length0),
                                    std::vector<T>(static_cast<std::size_t>(length1)));
    for (std::size_t i = 0; i < out.size() && i < grid.size(); ++i)
        for (std::size_t j = 0; j < out[i].size() && j < grid[i].size(); ++j) out[i][j] = grid[i][j];
    return out;
}

} // namespace Kelmo::ZeRere
