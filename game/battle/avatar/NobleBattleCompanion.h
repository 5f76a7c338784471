#pragma once
// NobleBattleCompanion: drops a ring of area hits around the arena's centre,
// one area at a time in random order, each announced by a sound and a pause.
// It never kills a vital core of the beast: such a core keeps at least 1 health.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"
#include "game/battle/avatar/BattleCompanion.h"

namespace DM {

class AreaOfEffect;
class Entity;

class NobleBattleCompanion : public BattleCompanion {
    ENGINE_TYPE(NobleBattleCompanion, BattleCompanion)
public:
    // Engine seconds after the after-images fade, before the action ends.
    static constexpr float kEndWait = 1.0f;
    // The share of a slice an area may be turned by, either way.
    static constexpr float kJitter = 0.2f;

    NobleBattleCompanion() = default;

    Engine::Ref<AreaOfEffect> aoePrefab;
    int32_t aoeCount = 5;
    // Damage to each entity in an area.
    int32_t damage = 4;
    // Played before each area.
    Engine::String hitSound;
    float aoePreDelay = 1.0f;
    float aoePostDelay = 0.1f;

    // Marks the companion used at once; needs the fight's arena.
    Engine::Task<> Execute() override;
    // Each entity in turn, after the last one's damage (and death) finished.
    Engine::Task<> OnAoeOverlapEntities(std::shared_ptr<Engine::List<Engine::Ref<Entity>>> entities);

    // The point of ring slot k of `count` turned by `jitter` degrees, for an
    // arena of the given bounds size: the ring radius is half the smaller
    // half-extent, with the height counted negative as the bounds give it to
    // the ring, so the slots run clockwise from straight down.
    static Engine::Vector2 RingPoint(int32_t k, int32_t count, float jitter, Engine::Vector2 boundsSize);
};

} // namespace DM
