/*
 * Pays a bonus to the fight's avatar when the entity of the marked part is hit. StartEvents
 * subscribes OnImpacted and StopEvents takes it off again. Each paying kind overrides OnImpacted
 * and follows one order: use the modifier up, start the gain, then stamp the amount.
 */
#include "game/battle/avatar/BaseBonusModifier.h"

#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"

namespace DM {

ENGINE_DEFINE_TYPE(BaseBonusModifier, "DM") { type.Field("material", &BaseBonusModifier::material); }
ENGINE_DEFINE_TYPE(BonusActionModifier, "DM") {}
ENGINE_DEFINE_TYPE(BonusAmmoModifier, "DM") { type.Field("amount", &BonusAmmoModifier::amount); }
ENGINE_DEFINE_TYPE(BonusChargeModifier, "DM") { type.Field("amount", &BonusChargeModifier::amount); }

namespace {
using ImpactHandler = Entity::ImpactEvent::AsyncHandler;
}  // namespace

void BaseBonusModifier::StartEvents() {
    if (isRedirectEntity()) return;
    // OnImpacted is virtual, so this one subscription reaches the override of the paying kind; the
    // kinds need no hook of their own.
    beastPart->entity()->onImpact->Add(ImpactHandler(this, &BaseBonusModifier::OnImpacted));
    beastPart->tile()->OverrideMaterial(material);
}

void BaseBonusModifier::StopEvents() {
    // The part is checked here because stopping can happen without one. The redirect test must
    // match StartEvents, so that only what was set up is undone.
    if (!beastPart || isRedirectEntity()) return;
    beastPart->entity()->onImpact->Remove(ImpactHandler(this, &BaseBonusModifier::OnImpacted));
    beastPart->tile()->ResetMaterial();
}

Engine::Task<> BaseBonusModifier::OnImpacted(std::shared_ptr<ImpactRecord>) {
    RemoveSelf();
    return Engine::CompletedTask();
}

bool BaseBonusModifier::UseUp() { return RemoveSelf(); }

Engine::Ref<Avatar> BaseBonusModifier::FightAvatar() {
    Engine::Ref<FightManager> fight = FightManager::I();
    // UseUp has already run when the paying kinds get here, so a throw leaves the tile used up and
    // unpaid.
    if (!fight || !fight->avatar()) throw Engine::NullReferenceException("A bonus tile pays the fight's avatar; there is none.");
    return fight->avatar();
}

Engine::Task<> BonusActionModifier::OnImpacted(std::shared_ptr<ImpactRecord>) {
    // A second impact in the frame the tile was used up pays nothing.
    if (!UseUp()) co_return;
    // The gain is not awaited, so the impact does not wait for whatever the gain sets off.
    Engine::FireAndForget(FightAvatar()->actions()->Gain(1));
    Stamp(kStampText, Engine::Color::yellow());
}

Engine::Task<> BonusAmmoModifier::OnImpacted(std::shared_ptr<ImpactRecord>) {
    // A second impact in the frame the tile was used up pays nothing.
    if (!UseUp()) co_return;
    Engine::FireAndForget(FightAvatar()->ammo()->Gain(amount));
    // With the default amount of 3 this stamps "+3 Ammo".
    Stamp(Engine::Format(Engine::String(kStampFormat), amount), Engine::Color::yellow());
}

Engine::Task<> BonusChargeModifier::OnImpacted(std::shared_ptr<ImpactRecord>) {
    // A second impact in the frame the tile was used up pays nothing.
    if (!UseUp()) co_return;
    Engine::FireAndForget(FightAvatar()->charge()->Gain(amount));
    Stamp(Engine::Format(Engine::String(kStampFormat), amount), Engine::Color::cyan());
}

} // namespace DM
