/*
 * Finds the link or character under a screen position. Both searches map the position into the
 * text's local space, fetch the current layout and return the first hit, or -1 when the mapping
 * fails or nothing matches.
 */
#include "engine/textmesh/TMP_TextUtilities.h"

#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

namespace {

// A null or dead text, or one without a rectangle, fails here before any layout is requested.
bool LocalPoint(const TMP_Text* text, Vector3 position, Camera* camera, Vector2& local) {
    if (!text || !text->IsAlive()) return false;
    const RectTransform* rt = text->rectTransform();
    if (!rt) return false;
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {position.x, position.y}, camera, local);
}

// Edges are inclusive, so a point on the border of two neighbours goes to the one searched first.
// Boxes without width, such as line breaks, never match.
bool Inside(const TMP_CharacterInfo& ci, Vector2 p) {
    return p.x >= ci.bottomLeft.x && p.x <= ci.topRight.x && p.y >= ci.bottomLeft.y && p.y <= ci.topRight.y &&
           ci.topRight.x > ci.bottomLeft.x;
}

} // namespace

int32_t TMP_TextUtilities::FindIntersectingLink(const TMP_Text* text, Vector3 position, Camera* camera) {
    Vector2 local;
    if (!LocalPoint(text, position, camera, local)) return -1;
    const TMP_TextInfo& info = text->textInfo();
    for (int32_t i = 0; i < info.linkCount; ++i) {
        const TMP_LinkInfo& link = info.linkInfo[static_cast<std::size_t>(i)];
        // Tests character by character because a link may span several lines, where one enclosing
        // box would also cover text outside it.
        for (int32_t c = 0; c < link.linkTextLength; ++c) {
            auto index = static_cast<std::size_t>(link.linkTextfirstCharacterIndex + c);
            if (index < info.characterInfo.size() && Inside(info.characterInfo[index], local)) return i;
        }
    }
    return -1;
}

int32_t TMP_TextUtilities::FindIntersectingCharacter(const TMP_Text* text, Vector3 position, Camera* camera, bool visibleOnly) {
    Vector2 local;
    if (!LocalPoint(text, position, camera, local)) return -1;
    const TMP_TextInfo& info = text->textInfo();
    for (std::size_t i = 0; i < info.characterInfo.size(); ++i) {
        const auto& ci = info.characterInfo[i];
        if (visibleOnly && !ci.isVisible) continue;
        if (Inside(ci, local)) return static_cast<int32_t>(i);
    }
    return -1;
}

} // namespace Engine
