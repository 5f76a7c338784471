/*
 * Burns the part's entity by `damage` each time the beast announces the end of a regrowth, and
 * leaves when that entity dies. StartEvents subscribes the two handlers and StopEvents takes off
 * the same two, so a handler added in one must be removed in the other.
 */
#include "game/battle/avatar/AcidEssenceModifier.h"

#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/fight/Entity.h"
#include "game/core/MeshGenerator.h"
#include "game/core/SoundController.h"

namespace DM {

ENGINE_DEFINE_TYPE(AcidEssenceModifier, "DM") {
    type.Field("damage", &AcidEssenceModifier::damage);
    type.Field("damageSound", &AcidEssenceModifier::damageSound);
    type.Field("meshGenerator", &AcidEssenceModifier::meshGenerator);
}

namespace {
using DeathHandler = Entity::DeathEvent::AsyncHandler;
using PlainHandler = AsyncCallback<>::AsyncHandler;
}  // namespace

void AcidEssenceModifier::StartEvents() {
    SetupOverlay(meshGenerator);
    // The overlay is already set up here, so a redirect entity still gets it but never subscribes.
    if (isRedirectEntity()) return;
    Engine::Ref<Battle::Beast> beast = beastPart->beast();
    if (!beast) throw Engine::NullReferenceException(name() + ": acid needs its part's beast.");
    beast->onPostRegrow->Add(PlainHandler(this, &AcidEssenceModifier::OnBeastPostRegrow));
    beastPart->entity()->onDie->Add(DeathHandler(this, &AcidEssenceModifier::OnPartDie));
}

void AcidEssenceModifier::StopEvents() {
    // Teardown can come after the part or beast has gone, so a missing one ends quietly where
    // StartEvents would throw.
    if (!beastPart || !beastPart->beast() || isRedirectEntity()) return;
    beastPart->beast()->onPostRegrow->Remove(PlainHandler(this, &AcidEssenceModifier::OnBeastPostRegrow));
    beastPart->entity()->onDie->Remove(DeathHandler(this, &AcidEssenceModifier::OnPartDie));
}

Engine::Task<> AcidEssenceModifier::OnBeastPostRegrow() {
    // A call that arrives after the modifier was destroyed ends here, before beastPart is touched.
    if (!Engine::Ref<AcidEssenceModifier>(this)) co_return;
    SoundController::I().PlayOneShot(damageSound);
    Engine::Ref<Entity> entity = beastPart->entity();
    Engine::Task<std::shared_ptr<DamageRecord>> burnt = entity->Damage(damage, {}, nullptr, false, 0);
    co_await burnt;
    // A caller awaiting this task is held 0.125 seconds beyond the damage itself.
    Engine::WaitForSeconds pause(kDamagePause);
    co_await pause;
}

Engine::Task<> AcidEssenceModifier::OnPartDie(std::shared_ptr<DeathRecord>) {
    RemoveSelf();
    return Engine::CompletedTask();
}

} // namespace DM
