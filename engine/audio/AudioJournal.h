#pragma once
// AudioJournal: every call that asks the sound system to act, in order, so
// tests can see what the game played. Nothing is heard. Reading state
// (getPlaybackState, getParameterByName, getVolume, isValid, GetBus) is not
// recorded. The journal is cleared when play begins and by Clear.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioTypes.h"
#include "engine/core/String.h"
#include "engine/core/Vector3.h"

namespace Engine {

enum class AudioOp : int32_t { PlayOneShot, CreateInstance, Start, Stop, Release, SetParameter, SetVolume };

struct AudioCall {
    AudioOp op = AudioOp::PlayOneShot;
    String path;               // the event's path, or the bus's for SetVolume
    int32_t instance = 0;      // the instance's handle (0 for one-shots and buses)
    String parameter;          // SetParameter
    float value = 0.0f;        // SetParameter: the value; SetVolume: the volume
    bool ignoreSeekSpeed = false;
    Vector3 position;          // PlayOneShot
    StopMode mode = StopMode::AllowFadeOut;  // Stop
    AudioResult result = AudioResult::OK;
    int32_t frame = 0;         // Time::frameCount() at the call

    // One line, e.g. "SetParameter #2 event:/music/home Intensity=3" or
    // "Start #4 -> InvalidHandle" (a failed call names its result).
    String ToString() const;
};

class AudioJournal {
public:
    static const std::vector<AudioCall>& Calls();
    // Every call as its ToString line.
    static std::vector<String> Lines();
    static void Clear();
    // Appended by the sound system.
    static void Record(AudioCall call);
};

} // namespace Engine
