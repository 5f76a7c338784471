#pragma once
// BezierIKConstraint2D: lays a chain of bones along a cubic Bezier curve in
// the XY plane. The curve runs from rootTarget (P0) through rootControl (P1)
// and tipControl (P2) to tipTarget (P3). The root and the tip go to the ends
// (each by its own switches); the bones between them, at most eight counted
// from the tip, sit at evenly spaced curve parameters, turned about Z along
// the curve's tangent. Everything is blended by the constraint's weight, in
// world space.
#include <array>
#include <cstdint>

#include "engine/animation/RigConstraint.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace DM {

struct BezierIKConstraint2DJobData : Engine::IAnimationJobData {
    ENGINE_TYPE(BezierIKConstraint2DJobData, void)
public:
    Engine::Ref<Engine::Transform> root;
    Engine::Ref<Engine::Transform> rootTarget;
    Engine::Ref<Engine::Transform> rootControl;
    bool translateRoot = true;
    bool rotateRoot = true;
    Engine::Ref<Engine::Transform> tip;
    Engine::Ref<Engine::Transform> tipTarget;
    Engine::Ref<Engine::Transform> tipControl;
    bool translateTip = true;
    bool rotateTip = true;

    // All six transforms are set.
    bool IsValid() override;
    void SetDefaultValues() override;
};

struct BezierIKConstraint2DJob : Engine::IWeightedAnimationJob {
    // The most chain bones bent; slot 0 is the tip's parent.
    static constexpr int32_t kChainLength = 8;

    Engine::ReadWriteTransformHandle root;
    Engine::ReadOnlyTransformHandle rootTarget;
    Engine::ReadOnlyTransformHandle rootControl;
    Engine::BoolProperty translateRoot;
    Engine::BoolProperty rotateRoot;
    Engine::ReadWriteTransformHandle tip;
    Engine::ReadOnlyTransformHandle tipTarget;
    Engine::ReadOnlyTransformHandle tipControl;
    Engine::BoolProperty translateTip;
    Engine::BoolProperty rotateTip;
    // Fixed slots, empty ones invalid: a job never allocates.
    std::array<Engine::ReadWriteTransformHandle, kChainLength> chain{};

    void ProcessAnimation(Engine::AnimationStream& stream) override;
    void ProcessRootMotion(Engine::AnimationStream&) override {}
};

struct BezierIKConstraint2DJobBinder : Engine::AnimationJobBinder<BezierIKConstraint2DJob, BezierIKConstraint2DJobData> {
    // Binds the ends and switches, then the chain: the tip's ancestors below
    // the root, nearest first, into the first eight slots (further ones are
    // passed over). A tip on the root's own object has no chain.
    BezierIKConstraint2DJob Create(Engine::Animator* animator, BezierIKConstraint2DJobData& data,
                                   Engine::Component* component) override;
    void Destroy(BezierIKConstraint2DJob&) override {}
};

class BezierIKConstraint2D
    : public Engine::RigConstraint<BezierIKConstraint2DJob, BezierIKConstraint2DJobData, BezierIKConstraint2DJobBinder> {
    ENGINE_TYPE(BezierIKConstraint2D, RigConstraintBase)
public:
    BezierIKConstraint2D() = default;
};

} // namespace DM
