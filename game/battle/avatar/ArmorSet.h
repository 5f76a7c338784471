#pragma once
// ArmorSet: the avatar's armour in a fight, carrying its snail charms.
// Declared ahead with what the fight's set-up calls; the armour side
// completes it.
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/avatar/SnailCharm.h"

namespace DM {

class Avatar;

class ArmorSet : public Engine::MonoBehaviour {
    ENGINE_TYPE(ArmorSet, MonoBehaviour)
public:
    ArmorSet() = default;

    // The charms added, in order.
    Engine::List<Engine::Ref<SnailCharm>> snails;

    void AddSnail(Engine::Ref<SnailCharm> snail);
    virtual void EquipTo(Engine::Ref<Avatar> avatar);
};

} // namespace DM
