/*
 * Keeps the enabled rig constraints in one list ordered by instance id and runs their jobs on the
 * live transforms. Enabling a constraint only lists it; EvaluateAll later finds its animator,
 * makes the job on the first run and runs it with a new stream. The handles and bound values
 * inside a job keep no copies: each call goes straight to the transform or field. Disabling takes
 * the constraint off the list and destroys its job, so the next enable binds afresh.
 */
#include "engine/animation/RigConstraint.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Guard.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace Engine {

ENGINE_DEFINE_TYPE(RigConstraintBase, "Engine") {
    type.Field("m_Weight", &RigConstraintBase::m_Weight, FieldAccess::Protected);
    type.AfterRead(&RigConstraintBase::AfterFieldsRead);
}

namespace {

// Enabled constraints in the order they were made (instance ids grow).
std::vector<RigConstraintBase*>& Enabled() {
    // The pointers do not own their constraints. Each one leaves the list on disable and again in
    // its destructor, so no entry outlives its object.
    static std::vector<RigConstraintBase*> list;
    return list;
}

} // namespace

// --- handles

ReadOnlyTransformHandle ReadOnlyTransformHandle::Bind(Animator* /*animator*/, Transform* transform) {
    ReadOnlyTransformHandle h;
    // Binding null is not an error here; the handle stays empty and throws only when it is used,
    // so a job can test IsValid first.
    if (transform) h.transform_ = Ref<Transform>(transform);
    return h;
}

bool ReadOnlyTransformHandle::IsValid(const AnimationStream& /*stream*/) const noexcept {
    return static_cast<bool>(transform_);
}

Transform& ReadOnlyTransformHandle::Target() const {
    // Checked at every access because the handle lives as long as its job, and the transform can
    // be destroyed between two runs.
    Transform* t = transform_.get();
    if (!t) throw InvalidOperationException("The transform handle is not valid (no transform was bound, or it was destroyed).");
    return *t;
}

Vector3 ReadOnlyTransformHandle::GetPosition(const AnimationStream&) const { return Target().position(); }
Quaternion ReadOnlyTransformHandle::GetRotation(const AnimationStream&) const { return Target().rotation(); }
Vector3 ReadOnlyTransformHandle::GetLocalPosition(const AnimationStream&) const { return Target().localPosition(); }
Quaternion ReadOnlyTransformHandle::GetLocalRotation(const AnimationStream&) const { return Target().localRotation(); }
Vector3 ReadOnlyTransformHandle::GetLocalScale(const AnimationStream&) const { return Target().localScale(); }
void ReadOnlyTransformHandle::GetGlobalTR(const AnimationStream&, Vector3& position, Quaternion& rotation) const {
    position = Target().position();
    rotation = Target().rotation();
}

ReadWriteTransformHandle ReadWriteTransformHandle::Bind(Animator* animator, Transform* transform) {
    ReadWriteTransformHandle h;
    // The writable handle has no state of its own, so assigning the base part copies all there is.
    static_cast<ReadOnlyTransformHandle&>(h) = ReadOnlyTransformHandle::Bind(animator, transform);
    return h;
}

void ReadWriteTransformHandle::SetPosition(const AnimationStream&, Vector3 position) { Target().position(position); }
void ReadWriteTransformHandle::SetRotation(const AnimationStream&, Quaternion rotation) { Target().rotation(rotation); }
void ReadWriteTransformHandle::SetLocalPosition(const AnimationStream&, Vector3 position) { Target().localPosition(position); }
void ReadWriteTransformHandle::SetLocalRotation(const AnimationStream&, Quaternion rotation) {
    Target().localRotation(rotation);
}
void ReadWriteTransformHandle::SetLocalScale(const AnimationStream&, Vector3 scale) { Target().localScale(scale); }
void ReadWriteTransformHandle::SetGlobalTR(const AnimationStream&, Vector3 position, Quaternion rotation, bool) {
    Target().SetPositionAndRotation(position, rotation);
}

// --- properties

namespace Detail {

// Walks the dotted path one name at a time, carrying the current type and the address of its
// object. For "m_Data.flip" the first pass finds the record m_Data and steps into it; the second
// finds flip, checks its type and returns its address.
template <class T>
BoundValue<T> BoundValue<T>::Bind(Animator* /*animator*/, Component* component, const String& path) {
    if (!component) throw ArgumentNullException("A property is bound to a component.");
    const TypeInfo* type = &component->GetType();
    void* self = type->FromObject(component);
    std::string_view rest = path.view();
    while (true) {
        auto dot = rest.find('.');
        // Without a dot left, the count is npos and substr takes the whole rest.
        std::string_view name = rest.substr(0, dot);
        const FieldInfo* f = type->FindField(name);
        if (!f) throw ArgumentException("'" + path + "' names no field of " + component->GetType().FullName() + ".");
        // The field may be declared by a base type, so the object's address is first moved to that
        // base.
        void* field = f->Address(type->Upcast(self, *f->owner));
        if (dot == std::string_view::npos) {
            // The match must be exact because the address is cast from void*: a FloatProperty
            // refuses an int32_t field.
            if (*f->kind->cppType != typeid(T)) {
                throw ArgumentException("'" + path + "' of " + component->GetType().FullName() + " is not a " +
                                        Detail::DemangledName(typeid(T)) + " field.");
            }
            BoundValue v;
            // The value lies inside the component, so the reference lets IsValid turn false once
            // the component is destroyed.
            v.owner_ = Ref<Component>(component);
            v.value_ = static_cast<T*>(field);
            return v;
        }
        if (f->kind->category != FieldCategory::Record || !f->kind->type) {
            throw ArgumentException("'" + path + "' goes through a field of " + component->GetType().FullName() +
                                    " that is not a record.");
        }
        type = f->kind->type();
        self = field;
        rest = rest.substr(dot + 1);
    }
}

// Leaves owner_ unset, so IsValid can test only the pointer and the caller must keep the value
// alive. For jobWeight this holds: the job is a member of the constraint whose m_Weight it points
// to.
template <class T>
BoundValue<T> BoundValue<T>::Bind(T* value) {
    BoundValue v;
    v.value_ = value;
    return v;
}

template <class T>
T BoundValue<T>::Get(const AnimationStream&) const {
    if (!IsValid()) throw InvalidOperationException("The property is not bound, or its component was destroyed.");
    return *value_;
}

template <class T>
void BoundValue<T>::Set(const AnimationStream&, T value) {
    if (!IsValid()) throw InvalidOperationException("The property is not bound, or its component was destroyed.");
    *value_ = value;
}

// The member templates are defined in this source file, so each property type must be instantiated
// here; another T would not link.
template class BoundValue<bool>;
template class BoundValue<float>;
template class BoundValue<int32_t>;

} // namespace Detail

String ConstraintsUtils::ConstructConstraintDataPropertyName(const String& property) { return "m_Data." + property; }

// --- constraints

RigConstraintBase::RigConstraintBase() = default;

RigConstraintBase::~RigConstraintBase() { std::erase(Enabled(), this); }

void RigConstraintBase::weight(float value) { m_Weight = Mathf::Clamp01(value); }

// Reading fields stores m_Weight past the clamping setter, so the range is restored here: 3
// becomes 1.
void RigConstraintBase::AfterFieldsRead() { m_Weight = Mathf::Clamp01(m_Weight); }

void RigConstraintBase::EngineEnable() {
    MonoBehaviour::EngineEnable();
    auto& list = Enabled();
    // A second entry would run the job twice in a frame.
    if (std::find(list.begin(), list.end(), this) != list.end()) return;
    // Keeps creation order whatever the order of enabling: with ids 3 and 8 listed, 5 goes between
    // them.
    auto at = std::upper_bound(list.begin(), list.end(), this, [](const RigConstraintBase* a, const RigConstraintBase* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    list.insert(at, this);
}

void RigConstraintBase::EngineDisable() {
    std::erase(Enabled(), this);
    // Guarded so that a binder that throws in Destroy does not keep the base class from finishing
    // the disable.
    Guarded(this, [&] { DestroyJob(); });
    MonoBehaviour::EngineDisable();
}

Animator* RigConstraintBase::FindAnimator() const {
    Ref<Animator> a = GetComponentInParent<Animator>(true);
    return a.get();
}

void RigConstraintBase::EvaluateAll() {
    // Works on a copy because a job may enable or disable constraints. One enabled during the pass
    // first runs in the next.
    std::vector<RigConstraintBase*> list = Enabled();
    for (RigConstraintBase* c : list) {
        auto& live = Enabled();
        // The copied pointer may be stale, so it is looked up by address before anything is called
        // on it.
        if (std::find(live.begin(), live.end(), c) == live.end() || !c->IsAlive()) continue;
        Animator* animator = c->FindAnimator();
        if (!animator || !animator->isActiveAndEnabled()) continue;
        // Holds the constraint while its own job runs, even if the job destroys it.
        std::shared_ptr<RigConstraintBase> keep = SharedFrom(c);
        Guarded(c, [&] {
            // If the binder throws, HasJob stays false and the next pass tries again.
            if (!c->HasJob()) c->CreateJob(animator);
            AnimationStream stream;
            stream.animator = animator;
            stream.deltaTime = animator->updateMode() == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                                          : Time::deltaTime();
            c->RunJob(stream);
        });
    }
}

} // namespace Engine
