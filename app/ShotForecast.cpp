/*
 * Flies a projectile ahead of time, frame by frame, with circle casts instead of moving the real
 * one. FlightFor collects the start values, which can be completed from an aim preview or by the
 * caller, and Forecast runs a Flight over them. Flight works in sub-steps, looks for bounces
 * before pierces, and counts the step boundaries it passes. After frames with news it lets the
 * FlightWorld alter the rest of the flight. Preview and flight share the tangent, grind and bounce
 * rules, so a change to one of these affects both.
 */
#include "app/ShotForecast.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "game/battle/ability/AimData.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/PlayerAbilityProjectile.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/ability/ShootModifications.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/DazedStatus.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/CollisionValue.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/GameManager.h"
#include "game/battle/fight/GameSettings.h"
#include "game/battle/fight/World.h"
#include "game/core/Resource.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace Runner {

using Engine::Ref;
using Engine::Vector2;

namespace {

// The tangent of the surface, pointing along the travel (the flight's rule).
Vector2 AlongSurface(Vector2 direction, Vector2 normal) {
    // Turning the normal a quarter turn gives one of two tangents, and the dot product picks the
    // one ahead. Direction (1, -1) on normal (0, 1) first gives (-1, 0) with dot -1, so it becomes
    // (1, 0).
    Vector2 tangent(-normal.y, normal.x);
    if (Vector2::Dot(direction, tangent) < 0.0f) tangent = -tangent;
    return tangent;
}

// Only a tile marked grindable and met at less than kGrindAngle to its tangent counts. A collider
// without a tile or tile data is treated as a bounce.
bool IsGrindContact(const Engine::Collider2D& collider, Vector2 direction, Vector2 tangent) {
    Ref<DM::Tile> tile = collider.GetComponent<DM::Tile>();
    if (!tile) return false;
    Ref<DM::TileData> data = tile->data();
    return data && data->isGrindable && Vector2::Angle(direction, tangent) < DM::Projectile::kGrindAngle;
}

// The cast's hits without the tiles this forecast has broken: what the game's
// cast would report once those tiles are hidden.
std::vector<Engine::RaycastHit2D> Cast(Vector2 from, float radius, Vector2 direction, float distance, int32_t mask,
                                       const FlightWorld& world) {
    std::vector<Engine::RaycastHit2D> hits = Engine::Physics2D::CircleCastAll(from, radius, direction, distance, mask);
    // remove_if keeps the remaining hits in cast order, which matters because callers take front()
    // as the contact.
    hits.erase(std::remove_if(hits.begin(), hits.end(),
                              [&](const Engine::RaycastHit2D& hit) { return !hit.collider || world.IsGone(*hit.collider); }),
               hits.end());
    return hits;
}

// Compares identity, so two Refs to the same entity match.
bool Lists(const std::vector<Ref<DM::Entity>>& list, const Ref<DM::Entity>& entity) {
    for (const Ref<DM::Entity>& listed : list)
        if (listed.identity() == entity.identity()) return true;
    return false;
}

// One flight, good for a single Run: the counters are not reset and Finish moves the path out. It
// holds references, so the start and the world must outlive it.
class Flight {
public:
    Flight(const FlightStart& start, FlightWorld& world) : s_(start), world_(world) {}

    ShotPath Run() {
        pos_ = s_.position;
        moveDir_ = s_.direction;
        path_.points.push_back(pos_);
        // Without steps or direction the path is one point, with zero frames and no call to the
        // world.
        if (s_.steps <= 0 || s_.direction == Vector2::zero()) return Finish();
        stepsRemaining_ = s_.steps;
        totalDistance_ = static_cast<float>(s_.steps) * s_.stepSize;
        speedMultiplier_ = s_.speedMultiplier;
        float movePerSecond = s_.startSpeed;
        float timeScale = s_.baseShotSpeed + s_.speedBoost;
        // Enough frames for any range; a shot that makes no headway stops here.
        const int32_t frameLimit = 600 + s_.steps * 20;
        for (int32_t frame = 0; stepsRemaining_ > 0 && frame < frameLimit; ++frame) {
            engineTime_ = static_cast<float>(frame) * s_.engineDt;
            timeScale += s_.speedGainPerSecond * s_.dt;
            // With the header's default values the first frame has timeScale 2.5125 and k about
            // 0.0628. The speed rises to about 5628 and the shot moves about 353 units, so one
            // frame can cross several steps.
            const float k = s_.dt * timeScale * s_.projectileSpeed;
            movePerSecond += s_.acceleration * k;
            // The cap lets the shot go one unit beyond its range, because a boundary counts only
            // once it is passed. Three steps of 100 may reach 301; halting at exactly 300 would
            // leave the third step uncounted.
            frameMove_ = std::min(k * movePerSecond * speedMultiplier_, (totalDistance_ - distanceMoved_) + 1.0f);
            frameImpacts_.clear();
            const size_t first = path_.impacts.size();
            const size_t firstBoundary = path_.boundaries.size();
            // Only a grind can leave part of frameMove_ for another pass; a bounce, a pierce or
            // free flight sets it to zero.
            for (int32_t sub = 0; frameMove_ > 0.0f && sub < DM::Projectile::kMaxSubSteps; ++sub) SubStep();
            bool contact = false;
            // Contacts join the path after the sub-steps, so they carry the step count of the
            // frame's end. The index counts recorded_ only, so step re-raises take no number of
            // their own.
            for (ForecastImpact& impact : frameImpacts_) {
                impact.index = static_cast<int32_t>(recorded_.size());
                impact.stepsMoved = stepsMoved_;
                if (impact.isBounce) impact.bounceIndex = path_.bounces++;
                recorded_.push_back(impact);
                // The speed is set, not scaled, and acceleration builds on it again from the next
                // frame. A pierce leaves it alone.
                if (impact.isBounce || impact.isGrind) movePerSecond = s_.speedAfterImpact;
                path_.impacts.push_back(impact);
                contact = true;
            }
            ++path_.frames;
            // Frames without a new impact or boundary skip the world, so its reactions cannot rely
            // on one call per frame.
            if (path_.impacts.size() > first || path_.boundaries.size() > firstBoundary) {
                FlightChange change;
                change.stepsRemaining = stepsRemaining_;
                world_.OnFrame(path_, first, firstBoundary, change);
                // Steps added during flight widen the range by the change times the step.
                totalDistance_ += static_cast<float>(change.stepsRemaining - stepsRemaining_) * s_.stepSize;
                // The range is widened first because that needs the old count: going from 3 to 5
                // steps of 100 adds 200 units. The stop comes afterwards, so it wins over added
                // steps.
                stepsRemaining_ = change.stepsRemaining;
                speedMultiplier_ *= change.speedFactor;
                if (change.stop) stepsRemaining_ = 0;
                if (change.facing) moveDir_ = *change.facing;
            }
            if (contact && s_.stopsAtFirstImpact) stepsRemaining_ = 0;
        }
        return Finish();
    }

private:
    ShotPath Finish() {
        path_.end = pos_;
        path_.endDir = moveDir_;
        path_.stepsMoved = stepsMoved_;
        return std::move(path_);
    }

    void SubStep() {
        const Vector2 start = pos_;
        const Vector2 startDir = moveDir_;
        const float move = frameMove_;
        // Both casts cover the same stretch before anything moves. A bounce hit takes precedence,
        // and the pierces found on that stretch are then ignored.
        std::vector<Engine::RaycastHit2D> bounces = Cast(pos_, s_.radius, moveDir_, move, s_.bounceMask, world_);
        std::vector<Engine::RaycastHit2D> pierces = Cast(pos_, s_.radius, moveDir_, move, s_.pierceMask, world_);
        if (!bounces.empty()) {
            const Engine::RaycastHit2D& hit = bounces.front();
            const float contactDistance = Vector2::Distance(start, hit.centroid);
            const Vector2 tangent = AlongSurface(moveDir_, hit.normal);
            const bool grind = IsGrindContact(*hit.collider, moveDir_, tangent);
            const Vector2 preImpactDir = moveDir_;
            Vector2 newDir;
            if (grind) {
                if (!isGrinding_) isGrinding_ = true;
                lastGrindContact_ = engineTime_;
                // A grind spends only the way to the contact: with 300 to go and contact at 120,
                // 180 remain for the next sub-step along the tangent.
                frameMove_ -= contactDistance;
                newDir = tangent * moveDir_.magnitude();
            } else {
                // A bounce gives up what was left of the frame's move; the shot leaves in its new
                // direction in the next frame.
                frameMove_ = 0.0f;
                // The predicted direction serves only until a bounce has been counted, and not
                // when the shot already flies that way, since it would then keep heading into the
                // same surface.
                const bool followAim = path_.bounces == 0 && s_.firstBounce && *s_.firstBounce != preImpactDir;
                newDir = followAim ? *s_.firstBounce : DM::GameManager::BounceAndSnapVectorOffOfSurface(moveDir_, hit.normal);
            }
            moveDir_ = newDir;
            // One unit off the surface along the normal, so that the next cast does not start in
            // contact with it.
            pos_ = hit.centroid + hit.normal * 1.0f;
            // While a grind lasts, contacts turn the shot but raise no impact, so they do not add
            // to the bounce count either.
            if (!isGrinding_) {
                ForecastImpact impact;
                impact.pos = pos_;
                impact.preDir = preImpactDir;
                impact.postDir = moveDir_;
                impact.normal = hit.normal;
                impact.isGrind = grind;
                impact.isBounce = !grind && preImpactDir != moveDir_;
                impact.didHitArena = hit.collider->CompareTag(DM::Projectile::kArenaWallTag);
                if (Ref<DM::Entity> entity = hit.collider->GetComponent<DM::Entity>()) impact.hits.push_back(entity);
                frameImpacts_.push_back(std::move(impact));
            }
        } else if (!pierces.empty()) {
            // Hits beyond the buffer's size are dropped before they are read, so they affect
            // neither the entities, the arena flag nor hitCount.
            if (pierces.size() > static_cast<size_t>(DM::Projectile::kPierceHitBuffer))
                pierces.resize(static_cast<size_t>(DM::Projectile::kPierceHitBuffer));
            std::vector<Ref<DM::Entity>> found;
            bool arena = false;
            for (const Engine::RaycastHit2D& hit : pierces) {
                if (hit.collider->CompareTag(DM::Projectile::kArenaWallTag)) arena = true;
                Ref<DM::Entity> entity = hit.collider->GetComponent<DM::Entity>();
                // An entity hit through several colliders is listed once, though hitCount counts
                // those hits separately.
                if (entity && !Lists(found, entity)) found.push_back(entity);
            }
            // Nothing here stops the shot, so it covers the full move, and the impact's position
            // is the end of that move rather than the point of entry.
            pos_ = start + moveDir_ * move;
            frameMove_ = 0.0f;
            ForecastImpact impact;
            impact.pos = pos_;
            impact.preDir = moveDir_;
            impact.postDir = moveDir_;
            impact.normal = -moveDir_;
            impact.isPierce = true;
            impact.didHitArena = arena;
            impact.hitCount = static_cast<int32_t>(pierces.size());
            // Only entities not linked to one already in touching_ count as entered, so staying
            // inside a body over several frames raises one impact.
            for (const Ref<DM::Entity>& entity : found) {
                bool touching = false;
                for (const Ref<DM::Entity>& touched : touching_)
                    if (DM::Entity::IsLinked(touched, entity)) touching = true;
                if (!touching) impact.hits.push_back(entity);
            }
            // The whole list is kept, including bodies that raised nothing now; otherwise a body
            // still being crossed would count as new in the next frame.
            touching_ = found;
            if (!impact.hits.empty()) frameImpacts_.push_back(std::move(impact));
        } else {
            pos_ = start + moveDir_ * move;
            frameMove_ = 0.0f;
            // Free flight means the shot has left the bodies it was in, so meeting one again
            // raises a new impact.
            touching_.clear();
        }
        // Tested after the contact handling, so a grind contact in this sub-step has already
        // renewed the time.
        if (isGrinding_ && engineTime_ > lastGrindContact_ + DM::Projectile::kGrindLapse) isGrinding_ = false;
        path_.points.push_back(pos_);
        CrossBoundaries(start, startDir);
    }

    // Cuts the sub-step's real displacement at the step boundaries. With steps of 100, 80 already
    // moved and a length of 250, it crosses 100, 200 and 300 after 20, 120 and 220 units, then
    // adds the last 30 for a total of 330.
    void CrossBoundaries(Vector2 start, Vector2 startDir) {
        const Vector2 endPos = pos_;
        const Vector2 endDir = moveDir_;
        const float length = Vector2::Distance(start, endPos);
        float remaining = length;
        while (distanceMoved_ + remaining > static_cast<float>(stepsMoved_ + 1) * s_.stepSize) {
            ++stepsMoved_;
            --stepsRemaining_;
            const float x = static_cast<float>(stepsMoved_) * s_.stepSize - distanceMoved_;
            distanceMoved_ += x;
            remaining -= x;
            const Vector2 here = start + (endPos - start) * (1.0f - remaining / length);
            moveDir_ = startDir;
            path_.boundaries.push_back(here);
            RaisePierces(here);
        }
        distanceMoved_ += remaining;
        pos_ = endPos;
        moveDir_ = endDir;
    }

    // A boundary crossed inside a body passed through raises its entry again.
    void RaisePierces(Vector2 here) {
        for (const Ref<DM::Entity>& inside : touching_) {
            if (!inside) continue;
            Ref<Engine::Collider2D> body = inside->GetComponent<Engine::Collider2D>();
            if (!body || !body->OverlapPoint(here)) continue;
            const ForecastImpact* entry = nullptr;
            // Searches backwards for the latest entry. This frame's contacts are not in recorded_
            // yet, so a body first entered in this frame is skipped.
            for (auto it = recorded_.rbegin(); it != recorded_.rend() && !entry; ++it)
                if (it->isPierce && Lists(it->hits, inside)) entry = &*it;
            if (!entry) continue;
            // The copy keeps the entry's index, directions and full hit list; only its place, step
            // count and flag differ.
            ForecastImpact copy = *entry;
            copy.pos = here;
            copy.isStepInside = true;
            copy.stepsMoved = stepsMoved_;
            path_.impacts.push_back(std::move(copy));
        }
    }

    const FlightStart& s_;
    FlightWorld& world_;
    ShotPath path_;
    // The path's own record: contacts of earlier frames (step re-raises look here).
    std::vector<ForecastImpact> recorded_;
    std::vector<ForecastImpact> frameImpacts_;
    // Bodies found by the latest pierce cast; a bounce leaves the list as it was.
    std::vector<Ref<DM::Entity>> touching_;
    Vector2 pos_;
    Vector2 moveDir_;
    float frameMove_ = 0.0f;
    float speedMultiplier_ = 1.0f;
    float distanceMoved_ = 0.0f;
    float totalDistance_ = 0.0f;
    int32_t stepsMoved_ = 0;
    int32_t stepsRemaining_ = 0;
    bool isGrinding_ = false;
    float lastGrindContact_ = 0.0f;
    float engineTime_ = 0.0f;
};

} // namespace

// Without game settings the defaults of FlightStart stand. Direction and steps are not filled in,
// so a start passed on unchanged ends at its first point.
FlightStart FlightFor(const DM::Projectile& projectile, const DM::PlayerAbility& ability) {
    FlightStart start;
    const Engine::Vector3 p = projectile.transform()->position();
    start.position = Vector2(p.x, p.y);
    start.radius = projectile.radius ? static_cast<float>(projectile.radius->amount())
                                     : static_cast<float>(projectile.startRadius);
    Ref<DM::GameSettings> settings = DM::GameSettings::I();
    if (settings) {
        start.stepSize = settings->stepSize;
        start.baseShotSpeed = settings->baseShotSpeed;
        start.speedGainPerSecond = settings->shotSpeedGainPerSecond;
        start.pierceMask = settings->passThroughLayers.value();
    }
    // The mask the shot will have once the ability aims it.
    DM::CollisionValue collision;
    // The mask is built in a local value, base first and then the ability's modifier, which leaves
    // the projectile's own collision as it is.
    if (settings && settings->baseCollision) collision.AddModifier(settings->baseCollision);
    const std::shared_ptr<DM::PlayerAbilityProjectile>& data = ability.projectileData;
    if (data && data->doesModifyCollision && data->collisionModifier) collision.AddModifier(data->collisionModifier);
    start.bounceMask = collision.layerMask();
    start.startSpeed = projectile.startSpeed;
    start.acceleration = projectile.acceleration;
    start.speedAfterImpact = projectile.speedAfterImpact;
    // The ability sets the avatar's multiplier when it starts, a spawned shot's when it spawns it.
    start.speedMultiplier = data ? data->speedMultiplier : projectile.speedMultiplier;
    start.stopsAtFirstImpact = data && !data->continuesAfterImpact;
    start.projectileSpeed = DM::Projectile::projectileSpeedMultiplier();
    start.engineDt = Engine::Time::deltaTime() > 0.0f ? Engine::Time::deltaTime() : 1.0f / 60.0f;
    // The clock may stand for a hit's moment; the shot flies at its running pace.
    start.dt = DM::World::isFrozen() ? start.engineDt * 1.5f : DM::World::deltaTime();
    // A dt of zero would hold the shot in place until the frame limit. At an engine frame of 1/60
    // the fallback is 0.025.
    if (start.dt <= 0.0f) start.dt = start.engineDt * 1.5f;
    return start;
}

DM::AimData PreviewAim(const DM::Projectile& projectile, Vector2 direction, const DM::PlayerAbility& ability,
                       int32_t steps) {
    DM::AimData aim;
    Ref<DM::GameSettings> settings = DM::GameSettings::I();
    const float range = static_cast<float>(steps) * (settings ? settings->stepSize : 100.0f);
    const float offset = projectile.shootModifications ? projectile.shootModifications->angleOffset : 0.0f;
    // The offset is added to the angle, so the preview may point elsewhere than the direction
    // passed in; aim.direction holds the turned one.
    const Vector2 aimed = Kelmo::ZeRere2D::GetVector(Kelmo::ZeRere2D::GetAngle(direction) + offset, 1.0f);
    const Engine::Vector3 p = projectile.transform()->position();
    aim.startPos = Vector2(p.x, p.y);
    aim.direction = aimed;
    const int32_t mask = projectile.collision ? projectile.collision->layerMask() : 0;
    Engine::RaycastHit2D hit = projectile.Raycast(aimed, range, mask);
    if (hit) {
        const Vector2 tangent = AlongSurface(aimed, hit.normal);
        aim.isGrind = IsGrindContact(*hit.collider, aimed, tangent);
        aim.postDir = aim.isGrind ? tangent * aimed.magnitude()
                                  : DM::GameManager::BounceAndSnapVectorOffOfSurface(aimed, hit.normal);
        aim.showBounce = ability.projectileData && ability.projectileData->continuesAfterImpact;
        // The same one-unit push as in the flight, so the previewed end matches where the shot is
        // placed after contact.
        aim.endPos = hit.centroid + hit.normal * 1.0f;
        // With a range of 500 and a hit at 320, 180 units remain.
        aim.remainingDistance = range - hit.distance;
    } else {
        aim.showBounce = false;
        aim.postDir = aimed;
        aim.endPos = aim.startPos + aimed * range;
        aim.remainingDistance = 0.0f;
    }
    // Comes last to override the choice above. postDir stays filled in, but FlightFromAim then
    // sets no first bounce.
    if (projectile.avatar && projectile.avatar->GetStatusEffectOfType<DM::DazedStatus>()) aim.showBounce = false;
    aim.radius = projectile.radius ? static_cast<float>(projectile.radius->amount()) : static_cast<float>(projectile.startRadius);
    aim.aoeData = projectile.aoeData;
    aim.ability = Ref<DM::PlayerAbility>(const_cast<DM::PlayerAbility*>(&ability));
    return aim;
}

FlightStart FlightFromAim(const DM::Projectile& projectile, const DM::PlayerAbility& ability, const DM::AimData& aim,
                          int32_t steps) {
    FlightStart start = FlightFor(projectile, ability);
    start.position = aim.startPos;
    start.direction = aim.direction;
    // An aim without movement gets zero steps, which makes Run return at once.
    start.steps = aim.hasMovement() ? steps : 0;
    // The preview was cast with the projectile's own mask and radius.
    if (projectile.collision) start.bounceMask = projectile.collision->layerMask();
    start.radius = aim.radius;
    // Left empty otherwise, and the flight then works out its first bounce from the surface it
    // meets.
    if (aim.showBounce) start.firstBounce = aim.postDir;
    return start;
}

void PredictFirstBounce(FlightStart& start, const DM::PlayerAbility& ability, const FlightWorld& world) {
    // Cleared before the early returns, so a prediction made for another place cannot survive a
    // miss.
    start.firstBounce.reset();
    const float range = static_cast<float>(start.steps) * start.stepSize;
    if (range <= 0.0f) return;
    // Unlike PreviewAim, this cast skips tiles the world reports as gone.
    std::vector<Engine::RaycastHit2D> hits = Cast(start.position, start.radius, start.direction, range, start.bounceMask, world);
    if (hits.empty()) return;
    const Engine::RaycastHit2D& hit = hits.front();
    const Vector2 tangent = AlongSurface(start.direction, hit.normal);
    const bool grind = IsGrindContact(*hit.collider, start.direction, tangent);
    const Vector2 post =
        grind ? tangent * start.direction.magnitude() : DM::GameManager::BounceAndSnapVectorOffOfSurface(start.direction, hit.normal);
    if (ability.projectileData && ability.projectileData->continuesAfterImpact) start.firstBounce = post;
}

ShotPath Forecast(const FlightStart& start, FlightWorld& world) { return Flight(start, world).Run(); }

} // namespace Runner
