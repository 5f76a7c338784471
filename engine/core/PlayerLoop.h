#pragma once
// PlayerLoop: one frame of the engine, in twelve steps:
//   1 Time advances                       7 animators, then rig constraints
//   2 input events and action callbacks   8 LateUpdate
//   3 Start of behaviours enabled since   9 OnGUI recorders; UI layout
//     the last pass                      10 end-of-frame destruction
//   4 Update                             11 asset and scene operations due
//   5 coroutines, waits, continuations   12 frameCount + 1
//   6 tweens
// Modules add their work to a step as hooks; a step runs its own work first,
// then its hooks by (order, registration).
#include <cstdint>
#include <functional>

#include "engine/core/String.h"

namespace Engine {

enum class PlayerLoopStep : int32_t {
    None = 0,
    Time = 1,
    Input = 2,
    Start = 3,
    Update = 4,
    Async = 5,
    Tweens = 6,
    Animators = 7,
    LateUpdate = 8,
    GUI = 9,
    Destroy = 10,
    Assets = 11,
    FrameCount = 12,
};

class PlayerLoop {
public:
    // Starts play: Time::Reset, Application::isPlaying(true), the begin-play
    // hooks (before any scene exists), then an empty active scene "Untitled".
    static void BeginPlay();
    // Starts play in the registered scene `sceneName`, built and awake before
    // the first frame.
    static void BeginPlay(const String& sceneName);
    // Stops play: Application::isPlaying(false) first (so the waits resumed by
    // the halt see it), Async::Halt, then every object of every scene
    // (persistent ones included) is destroyed in one pass, the scenes are
    // cleared and the stop-play hooks run. Not from inside a frame.
    static void StopPlay();
    static bool isPlaying() noexcept;

    static void RunFrame();
    static void RunFrames(int32_t count);
    // The step running now (None between frames).
    static PlayerLoopStep currentStep() noexcept;

    // Hooks stay registered across plays until removed; ids are never reused.
    static int32_t AddHook(PlayerLoopStep step, std::function<void()> hook, int32_t order = 0);
    static int32_t AddBeginPlayHook(std::function<void()> hook, int32_t order = 0);
    static int32_t AddStopPlayHook(std::function<void()> hook, int32_t order = 0);
    static void RemoveHook(int32_t id);
};

} // namespace Engine
