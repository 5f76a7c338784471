#pragma once
// AvatarSparkData: the avatar's sparks and motes per spark type. Motes turn
// into whole sparks at the spark type's rate.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Dictionary.h"
#include "engine/core/Ref.h"
#include "game/data/AvatarEquipmentData.h"
#include "game/data/SparkData.h"

namespace DM {

// The whole sparks and loose motes of one spark type.
class SparkAmounts {
public:
    int32_t sparks = 0;
    int32_t motes = 0;
};

class AvatarSparkData {
public:
    // Keyed by asset identity, in the order the spark types were first met.
    using AmountsMap =
        Engine::Dictionary<Engine::Ref<SparkData>, std::shared_ptr<SparkAmounts>, std::hash<Engine::Ref<SparkData>>, SameAsset>;

    AmountsMap amounts;

    // None for no spark type (a destroyed one included); else its entry,
    // created with zeros on first use.
    std::shared_ptr<SparkAmounts> GetOrAdd(const Engine::Ref<SparkData>& spark);
    // 0 for no spark type; asking creates the entry.
    int32_t GetSparkCount(const Engine::Ref<SparkData>& spark);
    int32_t GetMoteCount(const Engine::Ref<SparkData>& spark);
    // sparks = max(sparks + delta, 0); motes untouched. NullReferenceException
    // for no spark type.
    void ModifySparkCount(const Engine::Ref<SparkData>& spark, int32_t delta);
    // Adds the motes and carries whole sparks out of them at the type's motes
    // per spark (the quotient in single precision, rounded down; the motes
    // keep the remainder with the total's sign). NullReferenceException for no
    // spark type; DivideByZeroException, with nothing changed, for a type of 0
    // motes per spark.
    void ModifyMoteCount(const Engine::Ref<SparkData>& spark, int32_t delta);
    // Every spark type with its live amounts, in the dictionary's order; the
    // walk is lazy and fails at its next step when an entry is added meanwhile.
    const AmountsMap& GetAll() const { return amounts; }
};

} // namespace DM
