#pragma once
// Engine time. Frames advance by a fixed unscaled frame time (1/60 s by default);
// real time is virtual too: it advances by the unscaled frame time each frame
// unless a test sets it. Times are kept in double; the float getters narrow.
namespace Engine {

class Time {
public:
    static float time();                  // scaled time at the start of this frame
    static float deltaTime();             // scaled frame time (0 while timeScale is 0)
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void timeScale(float value);   // negative values throw ArgumentException
    static int frameCount();
    static float realtimeSinceStartup();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static double realtimeSinceStartupAsDouble();

    // Driver side (the player loop and tests).
    static double frameTime();            // unscaled seconds one frame advances
    static void frameTime(double seconds);
    static void SetRealtime(double seconds);  // pins real time; it then advances from there
    static void Advance();                // loop step 1
    static void IncrementFrameCount();    // loop step 12
    static void Reset();                  // back to frame 0, time 0, scale 1, 1/60 s
};

} // namespace Engine
