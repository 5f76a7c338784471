#pragma once
// ImpactRecord: one contact of a projectile, or one area-of-effect hit. Shared
// by reference: a handler that changes it changes it for every later reader.
#include <cstdint>
#include <memory>

#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"

namespace DM {

class Entity;
class Projectile;

class ImpactRecord {
public:
    // isBounce is derived: false for a grind, else whether the direction changed
    // (the engine's approximate vector equality).
    ImpactRecord(Engine::Ref<Projectile> projectile, Engine::Vector2 pos, Engine::Vector2 preImpactDir,
                 Engine::Vector2 postImpactDir, Engine::Vector2 normalDir, int32_t hitCount, bool isPierce,
                 bool isGrind, bool isAreaOfEffect);

    // None for records not made by a projectile.
    Engine::Ref<Projectile> projectile;
    Engine::Vector2 pos;
    Engine::Vector2 preImpactDir;
    Engine::Vector2 postImpactDir;
    // For a pierce: the reverse of the travel direction.
    Engine::Vector2 normalDir;
    bool isBounce = false;
    bool isPierce = false;
    bool isGrind = false;
    bool isAreaOfEffect = false;
    // Never holds none.
    Engine::List<Engine::Ref<Entity>> hitEntities;
    bool didHitArena = false;
    // Position in the path's impact list, and among its bounces (-1 for no
    // bounce); both set when a path records the impact.
    int32_t index = 0;
    int32_t bounceIndex = 0;
    // How many hits the contact counts.
    int32_t hitCount = 0;

    // Any hit entity is a scale, core or barrier of the beast.
    bool didHitBeast() const;
    // Any hit entity is a beast breakable, core or scale.
    bool canDoDamage() const;
    float normalAngle() const;
    float preImpactAngle() const;
    float postImpactAngle() const;

    // Appends unless none; duplicates are the caller's concern.
    void AddEntity(Engine::Ref<Entity> e);

    Engine::String ToString() const;
};

} // namespace DM
