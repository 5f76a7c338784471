#pragma once
// SoundController: the game's one audio service over the event-based sound
// system: one-shot events by path, long-lived music and ambience instances
// keyed by track (they play across scene changes until stopped), their
// parameters, and the volumes of three mixer buses. Made on first use and kept
// for the whole run; main thread only.
//
// The log lists what was played (one-shots, and each music or ambience track
// when it starts) for the developer overlay (SoundLogView).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/EventInstance.h"
#include "engine/core/String.h"

namespace DM {

enum class SoundBus : int32_t { Master = 0, Music = 1, Effects = 2 };
// 0 is the home base's music; biomes name theirs in their data.
enum class MusicTrack : int32_t { HomeBase = 0, Wilds = 1 };
enum class AmbienceTrack : int32_t { Wilds = 0 };
// 1 to 4 follow the beast's element in a fight; 5 to 8 the home-base rooms.
enum class MusicParameter : int32_t {
    None = 0,
    Element1 = 1,
    Element2 = 2,
    Element3 = 3,
    Element4 = 4,
    Cellar = 5,
    Hearth = 6,
    Kitchen = 7,
    Workshop = 8,
};
// Towers set 0, settlements 1.
enum class AmbienceParameter : int32_t { Tower = 0, Settlement = 1 };

class SoundController {
public:
    struct LogEntry {
        Engine::String text;
        float time = 0.0f;  // engine time of the play, in seconds
    };

    // The entries newest first, read by index, so entries added while reading
    // are not visited and never invalidate the walk.
    class LogReader {
    public:
        class Iterator {
        public:
            Iterator(const std::vector<LogEntry>* log, std::ptrdiff_t index) : log_(log), index_(index) {}
            const LogEntry& operator*() const { return (*log_)[static_cast<std::size_t>(index_)]; }
            const LogEntry* operator->() const { return &**this; }
            Iterator& operator++() {
                --index_;
                return *this;
            }
            bool operator==(const Iterator& other) const { return index_ == other.index_; }

        private:
            const std::vector<LogEntry>* log_;
            std::ptrdiff_t index_;
        };
        explicit LogReader(const std::vector<LogEntry>* log) : log_(log), last_(static_cast<std::ptrdiff_t>(log->size()) - 1) {}
        Iterator begin() const { return Iterator(log_, last_); }
        Iterator end() const { return Iterator(log_, -1); }

    private:
        const std::vector<LogEntry>* log_;
        std::ptrdiff_t last_;
    };

    SoundController();
    SoundController(const SoundController&) = delete;
    SoundController& operator=(const SoundController&) = delete;

    static SoundController& I();

    // Plays the event once at the world origin; an empty path logs a warning and plays nothing.
    void PlayOneShot(const Engine::String& eventPath);
    // The volume goes to the sound system unchanged.
    void SetVolume(SoundBus bus, float volume);
    // NotImplementedException for a bus outside 0 to 2.
    Engine::String GetBusPath(SoundBus bus) const;

    // Starts the track unless it is already playing (other tracks are left alone).
    void PlayMusic(MusicTrack track);
    // Stops the track with fade-out and releases it; nothing when it is not playing.
    void StopMusic(MusicTrack track);
    // Nothing when the track is not playing; a parameter without a name is a KeyNotFoundException.
    void SetMusicParameter(MusicTrack track, MusicParameter parameter, float value);

    void PlayAmbience(AmbienceTrack track);
    void StopAmbience(AmbienceTrack track);
    // Nothing when the track is not playing; a parameter other than 0 and 1 is a NotImplementedException.
    void SetAmbienceParameter(AmbienceTrack track, AmbienceParameter parameter, float value);

    LogReader ReadLog() const { return LogReader(&log); }

    std::vector<LogEntry> log;
    std::map<MusicTrack, Engine::EventInstance> musicInstances;
    std::map<MusicTrack, Engine::String> musicEventPaths;
    std::map<AmbienceTrack, Engine::EventInstance> ambienceInstances;
    std::map<AmbienceTrack, Engine::String> ambienceEventPaths;
    std::map<MusicParameter, Engine::String> musicParameterNames;

private:
    void Record(const Engine::String& text);
};

} // namespace DM
