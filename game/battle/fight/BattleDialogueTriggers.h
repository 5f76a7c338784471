#pragma once
// BattleDialogueTriggers: turns fight events into the dialogue system's
// battle triggers, so characters can comment on a broken core, an attack on
// the avatar by the beast, or a condition the beast gains.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace DM {

class AttackRecord;
class BeastCondition;
class BeastCore;

class BattleDialogueTriggers : public Engine::MonoBehaviour {
    ENGINE_TYPE(BattleDialogueTriggers, MonoBehaviour)
public:
    BattleDialogueTriggers() = default;

    Engine::Task<> OnFightStart();
    Engine::Task<> OnCoreDie(Engine::Ref<BeastCore> core);
    Engine::Task<> OnGainCondition(Engine::Ref<BeastCondition> condition);
    // Only attacks made by a part of the beast count.
    Engine::Task<> OnAttacked(std::shared_ptr<AttackRecord> record);

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace DM
