/*
 * Reads, writes and deletes whole files through POSIX descriptors, with errno turned into
 * exceptions by ThrowForErrno. ReadAllText and WriteAllText only convert and hand on to the byte
 * methods, while WriteAllTextAtomic runs its own sequence of write, fsync, close and rename. A
 * Descriptor owns the open file until Close or the end of its scope, so a throw in between still
 * closes it. Open, read and write calls interrupted by a signal are repeated, not reported.
 */
#include "engine/io/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "engine/io/Encoding.h"
#include "engine/io/FileSystemError.h"
#include "engine/io/IOExceptions.h"
#include "engine/text/Utf16.h"

namespace Engine {

namespace {

using IoDetail::ThrowForErrno;
using IoDetail::ValidatePath;

// Closes a descriptor on every path out of a call.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting the error a delayed write may surface at close.
    int Close() {
        int result = ::close(fd_);
        // Cleared even when close fails: Linux releases the number anyway, and a second close from
        // the destructor could hit a file another thread has just opened under it.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// O_TRUNC empties an existing file as soon as the open succeeds, so its old content is gone before
// the first write. The caller owns the returned descriptor.
int OpenForWrite(const String& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) ThrowForErrno(errno, path, false);
    return fd;
}

void WriteAll(int fd, const uint8_t* data, std::size_t size, const String& path) {
    while (size > 0) {
        // write may take only part of the data: if 4096 of 10000 bytes go out, the loop comes back
        // for the other 5904. An empty buffer makes no call at all.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowForErrno(errno, path, false);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

std::vector<uint8_t> Utf8Bytes(const String& text) {
    std::string utf8 = ToWellFormedUtf8(text.view());
    return std::vector<uint8_t>(utf8.begin(), utf8.end());
}

} // namespace

bool File::Exists(const String& path) {
    if (String::IsNullOrEmpty(path) || path.view().find('\0') != std::string_view::npos) return false;
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::vector<uint8_t> File::ReadAllBytes(const String& path) {
    ValidatePath(path);
    int raw;
    do {
        raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (raw < 0 && errno == EINTR);
    if (raw < 0) ThrowForErrno(errno, path, false);
    Descriptor fd(raw);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) ThrowForErrno(errno, path, false);
    // Opening a folder read-only succeeds, so it has to be caught here. fstat asks about the
    // opened file itself, not about whatever the path names by now.
    if (S_ISDIR(st.st_mode)) ThrowForErrno(EISDIR, path, false);
    std::vector<uint8_t> bytes;
    // The size is only a hint to save reallocations. The loop below reads until the end, since a
    // file can grow meanwhile, and special files may report size 0.
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    uint8_t chunk[65536];
    while (true) {
        ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowForErrno(errno, path, false);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

String File::ReadAllText(const String& path) { return Encoding::DecodeText(ReadAllBytes(path)); }

void File::WriteAllBytes(const String& path, const std::vector<uint8_t>& bytes) {
    ValidatePath(path);
    Descriptor fd(OpenForWrite(path));
    WriteAll(fd.get(), bytes.data(), bytes.size(), path);
    // Closed by hand on success because the destructor would drop the error, and a write can fail
    // as late as this.
    if (fd.Close() != 0) ThrowForErrno(errno, path, false);
}

void File::WriteAllText(const String& path, const String& text) { WriteAllBytes(path, Utf8Bytes(text)); }

String File::TemporaryPathFor(const String& path) { return path + ".tmp"; }

void File::WriteAllTextAtomic(const String& path, const String& text) {
    ValidatePath(path);
    // A folder at the target can never be replaced by a file: refuse before
    // anything is written.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ThrowForErrno(EISDIR, path, false);
    const String temporary = TemporaryPathFor(path);
    // Converted before the open, so a failure here leaves no temporary file behind.
    const std::vector<uint8_t> bytes = Utf8Bytes(text);
    // Created by this call from here on: remove it on any failure.
    Descriptor fd(OpenForWrite(temporary));
    try {
        WriteAll(fd.get(), bytes.data(), bytes.size(), temporary);
        // The data must be on the disk before the rename; otherwise a crash could leave the new
        // name pointing at a file whose content was never stored.
        if (::fsync(fd.get()) != 0) ThrowForErrno(errno, temporary, false);
        if (fd.Close() != 0) ThrowForErrno(errno, temporary, false);
        // rename swaps the target in one step, which works because both names are in the same
        // folder and so on one file system.
        if (::rename(temporary.c_str(), path.c_str()) != 0) ThrowForErrno(errno, path, false);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

void File::Delete(const String& path) {
    ValidatePath(path);
    if (::unlink(path.c_str()) == 0) return;
    int error = errno;
    if (error == ENOENT) {
        // A missing file is fine; a missing folder is not.
        try {
            // ENOENT covers both cases, and ThrowForErrno tells them apart by checking the parent
            // folder. Only the missing-file exception is caught; DirectoryNotFoundException goes
            // on to the caller.
            ThrowForErrno(error, path, false);
        } catch (const FileNotFoundException&) {
            return;
        }
    }
    ThrowForErrno(error, path, false);
}

} // namespace Engine
