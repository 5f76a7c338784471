/*
 * Reads control paths and finds the controls they name. Parse splits a path into a device part and
 * control names, DeviceMatches tests the device part, and Collect walks down the tree one name per
 * level. The searches share these steps, so a malformed path throws ArgumentException, while a
 * well-formed one that fits nothing gives an empty or null result. Device names given outside
 * angle brackets and control names may contain '*', and both ignore case.
 */
#include "engine/input/InputControlPath.h"

#include "engine/core/Exceptions.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"

namespace Engine {

namespace {

enum class DeviceKind { Layout, Name, Any };

// The views point into the caller's path text, so a ParsedPath must not outlive it.
struct ParsedPath {
    DeviceKind kind = DeviceKind::Any;
    std::string_view device;
    std::vector<std::string_view> segments;
};

[[noreturn]] void Bad(std::string_view path, const char* why) {
    throw ArgumentException("Cannot read control path '" + String(path) + "': " + why);
}

ParsedPath Parse(std::string_view path) {
    ParsedPath p;
    std::string_view rest = path;
    if (rest.empty()) Bad(path, "it is empty.");
    // An optional leading '/' lets the output of InputControl::path() be read back as a path.
    if (rest.front() == '/') rest.remove_prefix(1);
    if (rest.empty()) Bad(path, "it names no device.");
    if (rest.front() == '<') {
        std::size_t close = rest.find('>');
        if (close == std::string_view::npos) Bad(path, "'<' is not closed by '>'.");
        p.kind = DeviceKind::Layout;
        // For "<Gamepad>", close is 8, so the 7 characters from index 1 are taken.
        p.device = rest.substr(1, close - 1);
        if (p.device.empty()) Bad(path, "the layout name is empty.");
        rest.remove_prefix(close + 1);
    } else {
        std::size_t slash = rest.find('/');
        std::string_view first = rest.substr(0, slash);
        p.kind = first == "*" ? DeviceKind::Any : DeviceKind::Name;
        p.device = first;
        // The slash stays in rest so that both branches reach the same check below, which rejects
        // text directly after '>'.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    // A path may name just a device; with no segments, Collect then returns the device itself.
    if (rest.empty()) return p;
    if (rest.front() != '/') Bad(path, "a control name must follow '/'.");
    rest.remove_prefix(1);
    while (true) {
        std::size_t slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        // Catches a doubled slash and also a trailing one, since "Gamepad/" leaves an empty last
        // segment.
        if (segment.empty()) Bad(path, "it has an empty control name.");
        p.segments.push_back(segment);
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return p;
}

bool DeviceMatches(const ParsedPath& p, const InputDevice& device) {
    switch (p.kind) {
    case DeviceKind::Any: return true;
    case DeviceKind::Layout: return device.IsLayout(p.device);
    case DeviceKind::Name: return InputControlPath::MatchesName(p.device, device.name().view());
    }
    return false;
}

// Goes depth first in child order, and each segment uses up exactly one level, so '*' does not
// reach grandchildren. Several children may match, and each match is followed.
void Collect(InputControl* at, const std::vector<std::string_view>& segments, std::size_t index, std::vector<InputControl*>& out) {
    if (index == segments.size()) {
        out.push_back(at);
        return;
    }
    for (InputControl* child : at->children()) {
        if (InputControlPath::MatchesName(segments[index], child->name().view())) Collect(child, segments, index + 1, out);
    }
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

// Parses for the exception alone and drops the result; whether such a device or control exists is
// not checked.
void InputControlPath::Validate(std::string_view path) { Parse(path); }

bool InputControlPath::MatchesName(std::string_view pattern, std::string_view name) {
    // Iterative glob with backtracking to the last '*'.
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // Records the star and first lets it match nothing; mark is where the text after the
            // star is tried.
            star = p++;
            mark = n;
        } else if (p < pattern.size() && Lower(pattern[p]) == Lower(name[n])) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star takes one more character and matching restarts after it.
            // With "*b" and "abb", the star takes "a", then "ab", and the final "b" matches.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Stars left over match nothing; other leftover pattern text means the name was too short.
    return p == pattern.size();
}

bool InputControlPath::MatchesDevice(std::string_view path, const InputDevice& device) {
    // Control names do not affect the answer, but they must still parse.
    return DeviceMatches(Parse(path), device);
}

std::vector<InputControl*> InputControlPath::TryFindControls(InputDevice& device, std::string_view path) {
    ParsedPath p = Parse(path);
    std::vector<InputControl*> out;
    if (!DeviceMatches(p, device)) return out;
    Collect(&device, p.segments, 0, out);
    return out;
}

std::vector<InputControl*> InputControlPath::TryFindControls(std::string_view path) {
    // Parsing once before the loop means a bad path throws even when there are no devices.
    ParsedPath p = Parse(path);
    std::vector<InputControl*> out;
    for (const auto& device : InputSystem::devices()) {
        if (DeviceMatches(p, *device)) Collect(device.get(), p.segments, 0, out);
    }
    return out;
}

InputControl* InputControlPath::TryFindControl(std::string_view path) {
    // Collects all matches first; the winner is the first in device order, then in child order.
    auto all = TryFindControls(path);
    return all.empty() ? nullptr : all.front();
}

} // namespace Engine
