#pragma once
// ArmorSet: the avatar's armour in a fight, carrying its snail charms. Once
// equipped, the set's own armour effects start (component order), then each
// charm's (charm order); when the set goes with the fight they stop in the
// same order. A set never equipped stops nothing.
#include <vector>

#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/avatar/SnailCharm.h"

namespace DM {

class ArmorEffect;
class ArmorSetData;
class Avatar;

class ArmorSet : public Engine::MonoBehaviour {
    ENGINE_TYPE(ArmorSet, MonoBehaviour)
public:
    ArmorSet() = default;

    // Serialized: the equipment the set stands for; the HUD lists it.
    Engine::Ref<ArmorSetData> data;

    // Found on the set's own object when it wakes.
    std::vector<Engine::Ref<ArmorEffect>> armorEffects;
    // The charms added, in order.
    Engine::List<Engine::Ref<SnailCharm>> snails;

    // Moves the charm under the set (keeping its world position) and keeps it.
    void AddSnail(Engine::Ref<SnailCharm> snail);
    // Moves the set under the avatar (keeping its world position), then
    // starts the set's effects and then the charms'.
    virtual void EquipTo(Engine::Ref<Avatar> avatar);

    bool isEquipped() const { return equipped_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool equipped_ = false;
};

} // namespace DM
