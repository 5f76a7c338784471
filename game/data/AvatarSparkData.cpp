/*
 * Keeps a lazily filled table of amounts per spark type. Reads and changes both go through
 * GetOrAdd, which hands out the stored entry itself, so a write to it needs no step to store it
 * back. Without a spark type, reads answer 0 and changes throw.
 */
#include "game/data/AvatarSparkData.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/IntMath.h"
#include "engine/core/Mathf.h"

namespace DM {

namespace {
// Turns GetOrAdd's null answer into an exception, so the modifiers can dereference both the entry
// and `spark` afterwards.
std::shared_ptr<SparkAmounts> Required(std::shared_ptr<SparkAmounts> amounts) {
    if (!amounts) throw Engine::NullReferenceException("No spark type was given.");
    return amounts;
}
} // namespace

std::shared_ptr<SparkAmounts> AvatarSparkData::GetOrAdd(const Engine::Ref<SparkData>& spark) {
    if (spark == nullptr) return nullptr;
    std::shared_ptr<SparkAmounts> found;
    if (amounts.TryGetValue(spark, found)) return found;
    found = std::make_shared<SparkAmounts>();
    amounts.Add(spark, found);
    return found;
}

// Can insert an entry, so asking about a new spark type during a walk over GetAll disturbs that
// walk.
int32_t AvatarSparkData::GetSparkCount(const Engine::Ref<SparkData>& spark) {
    std::shared_ptr<SparkAmounts> entry = GetOrAdd(spark);
    return entry ? entry->sparks : 0;
}

int32_t AvatarSparkData::GetMoteCount(const Engine::Ref<SparkData>& spark) {
    std::shared_ptr<SparkAmounts> entry = GetOrAdd(spark);
    return entry ? entry->motes : 0;
}

void AvatarSparkData::ModifySparkCount(const Engine::Ref<SparkData>& spark, int32_t delta) {
    std::shared_ptr<SparkAmounts> entry = Required(GetOrAdd(spark));
    // The clamp applies to the sum: 2 sparks with a delta of -5 give -3, stored as 0.
    entry->sparks = std::max(entry->sparks + delta, 0);
}

void AvatarSparkData::ModifyMoteCount(const Engine::Ref<SparkData>& spark, int32_t delta) {
    std::shared_ptr<SparkAmounts> entry = Required(GetOrAdd(spark));
    const int32_t perSpark = spark->motesPerSpark;
    // Checked before anything changes: the float quotient would otherwise be
    // an infinity written into the sparks before the remainder fails.
    if (perSpark == 0) throw Engine::DivideByZeroException();
    // With 10 motes per spark, 7 motes and a delta of 5 make 12: the quotient 1.2 adds 1 spark and
    // 2 motes stay.
    const int32_t total = entry->motes + delta;
    const float quotient = static_cast<float>(total) / static_cast<float>(perSpark);
    entry->sparks += Engine::Mathf::FloorToInt(quotient);
    entry->motes = Engine::Mod(total, perSpark);
}

} // namespace DM
