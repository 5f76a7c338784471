#pragma once
// QualitySettings: the rendering quality switches game code sets. Nothing is
// drawn here, so they are recorded only.
#include <cstdint>

namespace Engine {

class QualitySettings {
public:
    // Frames to wait for the display's vertical blank between frames (0 to 4;
    // 0 leaves the pace to Application::targetFrameRate). Default 1. Values
    // outside 0..4 are clamped into it.
    static int32_t vSyncCount();
    static void vSyncCount(int32_t value);
};

} // namespace Engine
