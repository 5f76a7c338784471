/*
 * Spreads the stars' angles once on waking, then hides its own object and listens to the avatar's
 * entity. The death and resurrect handlers only switch the object on and off, and the per-frame
 * update moves the stars while it is on. The subscriptions last until destruction, not until
 * disabling, because the death event has to reach a hidden object.
 */
#include "game/battle/avatar/AvatarKnockoutStars.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(AvatarKnockoutStars, "DM") {
    type.Field("avatar", &AvatarKnockoutStars::avatar);
    type.Field("stars", &AvatarKnockoutStars::stars);
    type.Field("speed", &AvatarKnockoutStars::speed);
    type.Field("radius", &AvatarKnockoutStars::radius);
    type.Field("yScale", &AvatarKnockoutStars::yScale);
}

using Engine::Mathf;

void AvatarKnockoutStars::Awake() {
    const auto count = static_cast<float>(stars.size());
    angles.assign(stars.size(), 0.0f);
    // Four stars get 0, 90, 180 and 270 degrees; with no stars the loop never divides by the zero
    // count.
    for (std::size_t i = 0; i < stars.size(); ++i) angles[i] = 360.0f / count * static_cast<float>(i);
    gameObject()->SetActive(false);
    if (!avatar) throw Engine::NullReferenceException("AvatarKnockoutStars '" + name() + "' has no avatar.");
    // The avatar's entity sits on the avatar's object; found directly in case the avatar has not woken yet.
    entity_ = avatar->GetComponent<Entity>();
    if (!entity_) throw Engine::NullReferenceException("AvatarKnockoutStars: the avatar has no entity.");
    entity_->onDie->Add(Entity::DeathEvent::SyncHandler(this, &AvatarKnockoutStars::OnDied));
    entity_->onResurrect->Add(Entity::TurnEvent::SyncHandler(this, &AvatarKnockoutStars::OnResurrect));
}

void AvatarKnockoutStars::OnDestroy() {
    // Empty when Awake threw before finding the entity, so nothing was subscribed.
    if (!entity_) return;
    entity_->onDie->Remove(Entity::DeathEvent::SyncHandler(this, &AvatarKnockoutStars::OnDied));
    entity_->onResurrect->Remove(Entity::TurnEvent::SyncHandler(this, &AvatarKnockoutStars::OnResurrect));
}

void AvatarKnockoutStars::OnDied(std::shared_ptr<DeathRecord>) { gameObject()->SetActive(true); }

void AvatarKnockoutStars::OnResurrect() { gameObject()->SetActive(false); }

void AvatarKnockoutStars::Update() {
    const float step = Engine::Time::deltaTime() * speed;
    for (std::size_t i = 0; i < stars.size() && i < angles.size(); ++i) {
        // Wraps in both directions: 350 + 20 gives 10, and with a negative speed 5 - 10 gives 355.
        angles[i] = Mathf::Repeat(angles[i] + step, 360.0f);
        const float radians = angles[i] * Mathf::Deg2Rad;
        // An empty slot still advances its angle. With the default radius and squash, 0 degrees
        // gives (0, 2.5) and 90 gives (5, 0), so positive speed runs clockwise.
        if (stars[i])
            stars[i]->localPosition(
                Engine::Vector3(Mathf::Sin(radians) * radius, yScale * radius * Mathf::Cos(radians), 0.0f));
    }
}

} // namespace DM
