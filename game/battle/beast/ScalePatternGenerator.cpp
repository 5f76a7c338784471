/*
 * Turns the generator's settings into scale shapes and a preview hierarchy. GenerateShapes is the
 * pipeline: it picks a pattern, clips and filters the outlines it returns, offsets each one twice
 * and then builds the objects, with CreatePathMesh making the two meshes of a scale. The pattern
 * reads its settings and the soft outline back from the generator, so these must be set before it
 * runs. The pattern is kept afterwards so that OnDrawGizmos can let it draw what it remembers of
 * the run.
 */
#include "game/battle/beast/ScalePatternGenerator.h"

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/render/Gizmos.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/beast/ScalePattern_Circles.h"
#include "game/battle/beast/ScalePattern_Grid.h"
#include "game/battle/beast/ScalePattern_Hex.h"
#include "game/battle/beast/ScalePattern_PenroseP3.h"
#include "game/battle/beast/ScalePattern_Single.h"
#include "game/core/MeshGenerator.h"
#include "kelmo/helpers/ZeRere2DClipping.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"
#include "kelmo/helpers/ZeRereCollections.h"

namespace DM {

namespace {
// Offsets round their corners and treat the outline as a closed polygon.
constexpr int32_t kJoinRound = 1;
constexpr int32_t kEndClosedPolygon = 0;
} // namespace

// The strings are the registered field names and are separate from the member names. previewRoot
// is registered too, whereas shapes and lastPattern are not.
ENGINE_DEFINE_TYPE(ScalePatternGenerator, "DM") {
    type.Field("origin", &ScalePatternGenerator::origin);
    type.Field("angle", &ScalePatternGenerator::angle);
    type.Field("innerOffset", &ScalePatternGenerator::innerOffset);
    type.Field("outerOffset", &ScalePatternGenerator::outerOffset);
    type.Field("minArea", &ScalePatternGenerator::minArea);
    type.Field("arcTolerance", &ScalePatternGenerator::arcTolerance);
    type.Field("drawPatternGizmos", &ScalePatternGenerator::drawPatternGizmos);
    type.Field("enableSingle", &ScalePatternGenerator::enableSingle);
    type.Field("enableGrid", &ScalePatternGenerator::enableGrid);
    type.Field("gridCellWidth", &ScalePatternGenerator::gridCellWidth);
    type.Field("gridCellHeight", &ScalePatternGenerator::gridCellHeight);
    type.Field("gridAlignToCorner", &ScalePatternGenerator::gridAlignToCorner);
    type.Field("enableHex", &ScalePatternGenerator::enableHex);
    type.Field("hexRadius", &ScalePatternGenerator::hexRadius);
    type.Field("enableCircles", &ScalePatternGenerator::enableCircles);
    type.Field("circleRadius", &ScalePatternGenerator::circleRadius);
    type.Field("circleResolution", &ScalePatternGenerator::circleResolution);
    type.Field("enablePenroseP3", &ScalePatternGenerator::enablePenroseP3);
    type.Field("p3SideScale", &ScalePatternGenerator::p3SideScale);
    type.Field("softOutline", &ScalePatternGenerator::softOutline);
    type.Field("clipOutline", &ScalePatternGenerator::clipOutline);
    type.Field("innerMaterial", &ScalePatternGenerator::innerMaterial);
    type.Field("outerMaterial", &ScalePatternGenerator::outerMaterial);
    type.Field("previewRoot", &ScalePatternGenerator::previewRoot);
}

// Builds one fresh pattern per enabled flag, and the ones not picked are released on return. The
// empty list is answered with null before PickRandom is reached.
std::shared_ptr<ScalePattern> ScalePatternGenerator::GetScalePattern() const {
    Engine::List<std::shared_ptr<ScalePattern>> candidates;
    if (enableSingle) candidates.Add(std::make_shared<ScalePattern_Single>());
    if (enablePenroseP3) candidates.Add(std::make_shared<ScalePattern_PenroseP3>());
    if (enableGrid) candidates.Add(std::make_shared<ScalePattern_Grid>());
    if (enableHex) candidates.Add(std::make_shared<ScalePattern_Hex>());
    if (enableCircles) candidates.Add(std::make_shared<ScalePattern_Circles>());
    if (candidates.Count() == 0) return nullptr;
    return Kelmo::ZeRere::PickRandom(candidates);
}

void ScalePatternGenerator::GenerateShapes() {
    std::shared_ptr<ScalePattern> pattern = GetScalePattern();
    if (pattern == nullptr) {
        Engine::Debug::LogError("Scale pattern generator: no pattern is enabled.", this);
        return;
    }
    if (!softOutline) {
        Engine::Debug::LogError("Scale pattern generator: the soft outline is not set.", this);
        return;
    }
    // From here on the old preview is gone. A pattern that returns no outlines therefore still
    // ends in an empty preview root and an empty shapes list.
    if (previewRoot) Engine::Object::DestroyImmediate(previewRoot);

    Engine::List<Path> outlines = pattern->GenerateOutlines(*this);
    if (clipOutline) {
        const std::vector<Engine::Vector2> clipPoints = clipOutline->points();
        const Path clip(clipPoints.begin(), clipPoints.end());
        // The index moves on only when an outline is kept, because RemoveAt shifts the next one
        // into its place. If outline 1 of 0, 1, 2 is removed, the former outline 2 is handled at i
        // = 1.
        for (int32_t i = 0; i < outlines.Count();) {
            std::shared_ptr<Path> clipped = Kelmo::ZeRere2D::ClipShapeIntersect(outlines[i], clip);
            if (clipped == nullptr) {
                outlines.RemoveAt(i);
                continue;
            }
            outlines[i] = *clipped;
            ++i;
        }
    }

    // A new list is started, so shapes from an earlier run do not mix with this one.
    shapes = Engine::List<std::shared_ptr<ScaleShape>>();
    for (const Path& outline : outlines) {
        auto shape = std::make_shared<ScaleShape>(outline);
        // The area is measured after clipping, so a scale cut down to a sliver is dropped as well.
        // With minArea 1500, a 100 x 100 cell clipped to 100 x 14 has area 1400 and goes; one of
        // exactly 1500 stays.
        if (Kelmo::ZeRere2D::GetArea(outline) < minArea) continue;
        std::shared_ptr<Path> inner =
            Kelmo::ZeRere2D::ExpandShape(outline, innerOffset, arcTolerance, kJoinRound, kEndClosedPolygon);
        // A null from either offset drops the whole scale, so an entry in shapes has both its
        // inner and its outer outline.
        if (inner == nullptr) continue;
        shape->innerOutline = *inner;
        std::shared_ptr<Path> outer =
            Kelmo::ZeRere2D::ExpandShape(outline, outerOffset, arcTolerance, kJoinRound, kEndClosedPolygon);
        if (outer == nullptr) continue;
        shape->outerOutline = *outer;
        shapes.Add(shape);
    }
    // Assigned only after the outlines are made, so a run stopped by the checks above keeps the
    // pattern that belongs to the preview still standing.
    lastPattern = pattern;

    previewRoot = Engine::GameObject::New("Scale Preview");
    previewRoot->transform()->SetParent(transform(), false);
    for (int32_t i = 0; i < shapes.Count(); ++i) {
        const ScaleShape& shape = *shapes[i];
        // The number is the index in shapes after filtering, not the index of the pattern's
        // outline.
        Engine::Ref<Engine::GameObject> scale = Engine::GameObject::New("Scale " + std::to_string(i));
        Engine::Transform* scaleTransform = scale->transform();
        scaleTransform->SetParent(previewRoot->transform(), false);
        // The scale object sits at the centre of its inner outline. This must be set before the
        // meshes and the collider are made, because both subtract this position from their points.
        scaleTransform->localPosition(Engine::Vector3(Kelmo::ZeRere2D::GetCenter(shape.innerOutline)));
        // The inner mesh is shifted one unit against the forward axis and the outer one stays put,
        // so the two do not lie in the same plane.
        CreatePathMesh(shape.innerOutline, scaleTransform, "Inner", innerMaterial, -1.0f);
        CreatePathMesh(shape.outerOutline, scaleTransform, "Outer", outerMaterial, 0.0f);
        auto collider = scale->AddComponent<Engine::PolygonCollider2D>();
        const Engine::Vector2 local(scaleTransform->localPosition());
        std::vector<Engine::Vector2> colliderPoints;
        // With the scale at (200, 50), an outline point (210, 55) becomes the collider point (10,
        // 5).
        for (const auto& point : shape.outerOutline) colliderPoints.push_back(point - local);
        collider->points(colliderPoints);
    }
}

// The parent must already have its final local position, and the outline must be in the
// coordinates that position is given in, since the points are stored as differences between the
// two.
void ScalePatternGenerator::CreatePathMesh(const Path& outline, Engine::Transform* parent, const Engine::String& name,
                                           const Engine::Ref<Engine::Material>& material, float depth) {
    Engine::Ref<Engine::GameObject> meshObject = Engine::GameObject::New(name);
    Engine::Transform* meshTransform = meshObject->transform();
    meshTransform->SetParent(parent, false);
    // The shift is added to the world position after parenting, so it starts from where the parent
    // stands.
    meshTransform->position(meshTransform->position() + Engine::Vector3::forward() * depth);
    const Engine::Vector2 parentLocal(parent->localPosition());
    auto points = std::make_shared<std::vector<Engine::Vector2>>();
    for (const auto& point : outline) points->push_back(point - parentLocal);
    meshObject->AddComponent<Engine::MeshFilter>();
    auto renderer = meshObject->AddComponent<Engine::MeshRenderer>();
    auto generator = meshObject->AddComponent<MeshGenerator>();
    generator->outline = points;
    generator->material = material;
    // Generate runs once the outline and material are assigned; the renderer's material is set
    // after it, so that assignment is the last one made here.
    generator->Generate();
    renderer->sharedMaterial(material);
}

void ScalePatternGenerator::OnValidate() {
    // An origin of (12.4, -3.6) becomes (12, -4).
    origin = Engine::Vector2(Engine::Mathf::Round(origin.x), Engine::Mathf::Round(origin.y));
}

void ScalePatternGenerator::OnDrawGizmos() {
    Engine::Gizmos::color(Engine::Color::yellow());
    Engine::Gizmos::DrawWireSphere(transform()->TransformPoint(Engine::Vector3(origin)), 10.0f);
    if (softOutline) {
        const std::vector<Engine::Vector2> points = softOutline->points();
        Engine::Gizmos::color(Engine::Color::black());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Engine::Vector2 from = points[i];
            // The modulo closes the loop: with four points, i = 3 joins the last point to the
            // first. With no points the loop body does not run, so there is no division by zero.
            const Engine::Vector2 to = points[(i + 1) % points.size()];
            Engine::Gizmos::DrawLine(transform()->TransformPoint(Engine::Vector3(from)),
                                     transform()->TransformPoint(Engine::Vector3(to)));
        }
    }
    // The pattern's stored points are in the generator's local space, so it needs this transform
    // to place them.
    if (lastPattern != nullptr && drawPatternGizmos) lastPattern->OnDrawGizmos(transform());
}

} // namespace DM
