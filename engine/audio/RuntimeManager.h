#pragma once
// RuntimeManager: the sound system's entry points. Nothing is heard; every
// call that acts is written to the AudioJournal. An empty or null event path
// never names an event (EventNotFoundException); with a SoundProject loaded,
// neither does a path it lacks, and GetBus of a bus it lacks throws
// BusNotFoundException. Instances live until released; when play begins the
// sound system starts afresh (instances released, buses back to volume 1,
// the journal cleared; the loaded project stays).
#include <cstdint>

#include "engine/audio/AudioExceptions.h"
#include "engine/audio/Bus.h"
#include "engine/audio/EventInstance.h"
#include "engine/audio/EventReference.h"
#include "engine/audio/SoundProject.h"
#include "engine/core/Vector3.h"

namespace Engine {

class RuntimeManager {
public:
    // Plays the event once at `position`: an instance made, started and released.
    static void PlayOneShot(const String& path, Vector3 position = Vector3::zero());
    static void PlayOneShot(const EventReference& eventReference, Vector3 position = Vector3::zero());

    // A new instance of the event, not yet started.
    static EventInstance CreateInstance(const String& path);
    static EventInstance CreateInstance(const EventReference& eventReference);

    static Bus GetBus(const String& path);

    static void LoadProject(SoundProject project);
    static void UnloadProject();
    static bool HasProject();

    // Starts afresh: every instance released, bus volumes back to 1, the
    // journal cleared. The project stays.
    static void Reset();
    // Instances made and not yet released.
    static int32_t InstanceCount();

private:
    friend class EventInstance;
    friend class Bus;
};

} // namespace Engine
