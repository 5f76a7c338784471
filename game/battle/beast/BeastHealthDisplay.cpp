#include "game/battle/beast/BeastHealthDisplay.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastHealthDisplay, "DM") {
    type.Field("healthText", &BeastHealthDisplay::healthText);
    type.Field("canvas", &BeastHealthDisplay::canvas);
}

int32_t BeastHealthDisplay::orderInLayer() const { return canvas->sortingOrder(); }

void BeastHealthDisplay::orderInLayer(int32_t value) { canvas->sortingOrder(value); }

} // namespace DM
