#pragma once
// A fixture for tests that need the object model and the player loop: play
// begins (empty active scene "Untitled") before each test and stops after it,
// destroying every object; the scene registry is cleared and no coroutine
// frame may outlive the test.
#include <gtest/gtest.h>

#include "engine/async/Scheduler.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"

namespace Testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::PlayerLoop::BeginPlay(); }
    void TearDown() override {
        Engine::PlayerLoop::StopPlay();
        Engine::SceneManager::ClearRegistry();
        EXPECT_EQ(Engine::Async::LiveFrameCount(), 0) << "a coroutine frame outlived play";
    }

    // Runs `frames` whole frames of the player loop.
    static void Step(int frames = 1) { Engine::PlayerLoop::RunFrames(frames); }
    // Runs frames until `done` holds (at most `limit`); returns how many ran.
    template <class Done>
    static int StepUntil(Done done, int limit = 10000) {
        int count = 0;
        while (!done() && count < limit) {
            Engine::PlayerLoop::RunFrame();
            ++count;
        }
        return count;
    }
};

} // namespace Testing
