#pragma once
// ScalePatternGenerator: an authoring tool that covers a designer's soft
// outline with scales. "Show Preview" asks one of the enabled patterns for scale
// outlines, cuts them to the optional clip polygon, drops the small ones, makes
// an inset and an outset of each and builds a preview hierarchy under the
// generator: per scale an inner mesh, an outer mesh and a collider. Nothing in
// play calls it. All coordinates are the generator's local coordinates.
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/Material.h"
#include "game/battle/beast/ScalePattern.h"
#include "game/battle/beast/ScaleShape.h"

namespace DM {

class ScalePatternGenerator : public Engine::MonoBehaviour {
    ENGINE_TYPE(ScalePatternGenerator, MonoBehaviour)
public:
    using Path = Kelmo::ZeRere2D::Path;

    // Serialized: general.
    Engine::Vector2 origin = Engine::Vector2(0.0f, 0.0f);  // seed point of every pattern
    float angle = 0.0f;                                     // degrees, -180 to 180
    float innerOffset = -2.0f;
    float outerOffset = 2.0f;
    float minArea = 1500.0f;
    float arcTolerance = 30.0f;
    bool drawPatternGizmos = false;
    // Serialized: the patterns and their settings.
    bool enableSingle = true;
    bool enableGrid = false;
    float gridCellWidth = 100.0f;
    float gridCellHeight = 100.0f;
    bool gridAlignToCorner = false;
    bool enableHex = false;
    float hexRadius = 50.0f;
    bool enableCircles = false;
    float circleRadius = 50.0f;
    float circleResolution = 30.0f;  // points per circle
    bool enablePenroseP3 = false;
    float p3SideScale = 100.0f;
    // Serialized: the area every pattern fills (required) and the optional clip polygon.
    Engine::Ref<Engine::PolygonCollider2D> softOutline;
    Engine::Ref<Engine::PolygonCollider2D> clipOutline;
    Engine::Ref<Engine::Material> innerMaterial;
    Engine::Ref<Engine::Material> outerMaterial;
    // The last successful run.
    Engine::Ref<Engine::GameObject> previewRoot;
    Engine::List<std::shared_ptr<ScaleShape>> shapes;
    std::shared_ptr<ScalePattern> lastPattern;

    ScalePatternGenerator() = default;

    // Context-menu command "Show Preview".
    void ShowPreview() { GenerateShapes(); }
    // Replaces the preview. With no pattern enabled or no soft outline it logs
    // an error and leaves the previous preview as it was.
    void GenerateShapes();
    // A new pattern picked at random among the enabled ones; null when none is.
    std::shared_ptr<ScalePattern> GetScalePattern() const;
    // One mesh object under `parent`, `depth` units along the world forward
    // axis; the outline is taken relative to the parent's local position.
    void CreatePathMesh(const Path& outline, Engine::Transform* parent, const Engine::String& name,
                        const Engine::Ref<Engine::Material>& material, float depth);

    // Rounds the origin to whole numbers.
    void OnValidate();
    void OnDrawGizmos();
};

} // namespace DM
