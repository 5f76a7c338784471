#pragma once
// The runtime's file-system errors, kept apart as the runtime keeps them: a
// missing folder, a missing file and a denied access are different types.
#include "engine/core/Exceptions.h"

namespace Engine {

ENGINE_DECLARE_EXCEPTION(DirectoryNotFoundException, IOException, "Attempted to access a path that is not on the disk.")
ENGINE_DECLARE_EXCEPTION(FileNotFoundException, IOException, "Unable to find the specified file.")
ENGINE_DECLARE_EXCEPTION(PathTooLongException, IOException, "The specified file name or path is too long, or a component of the specified path is too long.")
ENGINE_DECLARE_EXCEPTION(UnauthorizedAccessException, SystemException, "Attempted to perform an unauthorized operation.")

} // namespace Engine
