#pragma once
// CrackedModifier: a tile that takes extra damage from every attack for as
// long as it lives. The bonus goes into the attack before block absorbs
// anything (the attacked event comes first).
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/avatar/TileModifier.h"

namespace DM {

class AttackRecord;
class DeathRecord;
class MeshGenerator;

class CrackedModifier : public TileModifier {
    ENGINE_TYPE(CrackedModifier, TileModifier)
public:
    static inline const char* const kStampText = "Cracked!";

    CrackedModifier() = default;

    // Serialized, in this order.
    int32_t bonusDamage = 0;
    Engine::Ref<MeshGenerator> meshGenerator;

    void StartEvents() override;
    void StopEvents() override;

    Engine::Task<> OnAttacked(std::shared_ptr<AttackRecord> attack);
    Engine::Task<> OnDied(std::shared_ptr<DeathRecord> death);
};

} // namespace DM
