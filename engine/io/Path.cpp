/*
 * Joins and splits paths by looking at separators alone; "." and ".." are not resolved. The
 * three-part Combine is two rounds of the two-part one. The name and extension getters work on
 * GetFileName's result, so a point in a folder name is not taken for the start of an extension.
 */
#include "engine/io/Path.h"

#include <string>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

void Require(const String& s, const char* name) {
    if (s.IsNull()) throw ArgumentNullException(String("Value cannot be null. (Parameter '") + name + "')");
}

} // namespace

String Path::Combine(const String& path1, const String& path2) {
    Require(path1, "path1");
    Require(path2, "path2");
    if (path2.empty()) return path1;
    if (path1.empty() || IsPathRooted(path2)) return path2;
    std::string out = path1.str();
    // The early returns leave path1 non-empty, as back() needs. Both "a" and "a/" joined with "b"
    // give "a/b".
    if (out.back() != DirectorySeparatorChar) out += DirectorySeparatorChar;
    out += path2.str();
    return String(std::move(out));
}

String Path::Combine(const String& path1, const String& path2, const String& path3) {
    Require(path3, "path3");
    return Combine(Combine(path1, path2), path3);
}

String Path::GetFileName(const String& path) {
    if (path.IsNull()) return String();
    auto pos = path.view().rfind(DirectorySeparatorChar);
    return pos == std::string_view::npos ? path : String(path.view().substr(pos + 1));
}

String Path::GetFileNameWithoutExtension(const String& path) {
    if (path.IsNull()) return String();
    // The local keeps the text alive that name points into.
    const String file = GetFileName(path);
    std::string_view name = file.view();
    auto dot = name.rfind('.');
    return String(dot == std::string_view::npos ? name : name.substr(0, dot));
}

String Path::GetExtension(const String& path) {
    if (path.IsNull()) return String();
    const String file = GetFileName(path);
    std::string_view name = file.view();
    auto dot = name.rfind('.');
    // A final point is no extension: "a." gives "", while ".cfg" is extension from its first
    // character.
    if (dot == std::string_view::npos || dot + 1 == name.size()) return String("");
    return String(name.substr(dot));
}

String Path::GetDirectoryName(const String& path) {
    if (String::IsNullOrEmpty(path)) return String();
    std::string_view p = path.view();
    auto pos = p.rfind(DirectorySeparatorChar);
    if (pos == std::string_view::npos) return String("");
    // Repeated separators before the name belong to no part.
    std::size_t end = pos;
    while (end > 0 && p[end - 1] == DirectorySeparatorChar) --end;
    // Nothing but separators stands before the last one: "/a" gives "/", while "/" and "//" give
    // null.
    if (end == 0) return p.size() > 1 && pos + 1 < p.size() ? String("/") : String();
    return String(p.substr(0, end));
}

bool Path::IsPathRooted(const String& path) { return !path.empty() && path.view().front() == DirectorySeparatorChar; }

} // namespace Engine
