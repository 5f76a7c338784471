#pragma once
// MeshGenerator: the game's flat filled mesh from a 2D outline, for attacks,
// tiles, scale patterns, areas and effects. It builds through the studio
// shape-to-mesh helper and then reverses the triangle list, so every
// triangle's winding is the opposite of the helper's; optionally every vertex
// gets one colour. Also the place where callers find the object's RenderOrder.
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/RenderOrder.h"

namespace DM {

class MeshGenerator : public Engine::MonoBehaviour {
    ENGINE_TYPE(MeshGenerator, MonoBehaviour)
public:
    // Serialized: the shape's points in the object's local space (null: none).
    std::shared_ptr<std::vector<Engine::Vector2>> outline;
    // Serialized: given to the renderer as its shared material.
    Engine::Ref<Engine::Material> material;
    bool generateOnAwake = true;
    // Give every vertex `color`.
    bool colorVertexes = false;
    Engine::Color color = Engine::Color(0.0f, 0.0f, 0.0f, 0.0f);

    MeshGenerator() = default;

    // Filled in Awake.
    Engine::Ref<Engine::MeshFilter> meshFilter() const { return meshFilter_; }
    void meshFilter(const Engine::Ref<Engine::MeshFilter>& value) { meshFilter_ = value; }
    // The object's renderer, looked up once.
    Engine::Ref<Engine::MeshRenderer> meshRenderer();
    // The object's RenderOrder, added when it has none; looked up once.
    Engine::Ref<RenderOrder> renderOrder();

    // An outline is set and holds at least 3 points.
    bool isOutlineValid() const;

    // Builds a new mesh from the outline into the filter and gives the
    // renderer the material; true when a mesh was built. An invalid outline
    // logs a warning, clears the filter's mesh and returns false.
    bool Generate();

    // The object's MeshGenerator (added when it has none) with this outline (a
    // copy) and material, generated.
    static Engine::Ref<MeshGenerator> CreateGenerator(const Engine::Ref<Engine::GameObject>& gameObject,
                                                      const std::vector<Engine::Vector2>& outline,
                                                      const Engine::Ref<Engine::Material>& material);

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::MeshFilter> meshFilter_;
    Engine::Ref<Engine::MeshRenderer> meshRenderer_;
    Engine::Ref<RenderOrder> renderOrder_;
};

} // namespace DM
