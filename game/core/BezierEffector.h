#pragma once
// BezierEffector: an editor handle on a Bezier rig effector with two control
// handles. It reports the handle positions and sizes (scaled by the smaller
// of the transform's world x and y scale; a missing control sits at the
// origin) and draws fully transparent spheres for scene-view selection.
#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace DM {

struct BezierEffectorData {
    Engine::Vector3 position;
    float size = 0.0f;
    Engine::Vector3 controlOnePosition;
    Engine::Vector3 controlTwoPosition;
    float controlSize = 0.0f;
    float scale = 0.0f;
};

class BezierEffector : public Engine::MonoBehaviour {
    ENGINE_TYPE(BezierEffector, MonoBehaviour)
public:
    Engine::Ref<Engine::Transform> controlOne;
    Engine::Ref<Engine::Transform> controlTwo;
    float handleSize = 200.0f;
    Engine::Color handleColor = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    float controlSize = 100.0f;
    Engine::Color controlColor = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    bool showControls = true;

    BezierEffector() = default;

    BezierEffectorData GetHandleData() const;
    // The editor's gizmo pass: the effector's sphere, then one per set control.
    void OnDrawGizmos();
};

} // namespace DM
