#pragma once
// RiggedSharkBrain: attacks with its body or tail by the avatar's area, and
// arms a highlighted scale whose death rewards the avatar with ammo and an
// action, from the setup to the resolve.
#include "engine/core/Ref.h"
#include "game/battle/beast/BeastBrain.h"

namespace DM {

class FlipConstraint;
class TileData;

class RiggedSharkBrain : public BeastBrain {
    ENGINE_TYPE(RiggedSharkBrain, BeastBrain)
public:
    RiggedSharkBrain() = default;

    Engine::Ref<FlipConstraint> flip;
    Engine::Ref<TileData> dorsalScale1;
    Engine::Ref<TileData> coreBody1;
    Engine::Ref<TileData> tailScale1;
    Engine::Ref<TileData> coreTail;
    Engine::Ref<TileData> dorsalScale2;
    Engine::Ref<TileData> coreBody2;

    Engine::Task<> PlanTurn() override;
    // Awaits the regrowth of the plan's scale before arming it.
    Engine::Task<> SetupTurn() override;
    Engine::Task<> ResolveTurn() override;
    // A stun disarms every scale.
    void OnGainCondition(Engine::Ref<BeastCondition> condition) override;

    // Removes the triggers of the three scales that have one.
    void RemoveAllTriggers();

private:
    static Engine::Task<> ArmAfterRegrowth(Engine::Ref<RiggedSharkBrain> self, Engine::Ref<TileData> scale,
                                           Engine::Ref<TileData> core, int32_t reward);
    Engine::Task<> Reward(int32_t reward);
};

} // namespace DM
