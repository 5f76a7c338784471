#pragma once
// TextMeshProUGUI: the text component on a canvas.
#include "engine/textmesh/TMP_Text.h"

namespace Engine {

class TextMeshProUGUI : public TMP_Text {
    ENGINE_TYPE(TextMeshProUGUI, TMP_Text)
public:
    TextMeshProUGUI() = default;
};

} // namespace Engine
