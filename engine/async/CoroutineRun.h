#pragma once
// One started engine coroutine: its stack of generator frames (a yielded
// coroutine runs on top of the one that yielded it), its current wait and its
// owner. Internal to engine/async.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/async/Waits.h"

namespace Engine {

class Object;

namespace Async::Detail {

struct CoroutineRun : std::enable_shared_from_this<CoroutineRun> {
    using Frame = std::coroutine_handle<Coroutine::promise_type>;

    // Starts `routine` for `owner` (its key for StopCoroutinesOf, the memory it
    // keeps alive, the context its failures are logged with) and runs its first
    // step inside the call. Throws NullReferenceException for a null routine.
    static CoroutineHandle Start(const void* ownerKey, std::shared_ptr<const Shared> owner, const Object* context,
                                 Coroutine routine);
    // Stops the run if it belongs to `ownerKey`.
    static void Stop(const CoroutineHandle& handle, const void* ownerKey);
    static void StopAllOf(const void* ownerKey);
    // Play stops: every run, in start order.
    static void StopAll();
    static bool IsRunning(const CoroutineHandle& handle) noexcept;

    // Ends the run now, or once its current step returns when it is executing.
    void Stop();

    const void* ownerKey = nullptr;
    std::shared_ptr<const Shared> owner;
    const Object* context = nullptr;
    std::uint64_t order = 0;
    std::vector<Frame> stack;
    WaitEntry entry;
    std::function<bool()> predicate;
    bool running = true;
    bool executing = false;
    bool stopRequested = false;

private:
    void Step();
    void Finish();
    static void OnWaitDone(WaitEntry& entry);
};

// Keeps `object` until the current step 5 ends (released at once outside it).
void KeepUntilStepEnds(std::shared_ptr<void> object);

} // namespace Async::Detail
} // namespace Engine
