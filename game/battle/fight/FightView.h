#pragma once
// FightView: the fight screen's layout anchor: the rectangle of the HUD in
// which the arena is shown. The controller fits the world camera to it.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace DM {

class FightView : public Engine::MonoBehaviour {
    ENGINE_TYPE(FightView, MonoBehaviour)
public:
    FightView() = default;

    // Serialized: where the arena is drawn.
    Engine::Ref<Engine::RectTransform> playfield;
};

} // namespace DM
