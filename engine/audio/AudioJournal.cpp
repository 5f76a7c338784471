/*
 * Keeps the sound calls in one process-wide list and renders them as text on demand. Record
 * appends to the list, Calls exposes it by reference, and Lines formats each entry afresh through
 * AudioCall::ToString.
 */
#include "engine/audio/AudioJournal.h"

#include <charconv>
#include <string>

namespace Engine {

namespace {

// Built on first use. Calls hands out this very vector, so a later Record may invalidate a
// caller's iterators and Clear empties what the caller is looking at.
std::vector<AudioCall>& Journal() {
    static std::vector<AudioCall> calls;
    return calls;
}

// Shortest round-trip form, as floats print elsewhere.
std::string Number(float value) {
    char buf[32];
    // to_chars writes no terminator, so the end pointer bounds the text. The buffer has room for
    // the shortest form of any float.
    auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    return std::string(buf, end);
}

const char* OpName(AudioOp op) {
    switch (op) {
        case AudioOp::PlayOneShot: return "PlayOneShot";
        case AudioOp::CreateInstance: return "CreateInstance";
        case AudioOp::Start: return "Start";
        case AudioOp::Stop: return "Stop";
        case AudioOp::Release: return "Release";
        case AudioOp::SetParameter: return "SetParameter";
        case AudioOp::SetVolume: return "SetVolume";
    }
    return "?";
}

} // namespace

String AudioCall::ToString() const {
    // Absent parts add nothing: instance 0 and an empty path are skipped. Stopping instance 2 of
    // event:/a with a fade gives "Stop #2 event:/a AllowFadeOut".
    std::string line = OpName(op);
    if (instance != 0) line += " #" + std::to_string(instance);
    if (!path.str().empty()) line += " " + path.str();
    switch (op) {
        case AudioOp::PlayOneShot:
            line += " at (" + Number(position.x) + ", " + Number(position.y) + ", " + Number(position.z) + ")";
            break;
        case AudioOp::Stop: line += " " + Engine::ToString(mode).str(); break;
        case AudioOp::SetParameter:
            line += " " + parameter.str() + "=" + Number(value);
            if (ignoreSeekSpeed) line += " (ignoring seek speed)";
            break;
        case AudioOp::SetVolume: line += " volume=" + Number(value); break;
        default: break;
    }
    if (result != AudioResult::OK) line += " -> " + Engine::ToString(result).str();
    return String(std::move(line));
}

const std::vector<AudioCall>& AudioJournal::Calls() { return Journal(); }

std::vector<String> AudioJournal::Lines() {
    std::vector<String> lines;
    lines.reserve(Journal().size());
    for (const auto& call : Journal()) lines.push_back(call.ToString());
    return lines;
}

void AudioJournal::Clear() { Journal().clear(); }

void AudioJournal::Record(AudioCall call) { Journal().push_back(std::move(call)); }

} // namespace Engine
