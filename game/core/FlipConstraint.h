#pragma once
// FlipConstraint: mirrors up to three transforms by the signs of their local
// scale: x becomes -1 with flipHorizontally (else 1), y -1 with flipVertically
// (else 1); z is kept. The weight only gates the step (a negative weight
// skips it); at weight 0 the flip still applies and nothing is blended.
#include "engine/animation/RigConstraint.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace DM {

struct FlipConstraintJobData : Engine::IAnimationJobData {
    ENGINE_TYPE(FlipConstraintJobData, void)
public:
    Engine::Ref<Engine::Transform> transformOne;
    Engine::Ref<Engine::Transform> transformTwo;
    Engine::Ref<Engine::Transform> transformThree;
    bool flipHorizontally = false;
    bool flipVertically = false;

    // At least one transform is set.
    bool IsValid() override;
    void SetDefaultValues() override;
};

struct FlipConstraintJob : Engine::IWeightedAnimationJob {
    Engine::ReadWriteTransformHandle transformOne;
    Engine::ReadWriteTransformHandle transformTwo;
    Engine::ReadWriteTransformHandle transformThree;
    Engine::BoolProperty flipHorizontally;
    Engine::BoolProperty flipVertically;

    void ProcessAnimation(Engine::AnimationStream& stream) override;
    void ProcessRootMotion(Engine::AnimationStream&) override {}
};

struct FlipConstraintJobBinder : Engine::AnimationJobBinder<FlipConstraintJob, FlipConstraintJobData> {
    FlipConstraintJob Create(Engine::Animator* animator, FlipConstraintJobData& data,
                             Engine::Component* component) override;
    void Destroy(FlipConstraintJob&) override {}
};

class FlipConstraint : public Engine::RigConstraint<FlipConstraintJob, FlipConstraintJobData, FlipConstraintJobBinder> {
    ENGINE_TYPE(FlipConstraint, RigConstraintBase)
public:
    FlipConstraint() = default;
};

} // namespace DM
