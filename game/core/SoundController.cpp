/*
 * Plays sounds through the engine's event-based audio runtime. The constructor fills lookup tables
 * from enum values to event paths and parameter names; the music and ambience calls look a path up
 * there, start an instance and keep it in a map keyed by track. That map entry is what counts as
 * playing: it blocks a second start, and the stop and parameter calls act only through it.
 * One-shots keep no instance, but like track starts they are recorded in the log.
 */
#include "game/core/SoundController.h"

#include "engine/audio/Bus.h"
#include "engine/audio/RuntimeManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/text/Format.h"

namespace DM {

namespace {

// Returns a reference into the map, valid only while that entry exists. A missing key is reported
// by its number, with what naming the kind of track in the message.
template <class Key>
const Engine::String& PathOf(const std::map<Key, Engine::String>& paths, Key key, const char* what) {
    auto it = paths.find(key);
    if (it == paths.end())
        throw Engine::KeyNotFoundException(Engine::Format("The {0} {1} has no sound event.", Engine::FormatArg(what),
                                                          Engine::FormatArg(static_cast<int32_t>(key))));
    return it->second;
}

} // namespace

// A track or parameter left out here makes its lookup throw. MusicParameter::None has no entry, so
// setting it on a playing track is a KeyNotFoundException.
SoundController::SoundController() {
    musicEventPaths[MusicTrack::Wilds] = "event:/Music/Wilds";
    musicEventPaths[MusicTrack::HomeBase] = "event:/Music/HomeBase";
    ambienceEventPaths[AmbienceTrack::Wilds] = "event:/Ambience/Wilds";
    musicParameterNames[MusicParameter::Element1] = "Element1";
    musicParameterNames[MusicParameter::Element2] = "Element2";
    musicParameterNames[MusicParameter::Element3] = "Element3";
    musicParameterNames[MusicParameter::Element4] = "Element4";
    musicParameterNames[MusicParameter::Cellar] = "Cellar";
    musicParameterNames[MusicParameter::Hearth] = "Hearth";
    musicParameterNames[MusicParameter::Kitchen] = "Kitchen";
    musicParameterNames[MusicParameter::Workshop] = "Workshop";
}

SoundController& SoundController::I() {
    static SoundController instance;
    return instance;
}

// Entries are appended in play order, and LogReader relies on that: with three entries it walks
// indices 2, 1, 0 to give the newest first.
void SoundController::Record(const Engine::String& text) { log.push_back(LogEntry{text, Engine::Time::time()}); }

void SoundController::PlayOneShot(const Engine::String& eventPath) {
    if (Engine::String::IsNullOrEmpty(eventPath)) {
        Engine::Debug::LogWarning("A one-shot sound was asked for without an event path; nothing plays.");
        return;
    }
    Engine::RuntimeManager::PlayOneShot(eventPath, Engine::Vector3(0.0f, 0.0f, 0.0f));
    Record(eventPath);
}

void SoundController::SetVolume(SoundBus bus, float volume) {
    Engine::Bus target = Engine::RuntimeManager::GetBus(GetBusPath(bus));
    target.setVolume(volume);
}

Engine::String SoundController::GetBusPath(SoundBus bus) const {
    switch (bus) {
        case SoundBus::Master: return "bus:/";
        case SoundBus::Music: return "bus:/Music";
        case SoundBus::Effects: return "bus:/Effects";
    }
    // Reached only by a number cast to SoundBus that matches none of the cases above.
    throw Engine::NotImplementedException(
        Engine::Format("The sound bus {0} has no bus path.", Engine::FormatArg(static_cast<int32_t>(bus))));
}

void SoundController::PlayMusic(MusicTrack track) {
    if (musicInstances.count(track)) return;
    // Looked up before the instance is created, so a track without a path throws with nothing
    // started, stored or logged.
    const Engine::String& path = PathOf(musicEventPaths, track, "music track");
    Engine::EventInstance instance = Engine::RuntimeManager::CreateInstance(path);
    instance.start();
    musicInstances[track] = instance;
    Record(path);
}

void SoundController::StopMusic(MusicTrack track) {
    auto it = musicInstances.find(track);
    if (it == musicInstances.end()) return;
    // The handle is copied out first because the erase destroys the map's element. With the entry
    // gone, PlayMusic can start the track afresh at once, without waiting for this fade-out.
    Engine::EventInstance instance = it->second;
    musicInstances.erase(it);
    instance.stop(Engine::StopMode::AllowFadeOut);
    instance.release();
}

void SoundController::SetMusicParameter(MusicTrack track, MusicParameter parameter, float value) {
    auto it = musicInstances.find(track);
    // This test comes before the parameter is looked up, so a parameter without a name throws only
    // while the track is playing.
    if (it == musicInstances.end()) return;
    auto name = musicParameterNames.find(parameter);
    if (name == musicParameterNames.end())
        throw Engine::KeyNotFoundException(Engine::Format("The music parameter {0} has no name.",
                                                          Engine::FormatArg(static_cast<int32_t>(parameter))));
    it->second.setParameterByName(name->second, value, false);
}

// Works as PlayMusic does but on its own maps, so the Wilds music and the Wilds ambience can play
// side by side.
void SoundController::PlayAmbience(AmbienceTrack track) {
    if (ambienceInstances.count(track)) return;
    const Engine::String& path = PathOf(ambienceEventPaths, track, "ambience track");
    Engine::EventInstance instance = Engine::RuntimeManager::CreateInstance(path);
    instance.start();
    ambienceInstances[track] = instance;
    Record(path);
}

void SoundController::StopAmbience(AmbienceTrack track) {
    auto it = ambienceInstances.find(track);
    if (it == ambienceInstances.end()) return;
    Engine::EventInstance instance = it->second;
    ambienceInstances.erase(it);
    instance.stop(Engine::StopMode::AllowFadeOut);
    instance.release();
}

void SoundController::SetAmbienceParameter(AmbienceTrack track, AmbienceParameter parameter, float value) {
    auto it = ambienceInstances.find(track);
    if (it == ambienceInstances.end()) return;
    // The names are literals here instead of a table, so a new ambience parameter needs its own
    // case; without one it falls through to the throw.
    switch (parameter) {
        case AmbienceParameter::Tower:
            it->second.setParameterByName("Tower", value, false);
            return;
        case AmbienceParameter::Settlement:
            it->second.setParameterByName("Settlement", value, false);
            return;
    }
    throw Engine::NotImplementedException(Engine::Format("The ambience parameter {0} is not supported.",
                                                         Engine::FormatArg(static_cast<int32_t>(parameter))));
}

} // namespace DM
