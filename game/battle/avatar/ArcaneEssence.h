#pragma once
// ArcaneEssence: shatters every scale it touches that carries an arcane
// glyph, one after another: the scale dies, particles and a camera shake
// mark it, a stamp names it, a pause, then the glyph goes (which lets the
// beast re-evaluate what its glyphs protect).
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/battle/avatar/Essence.h"

namespace DM {

class ShakeDefinition;

class ArcaneEssence : public Essence {
    ENGINE_TYPE(ArcaneEssence, Essence)
public:
    static inline const char* const kStampText = "Shattered!";

    ArcaneEssence() = default;

    // Serialized, in this order.
    // An object with a particle system, copied at each shattered scale.
    Engine::Ref<Engine::GameObject> particlesPrefab;
    Engine::Ref<ShakeDefinition> shake;
    // Seconds of engine time after each scale.
    float hitPause = 0.1f;

    Engine::Task<> OnAoeOverlap(std::shared_ptr<EntityList> entities) override;
};

} // namespace DM
