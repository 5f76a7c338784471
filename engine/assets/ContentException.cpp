/*
 * Supplies the definitions behind the two exception types declared in the header.
 */
#include "engine/assets/ContentException.h"

namespace Engine {
ENGINE_DEFINE_EXCEPTION(ContentException, Exception)
ENGINE_DEFINE_EXCEPTION(InvalidKeyException, Exception)
} // namespace Engine
