#pragma once
// RegionStats: a region's running stock (materials, recon, crystals, turns),
// the items carried, and the buffs of its corruption pools.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "game/core/Resource.h"
#include "game/data/ConsumableData.h"
#include "game/data/EssenceData.h"
#include "game/state/BeastBuff.h"

namespace DM {

// How the region's fight came about: 0 the beast came to the avatar, 1 the
// avatar walked onto the beast, 2 an ambush.
enum class AttackType : int32_t {
    BeastAttacked = 0,
    AvatarAttacked = 1,
    Ambush = 2,
};

class RegionStats {
public:
    // Four counters at 0 without a maximum, three empty consumable slots.
    RegionStats();

    // Raised after the essence, the consumables or the divining rod changed.
    Engine::Action<> onItemsChanged;
    // Raised with the buff when a pool's buff is discovered or absorbed.
    Engine::Action<std::shared_ptr<BeastBuff>> onBeastBuffChanged;

    const std::shared_ptr<Resource>& materials() const { return materials_; }
    void materials(std::shared_ptr<Resource> value) { materials_ = std::move(value); }
    const std::shared_ptr<Resource>& recon() const { return recon_; }
    void recon(std::shared_ptr<Resource> value) { recon_ = std::move(value); }
    const std::shared_ptr<Resource>& crystals() const { return crystals_; }
    void crystals(std::shared_ptr<Resource> value) { crystals_ = std::move(value); }
    const std::shared_ptr<Resource>& turns() const { return turns_; }
    void turns(std::shared_ptr<Resource> value) { turns_ = std::move(value); }
    AttackType attackType() const { return attackType_; }
    void attackType(AttackType value) { attackType_ = value; }
    bool hasDiviningRod() const { return hasDiviningRod_; }
    void hasDiviningRod(bool value) { hasDiviningRod_ = value; }
    const Engine::Ref<EssenceData>& essence() const { return essence_; }
    void essence(Engine::Ref<EssenceData> value) { essence_ = std::move(value); }
    std::vector<Engine::Ref<ConsumableData>>& consumables() { return consumables_; }
    const std::vector<Engine::Ref<ConsumableData>>& consumables() const { return consumables_; }
    void consumables(std::vector<Engine::Ref<ConsumableData>> value) { consumables_ = std::move(value); }
    // One per corruption pool; index = the pool's index.
    std::vector<std::shared_ptr<BeastBuff>>& beastBuffs() { return beastBuffs_; }
    const std::vector<std::shared_ptr<BeastBuff>>& beastBuffs() const { return beastBuffs_; }
    void beastBuffs(std::vector<std::shared_ptr<BeastBuff>> value) { beastBuffs_ = std::move(value); }

private:
    std::shared_ptr<Resource> materials_;
    std::shared_ptr<Resource> recon_;
    std::shared_ptr<Resource> crystals_;
    std::shared_ptr<Resource> turns_;
    AttackType attackType_ = AttackType::BeastAttacked;
    bool hasDiviningRod_ = false;
    Engine::Ref<EssenceData> essence_;
    std::vector<Engine::Ref<ConsumableData>> consumables_;
    std::vector<std::shared_ptr<BeastBuff>> beastBuffs_;
};

} // namespace DM
