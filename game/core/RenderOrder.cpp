/*
 * Keeps a serialized copy of the sorting values beside the renderer's live ones: getters read the
 * renderer, setters write both, Reset copies in and OnValidate copies out.
 */
#include "game/core/RenderOrder.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace DM {

ENGINE_DEFINE_TYPE(RenderOrder, "DM") {
    type.Field("_sortingLayer", &RenderOrder::_sortingLayer);
    type.Field("_orderInLayer", &RenderOrder::_orderInLayer);
    // The accessors use the renderer without a null check and rely on this requirement.
    type.Requires<Engine::MeshRenderer>();
}

Engine::String RenderOrder::sortingLayer() const { return GetComponent<Engine::Renderer>()->sortingLayerName(); }

void RenderOrder::sortingLayer(const Engine::String& value) {
    _sortingLayer = value;
    GetComponent<Engine::Renderer>()->sortingLayerName(value);
}

int32_t RenderOrder::orderInLayer() const { return GetComponent<Engine::Renderer>()->sortingOrder(); }

void RenderOrder::orderInLayer(int32_t value) {
    _orderInLayer = value;
    GetComponent<Engine::Renderer>()->sortingOrder(value);
}

void RenderOrder::Reset() {
    Engine::Ref<Engine::Renderer> renderer = GetComponent<Engine::Renderer>();
    // Assigned directly, since the setter would also write the value back to the renderer.
    _sortingLayer = renderer->sortingLayerName();
    _orderInLayer = renderer->sortingOrder();
}

void RenderOrder::OnValidate() {
    sortingLayer(_sortingLayer);
    orderInLayer(_orderInLayer);
}

} // namespace DM
