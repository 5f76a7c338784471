#pragma once
// CorruptionPool: a pool holding one beast buff (the region's
// stats.beastBuffs at crystalIndex). Seeing it or stepping on it reveals the
// buff; the map beast consumes it. The avatar never occupies it.
#include <cstdint>

#include "engine/render/SpriteRenderer.h"
#include "game/expedition/RegionObject.h"

namespace DM::Expedition {

class CorruptionPool : public RegionObject {
    ENGINE_TYPE(CorruptionPool, RegionObject)
public:
    CorruptionPool() = default;

    // Shows the icon of the pool's buff.
    Engine::Ref<Engine::SpriteRenderer> buffIcon;

    int32_t crystalIndex() const noexcept { return crystalIndex_; }
    void crystalIndex(int32_t value) noexcept { crystalIndex_ = value; }

    // Takes the buff at `index` of the scene's region statistics and shows its
    // icon. An index without a buff is an ArgumentOutOfRangeException.
    void Init(int32_t index);

    // Reveals the buff (once); does not occupy the pool.
    PromisePtr OnAvatarEnter(const std::shared_ptr<Region>& region) override;
    // The same as entering.
    PromisePtr OnBecomeVisible(const std::shared_ptr<Region>& region) override;

private:
    int32_t crystalIndex_ = 0;
};

} // namespace DM::Expedition
