#pragma once
// BrainAnimator: the animator writes the brains share, on their beast's
// animator, and the fire-and-forget of the tasks they start without awaiting.
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"

namespace DM {

class BeastBrain;
class FlipConstraint;

struct BrainAnimator {
    static void SetTrigger(const BeastBrain& brain, const Engine::String& trigger);
    static void SetBool(const BeastBrain& brain, const Engine::String& parameter, bool value);
    // Clears both flip flags; a brain without its constraint is a prefab error.
    static void ResetFlip(const Engine::Ref<FlipConstraint>& flip);
    static void FlipHorizontally(const Engine::Ref<FlipConstraint>& flip);
    static void FlipVertically(const Engine::Ref<FlipConstraint>& flip);
    // Starts a task nobody awaits; a fault is logged.
    static void Start(const Engine::Task<>& task);
    static void Start(Engine::Task<bool> task);
};

} // namespace DM
