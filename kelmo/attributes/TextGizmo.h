#pragma once
// Scene-view labels. Drawing them is editor work: in the running game
// DrawText does nothing.
#include <cstdint>

#include "engine/core/Vector3.h"
#include "engine/text/Format.h"

namespace Kelmo {

// What a label shows; nothing of it is used at run time.
class TextData {
public:
    TextData() = default;
};

class TextGizmo {
public:
    static void DrawText(const Engine::FormatArg& text, Engine::Vector3 position, int32_t size);
};

} // namespace Kelmo
