#pragma once
// TileCracks: crack decals that appear on a tile where a shot hits it and
// vanish when the tile dies. Cracks are pooled per tile: a later hit reuses a
// hidden crack where it was.
#include <deque>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace DM {

class Entity;
class DamageRecord;
class DeathRecord;

class TileCracks : public Engine::MonoBehaviour {
    ENGINE_TYPE(TileCracks, MonoBehaviour)
public:
    TileCracks() = default;

    // Serialized.
    Engine::Ref<Engine::GameObject> crackPrefab;
    Engine::Ref<Entity> entity;
    std::deque<Engine::Ref<Engine::GameObject>> crackPool;
    Engine::List<Engine::Ref<Engine::GameObject>> activeCracks;
    // The crack prefab's own scale, taken at Start.
    Engine::Vector3 crackScale{1.0f, 1.0f, 1.0f};

    // A crack at the impact (nothing for a hit without one).
    Engine::Task<> OnDamaged(std::shared_ptr<DamageRecord> record);
    // Hides every crack back into the pool.
    Engine::Task<> OnDie(std::shared_ptr<DeathRecord> record);

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace DM
