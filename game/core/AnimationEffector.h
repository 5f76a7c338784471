#pragma once
// AnimationEffector: an editor handle on a rig effector. It reports where its
// position and rotation handles sit and how big they are (scaled by the
// smaller of the transform's world x and y scale), and draws them as fully
// transparent spheres so a click in the scene view selects the effector.
#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Vector3.h"

namespace DM {

struct AnimationEffectorHandleData {
    Engine::Vector3 position;
    float size = 0.0f;
    Engine::Vector3 rotationHandlePosition;
    float rotationHandleSize = 0.0f;
    float scale = 0.0f;
};

class AnimationEffector : public Engine::MonoBehaviour {
    ENGINE_TYPE(AnimationEffector, MonoBehaviour)
public:
    bool positionHandle = true;
    float positionHandleSize = 200.0f;
    bool rotationHandle = true;
    float rotationHandleSize = 200.0f;
    float rotationHandleDistance = 600.0f;
    // Degrees added to the transform's own turn about Z.
    float rotationHandleAngle = 0.0f;
    Engine::Color handleColor = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);

    AnimationEffector() = default;

    AnimationEffectorHandleData GetHandleData() const;
    // The editor's gizmo pass: the rotation sphere, then the position sphere.
    void OnDrawGizmos();
};

} // namespace DM
