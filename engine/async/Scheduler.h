#pragma once
// The hooks by which the player loop drives asynchronous work. engine/async
// implements them; engine/core's loop and object model call them.
#include "engine/core/Exceptions.h"

namespace Engine {

// What a pending wait throws into its awaiting coroutine when play stops.
// A cancellation: a task it escapes from ends cancelled, and FireAndForget
// does not log it.
ENGINE_DECLARE_EXCEPTION(PlayHaltedException, OperationCanceledException, "Play has stopped.")

class MonoBehaviour;

namespace Async {

// Loop step 5: coroutine steps, waits due this frame and queued continuations,
// in registration order (timers by due time, then order).
void RunStep();

// The owner was deactivated (or destroyed): its coroutines stop for good.
// Disabling the component alone does not call this.
void StopCoroutinesOf(const MonoBehaviour* owner);

// Play stops: pending waits are resumed once so they see the halt, then every
// unfinished coroutine frame is destroyed, in a defined order.
void Halt();

// Number of coroutine frames alive now (tests check that teardown frees them all).
int LiveFrameCount();

} // namespace Async
} // namespace Engine
