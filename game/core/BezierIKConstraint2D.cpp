/*
 * Bends a chain of bones along a cubic Bezier curve running from a root target to a tip target,
 * shaped by two control points. The binder's Create resolves the transforms once into stream
 * handles, collecting the bones between tip and root. ProcessAnimation then uses those handles on
 * each evaluation, blending positions and rotations toward the curve by the job weight. Both sides
 * rely on the same chain order: index 0 is the bone nearest the tip.
 */
#include "game/core/BezierIKConstraint2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace DM {

using Engine::AnimationStream;
using Engine::BoolProperty;
using Engine::ConstraintsUtils;
using Engine::Quaternion;
using Engine::ReadOnlyTransformHandle;
using Engine::ReadWriteTransformHandle;
using Engine::Vector3;

ENGINE_DEFINE_TYPE(BezierIKConstraint2DJobData, "DM") {
    type.Field("root", &BezierIKConstraint2DJobData::root);
    type.Field("rootTarget", &BezierIKConstraint2DJobData::rootTarget);
    type.Field("rootControl", &BezierIKConstraint2DJobData::rootControl);
    type.Field("translateRoot", &BezierIKConstraint2DJobData::translateRoot);
    type.Field("rotateRoot", &BezierIKConstraint2DJobData::rotateRoot);
    type.Field("tip", &BezierIKConstraint2DJobData::tip);
    type.Field("tipTarget", &BezierIKConstraint2DJobData::tipTarget);
    type.Field("tipControl", &BezierIKConstraint2DJobData::tipControl);
    type.Field("translateTip", &BezierIKConstraint2DJobData::translateTip);
    type.Field("rotateTip", &BezierIKConstraint2DJobData::rotateTip);
}

ENGINE_DEFINE_TYPE(BezierIKConstraint2D, "DM") { type.Field("m_Data", &BezierIKConstraint2D::m_Data); }

namespace {

// 180 / pi as the single-precision constant the rig has always used.
constexpr float kDegrees = 57.29578f;

// Turns a direction into a rotation about the z axis, ignoring its z part: (0, 1) gives 90
// degrees, so a bone's local x axis ends up pointing along the direction.
Quaternion AboutZ(Vector3 direction) {
    return Quaternion::AngleAxis(Engine::Mathf::Atan2(direction.y, direction.x) * kDegrees, Vector3::forward());
}

} // namespace

// All six transforms are required; the four flags play no part.
bool BezierIKConstraint2DJobData::IsValid() {
    return root && rootTarget && rootControl && tip && tipTarget && tipControl;
}

void BezierIKConstraint2DJobData::SetDefaultValues() {
    root.reset();
    rootTarget.reset();
    rootControl.reset();
    tip.reset();
    tipTarget.reset();
    tipControl.reset();
    translateRoot = rotateRoot = translateTip = rotateTip = true;
}

void BezierIKConstraint2DJob::ProcessAnimation(AnimationStream& stream) {
    float w = jobWeight.Get(stream);
    // Written as a negated test so that a NaN weight leaves the pose alone too, as zero does.
    if (!(w > 0.0f)) return;

    // Create fills the chain from index 0 without gaps, so the highest valid index plus one is the
    // number of bones. With none, only root and tip are handled.
    int32_t n = 0;
    for (int32_t i = kChainLength - 1; i >= 0; --i) {
        if (chain[static_cast<size_t>(i)].IsValid(stream)) {
            n = i + 1;
            break;
        }
    }

    // The curve is read once, before anything on it moves.
    Vector3 p0 = rootTarget.GetPosition(stream);
    Vector3 p1 = rootControl.GetPosition(stream);
    Vector3 p2 = tipControl.GetPosition(stream);
    Vector3 p3 = tipTarget.GetPosition(stream);

    // Writes go from root to tip because moving a parent carries its children along; each later
    // write then corrects the child.
    if (translateRoot.Get(stream)) root.SetPosition(stream, Vector3::Lerp(root.GetPosition(stream), p0, w));
    if (rotateRoot.Get(stream))
        root.SetRotation(stream, Quaternion::Slerp(root.GetRotation(stream), AboutZ(p1 - p0), w));

    for (int32_t i = 1; i <= n; ++i) {
        // Counts down from the root end. With n = 3, chain[2], chain[1] and chain[0] get t = 0.25,
        // 0.5 and 0.75; the ends 0 and 1 belong to root and tip.
        ReadWriteTransformHandle& bone = chain[static_cast<size_t>(n - i)];
        float t = static_cast<float>(i) / static_cast<float>(n + 1);
        float s = 1.0f - t;
        // Cubic Bernstein weights, which sum to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and
        // 0.125.
        Vector3 b = s * s * s * p0 + 3.0f * t * s * s * p1 + 3.0f * t * t * s * p2 + t * t * t * p3;
        bone.SetPosition(stream, Vector3::Lerp(bone.GetPosition(stream), b, w));
        // The curve's derivative at t, used only for its direction, so the bone lies along the
        // tangent.
        Vector3 d = 3.0f * s * s * (p1 - p0) + 6.0f * t * s * (p2 - p1) + 3.0f * t * t * (p3 - p2);
        bone.SetRotation(stream, Quaternion::Slerp(bone.GetRotation(stream), AboutZ(d), w));
    }

    if (translateTip.Get(stream)) tip.SetPosition(stream, Vector3::Lerp(tip.GetPosition(stream), p3, w));
    if (rotateTip.Get(stream)) tip.SetRotation(stream, Quaternion::Slerp(tip.GetRotation(stream), AboutZ(p3 - p2), w));
}

BezierIKConstraint2DJob BezierIKConstraint2DJobBinder::Create(Engine::Animator* animator,
                                                              BezierIKConstraint2DJobData& data,
                                                              Engine::Component* component) {
    BezierIKConstraint2DJob job;
    Engine::Transform* rootTransform = data.root.get();
    Engine::Transform* tipTransform = data.tip.get();

    // The chain is fixed here, once per build of the rig.
    std::array<Engine::Transform*, BezierIKConstraint2DJob::kChainLength> slots{};
    // When root and tip share a game object there is nothing between them, and the chain stays
    // empty.
    if (tipTransform && (!rootTransform || tipTransform->gameObject() != rootTransform->gameObject())) {
        Engine::GameObject* rootObject = rootTransform ? rootTransform->gameObject() : nullptr;
        size_t filled = 0;
        for (Engine::Transform* parent = tipTransform->parent(); parent && parent->gameObject() != rootObject;
             parent = parent->parent()) {
            // Once the slots are full, further parents are passed over, so in an overlong chain
            // the bones nearest the root stay unbound.
            if (filled < slots.size()) slots[filled++] = parent;
        }
    }

    auto name = [](const char* field) { return ConstraintsUtils::ConstructConstraintDataPropertyName(field); };
    job.root = ReadWriteTransformHandle::Bind(animator, rootTransform);
    job.rootTarget = ReadOnlyTransformHandle::Bind(animator, data.rootTarget.get());
    job.rootControl = ReadOnlyTransformHandle::Bind(animator, data.rootControl.get());
    // The flags are bound by field name, as strings the compiler does not check, so renaming a
    // member means changing its string here as well.
    job.translateRoot = BoolProperty::Bind(animator, component, name("translateRoot"));
    job.rotateRoot = BoolProperty::Bind(animator, component, name("rotateRoot"));
    job.tip = ReadWriteTransformHandle::Bind(animator, tipTransform);
    job.tipTarget = ReadOnlyTransformHandle::Bind(animator, data.tipTarget.get());
    job.tipControl = ReadOnlyTransformHandle::Bind(animator, data.tipControl.get());
    job.translateTip = BoolProperty::Bind(animator, component, name("translateTip"));
    job.rotateTip = BoolProperty::Bind(animator, component, name("rotateTip"));
    for (size_t i = 0; i < slots.size(); ++i) job.chain[i] = ReadWriteTransformHandle::Bind(animator, slots[i]);
    return job;
}

} // namespace DM
