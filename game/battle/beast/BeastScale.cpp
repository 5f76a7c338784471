/*
 * Ties a scale to its entity's death and revival and enters it in its beast's list of scales. A
 * death is passed on to the beast and awaited, so the death handler finishes only after the beast
 * has dealt with it.
 */
#include "game/battle/beast/BeastScale.h"

#include "engine/core/GameObject.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastScale, "DM") { type.Field("startDead", &BeastScale::startDead); }

namespace {
using DeathHandler = Engine::Delegate<Engine::Task<>(std::shared_ptr<DeathRecord>)>;
using PlainHandler = Engine::Delegate<void()>;
} // namespace

void BeastScale::Awake() {
    // Must come first: entity() and beast(), used below, are filled in by the base class's Awake.
    BeastBreakable::Awake();
    entity()->onDie->Add(DeathHandler(this, &BeastScale::OnDie));
    entity()->onResurrect->Add(PlainHandler(this, &BeastScale::OnResurrect));
    if (beast()) beast()->allScales().Add(Engine::Ref<BeastScale>(this));
    appearance = beast() ? beast()->GetComponent<BeastAppearance>() : Engine::Ref<BeastAppearance>();
}

void BeastScale::OnDestroy() {
    if (!entity()) return;
    entity()->onDie->Remove(DeathHandler(this, &BeastScale::OnDie));
    entity()->onResurrect->Remove(PlainHandler(this, &BeastScale::OnResurrect));
}

void BeastScale::Setup() {
    BeastBreakable::Setup();
    if (startDead) {
        Engine::Ref<Entity> self = entity();
        // The scale is its own killer here, with no damage record, and Setup does not wait for the
        // death to finish.
        Engine::Discard(self->Die(self, false, false, false, nullptr));
    }
}

Engine::Task<> BeastScale::OnDie(std::shared_ptr<DeathRecord> /*record*/) {
    Engine::Ref<Battle::Beast> owner = beast();
    if (!owner) co_return;
    Engine::Task<> recorded = owner->OnScaleDestroyed(Engine::Ref<BeastScale>(this));
    co_await recorded;
}

void BeastScale::OnResurrect() { gameObject()->SetActive(true); }

} // namespace DM
