#include "kelmo/menus/MainMenuView.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(MainMenuView, "Kelmo") { type.Field("buttonGroup", &MainMenuView::buttonGroup); }

} // namespace Kelmo
