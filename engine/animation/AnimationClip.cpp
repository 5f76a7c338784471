/*
 * Stores an animation's curves and events, and keeps them in a state that playback can rely on.
 * Clips arrive two ways: built in code through SetCurve and AddEvent, which check their arguments
 * on the spot, or loaded from content, where the fields are filled directly, then tidied by
 * AfterFieldsRead and checked by Validate. Both ways leave events sorted by time and binding paths
 * non-null. Bad arguments in code raise ArgumentException, bad content ContentException.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetKinds.h"
#include "engine/assets/ContentException.h"
#include "engine/core/GameObject.h"
#include "engine/render/AssetLoading.h"

namespace Engine {

// The quoted names are the keys used in clip content files, so renaming one breaks existing
// content even if the C++ member stays the same.
ENGINE_DEFINE_TYPE(AnimationCurveBinding, "Engine") {
    type.Field("path", &AnimationCurveBinding::path);
    type.Field("type", &AnimationCurveBinding::type);
    type.Field("propertyName", &AnimationCurveBinding::propertyName);
    type.Field("curve", &AnimationCurveBinding::curve);
}

ENGINE_DEFINE_TYPE(AnimationClipEvent, "Engine") {
    type.Field("time", &AnimationClipEvent::time);
    type.Field("functionName", &AnimationClipEvent::functionName);
    type.Field("stringParameter", &AnimationClipEvent::stringParameter);
    type.Field("intParameter", &AnimationClipEvent::intParameter);
    type.Field("floatParameter", &AnimationClipEvent::floatParameter);
    type.Field("objectReferenceParameter", &AnimationClipEvent::objectReferenceParameter);
}

ENGINE_DEFINE_TYPE(AnimationClip, "Engine") {
    type.Field("length", &AnimationClip::m_Length, FieldAccess::Private);
    type.Field("frameRate", &AnimationClip::m_FrameRate, FieldAccess::Private);
    type.Field("loop", &AnimationClip::m_Loop, FieldAccess::Private);
    type.Field("curves", &AnimationClip::m_Curves, FieldAccess::Private);
    type.Field("events", &AnimationClip::m_Events, FieldAccess::Private);
    type.AfterRead(&AnimationClip::AfterFieldsRead);
}

namespace {
// The comma expression registers the loader while static objects are initialised and then yields
// true; the constant exists only to make that call happen.
[[maybe_unused]] const bool kClipKind = (AssetKinds::Register<AnimationClip>(&AnimationClip::LoadAsset), true);
}

std::shared_ptr<AnimationClip> AnimationClip::New(const String& name) {
    auto made = std::make_shared<AnimationClip>();
    made->name(name.IsNull() ? String("") : name);
    return made;
}

// An explicit length wins even if keys lie beyond it. Otherwise, with last keys at 0.8 and 1.2 and
// an event at 1.5, the result is 1.5; a clip with neither gives 0. Taking back() relies on each
// curve's keys being in time order.
float AnimationClip::length() const {
    if (m_Length > 0.0f) return m_Length;
    float end = 0.0f;
    for (const AnimationCurveBinding& b : m_Curves) {
        if (!b.curve.keys().empty()) end = std::max(end, b.curve.keys().back().time);
    }
    for (const AnimationClipEvent& e : m_Events) end = std::max(end, e.time);
    return end;
}

void AnimationClip::SetCurve(const String& relativePath, const TypeInfo& type, const String& propertyName,
                             AnimationCurve curve) {
    if (String::IsNullOrEmpty(propertyName)) throw ArgumentException("A clip curve needs a property name.");
    // A null path becomes "", so both forms name the animated object itself and match the same
    // existing binding below.
    String path = relativePath.IsNull() ? String("") : relativePath;
    for (AnimationCurveBinding& b : m_Curves) {
        if (b.path == path && b.type == type.FullName() && b.propertyName == propertyName) {
            // The curve is replaced in place, so the binding keeps its position in the list.
            b.curve = std::move(curve);
            return;
        }
    }
    m_Curves.push_back({path, type.FullName(), propertyName, std::move(curve)});
}

std::vector<AnimationEvent> AnimationClip::events() const {
    std::vector<AnimationEvent> out;
    out.reserve(m_Events.size());
    for (const AnimationClipEvent& e : m_Events) {
        AnimationEvent a;
        a.time = e.time;
        a.functionName = e.functionName;
        a.stringParameter = e.stringParameter;
        a.intParameter = e.intParameter;
        a.floatParameter = e.floatParameter;
        a.objectReferenceParameter = e.objectReferenceParameter;
        out.push_back(std::move(a));
    }
    return out;
}

// The old events are dropped before the new ones are checked. If one is rejected, the exception
// leaves the clip with just those added before it.
void AnimationClip::events(const std::vector<AnimationEvent>& value) {
    m_Events.clear();
    for (const AnimationEvent& e : value) AddEvent(e);
}

void AnimationClip::AddEvent(const AnimationEvent& evt) {
    if (String::IsNullOrEmpty(evt.functionName)) throw ArgumentException("An animation event needs a function name.");
    // The finite check is needed because NaN < 0 is false; a NaN time would also break the
    // ordering that the sort depends on.
    if (!std::isfinite(evt.time) || evt.time < 0.0f) throw ArgumentException("An animation event's time must be 0 or more.");
    m_Events.push_back({evt.time, evt.functionName, evt.stringParameter, evt.intParameter, evt.floatParameter,
                        evt.objectReferenceParameter});
    SortEvents();
}

void AnimationClip::SortEvents() {
    // The sort must be stable to keep ties in order: A at 0.5, B at 0.2 and C at 0.5 become B, A,
    // C.
    std::stable_sort(m_Events.begin(), m_Events.end(),
                     [](const AnimationClipEvent& a, const AnimationClipEvent& b) { return a.time < b.time; });
}

void AnimationClip::AfterFieldsRead() {
    for (AnimationCurveBinding& b : m_Curves) {
        if (b.path.IsNull()) b.path = "";
    }
    SortEvents();
}

// Stops at the first problem. It checks that a type is registered and can be animated, but not
// that the type has the named property; that comes to light in AnimationBinding::Resolve.
void AnimationClip::Validate(const String& source) const {
    if (!std::isfinite(m_Length)) throw ContentException(source + ": the clip's length must be a number.");
    // Written as a negated comparison so that NaN is rejected along with zero and negative rates.
    if (!(m_FrameRate > 0.0f)) throw ContentException(source + ": the clip's frameRate must be above 0.");
    for (std::size_t i = 0; i < m_Curves.size(); ++i) {
        const AnimationCurveBinding& b = m_Curves[i];
        String where = source + ": curve " + std::to_string(i);
        if (String::IsNullOrEmpty(b.propertyName)) throw ContentException(where + " has no propertyName.");
        if (String::IsNullOrEmpty(b.type)) throw ContentException(where + " has no type.");
        const TypeInfo* t = TypeInfo::Find(b.type.view());
        if (!t) throw ContentException(where + " names the type '" + b.type + "', which is not registered.");
        if (!t->IsComponent() && !t->Is(TypeOf<GameObject>())) {
            throw ContentException(where + " names the type '" + b.type + "', which is neither a component nor GameObject.");
        }
    }
    for (std::size_t i = 0; i < m_Events.size(); ++i) {
        const AnimationClipEvent& e = m_Events[i];
        // Events were sorted after reading, so this index counts in time order and can differ from
        // the position in the content file.
        String where = source + ": event " + std::to_string(i);
        if (String::IsNullOrEmpty(e.functionName)) throw ContentException(where + " has no functionName.");
        if (!std::isfinite(e.time) || e.time < 0.0f) throw ContentException(where + " has a time below 0.");
    }
}

std::shared_ptr<Object> AnimationClip::LoadAsset(AssetLoadContext& context) {
    auto made = Detail::LoadRegisteredAsset<AnimationClip>(context);
    made->Validate(context.source() + " (clip '" + context.entry().address + "')");
    return made;
}

} // namespace Engine
