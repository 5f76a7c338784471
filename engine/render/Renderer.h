#pragma once
// Renderer: the base of components that would draw. Nothing is drawn; the
// state a renderer would read is kept: materials, the property block,
// sorting layer and order, and world bounds.
//
// Materials: sharedMaterial is the material as assigned (possibly shared
// with other renderers). material() makes, on first use, a copy owned by this
// renderer ("<name> (Instance)") and assigns it, so later changes touch only
// this renderer; the copy lives as long as the renderer uses it. Renderers
// hold the materials they use.
//
// Sorting: the layer is one of SortingLayer's (an unknown name logs a warning
// and selects Default); the order is clamped to the 16-bit range the engine
// stores.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Engine {

class Renderer : public Behaviour {
    ENGINE_TYPE(Renderer, Behaviour)
public:
    ~Renderer() override;

    Ref<Material> sharedMaterial() const;
    void sharedMaterial(const Ref<Material>& value);
    std::vector<Ref<Material>> sharedMaterials() const;
    void sharedMaterials(const std::vector<Ref<Material>>& value);
    // This renderer's own copy of its first material (made on first use;
    // null when there is no material).
    Ref<Material> material();
    void material(const Ref<Material>& value) { sharedMaterial(value); }
    std::vector<Ref<Material>> materials();

    void SetPropertyBlock(const MaterialPropertyBlock& properties);
    // Copies this renderer's block into `dest` (emptied first).
    void GetPropertyBlock(MaterialPropertyBlock& dest) const;
    bool HasPropertyBlock() const noexcept { return block_.has_value() && !block_->empty(); }

    int32_t sortingLayerID() const noexcept { return m_SortingLayerID; }
    void sortingLayerID(int32_t value) { m_SortingLayerID = value; }
    String sortingLayerName() const;
    void sortingLayerName(const String& value);
    int32_t sortingOrder() const noexcept { return m_SortingOrder; }
    void sortingOrder(int32_t value);

    // Enabled on an active object (no camera culls anything here).
    bool isVisible() const noexcept { return isActiveAndEnabled(); }

    // World-space box of what the renderer draws; localBounds in its own space.
    virtual Bounds bounds() const;
    virtual Bounds localBounds() const { return {}; }

protected:
    Renderer() = default;

    // The world box around `local` placed by this object's transform.
    Bounds ToWorld(const Bounds& local) const;

private:
    void AfterFieldsRead();
    void Hold();

    std::vector<Ref<Material>> m_Materials;
    std::vector<std::shared_ptr<Material>> held_;
    std::shared_ptr<Material> instance_;  // the copy material() made, while in use
    std::optional<MaterialProperties> block_;
    int32_t m_SortingLayerID = 0;
    int32_t m_SortingOrder = 0;
};

} // namespace Engine
