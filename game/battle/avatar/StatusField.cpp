/*
 * Ties a circular field to the current fight and to the avatar's weapon controller, and applies
 * its effects when that controller announces a choice. Awake subscribes and registers at once,
 * even for a field that will be previewed, so isPreview alone keeps such a field from firing. Init
 * sets that flag and Activate clears it, each switching the visuals to match. The event leads
 * through OnBeginChoosingAction to TryApply, whose final destruction leads to OnDestroy and so out
 * of the fight's list.
 */
#include "game/battle/avatar/StatusField.h"

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/StatusFieldEffect.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/fight/FightManager.h"

namespace DM {

ENGINE_DEFINE_TYPE(StatusField, "DM") {
    type.Field("icon", &StatusField::icon);
    type.Field("color", &StatusField::color);
    type.Field("nameString", &StatusField::nameString);
    type.Field("description", &StatusField::description);
    type.Field("visualsParent", &StatusField::visualsParent);
    type.Field("areaCollider", &StatusField::areaCollider);
    type.Field("areaTransform", &StatusField::areaTransform);
    type.Field("iconRenderer", &StatusField::iconRenderer);
    type.Field("isPreview", &StatusField::isPreview);
}

using Handler = AsyncCallback<>::AsyncHandler;

namespace {

// The weapon controller of the fight's avatar, or none.
Engine::Ref<WeaponViewController> FightWeapon(const Engine::Ref<FightManager>& fight) {
    if (!fight || !fight->avatar()) return {};
    return fight->avatar()->weapon();
}

} // namespace

// The effects are collected and the icon is painted before the fight is looked up, so a field
// outside a fight still looks right but is neither registered nor subscribed.
void StatusField::Awake() {
    effects = GetComponentsInChildren<StatusFieldEffect>();
    if (iconRenderer) {
        iconRenderer->sprite(icon);
        iconRenderer->color(color);
    }
    Engine::Ref<FightManager> fight = FightManager::I();
    if (!fight) return;
    if (Engine::Ref<WeaponViewController> weapon = FightWeapon(fight))
        weapon->onBeginChoosingAction->Add(Handler(this, &StatusField::OnBeginChoosingAction));
    fight->AddStatusField(Engine::Ref<StatusField>(this));
}

// Mirrors Awake, with a handler built from the same object and method. Without a fight there is
// nothing to leave.
void StatusField::OnDestroy() {
    Engine::Ref<FightManager> fight = FightManager::I();
    if (!fight) return;
    if (Engine::Ref<WeaponViewController> weapon = FightWeapon(fight))
        weapon->onBeginChoosingAction->Remove(Handler(this, &StatusField::OnBeginChoosingAction));
    fight->RemoveStatusField(Engine::Ref<StatusField>(this));
}

void StatusField::Init(float radius) {
    if (areaCollider) areaCollider->radius(radius);
    // The collider takes a radius but the visual is scaled by its width: a radius of 1.5 gives a
    // scale of 3 on each axis.
    const float diameter = radius * 2.0f;
    if (areaTransform) {
        areaTransform->localScale(Engine::Vector3(diameter, diameter, diameter));
        SetShown(areaTransform->gameObject(), false);
    }
    isPreview = true;
    SetShown(visualsParent, false);
}

void StatusField::Activate() {
    isPreview = false;
    if (areaTransform) SetShown(areaTransform->gameObject(), true);
    SetShown(visualsParent, true);
}

Engine::Task<> StatusField::OnBeginChoosingAction() {
    Engine::Ref<FightManager> fight = FightManager::I();
    Engine::Ref<Avatar> avatar = fight ? fight->avatar() : Engine::Ref<Avatar>();
    Engine::Task<> applied = TryApply(avatar);
    co_await applied;
}

Engine::Task<> StatusField::TryApply(Engine::Ref<Avatar> avatar) {
    // Tested before the avatar, so a preview ignores the event even when the fight has no avatar;
    // a live field throws in that case.
    if (isPreview) co_return;
    if (!avatar) throw Engine::NullReferenceException("StatusField.TryApply needs an avatar.");
    const Engine::Vector3 at = avatar->transform()->position();
    // Only x and y count, since the collider is two-dimensional. A field without a collider holds
    // no point and stays.
    if (!areaCollider || !areaCollider->OverlapPoint(Engine::Vector2(at.x, at.y))) co_return;
    // A copy: an effect's handlers may destroy things on the way.
    std::vector<Engine::Ref<StatusFieldEffect>> toApply = effects;
    for (const Engine::Ref<StatusFieldEffect>& effect : toApply) {
        Engine::Task<> applied = effect->Apply(avatar);
        co_await applied;
    }
    // The whole object goes, not just this component, and it goes even when the effect list is
    // empty.
    Destroy(Engine::Ref<Engine::Object>(gameObject()));
}

void StatusField::SetShown(const Engine::Ref<Engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

} // namespace DM
