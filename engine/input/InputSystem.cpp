/*
 * Holds the one global state of the input system and drives it once per frame from a player loop
 * hook. Devices enter and leave through AddDeviceInstance and RemoveDevice, and queued changes
 * wait until Update applies them. A change is written first, then CommitChanges stamps the changed
 * controls with a new event number, and NotifyActions passes that number to the enabled actions.
 * Stopping play runs Reset, which empties the state but lets the id counters go on.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <deque>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Guard.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/input/EnhancedTouch.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputState.h"

namespace Engine {

namespace {

struct CurrentEntry {
    String layout;
    std::weak_ptr<InputDevice> device;
};

struct SystemState {
    std::vector<std::shared_ptr<InputDevice>> devices;
    std::deque<InputEvent> queue;
    // Weak, so enabling an action does not keep it alive; expired entries are swept out by
    // EnabledSnapshot and ActionDisabled.
    std::vector<std::weak_ptr<InputAction>> enabled;
    std::vector<CurrentEntry> currents;
    InputSettings settings;
    int64_t updateCount = 0;
    // Numbers commits, not queued events: the per-frame step, ResetDevice and AddDeviceInstance
    // draw from it too, so it runs apart from eventId.
    uint64_t eventCounter = 0;
    uint64_t nextEventId = 1;
    uint64_t configurationVersion = 1;
    int32_t nextDeviceId = 1;
    double updateTime = 0.0;
    bool inUpdate = false;
};

// Built on first use, so it is ready even for callers that run during static initialization.
SystemState& S() {
    static SystemState state;
    return state;
}

// The enabled actions still alive, in enable order.
std::vector<std::shared_ptr<InputAction>> EnabledSnapshot() {
    std::vector<std::shared_ptr<InputAction>> out;
    auto& list = S().enabled;
    std::erase_if(list, [](const std::weak_ptr<InputAction>& w) { return w.expired(); });
    out.reserve(list.size());
    for (const auto& w : list) {
        // The strong references keep each action alive while the caller loops, and callbacks may
        // enable or disable actions without disturbing that loop. An action disabled midway is
        // still in the copy.
        if (auto a = w.lock()) out.push_back(std::move(a));
    }
    return out;
}

// Constant-initialized, so EnsureInstalled works even if another file's static initializer calls
// it first; the line below then finds the hooks in place.
bool installed = false;
[[maybe_unused]] const bool installedAtStart = (InputSystem::EnsureInstalled(), true);

} // namespace

void InputSystem::EnsureInstalled() {
    if (installed) return;
    installed = true;
    PlayerLoop::AddHook(PlayerLoopStep::Input, [] { InputSystem::Update(); });
    PlayerLoop::AddStopPlayHook([] { InputSystem::Reset(); });
}

InputSettings& InputSystem::settings() { return S().settings; }
int64_t InputSystem::updateCount() noexcept { return S().updateCount; }
double InputSystem::currentTime() noexcept { return S().updateTime; }
uint64_t InputSystem::configurationVersion() noexcept { return S().configurationVersion; }
int32_t InputSystem::queuedEventCount() noexcept { return static_cast<int32_t>(S().queue.size()); }

int64_t InputState::updateCount() { return InputSystem::updateCount(); }
double InputState::currentTime() { return InputSystem::currentTime(); }

// ---------------------------------------------------------------------------
// Devices

std::vector<std::shared_ptr<InputDevice>> InputSystem::devices() { return S().devices; }

std::shared_ptr<InputDevice> InputSystem::GetDeviceById(int32_t deviceId) {
    for (const auto& d : S().devices) {
        if (d->deviceId() == deviceId) return d;
    }
    return nullptr;
}

std::shared_ptr<InputDevice> InputSystem::GetDevice(std::string_view nameOrLayout) {
    for (const auto& d : S().devices) {
        if (Detail::InputNameEquals(d->name().view(), nameOrLayout)) return d;
    }
    for (const auto& d : S().devices) {
        if (d->IsLayout(nameOrLayout)) return d;
    }
    return nullptr;
}

void InputSystem::AddDeviceInstance(const std::shared_ptr<InputDevice>& device, const String& name) {
    EnsureInstalled();
    SystemState& s = S();
    String base = String::IsNullOrEmpty(name) ? device->layout() : name;
    auto taken = [&](const String& candidate) {
        return std::any_of(s.devices.begin(), s.devices.end(),
                           [&](const auto& d) { return Detail::InputNameEquals(d->name().view(), candidate.view()); });
    };
    String unique = base;
    // The plain name is tried first, then numbers from 1: with "Gamepad" and "Gamepad1" added, a
    // third gamepad becomes "Gamepad2". The comparison ignores case, so "gamepad" counts as taken
    // too.
    for (int32_t n = 1; taken(unique); ++n) unique = base + String(std::to_string(n));
    device->name_ = unique;
    device->displayName_ = unique;
    device->deviceId_ = s.nextDeviceId++;
    // Must be set before MakeCurrent below, which does nothing for a device that is not added.
    device->added_ = true;
    // The device's rest state is what change tracking compares with.
    device->CommitChanges(++s.eventCounter, s.updateCount);
    s.devices.push_back(device);
    device->MakeCurrent();
    // Comes after the push, so that enabled actions resolve their bindings with the new device
    // already in the list.
    ConfigurationChanged();
    onDeviceChange.Invoke(device, InputDeviceChange::Added);
}

void InputSystem::RemoveDevice(const std::shared_ptr<InputDevice>& device) {
    if (!device) throw ArgumentNullException("RemoveDevice needs a device.");
    SystemState& s = S();
    auto it = std::find(s.devices.begin(), s.devices.end(), device);
    if (it == s.devices.end()) throw ArgumentException("Device '" + device->name() + "' is not added to the input system.");
    s.devices.erase(it);
    // Callers may still hold the device, so the flag is what makes later QueueEvent and
    // ResetDevice calls refuse it.
    device->added_ = false;
    std::erase_if(s.currents, [&](const CurrentEntry& e) { return e.device.lock() == device || e.device.expired(); });
    // Runs once the device is out of both lists, so re-resolving actions no longer find it there;
    // listeners hear of the removal after that.
    ConfigurationChanged();
    onDeviceChange.Invoke(device, InputDeviceChange::Removed);
}

void InputSystem::ResetDevice(const std::shared_ptr<InputDevice>& device) {
    if (!device) throw ArgumentNullException("ResetDevice needs a device.");
    if (!device->added()) throw ArgumentException("Device '" + device->name() + "' is not added to the input system.");
    SystemState& s = S();
    device->OnReset();
    uint64_t n = ++s.eventCounter;
    bool changed = device->CommitChanges(n, s.updateCount);
    InputState::onChange.Invoke(device, InputEventPtr());
    // Listeners above are told of a reset even when the device was already at rest; actions run
    // only when a value really moved.
    if (changed) NotifyActions(n, s.updateTime);
    onDeviceChange.Invoke(device, InputDeviceChange::SoftReset);
}

void InputSystem::SetCurrent(InputDevice& device) {
    SystemState& s = S();
    auto self = SharedFrom(&device);
    // One entry per layout name, overwritten in place. A mouse takes both "Pointer" and "Mouse"; a
    // pen used later takes over "Pointer" but leaves "Mouse" with the mouse.
    for (const String& layout : device.layouts()) {
        auto it = std::find_if(s.currents.begin(), s.currents.end(),
                               [&](const CurrentEntry& e) { return Detail::InputNameEquals(e.layout.view(), layout.view()); });
        if (it == s.currents.end()) s.currents.push_back(CurrentEntry{layout, self});
        else it->device = self;
    }
}

std::shared_ptr<InputDevice> InputSystem::GetCurrent(std::string_view layout) {
    for (const auto& e : S().currents) {
        if (!Detail::InputNameEquals(e.layout.view(), layout)) continue;
        auto d = e.device.lock();
        return d && d->added() ? d : nullptr;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Actions

void InputSystem::ActionEnabled(const std::shared_ptr<InputAction>& action) {
    EnsureInstalled();
    auto& list = S().enabled;
    for (const auto& w : list) {
        // Enabling twice keeps the action's first place, which sets the order in which actions are
        // notified.
        if (w.lock() == action) return;
    }
    list.push_back(action);
}

void InputSystem::ActionDisabled(const InputAction& action) {
    std::erase_if(S().enabled, [&](const std::weak_ptr<InputAction>& w) {
        auto a = w.lock();
        return !a || a.get() == &action;
    });
}

void InputSystem::ConfigurationChanged() {
    SystemState& s = S();
    ++s.configurationVersion;
    for (const auto& a : EnabledSnapshot()) a->OnConfigurationChanged(s.updateTime);
}

void InputSystem::NotifyActions(uint64_t eventNumber, double time) {
    for (const auto& a : EnabledSnapshot()) a->OnEvent(eventNumber, time);
}

// ---------------------------------------------------------------------------
// Events and the update

void InputSystem::QueueEvent(const std::shared_ptr<InputDevice>& device, std::function<void(InputDevice&)> apply, int32_t type) {
    if (!device) throw ArgumentNullException("An input event needs a device.");
    if (!device->added()) throw ArgumentException("Device '" + device->name() + "' is not added to the input system.");
    if (!apply) throw ArgumentNullException("An input event needs a change to apply.");
    EnsureInstalled();
    SystemState& s = S();
    InputEvent e;
    e.type = type;
    // Stores the id instead of a pointer, so Update can drop the event if the device is removed
    // first. Ids are not reused, even after Reset, so an old event cannot reach a newer device.
    e.deviceId = device->deviceId();
    e.eventId = s.nextEventId++;
    e.apply = std::move(apply);
    s.queue.push_back(std::move(e));
}

void InputSystem::Update() {
    SystemState& s = S();
    if (s.inUpdate) throw InvalidOperationException("InputSystem::Update cannot run inside an input update.");
    s.inUpdate = true;
    // Clears the flag on every way out, including an exception from a callback; otherwise each
    // later Update would throw.
    struct Done {
        ~Done() { S().inUpdate = false; }
    } done;

    ++s.updateCount;
    s.updateTime = Time::realtimeSinceStartupAsDouble();

    // Per-frame values back to rest: actions see it, state listeners do not.
    for (const auto& device : std::vector<std::shared_ptr<InputDevice>>(s.devices)) {
        // The loop walks a copy of the list because actions notified here may add or remove
        // devices; one removed on the way is skipped.
        if (!device->added()) continue;
        device->OnBeginUpdate();
        uint64_t n = ++s.eventCounter;
        if (device->CommitChanges(n, s.updateCount)) NotifyActions(n, s.updateTime);
    }

    // Placed before the events, so a control actuated only by an event of this update reaches the
    // action through OnEvent instead.
    for (const auto& a : EnabledSnapshot()) a->InitialStateCheck(s.updateTime);

    std::deque<InputEvent> events;
    // Leaves s.queue empty for events queued by callbacks, which therefore wait for the next
    // update and do not disturb this loop.
    events.swap(s.queue);
    for (InputEvent& e : events) {
        std::shared_ptr<InputDevice> device = GetDeviceById(e.deviceId);
        if (!device) continue;  // removed since it was queued
        e.time = s.updateTime;
        Guarded(nullptr, [&] { e.apply(*device); });
        // Committing after each event keeps short changes visible. A press and a release queued
        // together take a button from 0 to 1 and back to 0, and each step is seen as a change; one
        // commit after both would compare 0 with 0 and report nothing.
        uint64_t n = ++s.eventCounter;
        bool changed = device->CommitChanges(n, s.updateCount);
        device->lastUpdateTime_ = e.time;
        // Set before the callbacks below, so that wasUpdatedThisFrame already holds when they ask.
        device->lastUpdate_ = s.updateCount;
        if (changed) device->MakeCurrent();
        InputState::onChange.Invoke(device, InputEventPtr(&e));
        if (changed) NotifyActions(n, e.time);
    }
}

void InputSystem::Reset() {
    SystemState& s = S();
    // Has to come before the list is cleared, since the snapshot is taken from it.
    for (const auto& a : EnabledSnapshot()) a->DisableQuietly();
    s.enabled.clear();
    for (const auto& d : s.devices) d->added_ = false;
    s.devices.clear();
    s.queue.clear();
    s.currents.clear();
    s.settings = InputSettings{};
    s.updateCount = 0;
    s.updateTime = 0.0;
    // Counts on instead of restarting, so a version remembered from before the reset cannot equal
    // a later one.
    ++s.configurationVersion;
    onDeviceChange.Clear();
    InputState::onChange.Clear();
    EnhancedTouch::EnhancedTouchSupport::Reset();
}

} // namespace Engine
