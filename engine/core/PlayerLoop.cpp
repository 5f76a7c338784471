/*
 * Drives play from start to stop and runs each frame as a fixed sequence of steps, with registered
 * hooks called after each step's own work. All state sits in one static LoopState, whose current
 * step also serves as the guard against running a frame, or stopping play, from inside a frame.
 * BeginPlay must come before RunFrame. Hooks outlive a play session: StopPlay runs its own list
 * but clears none.
 */
#include "engine/core/PlayerLoop.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Guard.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

struct Hook {
    int32_t id;
    int32_t order;
    std::function<void()> fn;
};

struct LoopState {
    // Indexed by the numeric value of PlayerLoopStep, so the size must grow with the enum; AddHook
    // rejects any index beyond it.
    std::array<std::vector<Hook>, 13> steps;
    std::vector<Hook> beginPlay;
    std::vector<Hook> stopPlay;
    // One counter serves every list, which lets RemoveHook work from the id alone.
    int32_t nextId = 1;
    PlayerLoopStep current = PlayerLoopStep::None;
};

LoopState& L() {
    // Built on first use, so hooks can be registered from static initialisers in any source file.
    static LoopState state;
    return state;
}

int32_t Insert(std::vector<Hook>& list, std::function<void()> fn, int32_t order) {
    if (!fn) throw ArgumentNullException("A player loop hook needs a callable.");
    int32_t id = L().nextId++;
    // upper_bound places a new hook after those of equal order: into orders 0, 10, 10 another 10
    // goes last and a 5 goes second. Equal orders thus run in registration order.
    auto at = std::upper_bound(list.begin(), list.end(), order, [](int32_t o, const Hook& h) { return o < h.order; });
    list.insert(at, Hook{id, order, std::move(fn)});
    return id;
}

// Runs over a snapshot; a hook removed by an earlier one in the same run is skipped.
void RunHooks(const std::vector<Hook>& list) {
    if (list.empty()) return;
    // Only ids are kept, because a hook may add or remove hooks and move the list's elements. One
    // added during the run waits for the next run.
    std::vector<int32_t> ids;
    ids.reserve(list.size());
    for (const auto& h : list) ids.push_back(h.id);
    for (int32_t id : ids) {
        auto it = std::find_if(list.begin(), list.end(), [&](const Hook& h) { return h.id == id; });
        if (it == list.end()) continue;
        // The callable is copied so that a hook can remove itself without destroying the function
        // being executed.
        auto fn = it->fn;
        Guarded(nullptr, fn);
    }
}

template <class F>
void Step(PlayerLoopStep step, F&& work) {
    LoopState& l = L();
    // Set before the work so that callbacks can read the step they run in. It is not reset here;
    // RunFrame does that when the frame ends.
    l.current = step;
    work();
    RunHooks(l.steps[static_cast<std::size_t>(step)]);
}

void StartPlay() {
    Lifecycle::BeginPlay();
    Time::Reset();
    Application::isPlaying(true);
    // Begin hooks run with isPlaying already true but before either BeginPlay overload has added
    // its scene.
    RunHooks(L().beginPlay);
}

} // namespace

void PlayerLoop::BeginPlay() {
    StartPlay();
    SceneData& scene = Lifecycle::AddScene("Untitled", -1, "");
    Lifecycle::SetActiveScene(&scene);
}

void PlayerLoop::BeginPlay(const String& sceneName) {
    const SceneEntry* entry = SceneManager::FindEntry(sceneName);
    if (!entry) throw ArgumentException("Scene '" + sceneName + "' is not in the scene registry.");
    // The lookup precedes StartPlay, so an unknown name leaves play unstarted. The entry is copied
    // because begin hooks run in between and could change the registry it points into.
    SceneEntry copy = *entry;
    StartPlay();
    Lifecycle::BuildScene(copy, true);
}

void PlayerLoop::StopPlay() {
    if (!Lifecycle::playing()) return;
    if (L().current != PlayerLoopStep::None) throw InvalidOperationException("StopPlay cannot run inside a frame.");
    // Cleared first: waits resumed by the halt see that play has stopped.
    Application::isPlaying(false);
    Async::Halt();
    Lifecycle::StopPlay();
    RunHooks(L().stopPlay);
}

bool PlayerLoop::isPlaying() noexcept { return Lifecycle::playing(); }

void PlayerLoop::RunFrame() {
    LoopState& l = L();
    if (!Lifecycle::playing()) throw InvalidOperationException("Play is not running: call PlayerLoop::BeginPlay first.");
    if (l.current != PlayerLoopStep::None) throw InvalidOperationException("RunFrame cannot run inside a frame.");
    // The destructor resets the step even when a step throws, as otherwise every later frame would
    // be refused. It is declared after the checks, so a rejected nested call does not clear the
    // outer frame's step.
    struct Done {
        ~Done() { L().current = PlayerLoopStep::None; }
    } done;
    Lifecycle::BeginFrame();
    Step(PlayerLoopStep::Time, [] { Time::Advance(); });
    // Steps with empty work exist for their hooks, which gives other systems a fixed place in the
    // frame.
    Step(PlayerLoopStep::Input, [] {});
    Step(PlayerLoopStep::Start, [] { Lifecycle::StartPass(); });
    Step(PlayerLoopStep::Update, [] { Lifecycle::UpdatePass(); });
    // Guarded here so that an exception escaping the async work does not cost the frame its
    // remaining steps.
    Step(PlayerLoopStep::Async, [] { Guarded(nullptr, [] { Async::RunStep(); }); });
    Step(PlayerLoopStep::Tweens, [] {});
    Step(PlayerLoopStep::Animators, [] {});
    Step(PlayerLoopStep::LateUpdate, [] { Lifecycle::LateUpdatePass(); });
    Step(PlayerLoopStep::GUI, [] {});
    // Scheduled destruction waits until updates and GUI hooks are done; scene operations follow,
    // and the frame count rises last so that earlier steps see one number.
    Step(PlayerLoopStep::Destroy, [] { Lifecycle::EndOfFramePass(); });
    Step(PlayerLoopStep::Assets, [] { Lifecycle::SceneOperations(); });
    Step(PlayerLoopStep::FrameCount, [] { Time::IncrementFrameCount(); });
}

void PlayerLoop::RunFrames(int32_t count) {
    for (int32_t i = 0; i < count; ++i) RunFrame();
}

PlayerLoopStep PlayerLoop::currentStep() noexcept { return L().current; }

int32_t PlayerLoop::AddHook(PlayerLoopStep step, std::function<void()> hook, int32_t order) {
    auto index = static_cast<std::size_t>(step);
    if (step == PlayerLoopStep::None || index >= L().steps.size()) throw ArgumentOutOfRangeException("Unknown player loop step.");
    return Insert(L().steps[index], std::move(hook), order);
}

int32_t PlayerLoop::AddBeginPlayHook(std::function<void()> hook, int32_t order) {
    return Insert(L().beginPlay, std::move(hook), order);
}

int32_t PlayerLoop::AddStopPlayHook(std::function<void()> hook, int32_t order) {
    return Insert(L().stopPlay, std::move(hook), order);
}

// Searches every list and ignores an unknown id. It may be called from a hook, since RunHooks
// looks each id up again before calling it.
void PlayerLoop::RemoveHook(int32_t id) {
    LoopState& l = L();
    auto drop = [id](std::vector<Hook>& list) {
        std::erase_if(list, [id](const Hook& h) { return h.id == id; });
    };
    for (auto& list : l.steps) drop(list);
    drop(l.beginPlay);
    drop(l.stopPlay);
}

} // namespace Engine
