#pragma once
// TMP_TextUtilities: questions about laid-out text at a screen position.
#include <cstdint>

#include "engine/core/Vector3.h"

namespace Engine {

class Camera;
class TMP_Text;

class TMP_TextUtilities {
public:
    // The index in text->textInfo().linkInfo of the link whose characters'
    // boxes contain the screen position, or -1. The position is mapped onto
    // the text's rectangle as RectTransformUtility does (cameras matter only
    // for texts in world space).
    static int32_t FindIntersectingLink(const TMP_Text* text, Vector3 position, Camera* camera);
    // The index of the character whose box contains the position, or -1.
    static int32_t FindIntersectingCharacter(const TMP_Text* text, Vector3 position, Camera* camera, bool visibleOnly);
};

} // namespace Engine
