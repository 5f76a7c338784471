#pragma once
// PlayerStat: turns a base number into one of the avatar's effective numbers
// (damage, steps, essence activations, pickup radius). Flat bonuses are added
// to the base first; the multipliers of all modifiers are summed and the sum
// applied once to that total, rounded toward minus infinity; then every
// rewrite hook runs and the one subscribed last has the final word.
//
// Stats belong to the avatar, which makes fresh ones each time it joins a
// fight, so every fight starts without modifiers.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/List.h"
#include "game/battle/avatar/PlayerStatModifier.h"

namespace DM {

class PlayerStat {
public:
    using CalculateHandler = Engine::Delegate<int32_t(int32_t)>;

    // The rewrite hooks: every subscriber is called, in subscription order,
    // with the computed result; the last one's answer counts.
    class CalculateEvent {
    public:
        // Duplicates are kept.
        void Add(CalculateHandler handler);
        // Removes the newest equal subscription; false when there is none.
        bool Remove(const CalculateHandler& handler);
        CalculateEvent& operator+=(CalculateHandler handler) {
            Add(std::move(handler));
            return *this;
        }
        CalculateEvent& operator-=(const CalculateHandler& handler) {
            Remove(handler);
            return *this;
        }
        explicit operator bool() const noexcept { return !handlers_.empty(); }
        int32_t Count() const noexcept { return static_cast<int32_t>(handlers_.size()); }
        // Over a snapshot; `value` itself when nobody subscribed.
        int32_t Invoke(int32_t value) const;

    private:
        std::vector<CalculateHandler> handlers_;
    };

    PlayerStat() = default;
    PlayerStat(const PlayerStat&) = delete;
    PlayerStat& operator=(const PlayerStat&) = delete;

    // After every AddModifier and RemoveModifier.
    Engine::Action<> onModifiersChanged;
    CalculateEvent onCalculate;
    // In order of attachment; the same modifier may appear more than once.
    Engine::List<std::shared_ptr<PlayerStatModifier>> modifiers;

    // Appends (a null modifier is an ArgumentNullException and is not added).
    void AddModifier(std::shared_ptr<PlayerStatModifier> modifier);
    // Removes the first occurrence by identity; raises onModifiersChanged also
    // when the modifier was not attached.
    void RemoveModifier(const std::shared_ptr<PlayerStatModifier>& modifier);
    int32_t Calculate(int32_t baseValue) const;
};

} // namespace DM
