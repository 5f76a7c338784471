#pragma once
// WeaponSoundSettings: the designer asset of impact sounds, looked up by the
// weapon that hit, the beast's element class (0 to 3) and the kind of tile hit
// (0 scale, 1 core, 2 barrier). Loaded through the settings manager.
#include <cstdint>
#include <memory>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/String.h"
#include "game/data/WeaponType.h"

namespace DM {

class WeaponSoundSettings : public Engine::ScriptableObject {
    ENGINE_TYPE(WeaponSoundSettings, ScriptableObject)
public:
    // The sounds of one element class (a sound event path per tile kind).
    class BeastType {
        ENGINE_TYPE(BeastType, void)
    public:
        BeastType() = default;

        Engine::String scale;
        Engine::String core;
        Engine::String barrier;
    };

    // The sounds of one weapon: an entry per element class 0 to 3, in order.
    class Weapon {
        ENGINE_TYPE(Weapon, void)
    public:
        Weapon() = default;

        std::shared_ptr<BeastType> element0 = std::make_shared<BeastType>();
        std::shared_ptr<BeastType> element1 = std::make_shared<BeastType>();
        std::shared_ptr<BeastType> element2 = std::make_shared<BeastType>();
        std::shared_ptr<BeastType> element3 = std::make_shared<BeastType>();
    };

    WeaponSoundSettings() = default;

    std::shared_ptr<Weapon> swordImpact = std::make_shared<Weapon>();
    std::shared_ptr<Weapon> bowImpact = std::make_shared<Weapon>();
    std::shared_ptr<Weapon> daggerImpact = std::make_shared<Weapon>();
    std::shared_ptr<Weapon> hammerImpact = std::make_shared<Weapon>();
    std::shared_ptr<Weapon> spellbookImpact = std::make_shared<Weapon>();

    // The sound event path, or null when any step finds no entry.
    Engine::String GetSound(WeaponType weaponType, int32_t element, int32_t tileType) const;

    // The steps of GetSound; each gives null for a value it does not know or a
    // missing entry.
    std::shared_ptr<Weapon> GetWeapon(WeaponType weaponType) const;
    static std::shared_ptr<BeastType> GetElement(const std::shared_ptr<Weapon>& weapon, int32_t element);
    static Engine::String GetTileSound(const std::shared_ptr<BeastType>& beastType, int32_t tileType);
};

} // namespace DM
