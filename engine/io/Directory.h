#pragma once
// Folders as the runtime's Directory class handles them (errors as in File.h).
#include <vector>

#include "engine/core/String.h"

namespace Engine {

struct Directory {
    // True when a folder exists at the path; never throws.
    static bool Exists(const String& path);
    // Creates the folder and any missing parents; an existing folder is fine, an
    // existing file at the path is an IOException.
    static void CreateDirectory(const String& path);
    // Deletes the folder; with recursive, its content too. A missing folder is a
    // DirectoryNotFoundException, a non-empty one without recursive an IOException.
    static void Delete(const String& path, bool recursive = false);
    // The paths (folder path + "/" + name) of the files directly in the folder,
    // no subfolders, in the order the file system lists them.
    static std::vector<String> GetFiles(const String& path);
};

} // namespace Engine
