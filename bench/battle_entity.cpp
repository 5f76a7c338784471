// Costs of the fight's damageable entity: 10,000 hits on one entity with a
// handler on every one of its events (the last hit kills, so the death events
// run too), and one team walk over 300 enabled entities.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Vector2.h"
#include "game/battle/ability/AttackRecord.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/GameSettings.h"
#include "game/battle/fight/SettingsManager.h"

namespace {

using DM::Entity;

// The handlers below add to this one total from both benchmarks. It is not reset between runs, so
// it carries over from one benchmark to the next.
int64_t calls = 0;

void OnTurn() { ++calls; }
void OnImpact(std::shared_ptr<DM::ImpactRecord>) { ++calls; }
// Reads the amount through the record's damage, so an attack event raised with no damage in its
// record would break here.
void OnAttacked(std::shared_ptr<DM::AttackRecord> record) { calls += record->damage->amount(); }
void OnDamaged(std::shared_ptr<DM::DamageRecord> record) { calls += record->damageRecieved(); }
void OnDeath(std::shared_ptr<DM::DeathRecord>) { ++calls; }

// Puts one handler on each of eight events. The three turn-type events share OnTurn and the three
// death events share OnDeath, so a full death adds three to the count by itself.
Engine::Ref<Entity> MakeEntity(int32_t health, DM::EntityTeam team) {
    Engine::Ref<Entity> entity = Engine::GameObject::New<Entity>("tile")->GetComponent<Entity>();
    entity->team = team;
    entity->health()->amount(health);
    entity->onTurnStart->Add(Entity::TurnEvent::SyncHandler(&OnTurn));
    entity->onTurnEnd->Add(Entity::TurnEvent::SyncHandler(&OnTurn));
    entity->onResurrect->Add(Entity::TurnEvent::SyncHandler(&OnTurn));
    entity->onImpact->Add(Entity::ImpactEvent::SyncHandler(&OnImpact));
    entity->onAttacked->Add(Entity::AttackEvent::SyncHandler(&OnAttacked));
    entity->onDamaged->Add(Entity::DamageEvent::SyncHandler(&OnDamaged));
    entity->onPreDie->Add(Entity::DeathEvent::SyncHandler(&OnDeath));
    entity->onDie->Add(Entity::DeathEvent::SyncHandler(&OnDeath));
    entity->onPostDie->Add(Entity::DeathEvent::SyncHandler(&OnDeath));
    return entity;
}

void BM_EntityDamage10000(benchmark::State& state) {
    constexpr int32_t kHits = 10000;
    // Play is begun before the inner block and stopped after it, so the entity reference and the
    // impact record are released while play is still on.
    Engine::PlayerLoop::BeginPlay();
    {
        // Health equals the number of hits: at 1 damage each, 9,999 hits leave 1 and the 10,000th
        // brings it to 0.
        Engine::Ref<Entity> entity = MakeEntity(kHits, DM::EntityTeam::Beast);
        // One record serves all the hits, so building it is not part of the measured time.
        auto impact = std::make_shared<DM::ImpactRecord>(nullptr, Engine::Vector2(0, 0), Engine::Vector2(1, 0),
                                                         Engine::Vector2(-1, 0), Engine::Vector2(-1, 0), 1, false,
                                                         false, false);
        for (auto _ : state) {
            for (int32_t i = 0; i < kHits; ++i) {
                // The task is not awaited and no frame runs in this loop, so what is timed is the
                // work Damage does before it returns.
                Engine::Task<std::shared_ptr<DM::DamageRecord>> hit = entity->Damage(1, nullptr, impact, false, 0);
                benchmark::DoNotOptimize(hit.IsCompleted());
            }
            // The last hit left the entity dead with no health. Both are put back outside the
            // timed part, or the next iteration would hit a dead entity.
            state.PauseTiming();
            entity->isDead = false;
            entity->health()->amount(kHits);
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * kHits);
    }
    Engine::PlayerLoop::StopPlay();
}
BENCHMARK(BM_EntityDamage10000)->Unit(benchmark::kMillisecond);

// 300 enabled entities; the range is how many of them belong to the walked team.
void BM_TeamWalk300(benchmark::State& state) {
    constexpr int32_t kEntities = 300;
    Engine::PlayerLoop::BeginPlay();
    {
        std::shared_ptr<DM::GameSettings> settings = Engine::ScriptableObject::CreateInstance<DM::GameSettings>();
        DM::SettingsManager::I()->game = Engine::Ref<DM::GameSettings>(settings);
        std::vector<Engine::Ref<Entity>> entities;
        // With a range of 300 all entities are on the walked team; with 150, entities 0 to 149 are
        // and 150 to 299 are passed over.
        for (int32_t i = 0; i < kEntities; ++i)
            entities.push_back(MakeEntity(1, i < state.range(0) ? DM::EntityTeam::Beast : DM::EntityTeam::Player));
        for (auto _ : state) {
            Engine::Task<> walk = Entity::StartTurnForTeam(DM::EntityTeam::Beast);
            benchmark::DoNotOptimize(walk.IsCompleted());
        }
        // Counts all 300 entities for either range, so the two rates compare the cost per entity
        // looked at, not per team member.
        state.SetItemsProcessed(state.iterations() * kEntities);
    }
    Engine::PlayerLoop::StopPlay();
}
BENCHMARK(BM_TeamWalk300)->Arg(300)->Arg(150);

} // namespace
