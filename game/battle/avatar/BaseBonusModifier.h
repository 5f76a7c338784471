#pragma once
// Bonus modifiers: a tile that pays the fight's avatar when something hits
// it, used up by the first impact. While on its tile it swaps the tile's
// face material; a copy on a redirect part leaves the material alone. The
// three paying kinds share this header: they only differ in what they pay.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/battle/avatar/TileModifier.h"

namespace DM {

class Avatar;
class ImpactRecord;

class BaseBonusModifier : public TileModifier {
    ENGINE_TYPE(BaseBonusModifier, TileModifier)
public:
    // Serialized: the face the tile shows while the modifier is on it.
    Engine::Ref<Engine::Material> material;

    void StartEvents() override;
    void StopEvents() override;
    // Takes the modifier off its part; the paying kinds then pay.
    virtual Engine::Task<> OnImpacted(std::shared_ptr<ImpactRecord> impact);

protected:
    BaseBonusModifier() = default;
    // Takes the modifier off its part; true only for the impact that did it,
    // so a tile pays once even when hit again before its object goes.
    bool UseUp();
    // The fight's avatar, which the bonus pays.
    static Engine::Ref<Avatar> FightAvatar();
};

class BonusActionModifier : public BaseBonusModifier {
    ENGINE_TYPE(BonusActionModifier, BaseBonusModifier)
public:
    static inline const char* const kStampText = "+1 Action";
    BonusActionModifier() = default;
    Engine::Task<> OnImpacted(std::shared_ptr<ImpactRecord> impact) override;
};

class BonusAmmoModifier : public BaseBonusModifier {
    ENGINE_TYPE(BonusAmmoModifier, BaseBonusModifier)
public:
    static inline const char* const kStampFormat = "+{0} Ammo";
    BonusAmmoModifier() = default;
    int32_t amount = 3;
    Engine::Task<> OnImpacted(std::shared_ptr<ImpactRecord> impact) override;
};

class BonusChargeModifier : public BaseBonusModifier {
    ENGINE_TYPE(BonusChargeModifier, BaseBonusModifier)
public:
    static inline const char* const kStampFormat = "+{0} Charge";
    BonusChargeModifier() = default;
    int32_t amount = 10;
    Engine::Task<> OnImpacted(std::shared_ptr<ImpactRecord> impact) override;
};

} // namespace DM
