#pragma once
// FireEssence: scorches every part it touches that may take it (see
// AcidEssence.h for the shared eligibility rule).
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/avatar/AcidEssence.h"
#include "game/battle/avatar/Essence.h"

namespace DM {

class ScorchedEssenceEffect;

class FireEssence : public Essence {
    ENGINE_TYPE(FireEssence, Essence)
public:
    FireEssence() = default;

    // Serialized.
    Engine::Ref<ScorchedEssenceEffect> modifierPrefab;

    Engine::Task<> OnAoeOverlap(std::shared_ptr<EntityList> entities) override;
};

} // namespace DM
