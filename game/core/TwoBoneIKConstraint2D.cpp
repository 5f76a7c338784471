/*
 * Solves a two-bone limb in closed form, without iterating. The binder turns the constraint's
 * transforms and flip setting into stream handles, and the job then reads the pose through them,
 * derives the mid joint's bend from the law of cosines, and turns the root so that the tip lies
 * towards the target. The order of the stream writes matters, because turning a joint moves the
 * ones below it.
 */
#include "game/core/TwoBoneIKConstraint2D.h"

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"

namespace DM {

using Engine::AnimationStream;
using Engine::Mathf;
using Engine::Quaternion;
using Engine::Vector3;

ENGINE_DEFINE_TYPE(TwoBoneIKConstraint2DJobData, "DM") {
    type.Field("root", &TwoBoneIKConstraint2DJobData::root);
    type.Field("mid", &TwoBoneIKConstraint2DJobData::mid);
    type.Field("tip", &TwoBoneIKConstraint2DJobData::tip);
    type.Field("target", &TwoBoneIKConstraint2DJobData::target);
    type.Field("flip", &TwoBoneIKConstraint2DJobData::flip);
}

ENGINE_DEFINE_TYPE(TwoBoneIKConstraint2D, "DM") { type.Field("m_Data", &TwoBoneIKConstraint2D::m_Data); }

bool TwoBoneIKConstraint2DJobData::IsValid() { return root && mid && tip && target; }

void TwoBoneIKConstraint2DJobData::SetDefaultValues() {
    root.reset();
    mid.reset();
    tip.reset();
    target.reset();
    flip = false;
}

// Only the lengths of a and b count, not their directions. With both 1 long, c = 1.41421 gives a
// cosine of about 0 and so 90 degrees, while c = 2 gives -1, a straight limb. The clamp keeps
// rounding from pushing Acos out of its domain.
float TwoBoneIKConstraint2DJob::TriangleAngle(Vector3 a, Vector3 b, float c) {
    float la = a.magnitude();
    float lb = b.magnitude();
    return Mathf::Acos(Mathf::Clamp((lb * lb + la * la - c * c) / (la * lb) * 0.5f, -1.0f, 1.0f));
}

void TwoBoneIKConstraint2DJob::ProcessAnimation(AnimationStream& stream) {
    float w = jobWeight.Get(stream);
    // Written as a negation so that a NaN weight also leaves the pose untouched.
    if (!(w > 0.0f)) return;

    // The whole pose is read before anything is written, since the blends below must start from
    // the unmodified rotations.
    Vector3 a = root.GetPosition(stream);
    Vector3 b = mid.GetPosition(stream);
    Vector3 c = tip.GetPosition(stream);
    Vector3 t = target.GetPosition(stream);
    Quaternion rootRotation = root.GetRotation(stream);
    Quaternion midRotation = mid.GetRotation(stream);
    Quaternion tipRotation = tip.GetRotation(stream);
    Quaternion targetRotation = target.GetRotation(stream);

    Vector3 ab = b - a;
    Vector3 bc = c - b;
    Vector3 ac = c - a;
    Vector3 at = t - a;
    // Two bones of length 1 and a target 3 away give a reach of 2, which makes the wanted angle
    // 180 degrees.
    float reach = Mathf::Min(at.magnitude(), ab.magnitude() + bc.magnitude());

    float current = TriangleAngle(ab, bc, ac.magnitude());
    float wanted = TriangleAngle(ab, bc, reach);
    Vector3 axis = flip.Get(stream) ? Vector3::back() : Vector3::forward();
    // The factor converts radians to degrees. A limb now at 180 degrees that needs 90 is turned by
    // 90 about the axis; flip reverses the axis and with it the direction of the turn.
    Quaternion bend = Quaternion::AngleAxis((current - wanted) * 57.29578f, axis);

    // Where the tip lands with the full bend decides the root's turn, also
    // when the bend itself is blended.
    mid.SetRotation(stream, bend * midRotation);
    Vector3 bentTip = tip.GetPosition(stream);
    mid.SetRotation(stream, Quaternion::Slerp(midRotation, bend * midRotation, w));

    // Only the direction of at matters here, so a target out of reach needs no clamping.
    Quaternion turn = Quaternion::FromToRotation(bentTip - a, at);
    root.SetRotation(stream, Quaternion::Slerp(rootRotation, turn * rootRotation, w));
    // Written last: the mid and root turns carry the tip along and would disturb a rotation set
    // earlier.
    tip.SetRotation(stream, Quaternion::Slerp(tipRotation, targetRotation, w));
}

TwoBoneIKConstraint2DJob TwoBoneIKConstraint2DJobBinder::Create(Engine::Animator* animator,
                                                                TwoBoneIKConstraint2DJobData& data,
                                                                Engine::Component* component) {
    TwoBoneIKConstraint2DJob job;
    job.root = Engine::ReadWriteTransformHandle::Bind(animator, data.root.get());
    job.mid = Engine::ReadWriteTransformHandle::Bind(animator, data.mid.get());
    job.tip = Engine::ReadWriteTransformHandle::Bind(animator, data.tip.get());
    job.target = Engine::ReadOnlyTransformHandle::Bind(animator, data.target.get());
    // Bound as a property, not copied as a value, so the job reads flip from the stream each time
    // it runs with a positive weight.
    job.flip = Engine::BoolProperty::Bind(animator, component,
                                          Engine::ConstraintsUtils::ConstructConstraintDataPropertyName("flip"));
    return job;
}

} // namespace DM
