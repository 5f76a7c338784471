/*
 * Describes animator controllers to the content reader, offers builder calls that assemble one in
 * code, and checks a finished one for consistency. Layers, states and transitions are held by
 * shared pointer, so the reference a builder call returns stays usable while more are added to the
 * same list. Transitions name their destination and conditions name their parameter as text, and
 * nothing is looked up while building, so elements may be added in any order. Validate is where
 * those names are matched, and LoadAsset runs it before handing out a controller read from
 * content.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/ContentException.h"
#include "engine/render/AssetLoading.h"

namespace Engine {

// The quoted names are the keys used in the content file, so renaming one breaks content already
// written with it.
ENGINE_DEFINE_TYPE(AnimatorControllerParameter, "Engine") {
    type.Field("name", &AnimatorControllerParameter::name);
    type.Field("type", &AnimatorControllerParameter::type);
    type.Field("defaultFloat", &AnimatorControllerParameter::defaultFloat);
    type.Field("defaultInt", &AnimatorControllerParameter::defaultInt);
    type.Field("defaultBool", &AnimatorControllerParameter::defaultBool);
}

ENGINE_DEFINE_TYPE(AnimatorCondition, "Engine") {
    type.Field("mode", &AnimatorCondition::mode);
    type.Field("parameter", &AnimatorCondition::parameter);
    type.Field("threshold", &AnimatorCondition::threshold);
}

ENGINE_DEFINE_TYPE(AnimatorStateTransition, "Engine") {
    type.Field("destinationState", &AnimatorStateTransition::destinationState);
    type.Field("isExit", &AnimatorStateTransition::isExit);
    type.Field("conditions", &AnimatorStateTransition::conditions);
    type.Field("hasExitTime", &AnimatorStateTransition::hasExitTime);
    type.Field("exitTime", &AnimatorStateTransition::exitTime);
    type.Field("hasFixedDuration", &AnimatorStateTransition::hasFixedDuration);
    type.Field("duration", &AnimatorStateTransition::duration);
    type.Field("offset", &AnimatorStateTransition::offset);
    type.Field("canTransitionToSelf", &AnimatorStateTransition::canTransitionToSelf);
    type.Field("mute", &AnimatorStateTransition::mute);
}

ENGINE_DEFINE_TYPE(StateMachineBehaviour, "Engine") {}

ENGINE_DEFINE_TYPE(AnimatorState, "Engine") {
    type.Field("name", &AnimatorState::name);
    type.Field("tag", &AnimatorState::tag);
    type.Field("motion", &AnimatorState::motion);
    type.Field("speed", &AnimatorState::speed);
    type.Field("speedParameterActive", &AnimatorState::speedParameterActive);
    type.Field("speedParameter", &AnimatorState::speedParameter);
    type.Field("cycleOffset", &AnimatorState::cycleOffset);
    type.Field("transitions", &AnimatorState::transitions);
    type.Field("behaviours", &AnimatorState::behaviours);
    // Has to run after the fields are filled, because the clip hold is taken from motion.
    type.AfterRead(&AnimatorState::AfterFieldsRead);
}

ENGINE_DEFINE_TYPE(AnimatorControllerLayer, "Engine") {
    type.Field("name", &AnimatorControllerLayer::name);
    type.Field("defaultState", &AnimatorControllerLayer::defaultState);
    type.Field("defaultWeight", &AnimatorControllerLayer::defaultWeight);
    type.Field("states", &AnimatorControllerLayer::states);
    type.Field("anyStateTransitions", &AnimatorControllerLayer::anyStateTransitions);
}

ENGINE_DEFINE_TYPE(RuntimeAnimatorController, "Engine") {}

ENGINE_DEFINE_TYPE(AnimatorController, "Engine") {
    type.Field("parameters", &AnimatorController::parameters);
    type.Field("layers", &AnimatorController::layers);
}

namespace {
// Registers the loader while this file's statics are initialised. The comma expression drops the
// call's result and yields true, which gives the constant something to hold.
[[maybe_unused]] const bool kControllerKind =
    (AssetKinds::Register<AnimatorController>(&AnimatorController::LoadAsset), true);
}

// Computed from the name on each call, so it follows a rename.
int32_t AnimatorControllerParameter::nameHash() const { return Animator::StringToHash(name); }

// Returns the transition itself so that calls can be chained. The threshold comes before the
// parameter name here, the reverse of the field order in AnimatorCondition.
AnimatorStateTransition& AnimatorStateTransition::AddCondition(AnimatorConditionMode mode, float threshold,
                                                               const String& parameter) {
    conditions.push_back({mode, parameter, threshold});
    return *this;
}

// Stores the clip twice: motion is what readers and content use, motionHold_ is what owns it.
// Assigning motion directly would leave the hold on the previous clip.
void AnimatorState::SetMotion(const std::shared_ptr<AnimationClip>& clip) {
    motion = Ref<AnimationClip>(clip);
    motionHold_ = clip;
}

// Content reading writes motion without going through SetMotion, so the owning pointer is taken
// here.
void AnimatorState::AfterFieldsRead() { motionHold_ = motion.lock(); }

// The new transition has neither a condition nor an exit time, and Validate rejects it until the
// caller gives it one of them.
AnimatorStateTransition& AnimatorState::AddTransition(const String& destinationState) {
    auto t = std::make_shared<AnimatorStateTransition>();
    t->destinationState = destinationState;
    transitions.push_back(t);
    return *t;
}

// Leaves destinationState empty, which passes validation because isExit skips the destination
// lookup.
AnimatorStateTransition& AnimatorState::AddExitTransition() {
    auto t = std::make_shared<AnimatorStateTransition>();
    t->isExit = true;
    transitions.push_back(t);
    return *t;
}

AnimatorState& AnimatorControllerLayer::AddState(const String& stateName, const std::shared_ptr<AnimationClip>& clip) {
    auto s = std::make_shared<AnimatorState>();
    s->name = stateName;
    // Without a clip the state keeps an empty motion, and animationClips passes over it.
    if (clip) s->SetMotion(clip);
    // Must come before the push, since the list is no longer empty afterwards. A default the
    // caller chose earlier is kept: adding "Closed" and then "Open" makes "Closed" the default
    // only if none was set.
    if (states.empty() && String::IsNullOrEmpty(defaultState)) defaultState = stateName;
    states.push_back(s);
    return *s;
}

AnimatorStateTransition& AnimatorControllerLayer::AddAnyStateTransition(const String& destinationState) {
    auto t = std::make_shared<AnimatorStateTransition>();
    t->destinationState = destinationState;
    anyStateTransitions.push_back(t);
    return *t;
}

// Returns the first match or null. Empty entries are skipped, so it can be called on a layer whose
// states have not been checked yet. The layer keeps ownership of the result.
AnimatorState* AnimatorControllerLayer::FindState(const String& stateName) const {
    for (const auto& s : states) {
        if (s && s->name == stateName) return s.get();
    }
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::New(const String& controllerName) {
    auto made = std::make_shared<AnimatorController>();
    // A null name is stored as an empty string.
    made->name(controllerName.IsNull() ? String("") : controllerName);
    return made;
}

// The default values stay at 0 and false. A repeated name is accepted here and only rejected by
// Validate. Parameters are stored by value, so adding one may move the others and invalidate
// references to them.
void AnimatorController::AddParameter(const String& parameterName, AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    p.name = parameterName;
    p.type = type;
    parameters.push_back(p);
}

AnimatorControllerLayer& AnimatorController::AddLayer(const String& layerName) {
    auto l = std::make_shared<AnimatorControllerLayer>();
    l->name = layerName;
    layers.push_back(l);
    return *l;
}

std::vector<Ref<AnimationClip>> AnimatorController::animationClips() const {
    std::vector<Ref<AnimationClip>> out;
    for (const auto& l : layers) {
        if (!l) continue;
        for (const auto& s : l->states) {
            if (!s || !s->motion) continue;
            // A linear search instead of a set keeps the order of first use: states playing A, B,
            // A give A, B.
            bool seen = std::any_of(out.begin(), out.end(), [&](const Ref<AnimationClip>& c) { return c == s->motion; });
            if (!seen) out.push_back(s->motion);
        }
    }
    return out;
}

namespace {

// Content stores the type as an integer, so a number without an enumerator, such as 2, can arrive;
// it falls past the switch and gives false.
bool IsKnownType(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float:
        case AnimatorControllerParameterType::Int:
        case AnimatorControllerParameterType::Bool:
        case AnimatorControllerParameterType::Trigger: return true;
    }
    return false;
}

// If and IfNot need a Bool or Trigger, Greater and Less a number, Equals and NotEqual an Int, so
// Equals on a Float is refused. A mode number without an enumerator, such as 5, also gives false
// and is reported as a misfit.
bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorControllerParameterType;
    switch (mode) {
        case M::If:
        case M::IfNot: return type == T::Bool || type == T::Trigger;
        case M::Greater:
        case M::Less: return type == T::Float || type == T::Int;
        case M::Equals:
        case M::NotEqual: return type == T::Int;
    }
    return false;
}

// Checks one transition of a state or of the any-state list; `where` is the text that opens each
// error. Muted transitions are checked like the others.
void CheckTransition(const AnimatorController& c, const AnimatorControllerLayer& layer,
                     const AnimatorStateTransition* t, const String& where) {
    if (!t) throw ArgumentException(where + " is empty.");
    if (!t->isExit && !layer.FindState(t->destinationState)) {
        throw ArgumentException(where + " goes to '" + t->destinationState + "', which is no state of the layer.");
    }
    if (!t->hasExitTime && t->conditions.empty()) {
        throw ArgumentException(where + " has neither a condition nor an exit time, so it would always be taken.");
    }
    // The isfinite test is needed because NaN compares false with 0 and would slip through. Values
    // above 1 are allowed, and the time is ignored when hasExitTime is off.
    if (t->hasExitTime && (!std::isfinite(t->exitTime) || t->exitTime < 0.0f)) {
        throw ArgumentException(where + " has an exit time below 0.");
    }
    if (!std::isfinite(t->duration) || t->duration < 0.0f) throw ArgumentException(where + " has a duration below 0.");
    for (const AnimatorCondition& cond : t->conditions) {
        // Validate has already shown the parameter names to be unique, so the first match is the
        // only one.
        auto p = std::find_if(c.parameters.begin(), c.parameters.end(),
                              [&](const AnimatorControllerParameter& q) { return q.name == cond.parameter; });
        if (p == c.parameters.end()) {
            throw ArgumentException(where + " tests the parameter '" + cond.parameter + "', which the controller does not have.");
        }
        if (!ModeFits(cond.mode, p->type)) {
            throw ArgumentException(where + " tests the parameter '" + cond.parameter + "' with a mode (" +
                                    std::to_string(static_cast<int>(cond.mode)) + ") its type does not allow.");
        }
    }
}

} // namespace

// Stops at the first problem. Parameters are checked before layers because the speed and condition
// checks look them up by name.
void AnimatorController::Validate() const {
    String who = "Animator controller '" + name() + "'";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const AnimatorControllerParameter& p = parameters[i];
        if (String::IsNullOrEmpty(p.name)) throw ArgumentException(who + ": parameter " + std::to_string(i) + " has no name.");
        if (!IsKnownType(p.type)) throw ArgumentException(who + ": parameter '" + p.name + "' has an unknown type.");
        // Comparing only with earlier entries tests each pair once; four parameters take at most
        // six comparisons.
        for (std::size_t j = 0; j < i; ++j) {
            if (parameters[j].name == p.name) throw ArgumentException(who + ": the parameter '" + p.name + "' is defined twice.");
        }
    }
    if (layers.empty()) throw ArgumentException(who + " has no layer.");
    for (std::size_t li = 0; li < layers.size(); ++li) {
        const auto& layer = layers[li];
        if (!layer) throw ArgumentException(who + ": layer " + std::to_string(li) + " is empty.");
        String lwho = who + ", layer '" + layer->name + "'";
        for (std::size_t lj = 0; lj < li; ++lj) {
            if (layers[lj] && layers[lj]->name == layer->name) throw ArgumentException(lwho + " is defined twice.");
        }
        if (layer->states.empty()) throw ArgumentException(lwho + " has no state.");
        // Runs before the states are checked one by one, relying on FindState to skip empty
        // entries.
        if (!layer->FindState(layer->defaultState)) {
            throw ArgumentException(lwho + ": the default state '" + layer->defaultState + "' is no state of the layer.");
        }
        for (std::size_t si = 0; si < layer->states.size(); ++si) {
            const auto& s = layer->states[si];
            // Must precede the line below, which reads the state's name.
            if (!s) throw ArgumentException(lwho + ": state " + std::to_string(si) + " is empty.");
            String swho = lwho + ", state '" + s->name + "'";
            if (String::IsNullOrEmpty(s->name)) throw ArgumentException(lwho + ": state " + std::to_string(si) + " has no name.");
            for (std::size_t sj = 0; sj < si; ++sj) {
                if (layer->states[sj] && layer->states[sj]->name == s->name) throw ArgumentException(swho + " is defined twice.");
            }
            // Zero and negative speeds pass; infinity is refused along with NaN.
            if (!std::isfinite(s->speed)) throw ArgumentException(swho + " has a speed that is not a number.");
            // With the flag off, speedParameter may hold any text. With it on, the parameter must
            // be a Float; an Int is not accepted.
            if (s->speedParameterActive) {
                auto p = std::find_if(parameters.begin(), parameters.end(),
                                      [&](const AnimatorControllerParameter& q) { return q.name == s->speedParameter; });
                if (p == parameters.end() || p->type != AnimatorControllerParameterType::Float) {
                    throw ArgumentException(swho + ": its speed parameter '" + s->speedParameter + "' is no float parameter.");
                }
            }
            for (const auto& b : s->behaviours) {
                if (!b) throw ArgumentException(swho + " has an empty behaviour.");
            }
            for (std::size_t ti = 0; ti < s->transitions.size(); ++ti) {
                CheckTransition(*this, *layer, s->transitions[ti].get(), swho + ", transition " + std::to_string(ti));
            }
        }
        for (std::size_t ti = 0; ti < layer->anyStateTransitions.size(); ++ti) {
            CheckTransition(*this, *layer, layer->anyStateTransitions[ti].get(),
                            lwho + ", any-state transition " + std::to_string(ti));
        }
    }
}

// Validation errors are rethrown as ContentException with the content's source in front. The read
// itself sits outside the try block, so its own exceptions pass through unchanged.
std::shared_ptr<Object> AnimatorController::LoadAsset(AssetLoadContext& context) {
    auto made = Detail::LoadRegisteredAsset<AnimatorController>(context);
    try {
        made->Validate();
    } catch (const ArgumentException& e) {
        throw ContentException(context.source() + ": " + e.Message());
    }
    return made;
}

} // namespace Engine
