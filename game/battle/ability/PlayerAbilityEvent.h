#pragma once
// PlayerAbilityEvent: the base of an ability's event components, each of
// which listens to one source and runs the effects on its own object. The
// owning PlayerAbility drives them: Initialize when it is equipped, Start and
// StopListeners when it is readied and unreadied, OnProjectileAdded and
// Removed as it registers projectiles, Cleanup at every ability end.
//
// PlayerAbilityEventOf<T> is the typed base of the sixteen event classes: its
// handlers are the components on its own object that implement the handler
// interface T (found once, in Initialize). A dispatch walks a snapshot of them
// in component order, asks each one's conditions with the event's condition
// data and awaits it before the next; the first failure ends the dispatch and
// reaches whoever raised the source.
#include <cstddef>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/CheckConditionData.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"

namespace DM {

class Entity;
class ImpactRecord;
class PlayerAbility;
class Projectile;

class PlayerAbilityEvent : public Engine::MonoBehaviour {
    ENGINE_TYPE(PlayerAbilityEvent, MonoBehaviour)
public:
    // The owning ability.
    Engine::Ref<PlayerAbility> ability() const { return ability_; }

    // The handler interface of the event; none for an event that calls no effects.
    virtual const std::type_info* eventInterfaceType() const { return nullptr; }
    // Whether the component implements the event's handler interface.
    virtual bool IsHandler(const Engine::Component&) const { return false; }

    virtual void Initialize(Engine::Ref<PlayerAbility> ability);
    virtual void Cleanup() {}
    virtual void StartListeners() {}
    virtual void StopListeners() {}
    virtual void OnProjectileAdded(Engine::Ref<Projectile>) {}
    virtual void OnProjectileRemoved(Engine::Ref<Projectile>) {}

protected:
    PlayerAbilityEvent() = default;

    // The impact the area-of-effect events build for each dispatch: an area
    // hit at the projectile's position along its travel (never a pierce, a
    // grind or a bounce), listing the entities in order.
    static std::shared_ptr<ImpactRecord> MakeAreaImpact(const Engine::Ref<Projectile>& projectile,
                                                        const Engine::List<Engine::Ref<Entity>>& entities);

private:
    Engine::Ref<PlayerAbility> ability_;
};

template <class T>
class PlayerAbilityEventOf : public PlayerAbilityEvent {
public:
    // The components of the event's own object implementing T, in component order.
    std::vector<Engine::Ref<T>> handlers;

    const std::type_info* eventInterfaceType() const override { return &typeid(T); }
    bool IsHandler(const Engine::Component& component) const override {
        return dynamic_cast<const T*>(&component) != nullptr;
    }

    // Stores the ability, finds the handlers and initialises each effect among them.
    void Initialize(Engine::Ref<PlayerAbility> ability) override {
        PlayerAbilityEvent::Initialize(std::move(ability));
        handlers = GetComponents<T>();
        for (const Engine::Ref<T>& handler : handlers) {
            Engine::Ref<PlayerAbilityEffect> effect = handler.template As<PlayerAbilityEffect>();
            if (effect) effect->Initialize(Engine::Ref<PlayerAbilityEvent>(this));
        }
    }
    // Each effect among the handlers cleans up, in order; other handlers are passed over.
    void Cleanup() override {
        for (const Engine::Ref<T>& handler : handlers) {
            Engine::Ref<PlayerAbilityEffect> effect = handler.template As<PlayerAbilityEffect>();
            if (effect) effect->Cleanup();
        }
    }

protected:
    PlayerAbilityEventOf() = default;

    using HandlerCall = std::function<Engine::Task<>(T&)>;

    // Runs `call` on each handler whose conditions pass, one after another.
    Engine::Task<> Dispatch(CheckConditionData data, HandlerCall call);
};

template <class T>
Engine::Task<> PlayerAbilityEventOf<T>::Dispatch(CheckConditionData data, HandlerCall call) {
    const std::vector<Engine::Ref<T>> snapshot = handlers;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        const Engine::Ref<T>& handler = snapshot[i];
        Engine::Ref<PlayerAbilityEffect> effect = handler.template As<PlayerAbilityEffect>();
        // Only effects carry conditions: a handler that is not one is a broken prefab.
        if (!effect.wasSet())
            throw Engine::InvalidCastException(name() + ": a handler of this event is not an ability effect.");
        if (!effect->CheckConditions(data)) continue;
        Engine::Task<> handled = call(*handler);
        co_await handled;
    }
}

} // namespace DM
