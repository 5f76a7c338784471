#pragma once
// The laid-out text of a text component: its characters with their boxes in
// the component's local space, its lines and its links.
#include <cstdint>
#include <vector>

#include "engine/core/String.h"
#include "engine/core/Vector3.h"

namespace Engine {

class TMP_Text;

struct TMP_CharacterInfo {
    char32_t character = 0;
    int32_t index = 0;          // in the parsed text
    int32_t lineNumber = 0;
    bool isVisible = false;     // takes ink (not white space or a line break)
    Vector3 bottomLeft;
    Vector3 topRight;
};

struct TMP_LineInfo {
    int32_t firstCharacterIndex = 0;
    int32_t characterCount = 0;
    float width = 0.0f;
};

struct TMP_LinkInfo {
    const TMP_Text* textComponent = nullptr;
    int32_t linkTextfirstCharacterIndex = 0;
    int32_t linkTextLength = 0;

    String GetLinkID() const { return linkId; }
    String GetLinkText() const { return linkText; }

    String linkId;
    String linkText;
};

struct TMP_TextInfo {
    const TMP_Text* textComponent = nullptr;
    int32_t characterCount = 0;
    int32_t lineCount = 0;
    int32_t linkCount = 0;
    std::vector<TMP_CharacterInfo> characterInfo;
    std::vector<TMP_LineInfo> lineInfo;
    std::vector<TMP_LinkInfo> linkInfo;
};

} // namespace Engine
