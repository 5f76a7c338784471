#pragma once
// RandomSprite: map decoration that dresses its SpriteRenderer at random when
// it wakes: with chance hideChance it loads nothing and keeps the sprite it
// has; otherwise it picks one of `sprites` and shows it once loaded into the
// region map's asset group. Then, in every case, it flips horizontally with
// chance flipChance. The draws come in that order: hide, pick (only when
// shown), flip, all within Awake.
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace DM {

class RandomSprite : public Engine::MonoBehaviour {
    ENGINE_TYPE(RandomSprite, Engine::MonoBehaviour)
public:
    RandomSprite() = default;

    // Serialized, in this order. A RandomSprite that may show needs at least
    // one candidate (an empty list is an IndexOutOfRangeException).
    std::vector<Engine::AssetReferenceT<Engine::Sprite>> sprites;
    float flipChance = 0.5f;
    float hideChance = 0.2f;

protected:
    void Awake() override;
};

} // namespace DM
