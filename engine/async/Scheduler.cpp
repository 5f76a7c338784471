#include "engine/async/Scheduler.h"

#include <memory>
#include <vector>

#include "engine/async/CoroutineRun.h"
#include "engine/async/Frames.h"
#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "engine/core/Time.h"

namespace Engine {
ENGINE_DEFINE_EXCEPTION(PlayHaltedException, OperationCanceledException)
} // namespace Engine

// Index:
//   1. The frame registry (every live coroutine frame).
//   2. The wait queues: scaled timers, real-time timers, the per-frame queue.
//   3. Step 5 (RunStep).
//   4. Stopping play (Halt).

namespace Engine::Async {

namespace Detail {

// ---- 1. The frame registry ------------------------------------------------

struct FrameRegistry {
    struct List {
        FrameRecord* head = nullptr;
        FrameRecord* tail = nullptr;
        int count = 0;
    };
    List lists[2];  // by FrameKind

    static FrameRegistry& Get() {
        static auto* registry = new FrameRegistry();  // never destroyed: frames may outlive statics
        return *registry;
    }

    void Link(FrameRecord& record) noexcept {
        List& list = lists[static_cast<int>(record.kind)];
        record.prev_ = list.tail;
        record.next_ = nullptr;
        if (list.tail)
            list.tail->next_ = &record;
        else
            list.head = &record;
        list.tail = &record;
        ++list.count;
    }

    void Unlink(FrameRecord& record) noexcept {
        List& list = lists[static_cast<int>(record.kind)];
        if (record.prev_)
            record.prev_->next_ = record.next_;
        else
            list.head = record.next_;
        if (record.next_)
            record.next_->prev_ = record.prev_;
        else
            list.tail = record.prev_;
        record.prev_ = record.next_ = nullptr;
        --list.count;
    }

    FrameRecord* NewestTask() const noexcept { return lists[static_cast<int>(FrameKind::Task)].tail; }
    int Count() const noexcept { return lists[0].count + lists[1].count; }
};

FrameRecord::FrameRecord(FrameKind kind) noexcept : kind(kind) { FrameRegistry::Get().Link(*this); }

FrameRecord::~FrameRecord() { FrameRegistry::Get().Unlink(*this); }

// ---- 2. The wait queues -----------------------------------------------------

namespace {

enum Queue : int { ScaledTimers = 0, RealtimeTimers = 1, PerFrame = 2, QueueCount = 3 };

// Within a frame's step 5, the two timer queues run first (each by due time,
// then order of waiting), then the per-frame queue in order of waiting.
constexpr double kDueTolerance = 1e-5;

struct SchedulerState {
    struct List {
        WaitEntry* head = nullptr;
        WaitEntry* tail = nullptr;
    };
    List queues[QueueCount];
    std::uint64_t nextSequence = 1;
    bool inStep = false;
    bool haltRequested = false;
    bool halting = false;
    bool tearingDown = false;
    std::vector<std::shared_ptr<void>> keptForStep;
};

SchedulerState& S() {
    static auto* state = new SchedulerState();  // never destroyed, as the registry
    return *state;
}

struct Stamp {
    std::int32_t frame;
    double time;
};

// The frame a wait belongs to: frameCount and unscaled time together, so that
// code run before the first frame's step 1 belongs to no frame that step 5 sees.
Stamp CurrentStamp() { return {Time::frameCount(), Time::unscaledTimeAsDouble()}; }

bool RegisteredThisFrame(const WaitEntry& entry, const Stamp& now) {
    return entry.frameStamp == now.frame && entry.timeStamp == now.time;
}

int QueueOf(WaitKind kind) {
    switch (kind) {
    case WaitKind::ScaledSeconds:
        return ScaledTimers;
    case WaitKind::RealtimeSeconds:
        return RealtimeTimers;
    default:
        return PerFrame;
    }
}

bool DueBefore(const WaitEntry& a, const WaitEntry& b) {
    const double dueA = a.start + a.duration;
    const double dueB = b.start + b.duration;
    return dueA < dueB || (dueA == dueB && a.sequence < b.sequence);
}

void LinkAfter(SchedulerState::List& list, WaitEntry* after, WaitEntry& entry) noexcept {
    entry.prev = after;
    entry.next = after ? after->next : list.head;
    if (entry.next)
        entry.next->prev = &entry;
    else
        list.tail = &entry;
    if (after)
        after->next = &entry;
    else
        list.head = &entry;
}

void Unlink(SchedulerState::List& list, WaitEntry& entry) noexcept {
    if (entry.prev)
        entry.prev->next = entry.next;
    else
        list.head = entry.next;
    if (entry.next)
        entry.next->prev = entry.prev;
    else
        list.tail = entry.prev;
    entry.prev = entry.next = nullptr;
}

void Fire(WaitEntry& entry) {
    if (entry.resume)
        ResumeChain(entry.resume);
    else if (entry.fire)
        entry.fire(entry);
}

// Walks one queue with a cursor of our own, so that whatever the resumed code
// registers or unregisters meanwhile, no entry is skipped or visited twice.
// `visit` returns whether the entry has ended (it is then unlinked and fired).
template <class Visit>
void Walk(int queue, Visit&& visit) {
    SchedulerState::List& list = S().queues[queue];
    WaitEntry cursor;
    cursor.kind = WaitKind::Cursor;
    cursor.queue = queue;
    LinkAfter(list, nullptr, cursor);
    while (WaitEntry* entry = cursor.next) {
        Unlink(list, cursor);
        LinkAfter(list, entry, cursor);
        if (entry->kind == WaitKind::Cursor) continue;
        if (!visit(*entry) || !entry->linked()) continue;
        Unregister(*entry);
        Fire(*entry);
    }
    // The cursor's destructor unlinks it.
}

} // namespace

WaitEntry::~WaitEntry() { Unregister(*this); }

void Register(WaitEntry& entry) {
    if (entry.linked()) Unregister(entry);
    SchedulerState& s = S();
    const Stamp now = CurrentStamp();
    entry.sequence = s.nextSequence++;
    entry.frameStamp = now.frame;
    entry.timeStamp = now.time;
    entry.outcome = WaitOutcome::Pending;
    entry.error = nullptr;
    const int queue = QueueOf(entry.kind);
    SchedulerState::List& list = s.queues[queue];
    WaitEntry* after = list.tail;
    if (queue != PerFrame) {
        // Timers stay sorted by due time, then order; cursors do not count.
        while (after && (after->kind == WaitKind::Cursor || DueBefore(entry, *after))) after = after->prev;
    }
    LinkAfter(list, after, entry);
    entry.queue = queue;
}

void Unregister(WaitEntry& entry) noexcept {
    if (!entry.linked()) return;
    Unlink(S().queues[entry.queue], entry);
    entry.queue = -1;
}

bool TearingDown() noexcept { return S().tearingDown; }

void KeepUntilStepEnds(std::shared_ptr<void> object) {
    SchedulerState& s = S();
    if (s.inStep || s.halting) s.keptForStep.push_back(std::move(object));
}

} // namespace Detail

using namespace Detail;

// ---- 3. Step 5 ----------------------------------------------------------------

void RunStep() {
    SchedulerState& s = S();
    if (s.inStep) throw InvalidOperationException("Async::RunStep is already running.");
    s.inStep = true;
    const Stamp now = CurrentStamp();

    auto visit = [&now](WaitEntry& entry, double clock) {
        if (RegisteredThisFrame(entry, now)) return false;
        if (entry.token.IsCancellationRequested()) {
            entry.outcome = WaitOutcome::Canceled;
            return true;
        }
        switch (entry.kind) {
        case WaitKind::Frames:
            if (--entry.framesLeft > 0) return false;
            break;
        case WaitKind::ScaledSeconds:
        case WaitKind::RealtimeSeconds:
            if (clock - entry.start < entry.duration - kDueTolerance) return false;
            break;
        case WaitKind::Until:
        case WaitKind::While: {
            bool holds = false;
            try {
                holds = (*entry.predicate)();
            } catch (...) {
                entry.error = std::current_exception();
                entry.outcome = WaitOutcome::Faulted;
                return true;
            }
            if (holds != (entry.kind == WaitKind::Until)) return false;
            break;
        }
        case WaitKind::Cursor:
            return false;
        }
        entry.outcome = WaitOutcome::Done;
        return true;
    };

    try {
        const double scaled = Time::timeAsDouble();
        const double real = Time::realtimeSinceStartupAsDouble();
        Walk(ScaledTimers, [&](WaitEntry& e) { return visit(e, scaled); });
        Walk(RealtimeTimers, [&](WaitEntry& e) { return visit(e, real); });
        Walk(PerFrame, [&](WaitEntry& e) { return visit(e, 0.0); });
    } catch (...) {
        s.inStep = false;
        s.keptForStep.clear();
        throw;
    }
    s.inStep = false;
    s.keptForStep.clear();
    if (s.haltRequested) {
        s.haltRequested = false;
        Halt();
    }
}

// ---- 4. Stopping play -------------------------------------------------------------

void Halt() {
    SchedulerState& s = S();
    if (s.inStep) {
        // Frames resumed by this step are on the stack: halt once it returns.
        s.haltRequested = true;
        return;
    }
    if (s.halting) return;
    s.halting = true;

    // 1. Every wait a task is parked on sees the halt once, in step order.
    // Waits begun while this pass runs are not resumed; their frames go in 3.
    const std::uint64_t limit = s.nextSequence;
    for (int queue = 0; queue < QueueCount; ++queue) {
        Walk(queue, [limit](WaitEntry& entry) {
            if (entry.ownedByRun || entry.sequence >= limit) return false;
            entry.outcome = WaitOutcome::Halted;
            return true;
        });
    }

    // 2. Engine coroutines stop, in start order, without being resumed.
    // 3. Task frames still parked (on a wait, a task or a completion source that
    //    never finishes) are destroyed, newest first. Destroying one may end runs
    //    or frames elsewhere; repeat until none is left.
    s.tearingDown = true;
    for (;;) {
        CoroutineRun::StopAll();
        FrameRecord* newest = FrameRegistry::Get().NewestTask();
        if (!newest) break;
        newest->handle.destroy();
    }
    s.tearingDown = false;
    s.keptForStep.clear();
    s.halting = false;
}

void StopCoroutinesOf(const MonoBehaviour* owner) { CoroutineRun::StopAllOf(owner); }

int LiveFrameCount() { return FrameRegistry::Get().Count(); }

} // namespace Engine::Async
