#pragma once
// The screen of a headless machine: a size, a list of supported resolutions
// (the last is the default), a full-screen mode, sleep timeout, safe area and
// orientation. Changes are kept, nothing is shown.
#include <cstdint>
#include <vector>

#include "engine/core/Rect.h"

namespace Engine {

// Values as the engine numbers them.
enum class FullScreenMode { ExclusiveFullScreen = 0, FullScreenWindow = 1, MaximizedWindow = 2, Windowed = 3 };

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

class SleepTimeout {
public:
    static constexpr int32_t NeverSleep = -1;
    static constexpr int32_t SystemSetting = -2;
};

class Resolution {
public:
    constexpr Resolution() = default;
    constexpr Resolution(int32_t width, int32_t height, int32_t refreshRate = 60)
        : width_(width), height_(height), refreshRate_(refreshRate) {}

    int32_t width() const { return width_; }
    void width(int32_t v) { width_ = v; }
    int32_t height() const { return height_; }
    void height(int32_t v) { height_ = v; }
    int32_t refreshRate() const { return refreshRate_; }
    void refreshRate(int32_t v) { refreshRate_ = v; }

    friend bool operator==(const Resolution&, const Resolution&) = default;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t refreshRate_ = 0;
};

class Screen {
public:
    static int32_t width();
    static int32_t height();
    static Resolution currentResolution();
    // Supported full-screen resolutions, smallest first; the last is the default.
    static std::vector<Resolution> resolutions();

    static FullScreenMode fullScreenMode();
    static void fullScreenMode(FullScreenMode mode);
    static bool fullScreen();  // any mode but Windowed
    static void fullScreen(bool value);

    // Sizes of 0 or less throw ArgumentOutOfRangeException.
    static void SetResolution(int32_t width, int32_t height, FullScreenMode mode);
    static void SetResolution(int32_t width, int32_t height, bool fullscreen);

    static int32_t sleepTimeout();
    static void sleepTimeout(int32_t value);

    // The whole screen unless the driver sets another area.
    static Rect safeArea();
    static ScreenOrientation orientation();
    static void orientation(ScreenOrientation value);
    static float dpi();

    // Driver side (tests and the runner).
    static void SetResolutions(std::vector<Resolution> list);  // must not be empty
    static void SetSafeArea(const Rect& area);
    static void SetDpi(float value);
    static void Reset();
};

} // namespace Engine
