/*
 * Predicts a shot and then flies it, frame by frame, with circle casts. Aim fills the shared aim
 * record, and Shoot consumes it, so an aim must come first. During the flight each frame gets a
 * distance budget in frameMove_; SubStep spends it on a bounce, a grind, a pass-through or open
 * space, and CrossBoundaries then credits the distance as whole steps. Impacts gather in
 * frameImpacts_ and are reported by EndFrame once the frame's motion is done. Every event is
 * awaited, so its handlers can hold up the flight; EndFlight closes the path and raises the last
 * event.
 */
#include "game/battle/ability/Projectile.h"

#include <algorithm>
#include <vector>

#include "engine/async/Waits.h"
#include "engine/core/Color.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Gizmos.h"
#include "game/battle/ability/AimData.h"
#include "game/battle/ability/AimView.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/PlayerAbilityProjectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/DazedStatus.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/GameManager.h"
#include "game/battle/fight/GameSettings.h"
#include "game/battle/fight/MovePath.h"
#include "game/battle/fight/World.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace DM {

using Engine::Ref;
using Engine::Task;
using Engine::Vector2;
using Engine::Vector3;

ENGINE_DEFINE_TYPE(Projectile, "DM") {
    // Awake fetches the Entity on the same object, hence the requirement; the Avatar it also looks
    // for is optional.
    type.Requires<Entity>();
    type.Field("startRadius", &Projectile::startRadius);
    type.Field("shootModifications", &Projectile::shootModifications);
    type.Field("rotateTransform", &Projectile::rotateTransform);
    type.Field("aimViewPrefab", &Projectile::aimViewPrefab);
    type.Field("startSpeed", &Projectile::startSpeed);
    type.Field("acceleration", &Projectile::acceleration);
    type.Field("speedAfterImpact", &Projectile::speedAfterImpact);
    type.Field("endPause", &Projectile::endPause);
}

namespace {

// Aiming, shooting and step resets depend on the step size and speeds, so they fail with the
// caller's name in the message, whereas Awake manages without settings.
Ref<GameSettings> RequireSettings(const char* where) {
    Ref<GameSettings> settings = GameSettings::I();
    if (!settings)
        throw Engine::InvalidOperationException(Engine::String(where) + ": the game settings are not loaded.");
    return settings;
}

// The tangent of the surface, pointing along the travel.
Vector2 AlongSurface(Vector2 direction, Vector2 normal) {
    // Normal (0, 1) gives (-1, 0); for travel (0.8, -0.6) the dot product is -0.8, so the tangent
    // is turned round to (1, 0).
    Vector2 tangent(-normal.y, normal.x);
    if (Vector2::Dot(direction, tangent) < 0.0f) tangent = -tangent;
    return tangent;
}

bool IsGrindContact(const Ref<Tile>& tile, Vector2 direction, Vector2 tangent) {
    if (!tile) return false;
    Ref<TileData> data = tile->data();
    // The tangent already points along the travel, so the angle runs from 0 for a graze to 90
    // degrees for a head-on hit; small angles on a grindable tile slide instead of bouncing.
    return data && data->isGrindable && Vector2::Angle(direction, tangent) < Projectile::kGrindAngle;
}

bool Lists(const Projectile::EntityList& list, const Ref<Entity>& entity) {
    for (const Ref<Entity>& listed : list)
        if (listed.identity() == entity.identity()) return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// Life cycle and small members

void Projectile::Awake() {
    entity = GetComponent<Entity>();
    avatar = GetComponent<Avatar>();
    radius = std::make_shared<Resource>(startRadius, -1, false);
    collision = std::make_shared<CollisionValue>();
    // Without settings (a bare object outside a fight) the mask stays empty.
    if (Ref<GameSettings> settings = GameSettings::I()) collision->AddModifier(settings->baseCollision);
}

// This callback cannot await, so the stop runs detached; the view and the aim record are gone
// before its first wait.
void Projectile::OnDisable() { Engine::FireAndForget(StopAiming()); }

Vector2 Projectile::aimTargetPos() const { return aimData ? aimData->endPos : Position(); }

float Projectile::projectileSpeedMultiplier() {
    Ref<GameManager> manager = GameManager::I();
    return manager ? manager->projectileSpeedMultiplier : 1.0f;
}

// Sets the steps left and moves the covered distance back to the last whole step. With a step size
// of 2, 3 steps moved and 7 units covered, the distance returns to 6, so the next step needs its
// full length again.
void Projectile::ResetStepsRemaining(int32_t steps) {
    Ref<GameSettings> settings = RequireSettings("Projectile.ResetStepsRemaining");
    distanceMoved = static_cast<float>(stepsMoved) * settings->stepSize;
    stepsRemaining = steps;
}

Vector2 Projectile::Position() const {
    Vector3 p = transform()->position();
    return Vector2(p.x, p.y);
}

void Projectile::Place(Vector2 point) {
    // Depth is read back and kept, so that moving in the plane does not change it.
    Vector3 p = transform()->position();
    transform()->position(Vector3(point.x, point.y, p.z));
}

void Projectile::FaceMoveDir() {
    if (rotateTransform) transform()->right(Vector3(moveDir));
}

Engine::RaycastHit2D Projectile::Raycast(Vector2 direction, float distance, int32_t layerMask) const {
    // The radius resource exists from Awake on; before that the authored start radius stands in.
    const float castRadius = radius ? static_cast<float>(radius->amount()) : static_cast<float>(startRadius);
    return Engine::Physics2D::CircleCast(Position(), castRadius, direction, distance, layerMask);
}

Engine::RaycastHit2D Projectile::Raycast(Vector2 delta, int32_t layerMask) const {
    return Raycast(delta.normalized(), delta.magnitude(), layerMask);
}

void Projectile::OnDrawGizmos() {
    Engine::Gizmos::color(Engine::Color(1.0f, 0.92f, 0.016f, 1.0f));
    Engine::Gizmos::DrawWireSphere(transform()->position(), static_cast<float>(startRadius));
    Engine::Gizmos::color(Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

// ---------------------------------------------------------------------------
// Aiming

Task<> Projectile::Aim(Vector2 direction, Ref<PlayerAbility> ability) {
    if (!ability) throw Engine::ArgumentNullException("Projectile.Aim: the ability is null.");
    Ref<GameSettings> settings = RequireSettings("Projectile.Aim");
    if (!aimView && aimViewPrefab) aimView = Engine::Object::Instantiate(aimViewPrefab);

    // 10 steps left at a step size of 0.5 give a range of 5 units.
    const float range = static_cast<float>(stepsRemaining) * settings->stepSize;
    // Only the angle of the given direction is used, turned by the shot's offset, so the length of
    // the caller's vector has no effect on the range.
    const Vector2 aimed = Kelmo::ZeRere2D::GetVector(
        Kelmo::ZeRere2D::GetAngle(direction) + shootModifications->angleOffset, 1.0f);
    // Repeated aims refresh the same record, so whoever holds it sees the new values. The local
    // pointer keeps it alive if a handler of onAim stops the aiming during the wait.
    if (!aimData) aimData = std::make_shared<AimData>();
    std::shared_ptr<AimData> aim = aimData;
    aim->startPos = Position();
    aim->direction = aimed;

    Engine::RaycastHit2D hit = Raycast(aimed, range, collision->layerMask());
    if (hit) {
        const Vector2 tangent = AlongSurface(aimed, hit.normal);
        aim->isGrind = IsGrindContact(hit.collider->GetComponent<Tile>(), aimed, tangent);
        // Mirrors the choice SubStep makes at a contact, so that the prediction and the flight
        // agree.
        aim->postDir = aim->isGrind ? tangent * aimed.magnitude()
                                    : GameManager::BounceAndSnapVectorOffOfSurface(aimed, hit.normal);
        aim->showBounce = ability->projectileData && ability->projectileData->continuesAfterImpact;
        // The centroid is the circle's centre at contact; one unit along the normal is where the
        // flight will place the body too. Centre (9, 0) at a wall with normal (-1, 0) ends the aim
        // at (8, 0).
        aim->endPos = hit.centroid + hit.normal * 1.0f;
        // With a range of 10 and a hit at 4, 6 units remain for the part after the bounce.
        aim->remainingDistance = range - hit.distance;
    } else {
        aim->showBounce = false;
        aim->postDir = aimed;
        aim->endPos = aim->startPos + aimed * range;
        aim->remainingDistance = 0.0f;
    }
    // A dazed avatar sees no bounce (and so flies no predicted one).
    if (avatar && avatar->GetStatusEffectOfType<DazedStatus>()) aim->showBounce = false;
    aim->radius = static_cast<float>(radius->amount());
    aim->aoeData = aoeData;
    aim->ability = ability;

    if (aimView) aimView->ShowAim(aim);
    Task<> raised = onAim->Invoke(aim);
    co_await raised;
}

Task<> Projectile::StopAiming() {
    // The view goes even if no aim record is left.
    if (aimView) {
        Engine::Object::Destroy(Ref<Engine::Object>(aimView->gameObject()));
        aimView = {};
    }
    if (aimData) {
        // Cleared before the event is raised, so a second stop during the wait finds nothing and
        // onStopAiming is raised once per aim.
        aimData = nullptr;
        Task<> raised = onStopAiming->Invoke();
        co_await raised;
    }
}

// ---------------------------------------------------------------------------
// The flight

Task<> Projectile::Shoot(Ref<Entity> by, float speedBoost) {
    if (!aimData) {
        Engine::Debug::LogError("Projectile.Shoot: the projectile was not aimed; a shot needs an aim.", this);
        throw Engine::InvalidOperationException("Projectile.Shoot: no aim.");
    }
    // An aim without movement is dropped quietly: no delay, no flight events, and the shooter
    // stays as it was.
    if (!aimData->hasMovement()) {
        Task<> stopped = StopAiming();
        co_await stopped;
        co_return;
    }
    Ref<GameSettings> settings = RequireSettings("Projectile.Shoot");
    Ref<Projectile> self(this);

    shooter = by;
    // Direction and predicted bounce are copied out now, because StopAiming below discards the aim
    // record.
    const Vector2 direction = aimData->direction;
    firstBounceDir_.reset();
    if (aimData->showBounce) firstBounceDir_ = aimData->postDir;
    Task<> stopped = StopAiming();
    co_await stopped;

    Engine::WaitForSeconds delay(shootModifications->delay);
    co_await delay;

    // Flight state is reset after the delay, so the path starts from wherever the body stands when
    // it really leaves. stepsRemaining is not reset; the range comes from what it holds at this
    // point.
    flightTime_ = 0.0f;
    totalDistance = static_cast<float>(stepsRemaining) * settings->stepSize;
    stepsMoved = 0;
    distanceMoved = 0.0f;
    const Vector2 start = Position();
    movePath = std::make_shared<MovePath>(start, direction);
    movePath->AddPosition(start, 0.0f);
    movePerSecond = startSpeed;
    moveDir = direction;
    if (aoeData && aoeData->behavior == AoeBehavior::Carried) CreateCarriedAoe();
    FaceMoveDir();
    // Forgotten so that the first body passed through counts as newly entered.
    touchingEntities.Clear();
    Task<> started = onStartMove->Invoke(self);
    co_await started;

    float timeScale = settings->baseShotSpeed + speedBoost;
    while (stepsRemaining > 0) {
        const float dt = World::deltaTime();
        // The scale grows with time in flight, so a long shot keeps getting faster, apart from its
        // acceleration.
        timeScale += settings->shotSpeedGainPerSecond * dt;
        // Scaled time drives both acceleration and distance. A frame of 0.02 s at scale 1.5 and
        // multiplier 1 gives 0.03, which at a speed of 100 is a move of 3 units.
        const float k = dt * timeScale * projectileSpeedMultiplier();
        movePerSecond += acceleration * k;
        flightTime_ += dt;
        // The cap lets a shot end at most one unit past its range.
        frameMove_ = std::min(k * movePerSecond * speedMultiplier, (totalDistance - distanceMoved) + 1.0f);
        frameImpacts_.Clear();
        // A grind contact is the one case that leaves budget over for another sub-step; the limit
        // keeps a body caught between surfaces from looping within one frame.
        for (int32_t sub = 0; frameMove_ > 0.0f && sub < kMaxSubSteps; ++sub) {
            Task<> stepped = SubStep(settings);
            co_await stepped;
        }
        Task<> ended = EndFrame();
        co_await ended;
        // Without this wait the whole flight would run within a single frame.
        Engine::NextFrame next;
        co_await next;
    }
    Task<> finished = EndFlight();
    co_await finished;
}

Task<> Projectile::SubStep(Ref<GameSettings> settings) {
    Ref<Projectile> self(this);
    // Start and direction are kept for CrossBoundaries, since a contact below changes both.
    const Vector2 start = Position();
    const Vector2 startDir = moveDir;
    const float move = frameMove_;

    // Both casts start from the same untouched position. A blocking hit takes precedence, and
    // pass-through bodies are then not looked at in this sub-step.
    Engine::RaycastHit2D bounce = Raycast(moveDir, move, collision->layerMask());
    Engine::RaycastHit2D pierce = Raycast(moveDir, move, settings->passThroughLayers.value());

    if (bounce) {
        Ref<Engine::Collider2D> collider = bounce.collider;
        Ref<Entity> hitEntity = collider->GetComponent<Entity>();
        const float contactDistance = Vector2::Distance(start, bounce.centroid);
        const Vector2 tangent = AlongSurface(moveDir, bounce.normal);
        const bool grind = IsGrindContact(collider->GetComponent<Tile>(), moveDir, tangent);
        const Vector2 preImpactDir = moveDir;
        Vector2 newDir;
        if (grind) {
            // The begin event is raised at the first contact; later contacts of the same grind
            // just renew the contact time, which puts off its end.
            if (!isGrinding) {
                isGrinding = true;
                Task<> begun = onGrindBegin->Invoke(self, movePath);
                co_await begun;
            }
            lastGrindContactTime = Engine::Time::time();
            // The rest of the frame goes on along the surface.
            frameMove_ -= contactDistance;
            // The turn keeps the length of moveDir, so speed stays in movePerSecond alone.
            newDir = tangent * moveDir.magnitude();
        } else {
            // A bounce spends the rest of the frame.
            frameMove_ = 0.0f;
            // The first bounce follows the direction shown while aiming, so the player gets the
            // bounce that was predicted. A prediction equal to the current direction would not
            // turn the shot, so the surface decides then, as it does for later bounces.
            const bool followAim = movePath->bounceCount() == 0 && firstBounceDir_ && *firstBounceDir_ != preImpactDir;
            newDir = followAim ? *firstBounceDir_ : GameManager::BounceAndSnapVectorOffOfSurface(moveDir, bounce.normal);
        }
        moveDir = newDir;
        // One unit off the surface, so that the next cast does not begin in contact with it.
        const Vector2 offSurface = bounce.centroid + bounce.normal * 1.0f;
        Place(offSurface);
        FaceMoveDir();
        // Contacts within a grind (its lapse included) are not recorded.
        if (!isGrinding) {
            auto impact = std::make_shared<ImpactRecord>(self, offSurface, preImpactDir, moveDir, bounce.normal, 1,
                                                         false, grind, false);
            impact->didHitArena = collider->CompareTag(kArenaWallTag);
            impact->AddEntity(hitEntity);
            frameImpacts_.Add(impact);
        }
    } else if (pierce) {
        // Gathers all bodies along the move, up to the size of the fixed buffer, where the earlier
        // cast gave just one.
        const int32_t hitCount = Engine::Physics2D::CircleCastNonAlloc(
            start, static_cast<float>(radius->amount()), moveDir, std::span<Engine::RaycastHit2D>(pierceHits_), move,
            settings->passThroughLayers.value());
        EntityList found;
        bool arena = false;
        for (int32_t i = 0; i < hitCount; ++i) {
            const Ref<Engine::Collider2D>& collider = pierceHits_[static_cast<std::size_t>(i)].collider;
            if (collider->CompareTag(kArenaWallTag)) arena = true;
            Ref<Entity> hitEntity = collider->GetComponent<Entity>();
            // An entity with several colliders is hit several times but listed once.
            if (hitEntity && !Lists(found, hitEntity)) found.Add(hitEntity);
        }
        // Emptied so the buffer does not hold on to colliders after this use.
        for (auto& hit : pierceHits_) hit = Engine::RaycastHit2D();

        const Vector2 through = start + moveDir * move;
        Place(through);
        frameMove_ = 0.0f;
        // hitCount is the raw number of collider hits, while the entities added below are just
        // those newly entered.
        auto impact =
            std::make_shared<ImpactRecord>(self, through, moveDir, moveDir, -moveDir, hitCount, true, false, false);
        impact->didHitArena = arena;
        for (const Ref<Entity>& hitEntity : found) {
            bool touching = false;
            for (const Ref<Entity>& touched : touchingEntities)
                if (Entity::IsLinked(touched, hitEntity)) touching = true;
            if (!touching) impact->AddEntity(hitEntity);
        }
        // Replaced, not merged, so a body left behind counts again on re-entry. Finding A, then A
        // and B, then B records A, then B, then nothing.
        touchingEntities = found;
        // A body passed through over several sub-steps counts once, at entry.
        if (impact->hitEntities.Count() > 0) frameImpacts_.Add(impact);
    } else {
        Place(start + moveDir * move);
        frameMove_ = 0.0f;
        touchingEntities.Clear();
    }

    // A grind outlasts its last contact by kGrindLapse, so short gaps along a surface do not split
    // it into several. The flag drops after the end handlers have finished, so they still see a
    // grinding projectile.
    if (isGrinding && Engine::Time::time() > lastGrindContactTime + kGrindLapse) {
        Task<> ended = onGrindEnd->Invoke(self, movePath);
        co_await ended;
        isGrinding = false;
    }
    // Sub-steps of one frame share the same time, as flightTime_ advances once per frame.
    movePath->AddPosition(Position(), flightTime_);

    Task<> crossed = CrossBoundaries(settings, start, startDir);
    co_await crossed;
}

Task<> Projectile::CrossBoundaries(Ref<GameSettings> settings, Vector2 start, Vector2 startDir) {
    Ref<Projectile> self(this);
    const float stepSize = settings->stepSize;
    const Vector2 endPos = Position();
    const Vector2 endDir = moveDir;
    // The sub-step is credited its straight-line length.
    const float length = Vector2::Distance(start, endPos);
    float remaining = length;
    // Step size 1, 0.6 covered and a move of 1.9: the first pass uses 0.4 to reach 1, the second
    // uses 1 to reach 2, and 0.5 is left over. The comparison is strict, so landing exactly on a
    // boundary does not count it yet; the extra unit in the frame's cap is what carries a shot
    // over its last one.
    while (distanceMoved + remaining > static_cast<float>(stepsMoved + 1) * stepSize) {
        ++stepsMoved;
        --stepsRemaining;
        const float x = static_cast<float>(stepsMoved) * stepSize - distanceMoved;
        distanceMoved += x;
        remaining -= x;
        // The body already stands at the end of the sub-step and is put back at the boundary for
        // the handlers. In the example above, 1.5 of 1.9 left places it 0.4 from the start.
        Place(start + (endPos - start) * (1.0f - remaining / length));
        // Any turn happened at the end of the sub-step, so at a boundary the old direction still
        // holds.
        moveDir = startDir;

        if (aoeData && aoeData->behavior == AoeBehavior::StepInterval) {
            if (aoeData->stepInterval < 1)
                throw Engine::ArgumentOutOfRangeException(
                    "Projectile: an area flashed every few steps needs a step interval of at least 1.");
            // An interval of 3 flashes at steps 3, 6 and 9.
            if (stepsMoved % aoeData->stepInterval == 0) {
                const Vector3 at(Position());
                const Vector3 facing(moveDir);
                Task<> flashed = FlashAoe(at, facing, nullptr);
                co_await flashed;
            }
        }
        // Pierces come before the step event, so step handlers run after the damage or other
        // effects of bodies still being passed through.
        Task<> pierced = RaisePierces();
        co_await pierced;
        Ref<Projectile> raiser = self;
        const int32_t steps = stepsMoved;
        std::shared_ptr<MovePath> path = movePath;
        Task<> stepped = onTakeStep->Invoke(raiser, steps, path);
        co_await stepped;
    }
    // The leftover counts towards the next step. Position and direction are then restored, which
    // overwrites whatever a handler set during the loop.
    distanceMoved += remaining;
    Place(endPos);
    moveDir = endDir;
}

Task<> Projectile::RaisePierces() {
    Ref<Projectile> self(this);
    const Vector2 here = Position();
    // A copy, because handlers may change the list during the waits; entities destroyed meanwhile
    // are skipped by the null test.
    const EntityList touching = touchingEntities;
    for (const Ref<Entity>& inside : touching) {
        if (!inside) continue;
        Ref<Engine::Collider2D> body = inside->GetComponent<Engine::Collider2D>();
        // The centre itself must lie inside the collider; touching it with the circle's rim is not
        // enough.
        if (!body || !body->OverlapPoint(here)) continue;
        std::shared_ptr<ImpactRecord> entry;
        const auto& impacts = movePath->impacts();
        // Searched from the newest, so a body entered twice yields its latest entry. Entries join
        // the path in EndFrame, so a body entered during this frame has none yet and is skipped
        // until a boundary in a later frame.
        for (int32_t i = impacts.Count() - 1; i >= 0 && !entry; --i)
            if (impacts[i]->isPierce && Lists(impacts[i]->hitEntities, inside)) entry = impacts[i];
        if (!entry) continue;
        // A copy at the boundary; the path keeps only the entry.
        auto copy = std::make_shared<ImpactRecord>(entry->projectile, here, entry->preImpactDir, entry->postImpactDir,
                                                   entry->normalDir, entry->hitCount, entry->isPierce, entry->isGrind,
                                                   entry->isAreaOfEffect);
        for (const Ref<Entity>& hitEntity : entry->hitEntities) copy->AddEntity(hitEntity);
        std::shared_ptr<MovePath> path = movePath;
        Task<> raised = onPierce->Invoke(self, copy, path);
        co_await raised;
    }
}

Task<> Projectile::EndFrame() {
    Ref<Projectile> self(this);
    // The impacts are walked from a copy, so the waits below cannot disturb the loop.
    const Engine::List<std::shared_ptr<ImpactRecord>> impacts = frameImpacts_;
    for (const std::shared_ptr<ImpactRecord>& impact : impacts) {
        // Added before any handler runs, so a count of 1 just below means this impact is the first
        // of the shot.
        movePath->AddImpact(impact);
        if (aoeData) {
            const bool first = aoeData->behavior == AoeBehavior::FirstImpact && movePath->impacts().Count() == 1;
            if (first || aoeData->behavior == AoeBehavior::EveryImpact) {
                Task<> flashed = FlashAoe(impact);
                co_await flashed;
            }
        }
        std::shared_ptr<MovePath> path = movePath;
        Task<> raised = onImpact->Invoke(self, impact, path);
        co_await raised;
        // Targets are struck after the area flash and the impact event, one after another in
        // listed order.
        const EntityList hit = impact->hitEntities;
        for (const Ref<Entity>& target : hit) {
            Task<> struck = target->Impact(impact);
            co_await struck;
        }
        // Bounces and grinds set the speed anew, and acceleration builds on from there; a pierce
        // leaves it alone.
        if (impact->isBounce || impact->isGrind) movePerSecond = speedAfterImpact;
    }
    std::shared_ptr<MovePath> path = movePath;
    // Raised once per frame, with or without impacts.
    Task<> moved = onMove->Invoke(path);
    co_await moved;
}

Task<> Projectile::EndFlight() {
    Ref<Projectile> self(this);
    // The carried area is removed before the end pause, so it does not linger around a resting
    // projectile.
    if (carriedAoe_) Engine::Object::Destroy(Ref<Engine::Object>(carriedAoe_->gameObject()));
    carriedAoe_ = {};
    movePath->Complete(Position());
    movePath->endDir(moveDir);

    Engine::WaitForSeconds pause(endPause);
    co_await pause;

    if (aoeData && aoeData->behavior == AoeBehavior::EndOfMove) {
        const auto& history = movePath->history();
        // After a final bounce moveDir points away from the surface, so the area faces along the
        // last stretch travelled instead: points (3, 0) and (5, 0) give (1, 0). With fewer than
        // two points moveDir serves.
        Vector2 facing = moveDir;
        if (history.Count() >= 2)
            facing = (history[history.Count() - 1]->point - history[history.Count() - 2]->point).normalized();
        const Vector3 at(Position());
        const Vector3 along(facing);
        Task<> flashed = FlashAoe(at, along, nullptr);
        co_await flashed;
    }
    std::shared_ptr<MovePath> path = movePath;
    // Comes after the pause and the final area, so handlers find the shot fully settled.
    Task<> ended = onEndMove->Invoke(self, path);
    co_await ended;
}

// ---------------------------------------------------------------------------
// Areas of effect

void Projectile::CreateCarriedAoe() {
    // A carried area cannot do without its prefab, whereas a flash by position is skipped quietly
    // when there is none.
    if (!aoeData->prefab) throw Engine::InvalidOperationException("Projectile: a carried area needs a prefab.");
    Ref<AreaOfEffect> carried = Engine::Object::Instantiate(aoeData->prefab, transform(), false);
    Engine::Transform* placed = carried->transform();
    placed->position(transform()->position());
    placed->up(Vector3(moveDir));
    // Multiplies the prefab's own scale: 1.5 with a factor of 2 becomes 3.
    placed->localScale(placed->localScale() * aoeData->scale);
    carried->onOverlapEnter->Add(AreaOfEffect::OverlapEvent::AsyncHandler(this, &Projectile::OnAoeOverlap));
    // It travels with the shot and must keep reporting whoever comes inside.
    carried->overlapOnce = false;
    carried->isConstant(true);
    carriedAoe_ = carried;
}

// The area faces the way the shot was going before the impact, not the way it leaves.
Task<> Projectile::FlashAoe(std::shared_ptr<ImpactRecord> impact) {
    if (!impact) throw Engine::ArgumentNullException("Projectile.FlashAoe: the impact is null.");
    const Vector3 at(impact->pos);
    const Vector3 along(impact->preImpactDir);
    Task<> flashed = FlashAoe(at, along, impact);
    co_await flashed;
}

// The caller chooses the prefab; the projectile's own area data supplies just the scale, so it
// must be present.
Task<> Projectile::FlashAoe(Ref<AreaOfEffect> prefab, std::shared_ptr<ImpactRecord> impact) {
    if (!impact) throw Engine::ArgumentNullException("Projectile.FlashAoe: the impact is null.");
    if (!aoeData) throw Engine::InvalidOperationException("Projectile.FlashAoe: the projectile has no area data to scale by.");
    const Vector3 at(impact->pos);
    const Vector3 along(impact->preImpactDir);
    const float scale = aoeData->scale;
    Task<> flashed = FlashAoe(prefab, impact, at, along, scale);
    co_await flashed;
}

Task<> Projectile::FlashAoe(Vector3 position, Vector3 direction, std::shared_ptr<ImpactRecord> impact) {
    if (!aoeData || !aoeData->prefab) co_return;
    // Prefab and scale are taken out before the wait, so replacing aoeData meanwhile does not
    // affect this flash.
    Ref<AreaOfEffect> prefab = aoeData->prefab;
    const float scale = aoeData->scale;
    Task<> flashed = FlashAoe(prefab, impact, position, direction, scale);
    co_await flashed;
}

Task<> Projectile::FlashAoe(Ref<AreaOfEffect> prefab, std::shared_ptr<ImpactRecord> impact, Vector3 position,
                            Vector3 direction, float scale) {
    if (!prefab) throw Engine::ArgumentNullException("Projectile.FlashAoe: the area prefab is null.");
    Ref<Projectile> self(this);
    Ref<AreaOfEffect> instance = Engine::Object::Instantiate(prefab);
    // Set before anything can read it; it stays null for areas flashed by step count or at the end
    // of the move.
    instance->impact = impact;
    Engine::Transform* placed = instance->transform();
    placed->position(position);
    placed->up(direction);
    placed->localScale(placed->localScale() * scale);
    // Hidden while the spawn handlers run, so they can adjust the area before it shows.
    instance->HideVisuals();
    Task<> spawned = onAoeSpawn->Invoke(self, instance);
    co_await spawned;
    // Attached after the spawn handlers have finished, so overlaps are reported for the area as
    // they left it; the task then lasts until the flash is over.
    instance->onOverlapEnter->Add(AreaOfEffect::OverlapEvent::AsyncHandler(this, &Projectile::OnAoeOverlap));
    Task<> flashed = instance->FlashAndDie();
    co_await flashed;
}

// Carried and flashed areas both report here, and the projectile is added so that listeners know
// whose area it was.
Task<> Projectile::OnAoeOverlap(std::shared_ptr<EntityList> entities) {
    Ref<Projectile> self(this);
    Task<> raised = onAoeOverlap->Invoke(self, entities);
    co_await raised;
}

} // namespace DM
