/*
 * Ties each shark attack to a scale that pays the player when it is destroyed. PlanTurn picks a
 * body or tail attack by the avatar's area, or idle when the core behind that attack is dead.
 * SetupTurn flips and triggers the animation, then ArmAfterRegrowth restores the matching scale
 * and puts a death trigger on it that calls Reward. ResolveTurn and a stun both take the triggers
 * off again.
 */
#include "game/battle/beast/brains/RiggedSharkBrain.h"

#include "engine/core/Exceptions.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/beast/BeastCondition.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/brains/BeastPlanNames.h"
#include "game/battle/beast/brains/BrainAnimator.h"
#include "game/battle/fight/FightManager.h"
#include "game/core/FlipConstraint.h"
#include "game/core/Resource.h"

namespace DM {

ENGINE_DEFINE_TYPE(RiggedSharkBrain, "DM") {
    type.Field("flip", &RiggedSharkBrain::flip);
    type.Field("dorsalScale1", &RiggedSharkBrain::dorsalScale1);
    type.Field("coreBody1", &RiggedSharkBrain::coreBody1);
    type.Field("tailScale1", &RiggedSharkBrain::tailScale1);
    type.Field("coreTail", &RiggedSharkBrain::coreTail);
    type.Field("dorsalScale2", &RiggedSharkBrain::dorsalScale2);
    type.Field("coreBody2", &RiggedSharkBrain::coreBody2);
}

namespace {

bool Is(const Engine::String& plan, const char* name) { return plan == Engine::String(name); }

} // namespace

Engine::Task<> RiggedSharkBrain::PlanTurn() {
    // The centre is tested first, so it wins over the halves. A dead core does not lead to another
    // attack: an avatar in the bottom half with coreBody1 dead gets the idle plan.
    if (IsAvatarInArea(ArenaArea::InsideCenter))
        plan(IsBeastPartAlive(coreBody2) ? BeastPlanNames::SharkBody2 : BeastPlanNames::SharkIdle);
    else if (IsAvatarInArea(ArenaArea::BottomHalf))
        plan(IsBeastPartAlive(coreBody1) ? BeastPlanNames::SharkBody1 : BeastPlanNames::SharkIdle);
    else
        plan(IsBeastPartAlive(coreTail) ? BeastPlanNames::SharkTail : BeastPlanNames::SharkIdle);
    return Engine::CompletedTask();
}

Engine::Task<> RiggedSharkBrain::SetupTurn() {
    // Clears the flips of the last turn, including the vertical one that Reward may have set.
    BrainAnimator::ResetFlip(flip);
    Engine::Ref<RiggedSharkBrain> self(this);
    if (Is(plan(), BeastPlanNames::SharkBody1)) {
        if (IsAvatarInArea(ArenaArea::RightHalf)) BrainAnimator::FlipHorizontally(flip);
        BrainAnimator::SetTrigger(*this, BeastPlanNames::SharkBody1Trigger);
        // The last argument selects the reward: 1 for dorsalScale1, 2 for dorsalScale2, 3 for
        // tailScale1. Reward uses the same numbers to find the scale again, so the two must stay
        // in step.
        return ArmAfterRegrowth(self, dorsalScale1, coreBody1, 1);
    }
    if (Is(plan(), BeastPlanNames::SharkBody2)) {
        BrainAnimator::SetTrigger(*this, BeastPlanNames::SharkBody2Trigger);
        return ArmAfterRegrowth(self, dorsalScale2, coreBody2, 2);
    }
    if (Is(plan(), BeastPlanNames::SharkTail)) {
        if (IsAvatarInArea(ArenaArea::LeftHalf)) BrainAnimator::FlipHorizontally(flip);
        BrainAnimator::SetTrigger(*this, BeastPlanNames::SharkTailTrigger);
        return ArmAfterRegrowth(self, tailScale1, coreTail, 3);
    }
    // The idle plan sets exactly one flip: vertical for the top left quarter, horizontal
    // everywhere else. It arms no scale.
    if (IsAvatarInArea(ArenaArea::LeftHalf) && IsAvatarInArea(ArenaArea::TopHalf))
        BrainAnimator::FlipVertically(flip);
    else
        BrainAnimator::FlipHorizontally(flip);
    BrainAnimator::SetTrigger(*this, BeastPlanNames::SharkIdleTrigger);
    return Engine::CompletedTask();
}

Engine::Task<> RiggedSharkBrain::ArmAfterRegrowth(Engine::Ref<RiggedSharkBrain> self, Engine::Ref<TileData> scale,
                                                  Engine::Ref<TileData> core, int32_t reward) {
    if (!scale) throw Engine::NullReferenceException("The rigged shark brain is missing a scale to arm.");
    // The core was alive when the plan was made, but it is checked again here. If it has died
    // since, the scale is not regrown, yet the trigger is still added below.
    if (IsBeastPartAlive(core)) {
        Engine::Task<> regrown = RegenerateBeastPart(scale);
        co_await regrown;
    }
    // The wait above can outlast the brain, so the reference is tested before any member is used.
    if (!self) co_return;
    // The callback keeps only the reference and the reward number, and tests the reference again
    // because it runs later, when the scale dies.
    TriggerCallback callback = TriggerCallback::Bind(self.get(), [self, reward] {
        if (!self) return Engine::CompletedTask();
        return self->Reward(reward);
    });
    AddAttackTrigger(scale, callback, TriggerCondition::Died, true);
}

// For example, reward 2 flips vertically, sets the general reward trigger and disarms
// dorsalScale2, while reward 3 sets the tail's own trigger and disarms tailScale1.
Engine::Task<> RiggedSharkBrain::Reward(int32_t reward) {
    if (reward == 2) BrainAnimator::FlipVertically(flip);
    BrainAnimator::SetTrigger(*this,
                              reward == 3 ? BeastPlanNames::SharkTailRewardTrigger : BeastPlanNames::SharkRewardTrigger);
    Engine::Ref<Avatar> avatar = FightManager::I()->avatar();
    // Both gains are started without waiting, so Reward returns a finished task and does not hold
    // up the death event that called it.
    BrainAnimator::Start(avatar->ammo()->Gain(1));
    BrainAnimator::Start(avatar->actions()->Gain(1));
    // Disarms the scale that has just paid, so one arming gives one reward.
    RemoveTrigger(reward == 1 ? dorsalScale1 : reward == 2 ? dorsalScale2 : tailScale1);
    return Engine::CompletedTask();
}

Engine::Task<> RiggedSharkBrain::ResolveTurn() {
    RemoveAllTriggers();
    return Engine::CompletedTask();
}

// A setup arms at most one of the three scales, so each is asked for a trigger before removal. The
// loop goes over pointers to avoid copying the references.
void RiggedSharkBrain::RemoveAllTriggers() {
    for (const Engine::Ref<TileData>* scale : {&dorsalScale1, &dorsalScale2, &tailScale1})
        if (HasTrigger(*scale)) RemoveTrigger(*scale);
}

// Matches the stun condition and any type derived from it. A null condition gives a null cast and
// is ignored.
void RiggedSharkBrain::OnGainCondition(Engine::Ref<BeastCondition> condition) {
    if (dynamic_cast<StunCondition*>(condition.get()) != nullptr) RemoveAllTriggers();
}

} // namespace DM
