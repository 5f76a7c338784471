/*
 * Supplies the macro-generated definitions behind the header's file-system exceptions; each
 * repeats the base its declaration names.
 */
#include "engine/io/IOExceptions.h"

namespace Engine {
ENGINE_DEFINE_EXCEPTION(DirectoryNotFoundException, IOException)
ENGINE_DEFINE_EXCEPTION(FileNotFoundException, IOException)
ENGINE_DEFINE_EXCEPTION(PathTooLongException, IOException)
ENGINE_DEFINE_EXCEPTION(UnauthorizedAccessException, SystemException)
} // namespace Engine
