/*
 * Turns the sound enums into text, as the journal's lines need. Each overload returns the
 * enumerator's own name; a value outside the enum, which a cast can produce, matches no case and
 * prints with its number, so a StopMode of 7 gives "StopMode(7)".
 */
#include "engine/audio/AudioTypes.h"

#include <string>

namespace Engine {

String ToString(StopMode mode) {
    switch (mode) {
        case StopMode::AllowFadeOut: return "AllowFadeOut";
        case StopMode::Immediate: return "Immediate";
    }
    return String("StopMode(" + std::to_string(static_cast<int32_t>(mode)) + ")");
}

String ToString(PlaybackState state) {
    switch (state) {
        case PlaybackState::Playing: return "Playing";
        case PlaybackState::Stopped: return "Stopped";
    }
    return String("PlaybackState(" + std::to_string(static_cast<int32_t>(state)) + ")");
}

String ToString(AudioResult result) {
    switch (result) {
        case AudioResult::OK: return "OK";
        case AudioResult::InvalidHandle: return "InvalidHandle";
        case AudioResult::ParameterNotFound: return "ParameterNotFound";
        case AudioResult::InvalidParam: return "InvalidParam";
    }
    return String("AudioResult(" + std::to_string(static_cast<int32_t>(result)) + ")");
}

} // namespace Engine
