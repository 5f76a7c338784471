#pragma once
// TwoBoneIKConstraint2D: bends a two-bone limb (root, mid, tip) in the XY
// plane so the tip points at the target: the mid joint opens or closes to the
// reach (clamped to the limb's length, so an unreachable target gives a
// straight limb), the root turns the tip's direction onto the target, and the
// tip takes the target's rotation. flip bends the other way. Rotations only,
// blended by the weight, in world space.
#include "engine/animation/RigConstraint.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace DM {

struct TwoBoneIKConstraint2DJobData : Engine::IAnimationJobData {
    ENGINE_TYPE(TwoBoneIKConstraint2DJobData, void)
public:
    Engine::Ref<Engine::Transform> root;
    Engine::Ref<Engine::Transform> mid;
    Engine::Ref<Engine::Transform> tip;
    Engine::Ref<Engine::Transform> target;
    bool flip = false;

    // root, mid, tip and target are set.
    bool IsValid() override;
    void SetDefaultValues() override;
};

struct TwoBoneIKConstraint2DJob : Engine::IWeightedAnimationJob {
    Engine::ReadWriteTransformHandle root;
    Engine::ReadWriteTransformHandle mid;
    Engine::ReadWriteTransformHandle tip;
    Engine::ReadOnlyTransformHandle target;
    Engine::BoolProperty flip;

    void ProcessAnimation(Engine::AnimationStream& stream) override;
    void ProcessRootMotion(Engine::AnimationStream&) override {}

    // The angle (radians) between sides a and b of a triangle whose third
    // side is c long, by the law of cosines (the cosine clamped to -1..1).
    static float TriangleAngle(Engine::Vector3 a, Engine::Vector3 b, float c);
};

struct TwoBoneIKConstraint2DJobBinder : Engine::AnimationJobBinder<TwoBoneIKConstraint2DJob, TwoBoneIKConstraint2DJobData> {
    TwoBoneIKConstraint2DJob Create(Engine::Animator* animator, TwoBoneIKConstraint2DJobData& data,
                                    Engine::Component* component) override;
    void Destroy(TwoBoneIKConstraint2DJob&) override {}
};

class TwoBoneIKConstraint2D
    : public Engine::RigConstraint<TwoBoneIKConstraint2DJob, TwoBoneIKConstraint2DJobData, TwoBoneIKConstraint2DJobBinder> {
    ENGINE_TYPE(TwoBoneIKConstraint2D, RigConstraintBase)
public:
    TwoBoneIKConstraint2D() = default;
};

} // namespace DM
