/*
 * Answers calls without reaching a platform feature: the actions ignore their arguments and log a
 * warning, while the queries return constants and log nothing. No state is kept, so calls may come
 * in any order and may be repeated.
 */
#include "kelmo/services/KelmoBinding.h"

#include "engine/core/Debug.h"

namespace Kelmo {

void KelmoBinding::OpenAffiliate(const std::any&) {
    Engine::Debug::LogWarning("Affiliate links are not available on this platform.");
}

bool KelmoBinding::IsMusicPlaying() { return false; }

void KelmoBinding::LeaveReview() { Engine::Debug::LogWarning("Reviews are not available on this platform."); }

void KelmoBinding::StartRecording() {
    Engine::Debug::LogWarning("Screen recording is not available on this platform (start).");
}

void KelmoBinding::StopRecording(Engine::Rect) {
    Engine::Debug::LogWarning("Screen recording is not available on this platform (stop).");
}

void KelmoBinding::SetStatusBar(int32_t) {
    Engine::Debug::LogWarning("The status bar cannot be styled on this platform.");
}

void KelmoBinding::ShowShareSheet(const std::any&, const std::any&, float, float) {
    Engine::Debug::LogWarning("The share sheet is not available on this platform.");
}

// A caller that checks the permission first goes on as if it were granted.
bool KelmoBinding::HasCameraPermission() { return true; }

Engine::String KelmoBinding::GetCurrentLocaleData() { return Engine::String(std::string()); }

} // namespace Kelmo
