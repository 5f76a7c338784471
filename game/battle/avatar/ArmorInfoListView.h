#pragma once
// ArmorInfoListView: the HUD icons of the armour worn in the fight: the set
// (a quest's forced set included) and then each of its charms, in order.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class Avatar;

class ArmorInfoListView : public Engine::MonoBehaviour {
    ENGINE_TYPE(ArmorInfoListView, MonoBehaviour)
public:
    ArmorInfoListView() = default;

    // Serialized: a pool of ArmorOrSnailView copies.
    Engine::Ref<Kelmo::PrefabPool> viewPool;

    // Lists the armour set the avatar wears (equipped to it in the fight's
    // set-up) and its charms; nothing when it wears none.
    void SetAvatar(Engine::Ref<Avatar> avatar);
};

} // namespace DM
