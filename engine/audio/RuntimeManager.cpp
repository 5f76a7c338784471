/*
 * Simulates an event-based sound system: calls change small records in memory and are journaled,
 * with no sound made. RuntimeManager checks paths against the loaded project, if there is one, and
 * hands out EventInstance and Bus values that carry just a number or a path. Their methods look
 * that key up in the one shared SoundSystem, so copies see the same state. A rejected path throws
 * before anything is journaled, while an action on a bad handle or value is journaled with its
 * failing result.
 */
#include "engine/audio/RuntimeManager.h"

#include <cmath>
#include <map>
#include <optional>

#include "engine/audio/AudioJournal.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

struct Instance {
    String path;
    PlaybackState state = PlaybackState::Stopped;
    // Holds just the values that were set; getParameterByName reads a missing name as 0.
    std::map<String, float> parameters;
};

struct SoundSystem {
    std::map<int32_t, Instance> instances;
    std::map<String, float> volumes;
    std::optional<SoundProject> project;
    // Never reset, so a stale handle never names a newer instance.
    int32_t nextHandle = 1;
    bool hooked = false;
};

SoundSystem& S() {
    static SoundSystem system;
    if (!system.hooked) {
        // Set before registering, so a call that came back here meanwhile would not add a second
        // hook.
        system.hooked = true;
        PlayerLoop::AddBeginPlayHook([] { RuntimeManager::Reset(); });
    }
    return system;
}

void CheckEvent(const String& path) {
    if (String::IsNullOrEmpty(path)) throw EventNotFoundException("A sound event needs a path; none was given.");
    const auto& project = S().project;
    // With no project loaded, every non-empty path passes.
    if (project && !project->HasEvent(path)) throw EventNotFoundException("Sound event not found: " + path);
}

AudioCall MakeCall(AudioOp op, const String& path, int32_t instance) {
    AudioCall call;
    call.op = op;
    call.path = path;
    call.instance = instance;
    call.frame = Time::frameCount();
    return call;
}

// Stamps, journals and returns the result, so a caller can report and leave in one statement.
AudioResult Record(AudioCall call, AudioResult result) {
    call.result = result;
    AudioJournal::Record(std::move(call));
    return result;
}

// The pointer survives the adding or removal of other instances, because map nodes do not move;
// releasing this handle or a Reset ends it. The default handle 0 is never found, as numbering
// starts at 1.
Instance* Find(int32_t handle) {
    auto& instances = S().instances;
    auto it = instances.find(handle);
    return it == instances.end() ? nullptr : &it->second;
}

bool ParameterExists(const Instance& instance, const String& name) {
    // An empty name fails even without a project, when any other name is accepted.
    if (String::IsNullOrEmpty(name)) return false;
    const auto& project = S().project;
    return !project || project->HasParameter(instance.path, name);
}

} // namespace

// ---------------------------------------------------------------------------
// RuntimeManager

void RuntimeManager::PlayOneShot(const String& path, Vector3 position) {
    CheckEvent(path);
    AudioCall call = MakeCall(AudioOp::PlayOneShot, path, 0);
    call.position = position;
    Record(std::move(call), AudioResult::OK);
}

void RuntimeManager::PlayOneShot(const EventReference& eventReference, Vector3 position) {
    PlayOneShot(eventReference.Path, position);
}

EventInstance RuntimeManager::CreateInstance(const String& path) {
    CheckEvent(path);
    SoundSystem& s = S();
    int32_t handle = s.nextHandle++;
    s.instances.emplace(handle, Instance{path, PlaybackState::Stopped, {}});
    Record(MakeCall(AudioOp::CreateInstance, path, handle), AudioResult::OK);
    return EventInstance(handle);
}

EventInstance RuntimeManager::CreateInstance(const EventReference& eventReference) {
    return CreateInstance(eventReference.Path);
}

Bus RuntimeManager::GetBus(const String& path) {
    if (String::IsNullOrEmpty(path)) throw BusNotFoundException("A sound bus needs a path; none was given.");
    const auto& project = S().project;
    if (project && !project->HasBus(path)) throw BusNotFoundException("Sound bus not found: " + path);
    // The handle is just the path, so it outlives Reset; its volume then reads as 1 again.
    return Bus(path);
}

// Existing instances are kept and not checked again, but their later parameter calls are judged by
// the new project.
void RuntimeManager::LoadProject(SoundProject project) { S().project = std::move(project); }

void RuntimeManager::UnloadProject() { S().project.reset(); }

bool RuntimeManager::HasProject() { return S().project.has_value(); }

// The project and the handle counter survive. If handles 1 and 2 were given out before, the next
// instance is 3, and the old 1 and 2 stay invalid.
void RuntimeManager::Reset() {
    SoundSystem& s = S();
    s.instances.clear();
    s.volumes.clear();
    AudioJournal::Clear();
}

int32_t RuntimeManager::InstanceCount() { return static_cast<int32_t>(S().instances.size()); }

// ---------------------------------------------------------------------------
// EventInstance

bool EventInstance::isValid() const { return Find(handle_) != nullptr; }

AudioResult EventInstance::start() {
    Instance* instance = Find(handle_);
    if (!instance) return Record(MakeCall(AudioOp::Start, String(), handle_), AudioResult::InvalidHandle);
    // Starting an instance that already plays changes nothing, yet is journaled as OK.
    instance->state = PlaybackState::Playing;
    return Record(MakeCall(AudioOp::Start, instance->path, handle_), AudioResult::OK);
}

AudioResult EventInstance::stop(StopMode mode) {
    Instance* instance = Find(handle_);
    // Built before the checks so that failures are journaled too; an unknown handle leaves the
    // path empty.
    AudioCall call = MakeCall(AudioOp::Stop, instance ? instance->path : String(), handle_);
    call.mode = mode;
    if (!instance) return Record(std::move(call), AudioResult::InvalidHandle);
    // A cast can produce a mode outside the enum; the instance then keeps its state.
    if (mode != StopMode::AllowFadeOut && mode != StopMode::Immediate)
        return Record(std::move(call), AudioResult::InvalidParam);
    instance->state = PlaybackState::Stopped;
    return Record(std::move(call), AudioResult::OK);
}

AudioResult EventInstance::release() {
    Instance* instance = Find(handle_);
    if (!instance) return Record(MakeCall(AudioOp::Release, String(), handle_), AudioResult::InvalidHandle);
    // The call takes the path before the erase, which destroys the instance holding it.
    AudioCall call = MakeCall(AudioOp::Release, instance->path, handle_);
    S().instances.erase(handle_);
    return Record(std::move(call), AudioResult::OK);
}

AudioResult EventInstance::setParameterByName(const String& name, float value, bool ignoreSeekSpeed) {
    Instance* instance = Find(handle_);
    AudioCall call = MakeCall(AudioOp::SetParameter, instance ? instance->path : String(), handle_);
    call.parameter = name;
    call.value = value;
    call.ignoreSeekSpeed = ignoreSeekSpeed;
    if (!instance) return Record(std::move(call), AudioResult::InvalidHandle);
    // Tested before NaN, so a NaN for an undeclared parameter answers ParameterNotFound. Either
    // failure leaves the stored value as it was.
    if (!ParameterExists(*instance, name)) return Record(std::move(call), AudioResult::ParameterNotFound);
    if (std::isnan(value)) return Record(std::move(call), AudioResult::InvalidParam);
    instance->parameters[name] = value;
    return Record(std::move(call), AudioResult::OK);
}

AudioResult EventInstance::getParameterByName(const String& name, float& value) const {
    // Written first, so the caller gets 0 on every failure as well as for a parameter never set.
    value = 0.0f;
    const Instance* instance = Find(handle_);
    if (!instance) return AudioResult::InvalidHandle;
    if (!ParameterExists(*instance, name)) return AudioResult::ParameterNotFound;
    auto it = instance->parameters.find(name);
    if (it != instance->parameters.end()) value = it->second;
    return AudioResult::OK;
}

AudioResult EventInstance::getPlaybackState(PlaybackState& state) const {
    const Instance* instance = Find(handle_);
    // An invalid handle reads as Stopped, and the result tells it from a real stopped instance.
    state = instance ? instance->state : PlaybackState::Stopped;
    return instance ? AudioResult::OK : AudioResult::InvalidHandle;
}

// ---------------------------------------------------------------------------
// Bus

AudioResult Bus::setVolume(float volume) {
    AudioCall call = MakeCall(AudioOp::SetVolume, path_, 0);
    call.value = volume;
    if (!isValid()) return Record(std::move(call), AudioResult::InvalidHandle);
    if (std::isnan(volume)) return Record(std::move(call), AudioResult::InvalidParam);
    // Keyed by path, so two Bus values for the same path share one volume.
    S().volumes[path_] = volume;
    return Record(std::move(call), AudioResult::OK);
}

AudioResult Bus::getVolume(float& volume) const {
    volume = 0.0f;
    if (!isValid()) return AudioResult::InvalidHandle;
    const auto& volumes = S().volumes;
    auto it = volumes.find(path_);
    // A bus never set reads 1, whereas one set to 0 reads 0; an invalid bus also leaves 0, but
    // with InvalidHandle.
    volume = it == volumes.end() ? 1.0f : it->second;
    return AudioResult::OK;
}

} // namespace Engine
