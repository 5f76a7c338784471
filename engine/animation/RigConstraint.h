#pragma once
// The rig-constraint base: a constraint is a component with a weight (0..1),
// a data record (the transforms it works on and its switches) and a binder
// that turns the data into a job: read-write handles for transforms it
// moves, read-only handles for targets, and properties bound to the data's
// switches. The job runs once per frame at loop step 7, after every animator
// has been advanced, directly on the transforms in world space.
//
//   struct AimJobData : IAnimationJobData { Ref<Transform> bone, target; bool flip = false; ... };
//   struct AimJob : IWeightedAnimationJob {
//       ReadWriteTransformHandle bone;
//       ReadOnlyTransformHandle target;
//       BoolProperty flip;
//       void ProcessAnimation(AnimationStream& stream) override;
//   };
//   struct AimJobBinder : AnimationJobBinder<AimJob, AimJobData> {
//       AimJob Create(Animator* animator, AimJobData& data, Component* component) override;
//   };
//   class AimConstraint : public RigConstraint<AimJob, AimJobData, AimJobBinder> {
//       ENGINE_TYPE(AimConstraint, RigConstraintBase)
//   };  // its ENGINE_DEFINE_TYPE names the data field: type.Field("m_Data", &AimConstraint::m_Data);
//
// A constraint runs while it is enabled on an active object and the
// animator on its object or its nearest ancestor with one is enabled and
// active (a constraint without such an animator does not run). Its job is
// made by the binder at its first run after it was enabled (binding happens
// once then) and destroyed when it is disabled. The job's jobWeight is bound
// to the constraint's weight after Create. Constraints run in the order they
// were made; a job that throws is logged and the next one runs.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace Engine {

class Animator;

// What a job reads and writes through its handles during one run.
struct AnimationStream {
    Animator* animator = nullptr;
    float deltaTime = 0.0f;
    bool isValid() const noexcept { return animator != nullptr; }
};

// A transform a job only reads, in world space (or local where named so).
class ReadOnlyTransformHandle {
public:
    ReadOnlyTransformHandle() = default;
    // An empty transform gives an invalid handle.
    static ReadOnlyTransformHandle Bind(Animator* animator, Transform* transform);

    bool IsValid(const AnimationStream& stream) const noexcept;
    // Reading an invalid handle is an InvalidOperationException.
    Vector3 GetPosition(const AnimationStream& stream) const;
    Quaternion GetRotation(const AnimationStream& stream) const;
    Vector3 GetLocalPosition(const AnimationStream& stream) const;
    Quaternion GetLocalRotation(const AnimationStream& stream) const;
    Vector3 GetLocalScale(const AnimationStream& stream) const;
    void GetGlobalTR(const AnimationStream& stream, Vector3& position, Quaternion& rotation) const;

protected:
    Transform& Target() const;
    Ref<Transform> transform_;
};

// A transform a job moves.
class ReadWriteTransformHandle : public ReadOnlyTransformHandle {
public:
    ReadWriteTransformHandle() = default;
    static ReadWriteTransformHandle Bind(Animator* animator, Transform* transform);

    void SetPosition(const AnimationStream& stream, Vector3 position);
    void SetRotation(const AnimationStream& stream, Quaternion rotation);
    void SetLocalPosition(const AnimationStream& stream, Vector3 position);
    void SetLocalRotation(const AnimationStream& stream, Quaternion rotation);
    void SetLocalScale(const AnimationStream& stream, Vector3 scale);
    void SetGlobalTR(const AnimationStream& stream, Vector3 position, Quaternion rotation, bool useMask = false);
};

namespace Detail {
// A scalar field of a component, read and written each run (the value the
// component holds at that moment).
template <class T>
class BoundValue {
public:
    BoundValue() = default;
    // The field at `path` ("m_Data.flip": a field, then fields of the records
    // inside it) of the component's member table; a path that names no field
    // of type T is an ArgumentException.
    static BoundValue Bind(Animator* animator, Component* component, const String& path);
    // A value kept by the handle itself (what the rig base binds jobWeight to
    // when the weight lives outside any member table).
    static BoundValue Bind(T* value);

    T Get(const AnimationStream& stream) const;
    void Set(const AnimationStream& stream, T value);
    bool IsValid() const noexcept { return value_ != nullptr && (!owner_.wasSet() || owner_); }

private:
    Ref<Component> owner_;
    T* value_ = nullptr;
};
} // namespace Detail

using BoolProperty = Detail::BoundValue<bool>;
using FloatProperty = Detail::BoundValue<float>;
using IntProperty = Detail::BoundValue<int32_t>;

struct ConstraintsUtils {
    // The property name of a field of a constraint's data: "m_Data." + name.
    static String ConstructConstraintDataPropertyName(const String& property);
};

class IAnimationJob {
public:
    virtual ~IAnimationJob() = default;
    virtual void ProcessRootMotion(AnimationStream& stream) {}
    virtual void ProcessAnimation(AnimationStream& stream) = 0;
};

class IWeightedAnimationJob : public IAnimationJob {
public:
    FloatProperty jobWeight;
};

class IAnimationJobData {
public:
    virtual ~IAnimationJobData() = default;
    virtual bool IsValid() = 0;
    virtual void SetDefaultValues() = 0;
};

template <class TJob, class TData>
class AnimationJobBinder {
public:
    virtual ~AnimationJobBinder() = default;
    virtual TJob Create(Animator* animator, TData& data, Component* component) = 0;
    virtual void Destroy(TJob& job) {}
};

class RigConstraintBase : public MonoBehaviour {
    ENGINE_TYPE(RigConstraintBase, MonoBehaviour)
public:
    ~RigConstraintBase() override;

    float weight() const noexcept { return m_Weight; }
    // Clamped to 0..1.
    void weight(float value);
    virtual bool IsValid() = 0;
    // The animator this constraint follows (null when none).
    Animator* FindAnimator() const;

    // Loop step 7, after the animators: runs every constraint that may run.
    static void EvaluateAll();

protected:
    RigConstraintBase();
    void EngineEnable() override;
    void EngineDisable() override;
    // Resets the data to its defaults.
    virtual void Reset() {}

    // Makes the job (once per enable) and runs it.
    virtual void CreateJob(Animator* animator) = 0;
    virtual void RunJob(AnimationStream& stream) = 0;
    virtual void DestroyJob() = 0;
    virtual bool HasJob() const = 0;

    float m_Weight = 1.0f;

private:
    void AfterFieldsRead();
};

template <class TJob, class TData, class TBinder>
class RigConstraint : public RigConstraintBase {
    static_assert(std::is_base_of_v<IWeightedAnimationJob, TJob>, "a constraint's job is an IWeightedAnimationJob");
    static_assert(std::is_base_of_v<IAnimationJobData, TData>, "a constraint's data is an IAnimationJobData");
    static_assert(std::is_base_of_v<AnimationJobBinder<TJob, TData>, TBinder>, "a constraint's binder is an AnimationJobBinder");

public:
    TData& data() noexcept { return m_Data; }
    const TData& data() const noexcept { return m_Data; }
    bool IsValid() override { return m_Data.IsValid(); }
    void Reset() override { m_Data.SetDefaultValues(); }

    // The running job (null before the first run or after a disable).
    const TJob* job() const noexcept { return hasJob_ ? &job_ : nullptr; }

protected:
    RigConstraint() = default;

    void CreateJob(Animator* animator) override {
        TBinder binder;
        job_ = binder.Create(animator, m_Data, this);
        job_.jobWeight = FloatProperty::Bind(&m_Weight);
        hasJob_ = true;
    }
    void RunJob(AnimationStream& stream) override { job_.ProcessAnimation(stream); }
    void DestroyJob() override {
        if (!hasJob_) return;
        TBinder binder;
        binder.Destroy(job_);
        job_ = TJob();
        hasJob_ = false;
    }
    bool HasJob() const override { return hasJob_; }

    TData m_Data;

private:
    TJob job_{};
    bool hasJob_ = false;
};

} // namespace Engine
