/*
 * Shows a crack on a tile for each hit that has an impact and hides them all when the tile dies.
 * Start subscribes both handlers to the Entity on the same object, and OnDestroy removes them.
 * Crack objects circulate between two containers: OnDamaged takes one from crackPool, or
 * instantiates one, and adds it to activeCracks; OnDie hides them and moves them back.
 */
#include "game/battle/beast/TileCracks.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/fight/Entity.h"

namespace DM {

using Engine::Ref;
using Engine::Vector3;

ENGINE_DEFINE_TYPE(TileCracks, "DM") { type.Field("crackPrefab", &TileCracks::crackPrefab); }

namespace {
using DamageHandler = Engine::Delegate<Engine::Task<>(std::shared_ptr<DamageRecord>)>;
using DeathHandler = Engine::Delegate<Engine::Task<>(std::shared_ptr<DeathRecord>)>;
} // namespace

void TileCracks::Start() {
    entity = GetComponent<Entity>();
    if (entity) {
        entity->onDamaged->Add(DamageHandler(this, &TileCracks::OnDamaged));
        entity->onDie->Add(DeathHandler(this, &TileCracks::OnDie));
    }
    if (crackPrefab) crackScale = crackPrefab->transform()->localScale();
}

void TileCracks::OnDestroy() {
    if (!entity) return;
    // These delegates are built anew, so they must name the same object and method as in Start for
    // Remove to find them.
    entity->onDamaged->Remove(DamageHandler(this, &TileCracks::OnDamaged));
    entity->onDie->Remove(DeathHandler(this, &TileCracks::OnDie));
}

Engine::Task<> TileCracks::OnDamaged(std::shared_ptr<DamageRecord> record) {
    if (!record || !record->impact) co_return;
    Ref<Engine::GameObject> crack;
    // Empty references are dropped until a usable crack turns up or the pool runs out.
    while (!crackPool.empty() && !crack) {
        crack = crackPool.front();
        crackPool.pop_front();
    }
    if (!crack) {
        if (!crackPrefab) throw Engine::NullReferenceException("Tile " + name().str() + " has no crack prefab.");
        // Steps 50 units back against normalDir: an impact at (100, 0) with normalDir (1, 0) puts
        // the crack at (50, 0).
        const Engine::Vector2 at = record->impact->pos - record->impact->normalDir * 50.0f;
        crack = Engine::Object::Instantiate(crackPrefab, Vector3(at.x, at.y, 0.0f), Engine::Quaternion::identity(),
                                            transform());
    }
    // Cracks keep their own size on scaled tiles.
    const Vector3 tileScale = transform()->localScale();
    // The crack is a child of the tile, so the tile's scale is divided out: prefab scale 1 on a
    // tile of scale 2 gives 0.5.
    crack->transform()->localScale(
        Vector3(crackScale.x / tileScale.x, crackScale.y / tileScale.y, crackScale.z / tileScale.z));
    crack->SetActive(true);
    activeCracks.Add(crack);
}

Engine::Task<> TileCracks::OnDie(std::shared_ptr<DeathRecord>) {
    for (const auto& crack : activeCracks.items()) {
        if (!crack) continue;
        crack->SetActive(false);
        crackPool.push_back(crack);
    }
    activeCracks.Clear();
    co_return;
}

} // namespace DM
