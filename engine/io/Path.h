#pragma once
// Path text operations as the runtime's Path class does them on this system
// ('/' separates folders). Pure text: nothing touches the disk.
#include "engine/core/String.h"

namespace Engine {

struct Path {
    static constexpr char DirectorySeparatorChar = '/';

    // Joins with one separator; a rooted second part replaces the first; an
    // empty part is skipped. Null parts are an ArgumentNullException.
    static String Combine(const String& path1, const String& path2);
    static String Combine(const String& path1, const String& path2, const String& path3);
    // The part after the last separator (null for null).
    static String GetFileName(const String& path);
    // GetFileName without its last extension ("a.b.json" -> "a.b").
    static String GetFileNameWithoutExtension(const String& path);
    // The last extension with its point ("" when none; null for null).
    static String GetExtension(const String& path);
    // The part before the last separator; null for a root, a null or an empty path.
    static String GetDirectoryName(const String& path);
    static bool IsPathRooted(const String& path);
};

} // namespace Engine
