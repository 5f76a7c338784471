#include "game/battle/beast/Beast.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/battle/avatar/TileModifier.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/beast/BeastBrain.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/beast/BeastCondition.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastDeathEffect.h"
#include "game/battle/beast/BeastMotePool.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/BeastThorn.h"
#include "game/battle/beast/TileAdjacencyMatrix.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/GameManager.h"

namespace DM::Battle {

ENGINE_DEFINE_TYPE(Beast, "DM.Battle") {
    type.Field("identity", &Beast::identity);
    type.Field("vitals", &Beast::vitals);
    type.Field("arenaSize", &Beast::arenaSize);
}

namespace {

using DeathHandler = Engine::Delegate<Engine::Task<>(std::shared_ptr<DeathRecord>)>;

// round-to-nearest-int of the single-precision product, halves to even.
int32_t RoundedMaximum(int32_t level, float factor) {
    const float product = static_cast<float>(level) * factor;
    return static_cast<int32_t>(std::nearbyint(product));
}

} // namespace

Beast::Beast()
    : onPreRegrow(std::make_shared<AsyncCallback<>>()),
      onPostRegrow(std::make_shared<AsyncCallback<>>()),
      onStartTurn(std::make_shared<AsyncCallback<>>()),
      onPreSetup(std::make_shared<AsyncCallback<>>()),
      onPostSetup(std::make_shared<AsyncCallback<>>()),
      onPreResolve(std::make_shared<AsyncCallback<>>()),
      onPostResolve(std::make_shared<AsyncCallback<>>()),
      onEndTurn(std::make_shared<AsyncCallback<>>()),
      onPlanTurn(std::make_shared<AsyncCallback<>>()),
      onGainCondition(std::make_shared<AsyncCallback<Engine::Ref<BeastCondition>>>()),
      onLoseCondition(std::make_shared<AsyncCallback<Engine::Ref<BeastCondition>>>()),
      onCustomEvent(std::make_shared<AsyncCallback<Engine::String>>()),
      onDeath(std::make_shared<AsyncCallback<std::shared_ptr<BeastDeathRecord>>>()),
      onCoreDie(std::make_shared<AsyncCallback<Engine::Ref<BeastCore>>>()),
      onTileModifierAdded(std::make_shared<AsyncCallback<Engine::Ref<TileModifier>>>()),
      onTileModifierRemoved(std::make_shared<AsyncCallback<Engine::Ref<TileModifier>>>()) {}

void Beast::Awake() {
    animator_ = GetComponent<Engine::Animator>();
    deathEffect_ = GetComponent<BeastDeathEffect>();
    hasSpeedParameter = false;
    pausedAnimationSpeed = animationSpeed();
    if (animator_) {
        for (const auto& parameter : animator_->parameters())
            if (parameter.name == Engine::String(kSpeedParameter)) hasSpeedParameter = true;
    }
    brain_ = GetComponent<BeastBrain>();
    motePool_ = GetComponent<BeastMotePool>();
    tileAdjacencyMatrix_ = GetComponent<TileAdjacencyMatrix>();

    poppedScales_.Clear();
    allScales_.Clear();
    destroyedCores_.Clear();
    allCores_.Clear();
    conditionBuildup.Clear();
    tileModifierLists.Clear();

    attacksByName.Clear();
    for (const auto& attack : GetComponentsInChildren<BeastAttack>(true)) {
        Engine::Transform* parent = attack->transform()->parent();
        if (parent && parent->gameObject()->GetComponent<BeastThorn>()) continue;
        // Attack names are unique within a beast; a duplicate is a design error.
        attacksByName.Add(attack->name(), attack);
    }

    if (!brain_) {
        Engine::Debug::LogError(Engine::String("Beast " + name().str() + " has no brain."), this);
        return;
    }
    brain_->Setup();
}

void Beast::Setup() {
    if (!stats_) throw Engine::NullReferenceException("Beast.Setup needs the beast's stats.");
    for (BeastConditionType type : {BeastConditionType::Anger, BeastConditionType::Scar, BeastConditionType::Slow,
                                    BeastConditionType::Stun, BeastConditionType::Weak}) {
        const int32_t level = stats_->level()->amount();
        int32_t maximum = level;
        if (stats_->strengthModifier() && stats_->strengthModifier()->condition == type)
            maximum = RoundedMaximum(level, 1.3f);
        else if (stats_->weaknessModifier() && stats_->weaknessModifier()->condition == type)
            maximum = RoundedMaximum(level, 0.7f);
        conditionBuildup.Add(type, std::make_shared<Resource>(0, maximum, false));
    }

    for (const auto& part : GetComponentsInChildren<BeastBreakable>()) part->Setup();

    for (const auto& vital : vitals) {
        vital->isVital = true;
        std::shared_ptr<Entity::DeathEvent>& died = vital->entity()->onDie;
        died->Add(DeathHandler(this, &Beast::OnVitalDie));
    }
}

bool Beast::isAlive() const {
    for (const auto& vital : vitals) {
        if (!vital) continue;
        Engine::Ref<Entity> entity = vital->entity();
        if (entity && entity->isAlive()) return true;
    }
    return false;
}

Engine::List<Engine::Ref<Entity>> Beast::vitalEntities() const {
    Engine::List<Engine::Ref<Entity>> entities;
    for (const auto& vital : vitals) entities.Add(vital->entity());
    return entities;
}

bool Beast::IsBuildupFull(BeastConditionType type) const {
    std::shared_ptr<Resource> counter = GetConditionBuildup(type);
    return counter && counter->isAtMax();
}

bool Beast::IsConditionFading(BeastConditionType type) const {
    const Engine::TypeInfo* componentType = GetConditionComponentType(type);
    if (!componentType) return false;
    Engine::Ref<Engine::Component> component = gameObject()->GetComponent(*componentType);
    auto condition = component ? component.As<BeastCondition>() : Engine::Ref<BeastCondition>();
    return condition && condition->isFading;
}

const Engine::TypeInfo* Beast::GetConditionComponentType(BeastConditionType type) {
    switch (type) {
        case BeastConditionType::Anger: return &AngerCondition::StaticType();
        case BeastConditionType::Scar: return &ScarCondition::StaticType();
        case BeastConditionType::Slow: return &SlowCondition::StaticType();
        case BeastConditionType::Stun: return &StunCondition::StaticType();
        case BeastConditionType::Weak: return &WeakCondition::StaticType();
        default: return nullptr;
    }
}

std::shared_ptr<Resource> Beast::GetConditionBuildup(BeastConditionType type) const {
    std::shared_ptr<Resource> counter;
    if (conditionBuildup.TryGetValue(type, counter)) return counter;
    return nullptr;
}

float Beast::animationSpeed() const {
    Engine::Ref<GameManager> manager = GameManager::I();
    return manager ? manager->beastAnimationSpeed : 1.0f;
}

Engine::Ref<BeastAttack> Beast::GetAttack(const Engine::String& name) const {
    Engine::Ref<BeastAttack> attack;
    if (attacksByName.TryGetValue(name, attack)) return attack;
    return {};
}

std::vector<Engine::Ref<BeastAttack>> Beast::GetAllAttacks() const {
    std::vector<Engine::Ref<BeastAttack>> all;
    for (const auto& attack : attacksByName.Values()) all.push_back(attack);
    return all;
}

std::shared_ptr<Beast::TileModifierList> Beast::GetTileModifiers(std::type_index type) {
    std::shared_ptr<TileModifierList> list;
    if (tileModifierLists.TryGetValue(type, list)) return list;
    list = std::make_shared<TileModifierList>();
    tileModifierLists.Add(type, list);
    return list;
}

void Beast::OnTileModifierAdded(Engine::Ref<TileModifier> modifier) {
    std::shared_ptr<TileModifierList> list = GetTileModifiers(std::type_index(typeid(*modifier)));
    if (list->Count() == 0) Engine::Discard(onTileModifierAdded->Invoke(modifier));
    list->Add(modifier);
}

void Beast::OnTileModifierRemoved(Engine::Ref<TileModifier> modifier) {
    std::shared_ptr<TileModifierList> list = GetTileModifiers(std::type_index(typeid(*modifier)));
    list->Remove(modifier);
    if (list->Count() == 0) Engine::Discard(onTileModifierRemoved->Invoke(modifier));
}

void Beast::RemoveScale(Engine::Ref<BeastScale> scale) {
    poppedScales_.Remove(scale);
    allScales_.Remove(scale);
}

Engine::Task<> Beast::OnCoreDie(Engine::Ref<BeastCore> core, std::shared_ptr<DeathRecord> /*record*/) {
    destroyedCores_.Add(core);
    allCores_.Remove(core);
    std::shared_ptr<AsyncCallback<Engine::Ref<BeastCore>>> event = onCoreDie;
    Engine::Task<> done = event->Invoke(core);
    co_await done;
}

Engine::Task<> Beast::OnScaleDestroyed(Engine::Ref<BeastScale> scale) {
    poppedScales_.Add(scale);
    co_return;
}

Engine::Task<> Beast::OnVitalDie(std::shared_ptr<DeathRecord> record) {
    if (isAlive()) co_return;
    Engine::Ref<Entity> killer = record ? record->attackingEntity() : Engine::Ref<Entity>();
    Engine::Task<> died = Die(killer);
    co_await died;
}

Engine::Task<> Beast::Die(Engine::Ref<Entity> killer) {
    for (const auto& vital : vitals) {
        Engine::Ref<Entity> entity = vital->entity();
        if (entity) entity->onDie->Remove(DeathHandler(this, &Beast::OnVitalDie));
    }
    auto record = std::make_shared<BeastDeathRecord>(killer, Engine::Ref<Beast>(this));
    std::shared_ptr<AsyncCallback<std::shared_ptr<BeastDeathRecord>>> event = onDeath;
    Engine::Task<> done = event->Invoke(record);
    co_await done;
}

} // namespace DM::Battle
