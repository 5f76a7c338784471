/*
 * Checks paths before a system call and turns the errno of a failed one into an exception.
 * ValidatePath belongs before the call, ThrowForErrno after it; the latter does not return, so
 * callers need no code behind it. The error comes in as an argument because the folder check made
 * here can itself change errno.
 */
#include "engine/io/FileSystemError.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "engine/io/IOExceptions.h"
#include "engine/io/Path.h"

namespace Engine::IoDetail {

namespace {

bool FolderExists(const String& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

void ThrowForErrno(int error, const String& path, bool directoryOperation) {
    switch (error) {
        case ENOENT: {
            if (!directoryOperation) {
                // ENOENT does not say which part is missing. For "a/b.txt", an existing "a" means
                // the file is missing, otherwise the folder is. An empty folder part stands for
                // the current folder, which is taken to exist.
                String folder = Path::GetDirectoryName(path);
                if (String::IsNullOrEmpty(folder) || FolderExists(folder))
                    throw FileNotFoundException(String("Could not find file '") + path + "'.");
            }
            throw DirectoryNotFoundException(String("Could not find a part of the path '") + path + "'.");
        }
        case ENOTDIR:
            throw DirectoryNotFoundException(String("Could not find a part of the path '") + path + "'.");
        case EACCES:
        case EPERM:
        case EISDIR:
        // A folder used as a file counts as denied access; File also passes EISDIR itself when its
        // own check finds a folder.
        case EBADF:
            throw UnauthorizedAccessException(String("Access to the path '") + path + "' is denied.");
        case ENAMETOOLONG:
            throw PathTooLongException(String("The path '") + path + "' is too long, or a component of the specified path is too long.");
        case EEXIST:
            throw IOException(String("The file '") + path + "' already exists.");
        case ENOTEMPTY:
            throw IOException(String("Directory not empty : '") + path + "'");
        default:
            throw IOException(String(std::strerror(error)) + " : '" + path + "'");
    }
}

void ValidatePath(const String& path, const char* parameter) {
    if (path.IsNull()) throw ArgumentNullException(String("Value cannot be null. (Parameter '") + parameter + "')");
    if (path.empty()) throw ArgumentException(String("The value cannot be an empty string. (Parameter '") + parameter + "')");
    // c_str() would end at the NUL, so the system would work on a shorter path than the one given.
    if (path.view().find('\0') != std::string_view::npos)
        throw ArgumentException(String("Null character in path. (Parameter '") + parameter + "')");
}

} // namespace Engine::IoDetail
