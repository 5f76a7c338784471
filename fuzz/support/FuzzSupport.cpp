/*
 * Gives the fuzz targets their shared state and their way to stop. The scratch folder and the log
 * are function-local statics, set up on first use and kept for the whole process, so the log lines
 * of one input stay until a target clears them. A failed folder set-up or file write ends the run
 * through Broken, the same exit a failed check takes.
 */
#include "support/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/io/Encoding.h"

namespace Fuzz {

namespace fs = std::filesystem;

Engine::String Text(const uint8_t* data, std::size_t size) {
    return Engine::Encoding::DecodeText(std::span<const uint8_t>(data, size));
}

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dm-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) Broken("cannot make a scratch folder", pattern);
        // std::atexit takes a plain function, so the lambda captures nothing and reaches the path
        // through this static, which is constructed before the handler is registered and so is
        // still alive when it runs.
        static std::string made = pattern;
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(made, ignored);
        });
        return pattern;
    }();
    return folder;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Closing first flushes the buffer, so a write error that shows only at the flush is caught
    // here too.
    if (!out) Broken("cannot write a scratch file", path);
}

FolderState Snapshot(const std::string& folder) {
    FolderState state;
    std::error_code error;
    if (!fs::exists(folder, error)) return state;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& p = it->path();
        if (it->is_directory(error)) {
            // The trailing slash keeps a directory apart from an empty file of the same name: "a/"
            // against "a", both with empty content.
            state[p.string() + "/"] = "";
            continue;
        }
        std::ifstream in(p, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        state[p.string()] = content.str();
    }
    return state;
}

void Broken(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "\n*** fuzz property broken: %.*s\n", static_cast<int>(what.size()), what.data());
    if (!detail.empty()) std::fprintf(stderr, "*** %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::fflush(stderr);
    std::abort();
}

std::vector<LogLine>& Log() {
    static std::vector<LogLine> lines;
    static const bool subscribed = [] {
        using Handler = Engine::Action<Engine::String, Engine::String, Engine::LogType>::Handler;
        // Subscribed once per process: clearing the vector empties the lines but leaves this
        // handler in place.
        Engine::Application::logMessageReceived += Handler::Bind(
            &lines, [](Engine::String condition, Engine::String, Engine::LogType type) {
                lines.push_back(LogLine{type, condition.str()});
            });
        return true;
    }();
    (void)subscribed;
    return lines;
}

int LogCount(Engine::LogType type) {
    int n = 0;
    for (const LogLine& line : Log()) n += line.type == type ? 1 : 0;
    return n;
}

bool Mentions(std::string_view message, std::string_view part) { return message.find(part) != std::string_view::npos; }

} // namespace Fuzz
