#pragma once
// MoteData: one spark type on the results screen: its icon, the motes held
// (counted towards the next spark, never past the spark's rate), the motes
// collected in the fight and the sparks held. The two counters only drive the
// display; the avatar's stored counts change when the player returns home.
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/core/Resource.h"

namespace DM {

class MoteData {
public:
    MoteData() = default;

    Engine::Ref<Engine::Sprite> icon;
    std::shared_ptr<Resource> motes;
    int32_t collected = 0;
    std::shared_ptr<Resource> sparks;
};

} // namespace DM
