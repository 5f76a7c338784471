#pragma once
// What every fuzz target shares: the input as text, a scratch folder of the
// process, a check that a reader left the files alone, and a way to fail loudly
// when a property breaks (libFuzzer then keeps the input as a crash).
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/String.h"

namespace Fuzz {

// The bytes as they are.
inline std::string_view Bytes(const uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
// The bytes decoded as a text file is (byte-order mark, else UTF-8).
Engine::String Text(const uint8_t* data, std::size_t size);

// One folder for the whole run, under $TMPDIR (or /tmp); removed at exit.
const std::string& ScratchFolder();
// Writes the bytes to `path` (a plain file, replaced).
void WriteFile(const std::string& path, std::string_view bytes);

// Every file under a folder with its size and content, to tell that a reader
// wrote, renamed or deleted nothing.
using FolderState = std::map<std::string, std::string>;
FolderState Snapshot(const std::string& folder);

// Ends the run with a report when a property of the reader does not hold.
[[noreturn]] void Broken(std::string_view what, std::string_view detail = {});
inline void Check(bool holds, std::string_view what, std::string_view detail = {}) {
    if (!holds) Broken(what, detail);
}

// Whether `message` names `part` (a file, a member): the readers' errors say where.
bool Mentions(std::string_view message, std::string_view part);

// The engine log of one input: every message with its type, kept from the
// first call to the next Clear.
struct LogLine {
    Engine::LogType type;
    std::string text;
};
std::vector<LogLine>& Log();
int LogCount(Engine::LogType type);

} // namespace Fuzz
