#pragma once
// BeastStats: a beast's level, strength, defense and aggro as counters without
// a maximum, with its strength and weakness modifiers (none until set).
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/Resource.h"
#include "game/data/BeastIdentity.h"
#include "game/data/BeastModifier.h"

namespace DM {

class BeastStats {
public:
    BeastStats(int32_t level, int32_t strength, int32_t defense, int32_t aggro);
    // From the identity's base values and growth per level (single precision,
    // rounded down); NullReferenceException without an identity.
    BeastStats(const Engine::Ref<BeastIdentity>& identity, int32_t level);

    const std::shared_ptr<Resource>& level() const { return level_; }
    void level(std::shared_ptr<Resource> value) { level_ = std::move(value); }
    const std::shared_ptr<Resource>& strength() const { return strength_; }
    void strength(std::shared_ptr<Resource> value) { strength_ = std::move(value); }
    const std::shared_ptr<Resource>& defense() const { return defense_; }
    void defense(std::shared_ptr<Resource> value) { defense_ = std::move(value); }
    // The fight's rampage counter starts from it.
    const std::shared_ptr<Resource>& aggro() const { return aggro_; }
    void aggro(std::shared_ptr<Resource> value) { aggro_ = std::move(value); }
    const std::shared_ptr<BeastModifier>& strengthModifier() const { return strengthModifier_; }
    void strengthModifier(std::shared_ptr<BeastModifier> value) { strengthModifier_ = std::move(value); }
    const std::shared_ptr<BeastModifier>& weaknessModifier() const { return weaknessModifier_; }
    void weaknessModifier(std::shared_ptr<BeastModifier> value) { weaknessModifier_ = std::move(value); }

private:
    std::shared_ptr<Resource> level_;
    std::shared_ptr<Resource> strength_;
    std::shared_ptr<Resource> defense_;
    std::shared_ptr<Resource> aggro_;
    std::shared_ptr<BeastModifier> strengthModifier_;
    std::shared_ptr<BeastModifier> weaknessModifier_;
};

} // namespace DM
