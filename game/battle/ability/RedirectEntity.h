#pragma once
// RedirectEntity: the entity of an extra tile of a beast part, standing for
// its target entity. It has no health of its own: it reports the target's
// health, block and life, forwards damage, death and resurrection to it,
// raises the target's attacked, damaged, death and resurrect events again as
// its own (the records still name the target), mirrors the target part's
// tile modifiers onto its own part, and counts as linked to its target. It
// takes no turns.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/battle/fight/Entity.h"

namespace DM {

class BeastBreakable;
class TileModifier;

class RedirectEntity : public Entity {
    ENGINE_TYPE(RedirectEntity, Entity)
public:
    // The tag a redirect takes when it is placed under a bone, and when it goes.
    static inline const Engine::String kRedirectTag = Engine::String("BeastRedirect");
    static inline const Engine::String kRemovedTag = Engine::String("Untagged");

    RedirectEntity() = default;

    // The entity that owns the health; must be set.
    Engine::Ref<Entity> targetEntity;
    // Copied into isInvulnerable at Start.
    bool startsInvulnerable = false;
    // The breakable parts of the target's object and of this one, found at Start.
    Engine::Ref<BeastBreakable> targetBreakable;
    Engine::Ref<BeastBreakable> ownBreakable;

    bool isAlive() const override;
    std::shared_ptr<Resource> health() const override;
    std::shared_ptr<Resource> block() const override;
    // None, and nothing done, when the impact already lists the target (it
    // takes that impact itself); otherwise the target's Damage with the same
    // arguments.
    Engine::Task<std::shared_ptr<DamageRecord>> Damage(int32_t amount, Engine::Ref<IDamageDealer> dealer,
                                                       std::shared_ptr<ImpactRecord> impact, bool ignoreBlock,
                                                       int32_t kind) override;
    Engine::Task<> Die(Engine::Ref<IDamageDealer> dealer, bool isDirectHit, bool skipAttackedEvent,
                       bool ignoreInvulnerability, std::shared_ptr<DamageRecord> damageRecord) override;
    Engine::Task<> Resurrect(int32_t newHealth) override;
    // No turn event and no block reset.
    Engine::Task<> StartTurn() override;
    Engine::Task<> EndTurn() override;

    // Relays of the target's events: each awaits this entity's own event.
    Engine::Task<> OnAttacked(std::shared_ptr<AttackRecord> record);
    Engine::Task<> OnDamaged(std::shared_ptr<DamageRecord> record);
    Engine::Task<> OnDie(std::shared_ptr<DeathRecord> record);
    Engine::Task<> OnResurrect();

    // Mirrors of the target part's modifiers. A copy is made from the
    // modifier's serialized fields under this part; a copy the part refuses
    // is destroyed. A removal takes away exactly the copy made for that
    // modifier, and nothing when there is none.
    void OnTargetTileModifierAdded(Engine::Ref<TileModifier> modifier);
    void OnTargetTileModifierRemoved(Engine::Ref<TileModifier> modifier);

    // Editor aids, also run when a redirect is read from content: under a
    // bone the object takes the redirect tag; a target's kind sets the
    // layer (12 core, 13 scale, 10 barrier), and a target that is itself a
    // redirect is warned about and lends its layer first.
    void Reset();
    void OnValidate();

protected:
    // Replaces the entity's own start-up: a redirect caches no avatar or projectile.
    void Awake() override {}
    void Start() override;
    void OnDestroy() override;

private:
    // Content reads finish with the editor's validation.
    void AfterFieldsRead();

    // The copies this redirect made, by the target's modifier they mirror.
    std::vector<std::pair<Engine::Ref<TileModifier>, Engine::Ref<TileModifier>>> mirrors_;
};

} // namespace DM
