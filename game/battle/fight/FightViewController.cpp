#include "game/battle/fight/FightViewController.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"

namespace DM {

ENGINE_DEFINE_TYPE(FightViewController, "DM") { type.Field("beastView", &FightViewController::beastView); }

Engine::Ref<FightViewController> FightViewController::instance;

void FightViewController::Awake() {
    if (instance && instance.get() != this) {
        Engine::Object::Destroy(Engine::Ref<Engine::Object>(gameObject()));
        return;
    }
    instance = Engine::Ref<FightViewController>(this);
}

void FightViewController::AlignCameraToArena() {
    throw Engine::NotImplementedException("FightViewController.AlignCameraToArena belongs to the fight screen.");
}

} // namespace DM
