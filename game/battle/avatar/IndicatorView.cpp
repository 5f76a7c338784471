#include "game/battle/avatar/IndicatorView.h"

namespace DM {

ENGINE_DEFINE_TYPE(IndicatorView, "DM") {}

} // namespace DM
