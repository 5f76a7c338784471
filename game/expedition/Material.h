#pragma once
// Material: a pickup worth materialValue materials to the region; entering it
// collects it.
#include <cstdint>

#include "engine/audio/EventReference.h"
#include "game/expedition/RegionObject.h"

namespace DM::Expedition {

class Material : public RegionObject {
    ENGINE_TYPE(Material, RegionObject)
public:
    // The stamp's text; {0} is the value.
    static constexpr const char* StampFormat = "+{0}";

    Material() = default;

    // Material
    int32_t materialValue = 0;
    Engine::EventReference collectSound;

    // Plays the sound, stamps the value, gains it and leaves the board.
    PromisePtr OnAvatarEnter(const std::shared_ptr<Region>& region) override;
};

} // namespace DM::Expedition
