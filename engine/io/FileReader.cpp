/*
 * Reads a whole file into a buffer that grows but does not shrink, so later calls seldom allocate.
 * The result is a view into that buffer, which the next Read overwrites or moves.
 */
#include "engine/io/FileReader.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace Engine {

bool FileReader::Read(const String& path, std::string_view& bytes) {
    if (String::IsNullOrEmpty(path) || path.view().find('\0') != std::string_view::npos) return false;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    if (buffer_.size() < 65536) buffer_.resize(65536);
    std::size_t used = 0;
    bool ok = true;
    while (true) {
        // Keeps at least 4096 bytes free: with 61441 of 65536 used, the buffer doubles to 131072.
        // With no room left, read would be asked for 0 bytes and its 0 would pass for the end of
        // the file.
        if (buffer_.size() - used < 4096) buffer_.resize(buffer_.size() * 2);
        const ssize_t n = ::read(fd, buffer_.data() + used, buffer_.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;  // a folder reads as EISDIR
            break;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // On failure the caller's view is left as it was.
    if (ok) bytes = std::string_view(buffer_.data(), used);
    return ok;
}

} // namespace Engine
