/*
 * Connects a brain to its beast's phase events and gives subclasses their helpers. Setup finds the
 * beast and adds one handler per event, each calling a virtual hook, and OnDestroy takes the same
 * handlers off. All the trigger overloads resolve their tile or part to an entity and end in Arm,
 * which stores a wrapped callback on that entity's trigger tile. When the trigger fires,
 * RunTrigger awaits the callback, the optional animation and the avatar's step out of overlaps in
 * that order. The brain itself keeps no list of armed tiles.
 */
#include "game/battle/beast/BeastBrain.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/beast/BasicBrain.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastCondition.h"
#include "game/battle/beast/BeastPart.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TriggerArea.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/VisualSettings.h"
#include "kelmo/helpers/ZeRereCollections.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastBrain, "DM") {}
ENGINE_DEFINE_TYPE(BasicBrain, "DM") { type.Field("notes", &BasicBrain::notes); }

namespace {

using PlainHook = Engine::Delegate<void()>;
using TextHook = Engine::Delegate<void(Engine::String)>;
using ConditionHook = Engine::Delegate<void(Engine::Ref<BeastCondition>)>;

Engine::Ref<Entity> EntityOf(const Engine::Ref<TileData>& tile) {
    // Failing here names the missing tile, where dereferencing it would give no hint of the cause.
    if (!tile) throw Engine::NullReferenceException("The trigger's tile is missing.");
    return tile->entity();
}

Engine::Ref<Entity> EntityOf(const Engine::Ref<BeastPart>& part) {
    if (!part) throw Engine::NullReferenceException("The trigger's part is missing.");
    return part->entity();
}

Engine::Task<> LeaveOverlapOfFightAvatar() {
    // The avatar is looked up when the step runs, after the callback, and not when the trigger was
    // armed.
    Engine::Ref<Avatar> avatar = FightManager::I()->avatar();
    Engine::Task<> left = avatar->LeaveOverlap();
    co_await left;
}

// What a fired trigger runs: the callback, (the triggered animation,) the
// physics sync so moved colliders count, then the avatar's step out of overlaps.
Engine::Task<> RunTrigger(BeastBrain::TriggerCallback callback, Engine::Ref<TriggerTile> trigger,
                          bool playTriggeredAnimation) {
    // The parameters are taken by value, so the coroutine keeps its own callback and trigger
    // reference while suspended, even if the callback re-arms the tile and replaces the wrapper
    // that started it.
    Engine::Task<> called = callback();
    co_await called;
    if (playTriggeredAnimation) {
        Engine::Ref<Battle::Beast> beast = trigger->beast();
        Engine::Task<> played = beast->PlayTriggeredAnimation();
        co_await played;
    }
    Engine::Physics2D::SyncTransforms();
    Engine::Task<> left = LeaveOverlapOfFightAvatar();
    co_await left;
}

} // namespace

void BeastBrain::Setup() {
    // The beast must sit on the same object, since it is dereferenced straight away. Call Setup
    // once per brain: nothing here prevents the handlers from being added a second time.
    beast_ = GetComponent<Battle::Beast>();
    Battle::Beast& b = *beast_;
    b.onStartTurn->Add(PlainHook(this, &BeastBrain::OnStartTurn));
    b.onPreSetup->Add(PlainHook(this, &BeastBrain::OnPreSetup));
    b.onPostSetup->Add(PlainHook(this, &BeastBrain::OnPostSetup));
    b.onPreResolve->Add(PlainHook(this, &BeastBrain::OnPreResolve));
    b.onPostResolve->Add(PlainHook(this, &BeastBrain::OnPostResolve));
    b.onEndTurn->Add(PlainHook(this, &BeastBrain::OnEndTurn));
    b.onCustomEvent->Add(TextHook(this, &BeastBrain::OnCustomEvent));
    b.onGainCondition->Add(ConditionHook(this, &BeastBrain::OnGainCondition));
}

void BeastBrain::OnDestroy() {
    // A brain whose Setup never ran has no beast and therefore no handlers to take off.
    if (!beast_) return;
    Battle::Beast& b = *beast_;
    b.onStartTurn->Remove(PlainHook(this, &BeastBrain::OnStartTurn));
    b.onPreSetup->Remove(PlainHook(this, &BeastBrain::OnPreSetup));
    b.onPostSetup->Remove(PlainHook(this, &BeastBrain::OnPostSetup));
    b.onPreResolve->Remove(PlainHook(this, &BeastBrain::OnPreResolve));
    b.onPostResolve->Remove(PlainHook(this, &BeastBrain::OnPostResolve));
    b.onEndTurn->Remove(PlainHook(this, &BeastBrain::OnEndTurn));
    b.onCustomEvent->Remove(TextHook(this, &BeastBrain::OnCustomEvent));
    b.onGainCondition->Remove(ConditionHook(this, &BeastBrain::OnGainCondition));
}

bool BeastBrain::IsAvatarInArea(ArenaArea area) const {
    Engine::Ref<FightManager> manager = FightManager::I();
    // The avatar's position is reduced to two dimensions here, so its depth plays no part in the
    // area test.
    const Engine::Vector2 point = manager->avatar()->transform()->position();
    return manager->arena->IsPointInArea(area, point);
}

bool BeastBrain::IsAvatarInArea(const Engine::Ref<TriggerArea>& area) const {
    if (!area) {
        Engine::Debug::LogError("Avatar area test without a trigger area.", this);
        return false;
    }
    return area->ContainsPoint(FightManager::I()->avatar()->transform()->position());
}

// A missing tile counts as not alive, so callers can pass an optional tile without testing it
// first.
bool BeastBrain::IsBeastPartAlive(const Engine::Ref<TileData>& tile) { return tile && tile->entity()->isAlive(); }

bool BeastBrain::IsBeastPartAlive(const Engine::Ref<BeastPart>& part) { return part && part->entity()->isAlive(); }

// A missing part or entity is a wiring fault of the brain's prefab: it is
// reported and skipped, so the turn goes on without the regrowth.
Engine::Task<> BeastBrain::RegenerateBeastPart(Engine::Ref<TileData> tile) {
    if (!tile) {
        Engine::Debug::LogError("A brain asked to regrow a missing tile; nothing regrows.");
        co_return;
    }
    Engine::Ref<Entity> entity = tile->entity();
    if (!entity) {
        Engine::Debug::LogError("A brain asked to regrow a tile without an entity; nothing regrows.", tile.get());
        co_return;
    }
    // A living part must not be resurrected, so asking for regrowth twice restores it only once.
    if (entity->isAlive()) co_return;
    Engine::Task<> back = entity->Resurrect(0);
    co_await back;
}

Engine::Task<> BeastBrain::RegenerateBeastPart(Engine::Ref<BeastPart> part) {
    if (!part) {
        Engine::Debug::LogError("A brain asked to regrow a missing part; nothing regrows.");
        co_return;
    }
    Engine::Ref<Entity> entity = part->entity();
    if (!entity) {
        Engine::Debug::LogError("A brain asked to regrow a part without an entity; nothing regrows.", part.get());
        co_return;
    }
    if (entity->isAlive()) co_return;
    Engine::Task<> back = entity->Resurrect(0);
    co_await back;
}

Engine::Ref<TileData> BeastBrain::ChooseValidTile(const Engine::List<Engine::Ref<TileData>>& tiles) {
    // Taking the first living tile of a shuffled list gives each living tile the same chance. With
    // A dead and B and C alive, B is returned when it comes before C, wherever A lands.
    Engine::List<Engine::Ref<TileData>> shuffled = Kelmo::ZeRere::ShuffleList(tiles);
    for (const auto& tile : shuffled) {
        if (!tile) continue;
        Engine::Ref<Entity> entity = tile->GetComponent<Entity>();
        if (entity && entity->isAlive()) return tile;
    }
    return {};
}

int32_t BeastBrain::GetStatusFieldCount() const { return FightManager::I()->statusFieldCount(); }

bool BeastBrain::HasTrigger(const Engine::Ref<Entity>& entity) {
    return static_cast<bool>(entity->GetComponent<TriggerTile>());
}
bool BeastBrain::HasTrigger(const Engine::Ref<TileData>& tile) { return HasTrigger(EntityOf(tile)); }
bool BeastBrain::HasTrigger(const Engine::Ref<BeastPart>& part) { return HasTrigger(EntityOf(part)); }

// Every AddTrigger and AddAttackTrigger overload ends here. An entity has at most one trigger made
// this way, so arming it again replaces the condition and the callback instead of adding a second
// trigger.
void BeastBrain::Arm(const Engine::Ref<Entity>& entity, TriggerCallback callback, TriggerCondition condition,
                     bool highlight, bool playTriggeredAnimation) {
    Engine::Ref<TriggerTile> trigger = entity->GetComponent<TriggerTile>();
    if (!trigger) {
        trigger = entity->gameObject()->AddComponent<TriggerTile>();
        // The highlight request matters only when the trigger tile is created: arming first
        // without it and then with it leaves the material unchanged.
        if (highlight) trigger->tile()->OverrideMaterial(VisualSettings::I()->triggerTileMaterial);
    }
    trigger->condition = condition;
    trigger->eventType = TriggerEventType::Callback;
    // Each arming makes a new wrapper; its identity is the trigger tile.
    trigger->callback = TriggerCallback::Bind(trigger.get(), [callback, trigger, playTriggeredAnimation]() {
        return RunTrigger(callback, trigger, playTriggeredAnimation);
    });
}

void BeastBrain::AddTrigger(const Engine::Ref<Entity>& entity, TriggerCallback callback, TriggerCondition condition,
                            bool highlight) {
    // The final false leaves out the beast's triggered animation; the AddAttackTrigger overloads
    // pass true and are otherwise the same.
    Arm(entity, std::move(callback), condition, highlight, false);
}
void BeastBrain::AddTrigger(const Engine::Ref<TileData>& tile, TriggerCallback callback, TriggerCondition condition,
                            bool highlight) {
    Arm(EntityOf(tile), std::move(callback), condition, highlight, false);
}
void BeastBrain::AddTrigger(const Engine::Ref<BeastPart>& part, TriggerCallback callback, TriggerCondition condition,
                            bool highlight) {
    Arm(EntityOf(part), std::move(callback), condition, highlight, false);
}

void BeastBrain::AddAttackTrigger(const Engine::Ref<Entity>& entity, TriggerCallback callback,
                                  TriggerCondition condition, bool highlight) {
    Arm(entity, std::move(callback), condition, highlight, true);
}
void BeastBrain::AddAttackTrigger(const Engine::Ref<TileData>& tile, TriggerCallback callback,
                                  TriggerCondition condition, bool highlight) {
    Arm(EntityOf(tile), std::move(callback), condition, highlight, true);
}
void BeastBrain::AddAttackTrigger(const Engine::Ref<BeastPart>& part, TriggerCallback callback,
                                  TriggerCondition condition, bool highlight) {
    Arm(EntityOf(part), std::move(callback), condition, highlight, true);
}

void BeastBrain::RemoveTrigger(const Engine::Ref<Entity>& entity) {
    Engine::Ref<TriggerTile> trigger = entity->GetComponent<TriggerTile>();
    if (!trigger) return;
    // The tile is reached through the trigger, so it is fetched before the trigger is destroyed.
    Engine::Ref<Tile> tile = trigger->tile();
    Destroy(trigger);
    // The material is reset whether or not this trigger was highlighted, so another material
    // override on the tile may be lost as well.
    if (tile) tile->ResetMaterial();
}
void BeastBrain::RemoveTrigger(const Engine::Ref<TileData>& tile) { RemoveTrigger(EntityOf(tile)); }
void BeastBrain::RemoveTrigger(const Engine::Ref<BeastPart>& part) { RemoveTrigger(EntityOf(part)); }

} // namespace DM
