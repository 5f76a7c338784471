#pragma once
// The wait every animated part of the conversation overlay uses after firing
// a trigger: 0.01 s, so that the animator has taken the trigger and entered
// the new state, then the length of the first clip playing on layer 0 less
// those 0.01 s (0.1 s when no clip plays there). Seconds of scaled engine
// time, as the rest of a conversation's waits.
#include "engine/animation/Animator.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"

namespace DM::DialogueAnimation {

inline constexpr float SettleSeconds = 0.01f;
inline constexpr float NoClipSeconds = 0.1f;

// MissingReferenceException when the animator is destroyed before its clip is read.
Engine::Task<> WaitForAnimationToFinish(Engine::Ref<Engine::Animator> animator);

} // namespace DM::DialogueAnimation
