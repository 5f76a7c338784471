/*
 * Ties a tile's life to a one-shot attack through delegates. Start finds the entity and the beast,
 * subscribes the handlers and builds an inactive root that holds the visuals. The beast's
 * pre-resolve event then leads through OnBeastPreResolve into Fire, and its post-regrow event
 * shows the attack again. Death and resurrection switch the attack's whole object, while Show and
 * Hide are separate calls on the attack itself. OnDestroy has to remove the same target and method
 * pairs that Start added.
 */
#include "game/battle/beast/BeastThorn.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/ListField.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastThorn, "DM") {
    type.Field("attack", &BeastThorn::attack);
    type.Field("thornVisuals", &BeastThorn::thornVisuals);
    type.Field("thornVisualTarget", &BeastThorn::thornVisualTarget);
    type.Field("animationDuration", &BeastThorn::animationDuration);
}

namespace {
using DeathHandler = Engine::Delegate<Engine::Task<>(std::shared_ptr<DeathRecord>)>;
using PlainHandler = Engine::Delegate<Engine::Task<>()>;
} // namespace

// The tile's own centre may differ from the transform's position, which serves only when the
// object has no Tile.
Engine::Vector2 BeastThorn::TileCenter() {
    Engine::Ref<Tile> tile = GetComponent<Tile>();
    if (tile) return tile->GetCenter();
    const Engine::Vector3 at = transform()->position();
    return Engine::Vector2(at.x, at.y);
}

void BeastThorn::Start() {
    if (!attack) {
        Engine::Debug::LogWarning(Engine::String("Thorn " + name().str() + " has no attack."), this);
        return;
    }
    entity_ = GetComponent<Entity>();
    beast_ = GetComponentInParent<Battle::Beast>();
    if (!entity_ || !beast_) {
        Engine::Debug::LogError(Engine::String("Thorn " + name().str() + " needs an entity and a beast above it."), this);
        // Both are cleared together because OnDestroy tests each one alone; a reference left set
        // would make it remove handlers that were never added.
        entity_ = nullptr;
        beast_ = nullptr;
        return;
    }
    entity_->onDie->Add(DeathHandler(this, &BeastThorn::OnDie));
    entity_->onResurrect->Add(PlainHandler(this, &BeastThorn::OnResurrect));
    beast_->onPostRegrow->Add(PlainHandler(this, &BeastThorn::OnPostRegrowParts));
    beast_->onPreResolve->Add(PlainHandler(this, &BeastThorn::OnBeastPreResolve));

    attack->Hide();

    // The root stays inactive until Fire, so the visuals built under it are not seen while the
    // thorn waits.
    thornRoot_ = Engine::GameObject::New(kRootName);
    thornRoot_->transform()->SetParent(transform(), false);
    const Engine::Vector2 center = TileCenter();
    thornRoot_->transform()->position(Engine::Vector3(center.x, center.y, 0.0f));
    thornRoot_->SetActive(false);
    // The root sits at the tile's centre rather than at the thorn's origin, and this offset is
    // taken back out of each visual. With the root at local (2, 1, 0) a visual gets (-2, -1, 0).
    const Engine::Vector3 rootLocal = thornRoot_->transform()->localPosition();
    for (const Engine::Ref<Engine::GameObject>& prefab : thornVisuals) {
        if (!prefab) continue;
        Engine::Ref<Engine::GameObject> visual = Instantiate(prefab, thornRoot_->transform());
        // The visuals keep their authored place relative to the thorn.
        if (visual) visual->transform()->localPosition(Engine::Vector3(-rootLocal.x, -rootLocal.y, -rootLocal.z));
    }
}

void BeastThorn::OnDestroy() {
    if (entity_) {
        entity_->onDie->Remove(DeathHandler(this, &BeastThorn::OnDie));
        entity_->onResurrect->Remove(PlainHandler(this, &BeastThorn::OnResurrect));
    }
    if (beast_) {
        beast_->onPostRegrow->Remove(PlainHandler(this, &BeastThorn::OnPostRegrowParts));
        beast_->onPreResolve->Remove(PlainHandler(this, &BeastThorn::OnBeastPreResolve));
    }
}

// A list that already has entries is left alone, so visuals picked by hand survive. The name test
// is a case-sensitive substring match: "ThornLeft" is taken, "thorn" is not.
void BeastThorn::OnValidate() {
    if (thornVisuals.Count() > 0) return;
    Engine::Transform* own = transform();
    for (int32_t i = 0; i < own->childCount(); ++i) {
        Engine::Ref<Engine::GameObject> child(own->GetChild(i)->gameObject());
        const std::string& childName = child->name().str();
        if (childName.find(kVisualName) != std::string::npos || childName.find(kAltVisualName) != std::string::npos)
            thornVisuals.Add(child);
    }
}

Engine::Task<> BeastThorn::OnDie(std::shared_ptr<DeathRecord>) {
    if (attack) attack->gameObject()->SetActive(false);
    return Engine::CompletedTask();
}

Engine::Task<> BeastThorn::OnResurrect() {
    if (attack) attack->gameObject()->SetActive(true);
    return Engine::CompletedTask();
}

// The handler stays subscribed while the thorn is dead, so the life test keeps a spent thorn that
// did not regrow from showing its attack.
Engine::Task<> BeastThorn::OnPostRegrowParts() {
    if (attack && entity_ && entity_->isAlive()) attack->Show();
    return Engine::CompletedTask();
}

Engine::Task<> BeastThorn::OnBeastPreResolve() {
    if (!attack || !entity_ || !entity_->isAlive()) return Engine::CompletedTask();
    return Fire();
}

Engine::Task<> BeastThorn::Fire() {
    Engine::Ref<BeastThorn> self(this);
    // The local copy keeps the strike on the attack that was set when firing began, even if the
    // field changes during the waits.
    Engine::Ref<BeastAttack> fired = attack;
    fired->Hide();
    // The thorn spends itself; its death runs on while the visuals fly.
    Engine::FireAndForget(entity_->Die(nullptr, false, false, false, nullptr));
    if (!self) co_return;
    Engine::Ref<Engine::GameObject> root = thornRoot_;
    // The centre is read again here because the tile may have moved since Start placed the root.
    const Engine::Vector2 center = TileCenter();
    root->transform()->position(Engine::Vector3(center.x, center.y, 0.0f));
    root->SetActive(true);
    if (beast_) beast_->PlaySoundEvent(Engine::String(kFireSound));
    // The target becomes a world point once, before the flight, so later movement of the thorn
    // does not bend it. An unturned, unscaled thorn at (5, 3) with target (0, 2) sends its visuals
    // to (5, 5).
    const Engine::Vector3 target =
        transform()->TransformPoint(Engine::Vector3(thornVisualTarget.x, thornVisualTarget.y, 0.0f));
    auto flight = Engine::DOMove(root->transform(), target, animationDuration)->SetEase(Engine::Ease::Linear);
    Engine::Task<> flown = flight->AsyncWaitForCompletion();
    // The strike waits for the flight to end, so the attack triggers when the visuals arrive. The
    // root may be gone after these waits, hence the test before it is hidden.
    co_await flown;
    Engine::Task<> struck = fired->TriggerAttack();
    co_await struck;
    if (root) root->SetActive(false);
}

} // namespace DM
