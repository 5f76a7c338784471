#include "game/battle/fight/UVMaterial.h"

namespace DM {

ENGINE_DEFINE_TYPE(UVMaterial, "DM") {}

} // namespace DM
