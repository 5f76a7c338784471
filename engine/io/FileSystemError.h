#pragma once
// Turns an errno value of a file-system call into the runtime's exception.
// Internal to engine/io.
#include "engine/core/String.h"

namespace Engine::IoDetail {

// `directoryOperation`: the path names a folder the call works on, so a missing
// entry is a missing folder.
[[noreturn]] void ThrowForErrno(int error, const String& path, bool directoryOperation);

// Null path: ArgumentNullException; empty or holding NUL: ArgumentException.
void ValidatePath(const String& path, const char* parameter = "path");

} // namespace Engine::IoDetail
