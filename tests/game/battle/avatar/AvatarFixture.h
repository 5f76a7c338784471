#pragma once
// The fixture of the avatar tests: play runs with the game clock running, the
// game and visual settings cached in the settings manager, no avatar listed
// as enabled, and helpers that build an avatar (with a recording projectile
// and indicator), ability data, abilities and the fight's scene objects in
// code.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/AvatarView.h"
#include "game/battle/avatar/PickupCollector.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/GameManager.h"
#include "game/battle/fight/GameSettings.h"
#include "game/battle/fight/SettingsManager.h"
#include "game/battle/fight/VisualSettings.h"
#include "game/data/AbilityData.h"
#include "game/data/AbilityVariable.h"
#include "support/EngineTest.h"
#include "support/battle/IndicatorViewDouble.h"
#include "support/battle/ProjectileDouble.h"
#include "support/battle/WorldReset.h"

namespace AvatarTests {

using DM::AbilityMovementType;
using DM::Avatar;
using DM::PlayerAbility;
using DM::Projectile;
using DM::VariableType;
using Engine::GameObject;
using Engine::Ref;
using Engine::Task;
using Engine::Vector2;
using Engine::Vector3;
using Testing::IndicatorViewDouble;
using Testing::ProjectileDouble;
using Trace = std::vector<std::string>;

// One variable of a test ability: id, base value, upgraded base value, kind.
struct VariableSpec {
    const char* id;
    int32_t baseValue;
    int32_t upgradedBaseValue;
    VariableType type;
};

class AvatarTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        Engine::AssetDatabase::Clear();
        EngineTest::SetUp();
        Testing::ResetWorldClock();
        Avatar::enabledAvatars().Clear();
        Engine::Random::InitState(36);
        gameSettings = Engine::ScriptableObject::CreateInstance<DM::GameSettings>();
        gameSettings->avatarOverlapLayers = Engine::LayerMask(kOverlapMask);
        visualSettings = Engine::ScriptableObject::CreateInstance<DM::VisualSettings>();
        DM::SettingsManager::I()->game = Ref<DM::GameSettings>(gameSettings);
        DM::SettingsManager::I()->visuals = Ref<DM::VisualSettings>(visualSettings);
    }
    void TearDown() override {
        Testing::ResetWorldClock();
        EngineTest::TearDown();
        Avatar::enabledAvatars().Clear();
        Engine::AssetDatabase::Clear();
    }

    // The layer of the obstacles the avatar must leave, and the overlap mask.
    static constexpr int32_t kObstacleLayer = 10;
    static constexpr int32_t kOverlapMask = 1 << kObstacleLayer;

    // An avatar on its own object with a recording projectile and a
    // recording indicator under it. Not yet joined to a fight.
    static Ref<Avatar> MakeAvatar(const char* name = "Avatar") {
        Ref<GameObject> go =
            GameObject::New<DM::Entity, ProjectileDouble, DM::AvatarView, DM::PickupCollector, Avatar>(name);
        go->GetComponent<DM::Entity>()->team = DM::EntityTeam::Player;
        Ref<GameObject> marker = GameObject::New<IndicatorViewDouble>("Indicator");
        marker->transform()->SetParent(go->transform());
        Ref<Avatar> avatar = go->GetComponent<Avatar>();
        avatar->indicator = marker->GetComponent<IndicatorViewDouble>();
        return avatar;
    }
    static Ref<Avatar> JoinedAvatar(const char* name = "Avatar") {
        Ref<Avatar> avatar = MakeAvatar(name);
        avatar->JoinFight();
        return avatar;
    }
    static Ref<ProjectileDouble> OwnProjectile(const Ref<Avatar>& avatar) {
        return avatar->projectile().As<ProjectileDouble>();
    }
    static Ref<IndicatorViewDouble> Indicator(const Ref<Avatar>& avatar) {
        return avatar->indicator.As<IndicatorViewDouble>();
    }

    // Ability data with the given variables (and counters by id, start value).
    std::shared_ptr<DM::AbilityData> MakeData(std::initializer_list<VariableSpec> variables,
                                              std::initializer_list<std::pair<const char*, int32_t>> counters = {}) {
        std::shared_ptr<DM::AbilityData> data = Engine::ScriptableObject::CreateInstance<DM::AbilityData>();
        data->name("Test Ability");
        data->displayName = "Lunge";
        for (const VariableSpec& spec : variables) {
            auto variable = std::make_shared<DM::AbilityVariable>();
            variable->id = spec.id;
            variable->baseValue = spec.baseValue;
            variable->upgradedBaseValue = spec.upgradedBaseValue;
            variable->type = spec.type;
            data->variables.push_back(variable);
        }
        for (const auto& [id, start] : counters) {
            auto counter = std::make_shared<DM::AbilityCounter>();
            counter->id = id;
            counter->startValue = start;
            counter->Reset();
            data->counters.push_back(counter);
        }
        assets.push_back(data);
        return data;
    }

    // A scene object carrying the ability component T (not yet initialised).
    template <class T>
    static Ref<T> MakeAbility(const std::shared_ptr<DM::AbilityData>& data, AbilityMovementType movement,
                              const char* name = "Ability") {
        Ref<GameObject> go = GameObject::New<T>(name);
        Ref<T> ability = go->GetComponent<T>();
        if (data) ability->abilityData = Ref<DM::AbilityData>(data);
        ability->movementType = movement;
        return ability;
    }

    // A projectile prefab (an inert asset) that shots are copied from.
    Ref<Projectile> MakeProjectilePrefab(const char* name = "Shot") {
        std::shared_ptr<GameObject> prefab = GameObject::NewAsset<DM::Entity, ProjectileDouble>(name);
        prefabs.push_back(prefab);
        return prefab->GetComponent<ProjectileDouble>();
    }

    // The fight's manager with an arena of the given width.
    static Ref<DM::FightManager> MakeFight(float arenaWidth = 1000.0f) {
        Ref<GameObject> go = GameObject::New<DM::FightManager, DM::Arena>("Fight");
        Ref<DM::FightManager> fight = go->GetComponent<DM::FightManager>();
        fight->arena = go->GetComponent<DM::Arena>();
        fight->arena->size(arenaWidth);
        return fight;
    }

    // A box collider on the obstacle layer, centred at `at`.
    static Ref<GameObject> Obstacle(const char* name, Vector2 at, Vector2 size) {
        Ref<GameObject> go = GameObject::New(name);
        go->layer(kObstacleLayer);
        go->transform()->position(Vector3(at.x, at.y, 0.0f));
        go->AddComponent<Engine::BoxCollider2D>()->size(size);
        return go;
    }

    static Vector2 Position(const Ref<Avatar>& avatar) {
        Vector3 p = avatar->transform()->position();
        return Vector2(p.x, p.y);
    }

    std::shared_ptr<DM::GameSettings> gameSettings;
    std::shared_ptr<DM::VisualSettings> visualSettings;
    std::vector<std::shared_ptr<Engine::Object>> assets;
    std::vector<std::shared_ptr<GameObject>> prefabs;
};

} // namespace AvatarTests
