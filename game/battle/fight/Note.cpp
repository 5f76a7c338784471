#include "game/battle/fight/Note.h"

namespace DM {

ENGINE_DEFINE_TYPE(Note, "DM") {}

} // namespace DM
