#pragma once
// The properties an animation curve can drive, found from a binding's type,
// path and property name under the animated object:
//   GameObject        m_IsActive                      (on above 0.5)
//   Transform         m_LocalPosition.x|y|z, m_LocalScale.x|y|z,
//                     localEulerAnglesRaw.x|y|z (also m_LocalEulerAngles.x|y|z, degrees)
//   any Behaviour     m_Enabled                       (on above 0.5)
//   any component     a field of its member table: a float, integer, bool or
//                     enumeration field by name ("alpha"), or one member of a
//                     Vector2, Vector3, Vector4, Color or Quaternion field
//                     ("color.a", "size.x"); a name "m_Xyz" that no field has
//                     also finds the field "xyz".
// Integer, bool and enumeration fields take the rounded value. Fields are
// written directly (setters do not run); afterwards the component gets its
// OnDidApplyAnimationProperties receiver when it has one. A type or path
// that names nothing binds to nothing (the curve is skipped).
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace Engine {

class GameObject;
struct AnimationCurveBinding;

struct BoundProperty {
    Ref<Object> target;  // the component or game object written
    std::string key;     // one property of one object
    bool discrete = false;
    std::function<float()> get;
    std::function<void(float)> set;

    explicit operator bool() const noexcept { return static_cast<bool>(set); }
};

struct AnimationBinding {
    // The property `binding` drives under `root`; empty when it names nothing.
    // A property name the target type cannot have is an ArgumentException.
    static BoundProperty Resolve(GameObject& root, const AnimationCurveBinding& binding);
};

} // namespace Engine
