/*
 * Ties a map object to one entry of the region's beast buffs and reveals that entry. Init checks
 * the index against the scene's region statistics, stores it and sets the icon. Later, entering
 * the pool or seeing it looks the buff up again by the stored index, in the region passed in, and
 * announces its first discovery.
 */
#include "game/expedition/CorruptionPool.h"

#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionViewController.h"

namespace DM::Expedition {

ENGINE_DEFINE_TYPE(CorruptionPool, "DM.Expedition") { type.Field("buffIcon", &CorruptionPool::buffIcon); }

namespace {
// Valid indices run from 0 to size - 1: with 3 buffs, 2 is accepted while 3 and -1 throw. An entry
// that exists but is null throws as well, so callers can use the result without a check.
const std::shared_ptr<BeastBuff>& BuffAt(const RegionStats& stats, int32_t index) {
    const auto& buffs = stats.beastBuffs();
    if (index < 0 || static_cast<std::size_t>(index) >= buffs.size())
        throw Engine::ArgumentOutOfRangeException(
            Engine::Format("The corruption pool's index {0} has no beast buff (the region holds {1}).", index,
                           static_cast<int32_t>(buffs.size())));
    const std::shared_ptr<BeastBuff>& buff = buffs[static_cast<std::size_t>(index)];
    if (!buff) throw Engine::NullReferenceException(Engine::Format("The beast buff {0} is missing.", index));
    return buff;
}
} // namespace

void CorruptionPool::Init(int32_t index) {
    Engine::Ref<RegionViewController> controller = RegionViewController::I();
    if (!controller) throw Engine::NullReferenceException("A corruption pool was set up without a region scene controller.");
    const std::shared_ptr<BeastBuff>& buff = BuffAt(*controller->stats(), index);
    // Stored only after BuffAt has accepted the index, so a failed Init leaves the earlier one in
    // place.
    crystalIndex_ = index;
    if (Engine::SpriteRenderer* icon = buffIcon.get()) icon->sprite(controller->GetBeastBuffSprite(buff->type));
}

RegionObject::PromisePtr CorruptionPool::OnAvatarEnter(const std::shared_ptr<Region>& region) {
    RegionStats& stats = *region->stats();
    // A copy of the shared pointer, which keeps the buff alive while the listeners run.
    std::shared_ptr<BeastBuff> buff = BuffAt(stats, crystalIndex_);
    if (!buff->isDiscovered) {
        // Set before the event, so listeners already see the buff as discovered and a nested call
        // does not announce it again.
        buff->isDiscovered = true;
        stats.onBeastBuffChanged.Invoke(buff);
    }
    return Engine::IPromise<>::Resolved();
}

RegionObject::PromisePtr CorruptionPool::OnBecomeVisible(const std::shared_ptr<Region>& region) {
    return OnAvatarEnter(region);
}

} // namespace DM::Expedition
