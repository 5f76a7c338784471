#pragma once
// AcidEssenceModifier: a tile that hurts itself at the end of every regrowth
// phase of its beast, until it dies.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/battle/avatar/TileModifier.h"

namespace DM {

class DeathRecord;
class MeshGenerator;

class AcidEssenceModifier : public TileModifier {
    ENGINE_TYPE(AcidEssenceModifier, TileModifier)
public:
    // The pause after each burn.
    static constexpr float kDamagePause = 0.125f;

    AcidEssenceModifier() = default;

    // Serialized, in this order.
    int32_t damage = 0;
    Engine::String damageSound;
    Engine::Ref<MeshGenerator> meshGenerator;

    void StartEvents() override;
    void StopEvents() override;

    Engine::Task<> OnBeastPostRegrow();
    Engine::Task<> OnPartDie(std::shared_ptr<DeathRecord> death);
};

} // namespace DM
