#pragma once
// WeightedRandom<T>: a weighted random pick among choices with integer weights,
// drawn from the engine's generator. A choice of weight w is picked with
// probability w / totalWeight; weight 0 is never picked. Filled once, then
// asked any number of times.
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/List.h"
#include "engine/core/Random.h"
#include "engine/text/OverflowException.h"

namespace DM {

template <class T>
class WeightedRandomChoice {
public:
    WeightedRandomChoice() = default;
    WeightedRandomChoice(T value_, int32_t weight_) : value(std::move(value_)), weight(weight_) {}

    T value{};
    int32_t weight = 0;
};

template <class T>
class WeightedRandom {
public:
    using Choice = std::shared_ptr<WeightedRandomChoice<T>>;

    // The choices in the order added.
    Engine::List<Choice> weightedChoices;
    // The sum of the weights of all choices.
    int32_t totalWeight = 0;

    void AddChoice(T value, int32_t weight) {
        AddChoice(std::make_shared<WeightedRandomChoice<T>>(std::move(value), weight));
    }
    // A negative weight, or a total past the integer range, is an
    // ArgumentOutOfRangeException: either would skew every later pick.
    void AddChoice(Choice choice) {
        if (!choice) throw Engine::NullReferenceException("A weighted choice is null.");
        if (choice->weight < 0)
            throw Engine::ArgumentOutOfRangeException("A choice's weight must not be negative. (Parameter 'weight')");
        if (choice->weight > std::numeric_limits<int32_t>::max() - totalWeight)
            throw Engine::ArgumentOutOfRangeException(
                "The total weight would exceed the integer range. (Parameter 'weight')");
        totalWeight += choice->weight;
        weightedChoices.Add(std::move(choice));
    }
    template <class... Choices>
    void AddChoices(Choices... choices) {
        (AddChoice(Choice(std::move(choices))), ...);
    }
    void AddChoices(const std::vector<Choice>& choices) {
        for (const auto& choice : choices) AddChoice(choice);
    }

    // One draw of Random::Range(0, totalWeight) (none when the total is 0);
    // the first choice whose running sum exceeds it, or the default value of T
    // when there is none (an empty or all-zero set).
    T Select() const {
        const int32_t r = Engine::Random::Range(0, totalWeight);
        int32_t sum = 0;
        for (const auto& choice : weightedChoices.items()) {
            sum += choice->weight;
            if (r < sum) return choice->value;
        }
        return T{};
    }
    // `count` independent picks (with replacement). A negative count throws
    // OverflowException, as making an array of that length does.
    std::vector<T> SelectMultiple(int32_t count) const {
        if (count < 0) throw Engine::OverflowException("Arithmetic operation resulted in an overflow.");
        std::vector<T> picks;
        picks.reserve(static_cast<std::size_t>(count));
        for (int32_t i = 0; i < count; ++i) picks.push_back(Select());
        return picks;
    }
};

} // namespace DM
