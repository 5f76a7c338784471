/*
 * Binds an essence to an avatar and turns a projectile's hit into a run of the essence's rule.
 * SetAvatar has to come before Apply, which reads the avatar's statuses and throws without one.
 * Apply then reaches OnAoeOverlap by one of two paths: through the overlap event of a spawned area
 * when aoePrefab is set, or directly with the impact's hit entities. OnDestroy ends the two
 * subscriptions made by SetAvatar.
 */
#include "game/battle/avatar/Essence.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/StymiedStatus.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/Entity.h"
#include "game/data/EssenceData.h"

namespace DM {

ENGINE_DEFINE_TYPE(Essence, "DM") {
    type.Field("data", &Essence::data);
    type.Field("aoePrefab", &Essence::aoePrefab);
    type.Field("activations", &Essence::activations);
}

namespace {
using AbilityEvent = AsyncCallback<Engine::Ref<PlayerAbility>>;
using OverlapHandler = AreaOfEffect::OverlapEvent::AsyncHandler;
}  // namespace

void Essence::SetAvatar(Engine::Ref<Avatar> avatar_) {
    avatar = std::move(avatar_);
    avatar->onAbilityStart->Add(AbilityEvent::AsyncHandler(this, &Essence::OnAbilityStart));
    avatar->onAbilityEnd->Add(AbilityEvent::AsyncHandler(this, &Essence::OnAbilityEnd));
    transform()->SetParent(avatar->transform(), false);
    transform()->localPosition(Engine::Vector3::zero());
}

Engine::Task<> Essence::OnAbilityStart(Engine::Ref<PlayerAbility>) { return Engine::CompletedTask(); }

Engine::Task<> Essence::OnAbilityEnd(Engine::Ref<PlayerAbility>) { return Engine::CompletedTask(); }

// The fault travels in the returned task, so it surfaces where the task is awaited and not at the
// call.
Engine::Task<> Essence::OnAoeOverlap(std::shared_ptr<EntityList>) {
    return Engine::FromException(Engine::NotImplementedException(name() + ": an essence without a rule."));
}

Engine::Task<> Essence::Apply(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact) {
    if (!avatar) throw Engine::NullReferenceException(name() + ": an essence applies only once bound to an avatar.");
    // Tested before either path, so a stymied avatar spawns no area and needs neither projectile
    // nor impact.
    if (avatar->GetStatusEffectOfType<StymiedStatus>()) co_return;

    if (aoePrefab) {
        if (!projectile) throw Engine::NullReferenceException(name() + ": the essence's area needs the projectile.");
        Engine::Ref<AreaOfEffect> area = Engine::Object::Instantiate(aoePrefab);
        const Engine::Vector3 at = projectile->transform()->position();
        area->transform()->position(at);
        // Points the area's up axis along the flight: a moveDir of (1, 0) turns it to face right.
        area->transform()->up(Engine::Vector3(projectile->moveDir.x, projectile->moveDir.y, 0.0f));
        // Subscribed before the flash starts, otherwise overlaps raised during it would miss the
        // rule.
        area->onOverlapEnter->Add(OverlapHandler(this, &Essence::OnAoeOverlap));
        Engine::Task<> flashed = area->FlashAndDie();
        co_await flashed;
        co_return;
    }

    if (!impact) throw Engine::NullReferenceException(name() + ": an essence needs the impact it applies to.");
    // The rule gets a list of its own, so it can work through it without touching the impact's
    // record.
    auto entities = std::make_shared<EntityList>(impact->hitEntities);
    Engine::Task<> applied = OnAoeOverlap(entities);
    co_await applied;
}

void Essence::OnDestroy() {
    // An essence destroyed before SetAvatar has no subscriptions to end.
    if (!avatar) return;
    avatar->onAbilityStart->Remove(AbilityEvent::AsyncHandler(this, &Essence::OnAbilityStart));
    avatar->onAbilityEnd->Remove(AbilityEvent::AsyncHandler(this, &Essence::OnAbilityEnd));
}

} // namespace DM
