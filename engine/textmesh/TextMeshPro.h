#pragma once
// TextMeshPro: the text component in the world, drawn by its own renderer
// (nothing is drawn here: the renderer's settings are kept on the component).
#include <cstdint>

#include "engine/core/Bounds.h"
#include "engine/textmesh/TMP_Text.h"

namespace Engine {

class TextMeshPro : public TMP_Text {
    ENGINE_TYPE(TextMeshPro, TMP_Text)
public:
    TextMeshPro() = default;

    int32_t sortingOrder() const noexcept { return m_sortingOrder; }
    void sortingOrder(int32_t value) { m_sortingOrder = value; }
    int32_t sortingLayerID() const noexcept { return m_sortingLayerID; }
    void sortingLayerID(int32_t value) { m_sortingLayerID = value; }
    // The world-space box of the text, as the renderer's bounds would read.
    Bounds rendererBounds() const;

protected:
    int32_t m_sortingOrder = 0;
    int32_t m_sortingLayerID = 0;
};

} // namespace Engine
