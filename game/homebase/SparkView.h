#pragma once
// SparkView: a bare spark icon, one per mote reward on an expedition panel.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/data/SparkData.h"

namespace DM {

class SparkView : public Engine::MonoBehaviour {
    ENGINE_TYPE(SparkView, Engine::MonoBehaviour)
public:
    SparkView() = default;

    // Serialized.
    Engine::Ref<Engine::Image> image;

    // Shows the spark type's icon (none for no type).
    void SetSpark(const Engine::Ref<SparkData>& spark);
};

} // namespace DM
