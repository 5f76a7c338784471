#pragma once
// KelmoBinding: bindings to features of other platforms. None exists on this
// one: each operation logs a warning or answers a fixed value. Nothing in the
// game calls them.
#include <any>
#include <cstdint>

#include "engine/core/Rect.h"
#include "engine/core/String.h"

namespace Kelmo {

class KelmoBinding {
public:
    KelmoBinding() = delete;

    static void OpenAffiliate(const std::any& affiliate);
    static bool IsMusicPlaying();
    static void LeaveReview();
    static void StartRecording();
    static void StopRecording(Engine::Rect sourceRect);
    static void SetStatusBar(int32_t style);
    static void ShowShareSheet(const std::any& item, const std::any& anchor, float x, float y);
    static bool HasCameraPermission();
    static Engine::String GetCurrentLocaleData();
};

} // namespace Kelmo
