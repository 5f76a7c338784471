#pragma once
// RenderOrder: the sorting layer (by name) and order in layer of the renderer
// on its object. The renderer is looked up on every access. Nothing is
// applied when the component wakes: at run time the renderer keeps what was
// stored with it until code sets these properties.
#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/String.h"

namespace DM {

class RenderOrder : public Engine::MonoBehaviour {
    ENGINE_TYPE(RenderOrder, MonoBehaviour)
public:
    RenderOrder() = default;

    // Serialized.
    Engine::String _sortingLayer;
    int32_t _orderInLayer = 0;

    Engine::String sortingLayer() const;
    void sortingLayer(const Engine::String& value);
    int32_t orderInLayer() const;
    void orderInLayer(int32_t value);

    // Editor: takes the renderer's current layer name and order.
    void Reset();
    // Editor: applies the stored layer, then the stored order.
    void OnValidate();
};

} // namespace DM
