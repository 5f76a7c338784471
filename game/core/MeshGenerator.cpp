/*
 * Fills an object's mesh filter with a flat mesh made from its outline and gives the renderer its
 * material. Generate does the work and can be called again after the outline, colour or material
 * has changed. It runs from Awake for objects set up in a scene, and from CreateGenerator for
 * those set up in code. The filter must be known before Generate runs, while the renderer and
 * RenderOrder are looked up when first asked for.
 */
#include "game/core/MeshGenerator.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Debug.h"
#include "engine/core/PropertyAttribute.h"
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"
#include "kelmo/attributes/ConditionalAttributes.h"
#include "kelmo/helpers/ZeRere2DMesh.h"

namespace DM {

using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

namespace {
constexpr const char* kInvalidOutlineBefore = "MeshGenerator on \"";
constexpr const char* kInvalidOutlineAfter = "\" has no outline of at least 3 points; its mesh was cleared.";
} // namespace

ENGINE_DEFINE_TYPE(MeshGenerator, "DM") {
    type.Field("outline", &MeshGenerator::outline);
    type.Field("material", &MeshGenerator::material);
    type.Field("generateOnAwake", &MeshGenerator::generateOnAwake);
    type.Field("colorVertexes", &MeshGenerator::colorVertexes);
    type.Field("color", &MeshGenerator::color);
    // Generate writes to both components, so the type demands them on the same object.
    type.Requires<Engine::MeshFilter>();
    type.Requires<Engine::MeshRenderer>();
    Engine::MemberAttributes::Attach<Engine::AttributeTargets::Field>(type.info(), "color",
                                                                      Kelmo::ShowIfBoolAttribute("colorVertexes"));
}

void MeshGenerator::Awake() {
    meshFilter_ = GetComponent<Engine::MeshFilter>();
    // Checking the outline here keeps an object that has none yet from logging a warning and
    // losing the mesh already in its filter.
    if (generateOnAwake && isOutlineValid()) Generate();
}

Ref<Engine::MeshRenderer> MeshGenerator::meshRenderer() {
    if (!meshRenderer_) meshRenderer_ = GetComponent<Engine::MeshRenderer>();
    return meshRenderer_;
}

Ref<RenderOrder> MeshGenerator::renderOrder() {
    if (!renderOrder_) {
        renderOrder_ = GetComponent<RenderOrder>();
        if (!renderOrder_) renderOrder_ = gameObject()->AddComponent<RenderOrder>();
    }
    return renderOrder_;
}

bool MeshGenerator::isOutlineValid() const { return outline != nullptr && outline->size() >= 3; }

bool MeshGenerator::Generate() {
    if (!isOutlineValid()) {
        Engine::Debug::LogWarning(Engine::String(kInvalidOutlineBefore) + gameObject()->name() + kInvalidOutlineAfter,
                                  this);
        // Uses the filter directly, so Awake or the meshFilter setter must have run first.
        meshFilter_->sharedMesh(nullptr);
        return false;
    }
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<int32_t> triangles;
    std::vector<Vector2> uv;
    // The triangle list is then reversed as a whole: 0 1 2, 0 2 3 becomes 3 2 0, 2 1 0. Each group
    // of three keeps its corners but turns the other way, and the order of the triangles flips
    // too.
    Kelmo::ZeRere2D::ShapeToMesh(Kelmo::ZeRere2D::Path(*outline), vertices, normals, triangles, uv);
    // The game's meshes face the other way from the helper's triangles.
    std::reverse(triangles.begin(), triangles.end());

    std::shared_ptr<Engine::Mesh> built = Engine::Mesh::New();
    // Taken before the vertices are moved away, as the colours below need one entry per vertex.
    std::size_t vertexCount = vertices.size();
    // Vertices go in before the triangles, whose indices refer to them.
    built->vertices(std::move(vertices));
    built->normals(std::move(normals));
    built->triangles(std::move(triangles));
    built->uv(std::move(uv));
    if (colorVertexes) built->colors(std::vector<Engine::Color>(vertexCount, color));
    built->RecalculateBounds();
    // Each call puts a new mesh in the filter and leaves the earlier one unedited, so others that
    // hold that one see no change.
    meshFilter_->sharedMesh(Ref<Engine::Mesh>(built));
    meshRenderer()->sharedMaterial(material);
    return true;
}

Ref<MeshGenerator> MeshGenerator::CreateGenerator(const Ref<Engine::GameObject>& gameObject,
                                                  const std::vector<Vector2>& outline,
                                                  const Ref<Engine::Material>& material) {
    Ref<MeshGenerator> generator = gameObject->GetComponent<MeshGenerator>();
    // On an active object Awake runs inside AddComponent: it finds the filter but builds nothing,
    // as the outline is still null.
    if (!generator) generator = gameObject->AddComponent<MeshGenerator>();
    generator->outline = std::make_shared<std::vector<Vector2>>(outline);
    generator->material = material;
    // The result is dropped, so an outline that is too short still returns a generator, with its
    // mesh cleared.
    generator->Generate();
    return generator;
}

} // namespace DM
