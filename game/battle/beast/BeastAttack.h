#pragma once
// BeastAttack: one attack of a beast, keyed by its object's name: an area on
// the arena floor (a tile shape drawn by a mesh generator, with a collider of
// the same area) and the beast tiles that carry it. Shown while it can fire;
// when its animation event fires it strikes the avatars standing in the area,
// or turns its status-field preview live.
#include <cstdint>
#include <optional>

#include "engine/async/Task.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Collider2D.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/Entity.h"
#include "game/core/ShakeDefinition.h"

namespace DM {

namespace Battle {
class Beast;
}
class DeathRecord;
class MeshGenerator;
class StatusField;
class TileShape;
class TileShape_Circle;

// What a triggered attack does; other values do nothing.
enum class AttackType : int32_t {
    Damage = 0,       // hits the avatars in the area
    StatusField = 1,  // turns its status-field preview live
};

class BeastAttack : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastAttack, MonoBehaviour)
public:
    BeastAttack() = default;

    // Serialized.
    AttackType attackType = AttackType::Damage;
    // Shown as a preview while the attack is shown (status-field attacks).
    Engine::Ref<StatusField> statusFieldPrefab;
    // The beast tiles that carry the attack.
    Engine::List<Engine::Ref<TileData>> attackingTiles;
    // Living carriers needed to fire; 0 means all of them.
    int32_t numAttackingEntitiesNecessary = 0;
    // Juice: shaken when the attack fires; may be empty.
    Engine::Ref<ShakeDefinition> attackShake;

    // Set by Cancel; cleared when the next trigger ends.
    bool isCancelled = false;
    // The preview made by Show, until it fires or is hidden.
    Engine::Ref<StatusField> statusField;

    // The entities of attackingTiles in list order, built on first use.
    const Engine::List<Engine::Ref<Entity>>& attackingEntities();
    const Engine::List<Engine::Ref<Entity>>& attackingEntities() const;
    // The avatars' entities inside the area at the last evaluation.
    const Engine::List<Engine::Ref<Entity>>& overlappingEntities() const { return overlappingEntities_; }
    Engine::Ref<Engine::Collider2D> collider() const { return collider_; }
    // Looked up on first use.
    Engine::Ref<MeshGenerator> meshGenerator();
    Engine::Ref<TileShape_Circle> circleShape();
    Engine::Ref<Battle::Beast> beast();

    // Scales the damage the attack deals (Weak halves it).
    float damageModifier() const { return damageModifier_; }
    void damageModifier(float value) { damageModifier_ = value; }

    // The object is active in the hierarchy.
    bool isActive() const;
    // Not cancelled and enough carriers alive; one without carriers always may.
    virtual bool canAttack() const;
    // Draws the area (and makes the status-field preview) when the attack can
    // fire. Showing a shown attack keeps its preview.
    virtual void Show();
    // Hides the area and destroys an unfired preview with its object.
    virtual void Hide();
    bool isShown() const { return isShown_; }
    // Cancelled until the end of the next trigger; hidden now.
    void Cancel();
    // Strikes what stands in the area, one hit after another.
    virtual Engine::Task<> TriggerAttack();

    // Fills overlappingEntities with the avatars whose origin lies in the area.
    void EvaluateAllOverlappingEntities();
    // Every avatar's entity, once each: the only candidates of beast attacks.
    static Engine::List<Engine::Ref<Entity>> GetAllPossibleEntities();
    // Redraws the area after a shape value changed.
    void RefreshShape();

    // Editor reset: the attack layer, no mortar.
    void Reset();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnAttachedEntityDie(std::shared_ptr<DeathRecord> record);
    void OnAttachedEntityResurrect();
    void Subscribe();
    void Unsubscribe();
    void DestroyPreview();
    Engine::Task<> Strike();

    mutable std::optional<Engine::List<Engine::Ref<Entity>>> attackingEntities_;
    Engine::List<Engine::Ref<Entity>> overlappingEntities_;
    Engine::Ref<Engine::Collider2D> collider_;
    Engine::Ref<MeshGenerator> meshGenerator_;
    Engine::Ref<TileShape_Circle> circleShape_;
    Engine::Ref<Battle::Beast> beast_;
    // The entities subscribed to, so enabling and disabling stay balanced.
    Engine::List<Engine::Ref<Entity>> subscribed_;
    bool isSubscribed_ = false;
    float damageModifier_ = 1.0f;
    bool isShown_ = false;
};

} // namespace DM
