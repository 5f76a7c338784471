/*
 * Registers the constraint's data and turns it into a job that sets the x and y scale signs of the
 * bound transforms. Create resolves the transforms to handles and the two flags to properties;
 * ProcessAnimation then works only through those and the stream, never through the data object.
 * The flags are therefore read anew on every pass.
 */
#include "game/core/FlipConstraint.h"

#include "engine/core/Vector3.h"

namespace DM {

using Engine::AnimationStream;
using Engine::Vector3;

ENGINE_DEFINE_TYPE(FlipConstraintJobData, "DM") {
    type.Field("transformOne", &FlipConstraintJobData::transformOne);
    type.Field("transformTwo", &FlipConstraintJobData::transformTwo);
    type.Field("transformThree", &FlipConstraintJobData::transformThree);
    type.Field("flipHorizontally", &FlipConstraintJobData::flipHorizontally);
    type.Field("flipVertically", &FlipConstraintJobData::flipVertically);
}

ENGINE_DEFINE_TYPE(FlipConstraint, "DM") { type.Field("m_Data", &FlipConstraint::m_Data); }

// One assigned transform is enough. Create still binds the empty slots, and ProcessAnimation
// passes over a handle that is not valid.
bool FlipConstraintJobData::IsValid() { return transformOne || transformTwo || transformThree; }

void FlipConstraintJobData::SetDefaultValues() {
    transformOne.reset();
    transformTwo.reset();
    transformThree.reset();
    flipHorizontally = false;
    flipVertically = false;
}

void FlipConstraintJob::ProcessAnimation(AnimationStream& stream) {
    if (jobWeight.Get(stream) < 0.0f) return;
    float x = flipHorizontally.Get(stream) ? -1.0f : 1.0f;
    float y = flipVertically.Get(stream) ? -1.0f : 1.0f;
    for (Engine::ReadWriteTransformHandle* handle : {&transformOne, &transformTwo, &transformThree}) {
        if (!handle->IsValid(stream)) continue;
        // The scale is set outright, not negated, so repeated passes give the same result instead
        // of flipping back and forth. Size on x and y is lost: (2, 3, 4) with only
        // flipHorizontally becomes (-1, 1, 4).
        handle->SetLocalScale(stream, Vector3(x, y, handle->GetLocalScale(stream).z));
    }
}

FlipConstraintJob FlipConstraintJobBinder::Create(Engine::Animator* animator, FlipConstraintJobData& data,
                                                  Engine::Component* component) {
    FlipConstraintJob job;
    job.transformOne = Engine::ReadWriteTransformHandle::Bind(animator, data.transformOne.get());
    job.transformTwo = Engine::ReadWriteTransformHandle::Bind(animator, data.transformTwo.get());
    job.transformThree = Engine::ReadWriteTransformHandle::Bind(animator, data.transformThree.get());
    auto name = [](const char* field) { return Engine::ConstraintsUtils::ConstructConstraintDataPropertyName(field); };
    // The flags are bound by field name, so renaming one means changing the string here as well as
    // the member.
    job.flipHorizontally = Engine::BoolProperty::Bind(animator, component, name("flipHorizontally"));
    job.flipVertically = Engine::BoolProperty::Bind(animator, component, name("flipVertically"));
    return job;
}

} // namespace DM
