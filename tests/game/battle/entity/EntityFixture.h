#pragma once
// The small fight scene of the entity tests: entities on their own objects,
// the game settings in the settings manager's cache, a trace of every event
// raised, and the sound controller's log of one-shots.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/ScriptableObject.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/AttackRecord.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/GameSettings.h"
#include "game/battle/fight/SettingsManager.h"
#include "game/core/SoundController.h"
#include "support/EngineTest.h"

namespace EntityTests {

using DM::AttackRecord;
using DM::DamageRecord;
using DM::DeathRecord;
using DM::Entity;
using DM::EntityTeam;
using DM::ImpactRecord;
using Engine::Ref;
using Engine::Task;
using Trace = std::vector<std::string>;

class EntityFixture : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(Entity::enabledEntities().Count(), 0) << "an entity of an earlier test is still enabled";
        settings = Engine::ScriptableObject::CreateInstance<DM::GameSettings>();
        DM::SettingsManager::I()->game = Ref<DM::GameSettings>(settings);
        DM::SoundController::I().log.clear();
    }

    // An entity on its own new object, its health filled to `health` of maximum `health`.
    Ref<Entity> Make(const char* name, int32_t health, int32_t block = 0, EntityTeam team = EntityTeam::Beast) {
        Ref<Engine::GameObject> go = Engine::GameObject::New<Entity>(name);
        Ref<Entity> entity = go->GetComponent<Entity>();
        entity->team = team;
        entity->health()->max(health);
        entity->health()->amount(health);
        entity->block()->amount(block);
        return entity;
    }

    // Traces every event of the entity as "<name> <event>", attack amounts and
    // damage received included ("a onAttacked 5", "a onDamaged 2").
    void Watch(const Ref<Entity>& entity) {
        std::string name = entity->name().str();
        auto turn = [this, name](const char* event) {
            return Entity::TurnEvent::SyncHandler::Bind(this, [this, name, event]() { trace.push_back(name + " " + event); });
        };
        entity->onTurnStart->Add(turn("onTurnStart"));
        entity->onTurnEnd->Add(turn("onTurnEnd"));
        entity->onResurrect->Add(turn("onResurrect"));
        entity->onImpact->Add(Entity::ImpactEvent::SyncHandler::Bind(
            this, [this, name](std::shared_ptr<ImpactRecord>) { trace.push_back(name + " onImpact"); }));
        entity->onAttacked->Add(Entity::AttackEvent::SyncHandler::Bind(this, [this, name](std::shared_ptr<AttackRecord> r) {
            trace.push_back(name + " onAttacked " + std::to_string(r->damage->amount()));
        }));
        entity->onDamaged->Add(Entity::DamageEvent::SyncHandler::Bind(this, [this, name](std::shared_ptr<DamageRecord> r) {
            trace.push_back(name + " onDamaged " + std::to_string(r->damageRecieved()));
        }));
        auto death = [this, name](const char* event) {
            return Entity::DeathEvent::SyncHandler::Bind(
                this, [this, name, event](std::shared_ptr<DeathRecord>) { trace.push_back(name + " " + event); });
        };
        entity->onPreDie->Add(death("onPreDie"));
        entity->onDie->Add(death("onDie"));
        entity->onPostDie->Add(death("onPostDie"));
    }

    // The one-shots played since the test began, oldest first.
    static std::vector<std::string> Sounds() {
        std::vector<std::string> played;
        for (const auto& entry : DM::SoundController::I().log) played.push_back(entry.text.str());
        return played;
    }

    std::shared_ptr<DM::GameSettings> settings;
    Trace trace;
};

} // namespace EntityTests
