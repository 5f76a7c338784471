#pragma once
// SnailCharm: a charm's battle object, carried on the armour set. Its armour
// effects (the ones on its own object, in component order) start when the
// set is equipped, after the set's own.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace DM {

class ArmorEffect;
class Avatar;
class SnailCharmData;

class SnailCharm : public Engine::MonoBehaviour {
    ENGINE_TYPE(SnailCharm, MonoBehaviour)
public:
    SnailCharm() = default;

    // Serialized: the equipment the charm stands for; the HUD lists it.
    Engine::Ref<SnailCharmData> data;

    // Found on the charm's own object when it wakes.
    std::vector<Engine::Ref<ArmorEffect>> armorEffects;

    // Gives each effect the avatar and starts it, in component order.
    void StartListeners(Engine::Ref<Avatar> avatar);
    void StopListeners();

protected:
    void Awake() override;
};

} // namespace DM
