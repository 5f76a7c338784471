#pragma once
// BeastBrain: decides the beast's plan each round and reacts to its events.
// The beast asks it to plan, to set the turn up (start the animation of the
// plan) and to resolve; the phase events reach it as plain hooks that call
// its virtuals, so a subclass's override runs. It also offers its subclasses
// a toolkit: area tests on the avatar, part liveness and regeneration, and
// tile triggers, whose state lives on the tile (a TriggerTile), not here.
#include <cstdint>

#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/battle/beast/TriggerTile.h"
#include "game/battle/fight/Arena.h"

namespace DM {

class BeastCondition;
class BeastPart;
class Entity;
class TileData;
class TriggerArea;
namespace Battle {
class Beast;
}

class BeastBrain : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastBrain, MonoBehaviour)
public:
    using TriggerCallback = Engine::Delegate<Engine::Task<>()>;

    // Kept for beast designs; nothing makes or reads one.
    class Turn {};

    BeastBrain() = default;

    // The beast on the same object; set by Setup.
    Engine::Ref<Battle::Beast> beast() const { return beast_; }
    // The current plan: normally an animator trigger of the beast. Null at first.
    const Engine::String& plan() const { return plan_; }
    void plan(Engine::String value) { plan_ = std::move(value); }
    const Engine::String& previousPlan() const { return previousPlan_; }
    void previousPlan(Engine::String value) { previousPlan_ = std::move(value); }

    // Wires the eight hooks to the beast's events; OnDestroy unwires them.
    virtual void Setup();
    void OnDestroy() override;

    // Hooks (plain handlers of the beast's events).
    virtual void OnStartTurn() {}
    virtual void OnPreSetup() {}
    virtual void OnPostSetup() {}
    virtual void OnPreResolve() {}
    virtual void OnPostResolve() {}
    virtual void OnEndTurn() {}
    virtual void OnCustomEvent(Engine::String eventName) { static_cast<void>(eventName); }
    virtual void OnGainCondition(Engine::Ref<BeastCondition> condition) { static_cast<void>(condition); }

    // The turn, awaited by the beast's phases.
    virtual Engine::Task<> PlanTurn() { return Engine::CompletedTask(); }
    virtual Engine::Task<> SetupTurn() { return Engine::CompletedTask(); }
    virtual Engine::Task<> ResolveTurn() { return Engine::CompletedTask(); }

    // Toolkit.
    // The fight's avatar stands in the arena area (tested afresh each call).
    bool IsAvatarInArea(ArenaArea area) const;
    // Logs an error and answers false without an area.
    bool IsAvatarInArea(const Engine::Ref<TriggerArea>& area) const;
    static bool IsBeastPartAlive(const Engine::Ref<TileData>& tile);
    static bool IsBeastPartAlive(const Engine::Ref<BeastPart>& part);
    // Brings a dead part back at full health; a living part is left alone.
    static Engine::Task<> RegenerateBeastPart(Engine::Ref<TileData> tile);
    static Engine::Task<> RegenerateBeastPart(Engine::Ref<BeastPart> part);
    // A random tile of the list whose entity lives; null when none. The list is not changed.
    static Engine::Ref<TileData> ChooseValidTile(const Engine::List<Engine::Ref<TileData>>& tiles);
    // Status fields on the arena that are not previews.
    int32_t GetStatusFieldCount() const;

    static bool HasTrigger(const Engine::Ref<Entity>& entity);
    static bool HasTrigger(const Engine::Ref<TileData>& tile);
    static bool HasTrigger(const Engine::Ref<BeastPart>& part);
    // Arms (or re-arms) a trigger on the entity's object that awaits the
    // callback, syncs the physics transforms and moves the avatar out of any
    // overlap. Only a new trigger tile is highlighted.
    static void AddTrigger(const Engine::Ref<Entity>& entity, TriggerCallback callback, TriggerCondition condition,
                           bool highlight);
    static void AddTrigger(const Engine::Ref<TileData>& tile, TriggerCallback callback, TriggerCondition condition,
                           bool highlight);
    static void AddTrigger(const Engine::Ref<BeastPart>& part, TriggerCallback callback, TriggerCondition condition,
                           bool highlight);
    // As AddTrigger, with the beast's triggered animation played out after the callback.
    static void AddAttackTrigger(const Engine::Ref<Entity>& entity, TriggerCallback callback,
                                 TriggerCondition condition, bool highlight);
    static void AddAttackTrigger(const Engine::Ref<TileData>& tile, TriggerCallback callback,
                                 TriggerCondition condition, bool highlight);
    static void AddAttackTrigger(const Engine::Ref<BeastPart>& part, TriggerCallback callback,
                                 TriggerCondition condition, bool highlight);
    // Destroys the trigger tile and restores its tile's material; nothing without one.
    static void RemoveTrigger(const Engine::Ref<Entity>& entity);
    static void RemoveTrigger(const Engine::Ref<TileData>& tile);
    static void RemoveTrigger(const Engine::Ref<BeastPart>& part);

private:
    static void Arm(const Engine::Ref<Entity>& entity, TriggerCallback callback, TriggerCondition condition,
                    bool highlight, bool playTriggeredAnimation);

    Engine::Ref<Battle::Beast> beast_;
    Engine::String plan_;
    Engine::String previousPlan_;
};

} // namespace DM
