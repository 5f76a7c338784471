#pragma once
// MeshGenerator: fills its object's MeshFilter with a flat mesh built from an
// outline (ZeRere2D::ShapeToMesh) and gives its MeshRenderer a material. Adding
// it adds the MeshFilter and MeshRenderer it needs.
//
// The mesh is built when the component wakes (with generateOnAwake and a valid
// outline) and on every Generate call; each build makes a new mesh that
// replaces the one the filter held.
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
#include "kelmo/helpers/ZeRere2D.h"

namespace Kelmo {

class MeshGenerator : public Engine::MonoBehaviour {
    ENGINE_TYPE(MeshGenerator, MonoBehaviour)
public:
    // Serialized: the outline to fill, in the object's local space (null: none).
    std::shared_ptr<std::vector<Engine::Vector2>> outline;
    // Serialized: the material given to the renderer.
    Engine::Ref<Engine::Material> material;
    // Serialized: build the mesh when the component wakes.
    bool generateOnAwake = true;
    // Serialized: give every vertex the colour `color`.
    bool colorVertexes = false;
    // Serialized: the vertex colour (shown in the inspector only with colorVertexes).
    Engine::Color color = Engine::Color(0.0f, 0.0f, 0.0f, 0.0f);

    MeshGenerator() = default;

    // Filled when the component wakes.
    Engine::Ref<Engine::MeshFilter> meshFilter() const { return meshFilter_; }
    void meshFilter(const Engine::Ref<Engine::MeshFilter>& value) { meshFilter_ = value; }
    Engine::Ref<Engine::MeshRenderer> meshRenderer() const { return meshRenderer_; }
    void meshRenderer(const Engine::Ref<Engine::MeshRenderer>& value) { meshRenderer_ = value; }

    // An outline is present and holds more than 2 points.
    bool isOutlineValid() const;

    // Builds a new mesh from the outline into the filter and sets the renderer's
    // material; true on success. With an invalid outline: logs a warning, clears
    // the filter's mesh and returns false. A missing filter or renderer throws
    // NullReferenceException.
    bool Generate();

    // The target's MeshGenerator, or a new one; sets its outline (a copy) and
    // material, generates, and returns it. A null target throws NullReferenceException.
    static Engine::Ref<MeshGenerator> CreateGenerator(const Engine::Ref<Engine::GameObject>& target,
                                                      const ZeRere2D::Path& outline,
                                                      const Engine::Ref<Engine::Material>& material);

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::MeshFilter> meshFilter_;
    Engine::Ref<Engine::MeshRenderer> meshRenderer_;
};

} // namespace Kelmo
