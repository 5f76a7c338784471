/*
 * Plays out a core's death in three steps, started by the entity's pre-death, death and post-death
 * events. An ordinary core pauses, then blasts the living parts of its bone and the linked bones,
 * then lets the bone die and reports to the beast. If the core's death ends the beast, the beast's
 * death animation and a collection of motes replace the pause and the blast. The later steps
 * depend on what the first one left in playedBeastDeath and on the blast mark in the damage
 * record.
 */
#include "game/battle/beast/BeastCore.h"

#include <vector>

#include "engine/async/WhenAll.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/MotePickup.h"
#include "game/battle/beast/BeastBone.h"
#include "game/battle/beast/BeastDeathEffect.h"
#include "game/battle/beast/BeastEffects.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastCore, "DM") {}

namespace {
using DeathHandler = Engine::Delegate<Engine::Task<>(std::shared_ptr<DeathRecord>)>;

// The entities of the active parts under `root`, appended in hierarchy order.
void CollectPartEntities(const Engine::Ref<BeastBone>& root, std::vector<Engine::Ref<Entity>>& into) {
    for (const auto& part : root->GetComponentsInChildren<BeastPart>()) into.push_back(part->entity());
}
} // namespace

void BeastCore::Awake() {
    BeastBreakable::Awake();
    bone_ = GetComponentInParent<BeastBone>();
    playedBeastDeath = false;
    if (beast()) beast()->allCores().Add(Engine::Ref<BeastCore>(this));
    // Logged but not fatal: the death and regeneration steps test the bone and leave out what
    // needs it.
    if (!bone_) Engine::Debug::LogError(Engine::String("Core " + name().str() + " has no bone."), this);
}

void BeastCore::OnEnable() {
    BeastBreakable::OnEnable();
    entity()->onPreDie->Add(DeathHandler(this, &BeastCore::OnPreDie));
    entity()->onDie->Add(DeathHandler(this, &BeastCore::OnDie));
    entity()->onPostDie->Add(DeathHandler(this, &BeastCore::OnPostDie));
}

void BeastCore::OnDisable() {
    BeastBreakable::OnDisable();
    if (!entity()) return;
    entity()->onPreDie->Remove(DeathHandler(this, &BeastCore::OnPreDie));
    entity()->onDie->Remove(DeathHandler(this, &BeastCore::OnDie));
    entity()->onPostDie->Remove(DeathHandler(this, &BeastCore::OnPostDie));
}

// A missing death or damage record counts as an ordinary death, so such a core still blasts.
bool BeastCore::IsBlastDeath(const std::shared_ptr<DeathRecord>& record) {
    return record && record->damageRecord && record->damageRecord->isCoreBlast;
}

Engine::Task<> BeastCore::OnPreDie(std::shared_ptr<DeathRecord> record) {
    Engine::Ref<Battle::Beast> owner = beast();
    Engine::Ref<BeastDeathEffect> effect = owner ? owner->deathEffect() : Engine::Ref<BeastDeathEffect>();
    // Applies to a vital core of a beast that is no longer alive, and only while the animation has
    // not begun. A further vital core dying after that takes the ordinary path below.
    if (tile()->data()->isVital && owner && !owner->isAlive() && effect && !effect->hasBegunDeathAnimation()) {
        // Set before the await and read by OnDie and OnPostDie, which then leave out the blast and
        // choose the longer wait.
        playedBeastDeath = true;
        // Motes lying about are cleared before the animation, so the ones OnDie collects have
        // appeared since.
        for (const auto& pickup : Engine::Object::FindObjectsOfType<MotePickup>())
            Engine::Object::Destroy(pickup->gameObject());
        Engine::Task<> played = effect->PlayDeathAnimation(Engine::Ref<BeastCore>(this), record);
        co_await played;
        co_return;
    }
    // A core caught in another core's blast gets no burst and no pause of its own.
    if (IsBlastDeath(record)) co_return;
    if (record && record->damageRecord) record->damageRecord->damageFlavor = 2;
    Engine::Ref<BattleEffects> effects = BeastEffects::Find();
    if (effects) BeastEffects::Burst(effects->corePreDeathParticlePool, tile()->GetCenter());
    Engine::Task<> paused = BeastEffects::WaitSeconds(kPreDeathPause);
    co_await paused;
}

Engine::Task<> BeastCore::OnDie(std::shared_ptr<DeathRecord> record) {
    if (playedBeastDeath) {
        Engine::Task<> paused = BeastEffects::WaitSeconds(1.0f);
        co_await paused;
        const auto& avatars = Avatar::enabledAvatars();
        // Null when no avatar is enabled; the pickups are started all the same.
        Engine::Ref<Entity> collector = avatars.Count() > 0 ? avatars[0]->entity() : Engine::Ref<Entity>();
        std::vector<Engine::Task<>> pickups;
        for (const auto& pickup : Engine::Object::FindObjectsOfType<MotePickup>())
            pickups.push_back(pickup->PickUp(collector));
        // The pickups are all started before this wait, so they run side by side rather than in
        // turn.
        Engine::Task<> collected = Engine::WhenAll(pickups);
        co_await collected;
        co_return;
    }
    // Ends the chain after one step: if core A's blast kills core B, B sets off no blast, and
    // parts reachable only through B's links are spared.
    if (IsBlastDeath(record)) co_return;

    Engine::Task<> delay = BeastEffects::WaitSeconds(kBlastDelay);
    co_await delay;
    Engine::Ref<BattleEffects> effects = BeastEffects::Find();
    if (effects) {
        BeastEffects::ShakeCamera(effects->coreExplosionShake, 1.0f);
        BeastEffects::Burst(effects->coreDeathParticlePool, tile()->GetCenter());
    }
    // Without a bone the shake and the burst still play, but there are no parts to blast.
    if (!bone_) co_return;

    std::vector<Engine::Ref<Entity>> entities;
    CollectPartEntities(bone_, entities);
    for (const auto& linked : bone_->linkedBones)
        if (linked) CollectPartEntities(linked, entities);
    // The living are picked out before the first Die call, so the list does not shift while the
    // blast takes effect. Entities already dead are not killed again.
    std::vector<Engine::Ref<Entity>> victims;
    for (const auto& victim : entities)
        if (victim && victim->isAlive()) victims.push_back(victim);

    const Engine::Vector2 center = tile()->GetCenter();
    // A single impact at the core's centre is shared by all victims, while each gets its own
    // damage record.
    auto impact = std::make_shared<ImpactRecord>(nullptr, center, Engine::Vector2(0, 0), Engine::Vector2(0, 0),
                                                 Engine::Vector2(0, 0), 0, false, false, true);
    Engine::Ref<IDamageDealer> dealer(Engine::Ref<BeastCore>(this));
    std::vector<Engine::Task<>> deaths;
    for (const auto& victim : victims) {
        auto damage = std::make_shared<DamageRecord>(dealer, victim, impact, 1);
        // Must be set before Die, because a victim that is a core reads the mark in its own death
        // handlers through IsBlastDeath.
        damage->isCoreBlast = true;
        deaths.push_back(victim->Die(dealer, false, false, true, damage));
    }
    Engine::Task<> blasted = Engine::WhenAll(deaths);
    co_await blasted;
}

Engine::Task<> BeastCore::OnPostDie(std::shared_ptr<DeathRecord> record) {
    // The bone's death is awaited first, so the beast hears of the core only after its bone is
    // done.
    if (bone_) {
        Engine::Task<> boneDied = bone_->Die(record);
        co_await boneDied;
    }
    // The beast's death takes precedence over the blast mark. A blasted core otherwise reports
    // without a pause, so a blast that kills three cores does not add three waits.
    float pause = kReportPause;
    if (playedBeastDeath) pause = kBeastDeathPause;
    else if (IsBlastDeath(record)) pause = 0.0f;
    if (pause > 0.0f) {
        Engine::Task<> paused = BeastEffects::WaitSeconds(pause);
        co_await paused;
    }
    Engine::Ref<Battle::Beast> owner = beast();
    if (!owner) co_return;
    Engine::Task<> reported = owner->OnCoreDie(Engine::Ref<BeastCore>(this), record);
    co_await reported;
}

void BeastCore::OnRegenerate() {
    // The bone is restored before the entity is revived; a core without a bone is still revived.
    if (bone_) bone_->Regenerate();
    Engine::Discard(entity()->Resurrect(0));
}

} // namespace DM
