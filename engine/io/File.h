#pragma once
// Files as the runtime's File class handles them, with its error kinds kept
// apart (see IOExceptions.h):
//   DirectoryNotFoundException  a folder on the path does not exist (or is a file)
//   FileNotFoundException       the folder exists, the file does not
//   UnauthorizedAccessException access denied, or the path names a folder
//   PathTooLongException        a name or the path is too long
//   IOException                 any other failure (disk full, ...)
// A null path is an ArgumentNullException, an empty one an ArgumentException.
#include <cstdint>
#include <vector>

#include "engine/core/String.h"

namespace Engine {

struct File {
    // True when a file (not a folder) exists at the path; never throws.
    static bool Exists(const String& path);

    static std::vector<uint8_t> ReadAllBytes(const String& path);
    // The whole text; the encoding comes from a byte-order mark (UTF-8, UTF-16
    // LE/BE, UTF-32 LE/BE) and is UTF-8 without one (Encoding::DecodeText).
    static String ReadAllText(const String& path);

    // Creates or truncates the file in place and writes the bytes / the text as
    // UTF-8 without a byte-order mark.
    static void WriteAllBytes(const String& path, const std::vector<uint8_t>& bytes);
    static void WriteAllText(const String& path, const String& text);

    // Writes the text (UTF-8, no mark) to the temporary file TemporaryPathFor(path)
    // in the same folder, flushes it to the disk, then renames it over the target,
    // so the target holds either its old or its new content, never a part. On
    // failure the temporary file is removed (when this call made it), the target
    // is untouched and the error is thrown.
    static void WriteAllTextAtomic(const String& path, const String& text);
    // The temporary file of WriteAllTextAtomic: the path with ".tmp" appended.
    static String TemporaryPathFor(const String& path);

    // Deletes the file; a missing file is not an error, a missing folder is.
    static void Delete(const String& path);
};

} // namespace Engine
