/*
 * Scales its own transform to the fight avatar's pickup radius and tweens to the new size whenever
 * the stat's modifiers change. Awake subscribes to the projectile and the fight manager, then
 * binds to the stat; a fight's start repeats the binding and the update. boundStat_ remembers
 * which stat carries the subscription, so Unbind can reach it after the avatar has moved on to
 * another.
 */
#include "game/battle/avatar/PickupRadiusView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Shortcuts.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/PlayerStat.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/GameSettings.h"

namespace DM {

ENGINE_DEFINE_TYPE(PickupRadiusView, "DM") {}

using EndHandler = Projectile::EndMoveEvent::AsyncHandler;
using FightHandler = AsyncCallback<>::AsyncHandler;
using ChangedHandler = Engine::Action<>::Handler;

void PickupRadiusView::Awake() {
    projectile = GetComponentInParent<Projectile>();
    if (projectile) {
        // Only a ring with a Projectile above it is hidden. The subscription made next sits in the
        // projectile's event, so it can still call this inactive object and switch it on.
        gameObject()->SetActive(false);
        projectile->onEndMove->Add(EndHandler(this, &PickupRadiusView::OnProjectileEndMove));
    }
    if (Engine::Ref<FightManager> fight = FightManager::I())
        fight->onFightStart->Add(FightHandler(this, &PickupRadiusView::OnFightStart));
    Bind();
    // Starting from zero makes the first tween grow the ring from nothing.
    transform()->localScale(Engine::Vector3(0.0f, 0.0f, 0.0f));
    UpdatePickupRadiusView();
}

void PickupRadiusView::OnDestroy() {
    if (projectile) projectile->onEndMove->Remove(EndHandler(this, &PickupRadiusView::OnProjectileEndMove));
    if (Engine::Ref<FightManager> fight = FightManager::I())
        fight->onFightStart->Remove(FightHandler(this, &PickupRadiusView::OnFightStart));
    Unbind();
}

void PickupRadiusView::Bind() {
    // Dropping the old subscription first keeps repeated calls from stacking handlers, and leaves
    // nothing bound when there is no fight or avatar.
    Unbind();
    Engine::Ref<FightManager> fight = FightManager::I();
    if (!fight || !fight->avatar()) return;
    boundStat_ = fight->avatar()->pickupRadius();
    if (boundStat_) boundStat_->onModifiersChanged += ChangedHandler(this, &PickupRadiusView::OnPickupRadiusModifiersChanged);
}

void PickupRadiusView::Unbind() {
    if (boundStat_) boundStat_->onModifiersChanged -= ChangedHandler(this, &PickupRadiusView::OnPickupRadiusModifiersChanged);
    boundStat_ = nullptr;
}

void PickupRadiusView::UpdatePickupRadiusView() {
    Engine::Ref<FightManager> fight = FightManager::I();
    if (!fight || !fight->avatar()) return;
    Engine::Ref<Avatar> avatar = fight->avatar();
    Engine::Ref<GameSettings> settings = GameSettings::I();
    if (!settings) throw Engine::InvalidOperationException("PickupRadiusView: the game settings are not available.");
    const std::shared_ptr<PlayerStat> stat = avatar->pickupRadius();
    // The stat works in whole steps and stepSize turns them into a length: a base of 2 with a +1
    // modifier gives 3 steps, and at a stepSize of 0.5 the scale becomes 1.5. Without a stat the
    // base is used unchanged.
    const int32_t steps = stat ? stat->Calculate(avatar->basePickupRadius) : avatar->basePickupRadius;
    const float size = static_cast<float>(steps) * settings->stepSize;
    // A tween still running would compete with the new one for the same scale, so it is stopped
    // first.
    Engine::DOKill(transform());
    Engine::DOScale(transform(), Engine::Vector3(size, size, size), kTweenSeconds);
}

void PickupRadiusView::OnPickupRadiusModifiersChanged() { UpdatePickupRadiusView(); }

Engine::Task<> PickupRadiusView::OnProjectileEndMove(Engine::Ref<Projectile>, std::shared_ptr<MovePath>) {
    gameObject()->SetActive(true);
    return Engine::CompletedTask();
}

Engine::Task<> PickupRadiusView::OnFightStart() {
    Bind();
    UpdatePickupRadiusView();
    return Engine::CompletedTask();
}

} // namespace DM
