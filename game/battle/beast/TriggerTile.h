#pragma once
// TriggerTile: runs an awaitable callback whenever a chosen thing happens to
// its tile's entity (impacted, attacked, damaged, hit directly, killed). A
// beast brain arms it (adds it, sets the condition, event kind and callback)
// and disarms it (destroys it). It listens while enabled and keeps no record
// of having fired, so it fires every time its condition happens; the entity's
// event, and with it the hit, waits for the callback.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace DM {

class Tile;
class Entity;
class ImpactRecord;
class AttackRecord;
class DamageRecord;
class DeathRecord;
namespace Battle {
class Beast;
}

enum class TriggerCondition : int32_t {
    None = 0,  // never fires
    Impacted = 1,
    Attacked = 2,
    Damaged = 3,
    Died = 4,
    // Damage whose impact lists this tile's entity among the entities it hit.
    DirectHit = 5,
};

enum class TriggerEventType : int32_t {
    None = 0,      // firing does nothing
    Callback = 1,  // firing awaits the callback
};

class TriggerTile : public Engine::MonoBehaviour {
    ENGINE_TYPE(TriggerTile, MonoBehaviour)
public:
    using TriggerCallback = Engine::Delegate<Engine::Task<>()>;

    TriggerTile() = default;

    TriggerCondition condition = TriggerCondition::None;
    TriggerEventType eventType = TriggerEventType::None;
    // Empty until armed.
    TriggerCallback callback;

    // Set in Awake: the tile and entity of this object, the beast among its parents.
    Engine::Ref<Tile> tile() const { return tile_; }
    Engine::Ref<Entity> entity() const { return entity_; }
    Engine::Ref<Battle::Beast> beast() const { return beast_; }

    Engine::Task<> OnImpacted(std::shared_ptr<ImpactRecord> impact);
    Engine::Task<> OnAttacked(std::shared_ptr<AttackRecord> attack);
    Engine::Task<> OnDamaged(std::shared_ptr<DamageRecord> damage);
    Engine::Task<> OnDie(std::shared_ptr<DeathRecord> death);
    // Awaits the callback when the event type is Callback and one is set.
    Engine::Task<> TriggerEvent();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Tile> tile_;
    Engine::Ref<Entity> entity_;
    Engine::Ref<Battle::Beast> beast_;
};

} // namespace DM
