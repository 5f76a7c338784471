/*
 * Keeps a list of modifiers and computes a number from them on demand; no result is cached, so
 * Calculate reflects the modifiers' current values.
 */
#include "game/battle/avatar/PlayerStat.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"

namespace DM {

void PlayerStat::CalculateEvent::Add(CalculateHandler handler) {
    if (handler) handlers_.push_back(std::move(handler));
}

bool PlayerStat::CalculateEvent::Remove(const CalculateHandler& handler) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
        if (*it == handler) {
            // A reverse iterator's base lies one element further on, hence std::next: with A, B,
            // A, removing A erases the last one.
            handlers_.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

int32_t PlayerStat::CalculateEvent::Invoke(int32_t value) const {
    if (handlers_.empty()) return value;
    // The copy lets a handler subscribe or unsubscribe during the call without disturbing this
    // loop.
    std::vector<CalculateHandler> snapshot = handlers_;
    int32_t answer = value;
    // Each handler gets the original value, not the previous answer: for 10, answers of 12 and
    // then 7 give 7.
    for (const CalculateHandler& handler : snapshot) answer = handler(value);
    return answer;
}

void PlayerStat::AddModifier(std::shared_ptr<PlayerStatModifier> modifier) {
    if (!modifier) throw Engine::ArgumentNullException("PlayerStat.AddModifier needs a modifier.");
    modifiers.Add(std::move(modifier));
    onModifiersChanged.Invoke();
}

void PlayerStat::RemoveModifier(const std::shared_ptr<PlayerStatModifier>& modifier) {
    modifiers.Remove(modifier);
    onModifiersChanged.Invoke();
}

int32_t PlayerStat::Calculate(int32_t baseValue) const {
    int32_t value = baseValue;
    float multiplier = 0.0f;
    for (const std::shared_ptr<PlayerStatModifier>& modifier : modifiers) {
        if (modifier->addend) value += *modifier->addend;
        multiplier += modifier->multiplier.value_or(0.0f);
    }
    const float bonus = multiplier * static_cast<float>(value);
    // With base 5 and a multiplier of -0.5, the bonus -2.5 floors to -3 and the result is 2.
    const int32_t result = value + Engine::Mathf::FloorToInt(bonus);
    return onCalculate.Invoke(result);
}

} // namespace DM
