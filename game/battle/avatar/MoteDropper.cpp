#include "game/battle/avatar/MoteDropper.h"

namespace DM {

ENGINE_DEFINE_TYPE(MoteDropper, "DM") { type.Field("weight", &MoteDropper::weight); }

} // namespace DM
