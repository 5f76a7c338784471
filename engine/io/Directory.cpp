/*
 * Creates, lists and removes folders through POSIX calls and passes a failed call's errno to
 * ThrowForErrno. Exists answers false for a null, empty or NUL-holding path; the other public
 * methods run ValidatePath first, so c_str() hands the system the whole path. Nothing is kept
 * between calls. Existence checks follow symbolic links, while deletion looks at the link itself.
 */
#include "engine/io/Directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "engine/io/FileSystemError.h"
#include "engine/io/IOExceptions.h"
#include "engine/io/Path.h"

namespace Engine {

namespace {

using IoDetail::ThrowForErrno;
using IoDetail::ValidatePath;

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The names are collected and the handle closed before anything is deleted, so the removals cannot
// disturb the listing and a deep tree does not hold one open descriptor per level.
void DeleteTree(const std::string& path, const String& original) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) ThrowForErrno(errno, String(path), true);
    std::vector<std::string> entries;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") entries.push_back(path + "/" + name);
    }
    ::closedir(dir);
    for (const auto& entry : entries) {
        struct stat st;
        // lstat does not follow links, so a link to a folder is unlinked below and the content of
        // its target stays.
        if (::lstat(entry.c_str(), &st) != 0) ThrowForErrno(errno, String(entry), false);
        if (S_ISDIR(st.st_mode)) {
            DeleteTree(entry, original);
        } else if (::unlink(entry.c_str()) != 0) {
            ThrowForErrno(errno, String(entry), false);
        }
    }
    if (::rmdir(path.c_str()) != 0) ThrowForErrno(errno, String(path), true);
}

} // namespace

bool Directory::Exists(const String& path) {
    if (String::IsNullOrEmpty(path) || path.view().find('\0') != std::string_view::npos) return false;
    return IsFolder(path.str());
}

void Directory::CreateDirectory(const String& path) {
    ValidatePath(path);
    std::string p = path.str();
    // Create each missing folder from the top down.
    for (std::size_t pos = p.find('/', 1);; pos = p.find('/', pos + 1)) {
        // For "a/b/c" the parts are "a", "a/b" and, at npos, the whole path. Starting at 1 skips
        // the root slash; a part that ends in a slash, as from "a//b" or "a/", adds no new folder
        // and is passed over.
        std::string part = p.substr(0, pos);
        if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0777) != 0) {
            int error = errno;
            if (error != EEXIST) ThrowForErrno(error, String(part), true);
            // A file in the way, at the path or above it.
            if (!IsFolder(part)) ThrowForErrno(EEXIST, String(part), true);
        }
        if (pos == std::string::npos) break;
    }
}

void Directory::Delete(const String& path, bool recursive) {
    ValidatePath(path);
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) ThrowForErrno(errno, path, true);
    if (!S_ISDIR(st.st_mode)) ThrowForErrno(ENOTDIR, path, true);
    if (recursive) {
        DeleteTree(path.str(), path);
    } else if (::rmdir(path.c_str()) != 0) {
        int error = errno;
        // POSIX lets rmdir report a non-empty folder with either code, so both are brought to one
        // message.
        ThrowForErrno(error == EEXIST ? ENOTEMPTY : error, path, true);
    }
}

std::vector<String> Directory::GetFiles(const String& path) {
    ValidatePath(path);
    DIR* dir = ::opendir(path.c_str());
    if (!dir) ThrowForErrno(errno, path, true);
    std::vector<String> files;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        String full = Path::Combine(path, String(name));
        bool isFile = e->d_type == DT_REG;
        // Some file systems do not fill in the type, and a link has to be resolved: stat follows
        // it, so a link to a file is listed and a dangling one is not.
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st;
            isFile = ::stat(full.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
        }
        if (isFile) files.push_back(std::move(full));
    }
    ::closedir(dir);
    return files;
}

} // namespace Engine
