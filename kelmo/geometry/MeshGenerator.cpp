/*
 * Turns a serialized 2D outline into a filled mesh and hands it to the filter and renderer on the
 * same object. Awake caches those two components and Generate writes to them, so Generate needs a
 * component that has woken or had both set through the setters. CreateGenerator reuses or adds the
 * component, stores a copy of the outline and then builds. A later change to the outline, material
 * or colours shows only after the next Generate.
 */
#include "kelmo/geometry/MeshGenerator.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/PropertyAttribute.h"
#include "engine/render/Mesh.h"
#include "kelmo/attributes/ConditionalAttributes.h"
#include "kelmo/helpers/ZeRere2DMesh.h"

namespace Kelmo {

using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

namespace {
constexpr const char* kInvalidOutlineBefore = "MeshGenerator on \"";
constexpr const char* kInvalidOutlineAfter = "\" has no outline of more than 2 points; its mesh was cleared.";
} // namespace

ENGINE_DEFINE_TYPE(MeshGenerator, "Kelmo") {
    type.Field("outline", &MeshGenerator::outline);
    type.Field("material", &MeshGenerator::material);
    type.Field("generateOnAwake", &MeshGenerator::generateOnAwake);
    type.Field("colorVertexes", &MeshGenerator::colorVertexes);
    type.Field("color", &MeshGenerator::color);
    type.Requires<Engine::MeshFilter>();
    type.Requires<Engine::MeshRenderer>();
    Engine::MemberAttributes::Attach<Engine::AttributeTargets::Field>(type.info(), "color",
                                                                      ShowIfBoolAttribute("colorVertexes"));
}

// The null test must come first, because the size is read through the pointer.
bool MeshGenerator::isOutlineValid() const { return outline != nullptr && outline->size() > 2; }

void MeshGenerator::Awake() {
    meshFilter_ = GetComponent<Engine::MeshFilter>();
    meshRenderer_ = GetComponent<Engine::MeshRenderer>();
    // A missing or too short outline is passed over silently here, whereas a direct Generate call
    // logs a warning and clears the mesh.
    if (generateOnAwake && isOutlineValid()) Generate();
}

bool MeshGenerator::Generate() {
    if (!isOutlineValid()) {
        Engine::Debug::LogWarning(Engine::String(kInvalidOutlineBefore) + gameObject()->name() + kInvalidOutlineAfter,
                                  this);
        meshFilter_->sharedMesh(nullptr);
        return false;
    }
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<int32_t> triangles;
    std::vector<Vector2> uv;
    ZeRere2D::ShapeToMesh(ZeRere2D::Path(*outline), vertices, normals, triangles, uv);

    std::shared_ptr<Engine::Mesh> mesh = Engine::Mesh::New();
    // Taken before the move below empties the vector; the colour array needs exactly one entry per
    // vertex.
    std::size_t vertexCount = vertices.size();
    mesh->vertices(std::move(vertices));
    mesh->normals(std::move(normals));
    mesh->triangles(std::move(triangles));
    mesh->uv(std::move(uv));
    if (colorVertexes) mesh->colors(std::vector<Engine::Color>(vertexCount, color));
    mesh->RecalculateBounds();
    meshFilter_->sharedMesh(Ref<Engine::Mesh>(mesh));
    meshRenderer_->sharedMaterial(material);
    return true;
}

Ref<MeshGenerator> MeshGenerator::CreateGenerator(const Ref<Engine::GameObject>& target, const ZeRere2D::Path& outline,
                                                  const Ref<Engine::Material>& material) {
    Ref<MeshGenerator> generator = target->GetComponent<MeshGenerator>();
    // A component added here has no outline yet, so if it wakes during AddComponent, Awake builds
    // nothing and the Generate call below makes the first mesh.
    if (!generator) generator = target->AddComponent<MeshGenerator>();
    generator->outline = std::make_shared<std::vector<Vector2>>(outline.items());
    generator->material = material;
    generator->Generate();
    return generator;
}

} // namespace Kelmo
