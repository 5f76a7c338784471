#pragma once
// AssetLoadException: every failure of the asset manager (thrown, or carried
// by a failed load task).
#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DECLARE_EXCEPTION(AssetLoadException, ::Engine::Exception, "The asset could not be loaded.")

} // namespace DM
