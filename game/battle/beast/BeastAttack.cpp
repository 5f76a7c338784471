/*
 * Runs one beast attack from display to impact. Show and Hide switch the drawn area and, for
 * status-field attacks, create or destroy a preview; both the display and the strike depend on
 * canAttack, which counts living carriers. TriggerAttack wraps Strike, which refreshes the list of
 * entities in the area and then either damages them one by one or activates the preview. Carrier
 * deaths and resurrections arrive through handlers that are added on enable and removed on disable
 * or destruction, and they hide or show the attack again. Awake has to fetch the collider before
 * an evaluation can find anyone.
 */
#include "game/battle/beast/BeastAttack.h"

#include <cmath>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/ListField.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/StatusField.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastEffects.h"
#include "game/battle/beast/TileShape.h"
#include "game/battle/beast/TileShape_Circle.h"
#include "game/battle/fight/CollisionValue.h"
#include "game/core/MeshGenerator.h"
#include "game/state/BeastStats.h"

namespace DM {

// Only the five configured fields are registered; the cancel flag, the live preview and the cached
// lookups are runtime state.
ENGINE_DEFINE_TYPE(BeastAttack, "DM") {
    type.Field("attackType", &BeastAttack::attackType);
    type.Field("statusFieldPrefab", &BeastAttack::statusFieldPrefab);
    type.Field("attackingTiles", &BeastAttack::attackingTiles);
    type.Field("numAttackingEntitiesNecessary", &BeastAttack::numAttackingEntitiesNecessary);
    type.Field("attackShake", &BeastAttack::attackShake);
}

namespace {
using DeathHandler = Engine::Delegate<void(std::shared_ptr<DeathRecord>)>;
using PlainHandler = Engine::Delegate<void()>;
} // namespace

// The list is built once, so tiles changed after the first call are not picked up. A missing tile
// still adds an empty entry, which keeps the indexes in line with attackingTiles and counts
// towards the total in canAttack.
const Engine::List<Engine::Ref<Entity>>& BeastAttack::attackingEntities() const {
    if (!attackingEntities_) {
        attackingEntities_.emplace();
        for (const Engine::Ref<TileData>& tile : attackingTiles)
            attackingEntities_->Add(tile ? tile->entity() : Engine::Ref<Entity>());
    }
    return *attackingEntities_;
}

const Engine::List<Engine::Ref<Entity>>& BeastAttack::attackingEntities() {
    // The cast to const selects the other overload; without it this function would call itself
    // without end.
    return static_cast<const BeastAttack*>(this)->attackingEntities();
}

Engine::Ref<MeshGenerator> BeastAttack::meshGenerator() {
    // A failed lookup leaves the reference empty, so the next call searches again; only a found
    // component is kept.
    if (!meshGenerator_) meshGenerator_ = GetComponent<MeshGenerator>();
    return meshGenerator_;
}

Engine::Ref<TileShape_Circle> BeastAttack::circleShape() {
    if (!circleShape_) circleShape_ = GetComponent<TileShape_Circle>();
    return circleShape_;
}

Engine::Ref<Battle::Beast> BeastAttack::beast() {
    if (!beast_) beast_ = GetComponentInParent<Battle::Beast>();
    return beast_;
}

bool BeastAttack::isActive() const { return gameObject()->activeInHierarchy(); }

bool BeastAttack::canAttack() const {
    if (isCancelled) return false;
    const Engine::List<Engine::Ref<Entity>>& carriers = attackingEntities();
    int32_t alive = 0;
    for (const Engine::Ref<Entity>& carrier : carriers)
        if (carrier && carrier->isAlive()) ++alive;
    // With four carriers, a setting of 2 needs two alive, while 0 needs all four. An empty entry
    // can never be alive, so with 0 a single missing tile keeps the attack from firing. No
    // carriers and a setting of 0 gives 0 >= 0, which passes.
    const int32_t needed = numAttackingEntitiesNecessary == 0 ? carriers.Count() : numAttackingEntitiesNecessary;
    return alive >= needed;
}

void BeastAttack::Show() {
    const bool able = canAttack();
    // An attack that cannot fire is left exactly as it was; hiding it is the job of Hide, not of a
    // refused Show.
    if (!able) return;
    Engine::Ref<MeshGenerator> generator = meshGenerator();
    if (generator) {
        Engine::Ref<Engine::MeshRenderer> renderer = generator->meshRenderer();
        if (renderer) renderer->enabled(true);
    }
    // Set before the preview is attempted, so the attack counts as shown even if the circle shape
    // turns out to be missing.
    isShown_ = true;
    // A shown attack keeps the preview it has: a second one would be left
    // behind on the floor.
    if (attackType != AttackType::StatusField || statusField || !statusFieldPrefab) return;
    Engine::Ref<TileShape_Circle> circle = circleShape();
    if (!circle) {
        Engine::Debug::LogError(Engine::String("Status-field attack " + name().str() + " has no circle shape."), this);
        return;
    }
    const Engine::Vector2 center = circle->GetCenter();
    // The preview is created without a parent, at the circle's centre and at depth zero. This
    // attack is responsible for destroying it until Strike activates it.
    statusField = Instantiate(statusFieldPrefab, Engine::Vector3(center.x, center.y, 0.0f),
                              Engine::Quaternion::identity());
    // Previewed until the attack fires.
    if (statusField) statusField->Init(circle->radius);
}

void BeastAttack::Hide() {
    Engine::Ref<MeshGenerator> generator = meshGenerator();
    if (generator) {
        Engine::Ref<Engine::MeshRenderer> renderer = generator->meshRenderer();
        if (renderer) renderer->enabled(false);
    }
    isShown_ = false;
    DestroyPreview();
}

void BeastAttack::DestroyPreview() {
    if (!statusField) {
        statusField = nullptr;
        return;
    }
    // The object is fetched while the reference still holds, because clearing comes before
    // destruction. Destroying the object rather than the component removes the whole preview.
    Engine::Ref<Engine::GameObject> field = statusField->gameObject();
    statusField = nullptr;
    Destroy(field);
}

void BeastAttack::Cancel() {
    // With the flag set, canAttack answers false, so a carrier resurrected before the next trigger
    // cannot show the attack again.
    isCancelled = true;
    Hide();
}

Engine::Task<> BeastAttack::TriggerAttack() {
    // The attack may be destroyed while the strike is suspended, so this reference is tested
    // before the flag is written.
    Engine::Ref<BeastAttack> self(this);
    // The cancellation lasts exactly one trigger, whatever the trigger did.
    try {
        Engine::Task<> strike = Strike();
        co_await strike;
    } catch (...) {
        // A strike that throws must also use up the cancellation, otherwise the attack would stay
        // blocked for later turns. The exception still reaches the caller.
        if (self) self->isCancelled = false;
        throw;
    }
    if (self) self->isCancelled = false;
}

Engine::Task<> BeastAttack::Strike() {
    Engine::Ref<BeastAttack> self(this);
    // A cancelled or undermanned attack ends here without evaluating the area, dealing damage or
    // shaking the camera.
    if (!canAttack()) co_return;
    // Runs for every attack type, so overlappingEntities is up to date after a status-field attack
    // too.
    EvaluateAllOverlappingEntities();
    if (attackType == AttackType::Damage) {
        Engine::Ref<Battle::Beast> owner = beast();
        if (!owner || !owner->stats() || !owner->stats()->strength())
            throw Engine::InvalidOperationException(
                Engine::String("Attack " + name().str() + " has no beast strength to strike with."));
        const float strength = static_cast<float>(owner->stats()->strength()->amount());
        const float product = damageModifier_ * strength;
        // Fractions round up: strength 5 with a modifier of 0.5 gives 2.5 and deals 3, and
        // strength 1 gives 0.5 and still deals 1.
        const int32_t amount = static_cast<int32_t>(std::ceil(product));
        const Engine::List<Engine::Ref<Entity>>& carriers = attackingEntities();
        Engine::Ref<IDamageDealer> dealer;
        // The first carrier is credited with the damage whether or not it is alive; if it is
        // missing, the hits have no dealer.
        if (carriers.Count() > 0 && carriers[0]) dealer = Engine::Ref<IDamageDealer>(carriers[0]);
        // A copy: a hit's handlers may evaluate the area again.
        Engine::List<Engine::Ref<Entity>> targets = overlappingEntities_;
        for (const Engine::Ref<Entity>& target : targets) {
            if (!target) continue;
            Engine::Task<std::shared_ptr<DamageRecord>> hit = target->Damage(amount, dealer, nullptr, false, 0);
            // Each hit finishes before the next one starts, so the effects of one target's damage
            // are complete when the following target is struck.
            co_await hit;
        }
    } else if (attackType == AttackType::StatusField) {
        if (statusField) {
            // Live now: the field belongs to the fight and Hide leaves it.
            statusField->Activate();
            // Emptying the reference also lets a later Show create a new preview instead of
            // returning early.
            statusField = nullptr;
        }
    }
    // The hits above may have outlasted this attack, and attackShake is a member, so it is read
    // only after this test.
    if (!self) co_return;
    if (attackShake) BeastEffects::ShakeCamera(attackShake, 1.0f);
}

void BeastAttack::EvaluateAllOverlappingEntities() {
    Engine::Ref<Engine::GameObject> go = gameObject();
    // Only the object's own flag is remembered and restored, so the evaluation leaves it as it
    // found it.
    const bool wasActive = go->activeSelf();
    // A collider answers only while its object is active.
    if (!wasActive) go->SetActive(true);
    // Cleared before the collider test, so an attack without a collider reports nobody instead of
    // the previous result.
    overlappingEntities_.Clear();
    if (collider_) {
        for (const Engine::Ref<Entity>& entity : GetAllPossibleEntities()) {
            const Engine::Vector3 at = entity->transform()->position();
            // Only the entity's origin is tested, with its depth dropped: a body that reaches into
            // the area from outside is not hit.
            if (collider_->OverlapPoint(Engine::Vector2(at.x, at.y))) overlappingEntities_.Add(entity);
        }
    }
    if (!wasActive) go->SetActive(false);
}

Engine::List<Engine::Ref<Entity>> BeastAttack::GetAllPossibleEntities() {
    Engine::List<Engine::Ref<Entity>> entities;
    for (const Engine::Ref<Avatar>& avatar : Avatar::enabledAvatars()) {
        if (!avatar) continue;
        Engine::Ref<Entity> entity = avatar->entity();
        if (!entity) continue;
        bool seen = false;
        // Avatars can share an entity, and listing it twice would make one attack damage it twice.
        // Comparing identities keeps the first occurrence and its order.
        for (const Engine::Ref<Entity>& known : entities)
            if (known.identity() == entity.identity()) seen = true;
        if (!seen) entities.Add(entity);
    }
    return entities;
}

void BeastAttack::RefreshShape() {
    Engine::Ref<MeshGenerator> generator = meshGenerator();
    Engine::Ref<TileShape> shape = GetComponent<TileShape>();
    if (!generator || !shape) {
        Engine::Debug::LogError(Engine::String("Attack " + name().str() + " has no shape or mesh generator to refresh."),
                                this);
        return;
    }
    std::shared_ptr<TileShape::Path> inner = shape->GetInnerOutline();
    if (inner) {
        // The generator gets its own copy of the points, so later shape changes show only after
        // another refresh.
        generator->outline = std::make_shared<std::vector<Engine::Vector2>>(inner->begin(), inner->end());
    } else {
        generator->outline = nullptr;
    }
    generator->Generate();
}

void BeastAttack::Reset() {
    gameObject()->layer(static_cast<int32_t>(GameLayer::BeastAttack));
    Engine::Ref<TileShape> shape = GetComponent<TileShape>();
    if (shape) shape->hasMortar = false;
}

void BeastAttack::Awake() {
    collider_ = GetComponent<Engine::Collider2D>();
    overlappingEntities_.Clear();
}

void BeastAttack::OnEnable() { Subscribe(); }
void BeastAttack::OnDisable() { Unsubscribe(); }
void BeastAttack::OnDestroy() {
    Unsubscribe();
    // The preview has no parent that would take it along, so it would stay on the floor after the
    // attack is gone.
    DestroyPreview();
}

void BeastAttack::Subscribe() {
    // Without this guard a second call would add the handlers again and one Unsubscribe would no
    // longer balance them.
    if (isSubscribed_) return;
    isSubscribed_ = true;
    subscribed_.Clear();
    // Read from the tiles without filling the cache, which stays lazy for
    // whoever sets the tiles after the attack woke.
    for (const Engine::Ref<TileData>& tile : attackingTiles) {
        Engine::Ref<Entity> carrier = tile ? tile->entity() : Engine::Ref<Entity>();
        if (!carrier) continue;
        carrier->onDie->Add(DeathHandler(this, &BeastAttack::OnAttachedEntityDie));
        carrier->onResurrect->Add(PlainHandler(this, &BeastAttack::OnAttachedEntityResurrect));
        // Remembering the entity itself lets Unsubscribe reach the same carriers even if
        // attackingTiles has changed since.
        subscribed_.Add(carrier);
    }
}

void BeastAttack::Unsubscribe() {
    if (!isSubscribed_) return;
    isSubscribed_ = false;
    for (const Engine::Ref<Entity>& carrier : subscribed_) {
        if (!carrier) continue;
        // Removal relies on a newly built handler with the same object and method matching the one
        // that was added.
        carrier->onDie->Remove(DeathHandler(this, &BeastAttack::OnAttachedEntityDie));
        carrier->onResurrect->Remove(PlainHandler(this, &BeastAttack::OnAttachedEntityResurrect));
    }
    subscribed_.Clear();
}

void BeastAttack::OnAttachedEntityDie(std::shared_ptr<DeathRecord>) {
    // With three living carriers and two needed, the first death leaves 2 >= 2 and the attack
    // stays; the second leaves one and hides it.
    if (!canAttack()) Hide();
}

void BeastAttack::OnAttachedEntityResurrect() {
    if (canAttack()) Show();
}

} // namespace DM
