/*
 * Keeps the game clock in one shared state that moves only when told to, without reading a system
 * clock. Advance adds one frame to the scaled, unscaled and real totals and stores the two step
 * sizes, which the getters then return. The frame count is stepped by its own call, so a full
 * frame needs both.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

struct TimeState {
    double frameTime = 1.0 / 60.0;
    double timeScale = 1.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    int frameCount = 0;
};

TimeState& State() {
    static TimeState state;
    return state;
}

} // namespace

float Time::time() { return static_cast<float>(State().time); }
float Time::deltaTime() { return State().deltaTime; }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::timeScale() { return static_cast<float>(State().timeScale); }

void Time::timeScale(float value) {
    // NaN compares false with 0, so it needs its own test.
    if (std::isnan(value) || value < 0.0f)
        throw ArgumentException("Time.timeScale must be a finite value of 0 or more.");
    State().timeScale = value;
}

int Time::frameCount() { return State().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realtime); }
double Time::timeAsDouble() { return State().time; }
double Time::unscaledTimeAsDouble() { return State().unscaledTime; }
double Time::realtimeSinceStartupAsDouble() { return State().realtime; }

double Time::frameTime() { return State().frameTime; }

void Time::frameTime(double seconds) {
    // The negated test also catches NaN, which fails seconds > 0.
    if (!(seconds > 0.0) || std::isinf(seconds))
        throw ArgumentException("Time frame time must be a finite number of seconds above 0.");
    State().frameTime = seconds;
}

void Time::SetRealtime(double seconds) {
    if (std::isnan(seconds) || seconds < 0.0)
        throw ArgumentException("Real time must be 0 or more seconds.");
    State().realtime = seconds;
}

void Time::Advance() {
    TimeState& s = State();
    // The scaled step is the float the game reads; scaled time sums exactly that
    // step so that time and deltaTime agree.
    s.unscaledDeltaTime = static_cast<float>(s.frameTime);
    // With a frame time of 0.02 and a scale of 0.5, deltaTime is 0.01 and unscaledDeltaTime 0.02;
    // a scale of 0 stops scaled time while the other two clocks go on.
    s.deltaTime = static_cast<float>(s.frameTime * s.timeScale);
    s.time += s.frameTime * s.timeScale;
    s.unscaledTime += s.frameTime;
    s.realtime += s.frameTime;
}

void Time::IncrementFrameCount() { ++State().frameCount; }

void Time::Reset() { State() = TimeState{}; }

} // namespace Engine
