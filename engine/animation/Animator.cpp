/*
 * Plays AnimatorController assets on a game object. Compile turns the asset into an
 * AnimatorRuntime, where names have become hashes and indices, and swaps it in whole. Update then
 * steps the layers through a Stepper, blends and writes the clips' curves, and afterwards delivers
 * the collected behaviour notes and clip events. Play and CrossFade only leave a request in the
 * layer's state, which the next advance picks up, and the queries read that same runtime.
 * UpdateAll drives the enabled animators from the player loop.
 */
#include "engine/animation/Animator.h"

// Sections:
//   1. hashes and registration
//   2. the compiled controller and the runtime state of one animator
//   3. parameters
//   4. the advance: layers, transitions, time, events, notes
//   5. writing curves
//   6. Play and CrossFade
//   7. queries
//   8. the loop step

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "engine/animation/AnimationBinding.h"
#include "engine/animation/RigConstraint.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"

namespace Engine {

// ---------------------------------------------------------------------------
// 1. Hashes and registration

ENGINE_DEFINE_TYPE(Animator, "Engine") {
    type.Field("controller", &Animator::m_Controller, FieldAccess::Private);
    type.Field("speed", &Animator::m_Speed, FieldAccess::Private);
    type.Field("updateMode", &Animator::m_UpdateMode, FieldAccess::Private);
    type.Field("fireEvents", &Animator::m_FireEvents, FieldAccess::Private);
    type.Field("keepAnimatorStateOnDisable", &Animator::m_KeepAnimatorStateOnDisable, FieldAccess::Private);
    type.AfterRead(&Animator::AfterFieldsRead);
}

namespace {

// Table for the reflected CRC-32, one entry per byte value, built on the first call.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Works off one bit: the value shifts right, and the polynomial is mixed in when the
            // bit shifted out was 1.
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

// Enabled animators, in the order they were made.
std::vector<Animator*>& Enabled() {
    // The pointers do not own. EngineDisable, EngineDestroy and the destructor erase them, so a
    // destroyed animator does not stay listed. Being local, the list is built on first use
    // whatever the order of static initialisation.
    static std::vector<Animator*> list;
    return list;
}

// The variable exists for its initialiser, which registers the hook at start-up. Constraints run
// after the animators so that they work on the values the curves have just written.
[[maybe_unused]] const int32_t kAnimatorHook = PlayerLoop::AddHook(PlayerLoopStep::Animators, [] {
    Animator::UpdateAll();
    RigConstraintBase::EvaluateAll();
});

const char* TypeName(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float: return "Float";
        case AnimatorControllerParameterType::Int: return "Int";
        case AnimatorControllerParameterType::Bool: return "Bool";
        case AnimatorControllerParameterType::Trigger: return "Trigger";
    }
    return "Unknown";
}

} // namespace

// Standard CRC-32 over the name's bytes, returned as a signed number, so many hashes are negative.
// The unsigned char keeps bytes above 127 from being sign-extended before they index the table.
// Upper and lower case give different hashes.
int32_t Animator::StringToHash(const String& name) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : name.str()) c = CrcTable()[(c ^ ch) & 0xFFu] ^ (c >> 8);
    return static_cast<int32_t>(c ^ 0xFFFFFFFFu);
}

// ---------------------------------------------------------------------------
// 2. The compiled controller and the runtime state

struct CompiledCondition {
    AnimatorConditionMode mode;
    // Index into AnimatorRuntime::parameters, or -1 when the controller has no parameter of that
    // name. A condition with -1 does not hold.
    int32_t parameter;
    float threshold;
};

struct CompiledTransition {
    std::shared_ptr<AnimatorStateTransition> def;
    // Index into the states of the same layer; transitions do not cross layers.
    int32_t destination = 0;
    // True for entries of the layer's any-state list, which also obey canTransitionToSelf.
    bool anyState = false;
    std::vector<CompiledCondition> conditions;
};

// One state with its names resolved. It shares the asset's definition and clip through strong
// pointers but has its own copies of the behaviours. The clip can still be destroyed as an engine
// object while held, hence the IsAlive checks.
struct CompiledState {
    std::shared_ptr<AnimatorState> def;
    std::shared_ptr<AnimationClip> clip;
    String name;
    int32_t shortHash = 0;
    int32_t fullHash = 0;
    int32_t tagHash = 0;
    // Index of the parameter that multiplies the speed, or -1 when there is none and the
    // multiplier is 1.
    int32_t speedParameter = -1;
    std::vector<CompiledTransition> transitions;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;

    // 0 stands for no clip or a destroyed one. Code that divides by the length has to handle 0
    // first.
    double length() const { return clip && clip->IsAlive() ? static_cast<double>(clip->length()) : 0.0; }
    bool loop() const { return clip && clip->IsAlive() && clip->isLooping(); }
};

struct CompiledLayer {
    String name;
    int32_t defaultState = 0;
    float defaultWeight = 1.0f;
    std::vector<CompiledState> states;
    std::vector<CompiledTransition> anyTransitions;
};

// The current value of a parameter. Its type decides which slot counts: f for Float, i for Int, b
// for Bool and Trigger.
struct ParameterValue {
    AnimatorControllerParameter def;
    int32_t hash = 0;
    float f = 0.0f;
    int32_t i = 0;
    bool b = false;
};

// One stay in a state, from its start to its end.
struct Visit {
    int32_t state = -1;
    // Whole passes plus the fraction of the running one, so 2.25 in a looping state is a quarter
    // into the third pass. It is not wrapped here, because exit times and events need to see the
    // passes.
    double time = 0.0;    // normalised
    bool fresh = true;    // the next advance also fires events at its start
    bool entered = false; // OnStateEnter was delivered
};

// A Play or CrossFade waiting for the next advance. A layer holds one at a time, so a later
// request replaces an earlier one.
struct PendingPlay {
    int32_t state = 0;
    double time = 0.0;          // normalised start
    bool crossFade = false;
    // Seconds when fixedDuration is set, otherwise a fraction of the length of the state being
    // left.
    double duration = 0.0;      // crossfades
    bool fixedDuration = true;
};

// Where one layer stands. current is valid once started is true, and next has a meaning only
// during a transition.
struct LayerState {
    bool started = false;
    Visit current;
    bool inTransition = false;
    Visit next;
    double elapsed = 0.0;       // layer seconds since the transition started
    double duration = 0.0;      // seconds
    bool anyState = false;
    // Used for blending from the second layer on; WriteCurves gives the first layer full weight.
    float weight = 1.0f;
    std::optional<PendingPlay> pending;
};

// A behaviour callback to deliver after the step. Info and behaviours are copied when the note is
// made, so the callback sees the state as it was at that moment, even if the layer has moved on.
struct Note {
    enum Kind { Enter, Update, Exit } kind;
    int32_t layer;
    AnimatorStateInfo info;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
};

// Holds its own copy of the event and a strong pointer to the clip, so handlers that run earlier
// cannot pull them away.
struct FiredEvent {
    AnimationClipEvent event;
    std::shared_ptr<AnimationClip> clip;
    AnimatorStateInfo info;
};

struct CachedBinding {
    // The path, type and property the entry was resolved for. A difference means that the entry is
    // stale.
    std::string signature;
    BoundProperty property;
    // Remembers a failed resolve, so the error is logged once and not again on each advance.
    bool broken = false;
};

// Everything that belongs to one compiled controller. layers and state run in parallel: state[i]
// is the running side of layers[i].
struct AnimatorRuntime {
    std::vector<ParameterValue> parameters;
    std::vector<CompiledLayer> layers;
    std::vector<LayerState> state;
    bool playing = false;
    std::unordered_map<std::string, CachedBinding> bindings;

    int32_t FindParameter(int32_t hash) const {
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (parameters[i].hash == hash) return static_cast<int32_t>(i);
        }
        return -1;
    }

    // speed_ combines the state's speed with the parameter's multiplier, so 2 with 0.5 gives 1.
    // The animator's own speed is not part of it.
    static AnimatorStateInfo MakeInfo(const CompiledState& s, double time, float multiplier) {
        AnimatorStateInfo info;
        info.fullPathHash_ = s.fullHash;
        info.shortNameHash_ = s.shortHash;
        info.tagHash_ = s.tagHash;
        info.normalizedTime_ = static_cast<float>(time);
        info.length_ = static_cast<float>(s.length());
        info.speedMultiplier_ = multiplier;
        info.speed_ = s.def->speed * multiplier;
        info.loop_ = s.loop();
        return info;
    }

    // Accepts the hash of the bare state name or of "Layer.State"; the first match in state order
    // wins.
    static int32_t FindState(const CompiledLayer& layer, int32_t hash) {
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].shortHash == hash || layer.states[i].fullHash == hash) return static_cast<int32_t>(i);
        }
        return -1;
    }
};

// An empty runtime is made at once, so the methods can use runtime_ without testing for null
// before a controller arrives.
Animator::Animator() : runtime_(std::make_shared<AnimatorRuntime>()) {}

Animator::~Animator() { std::erase(Enabled(), this); }

// Both tests are needed: an invalid asset leaves the reference set but no layers, and a controller
// that is gone can leave layers behind an empty reference.
bool Animator::hasController() const noexcept { return !runtime_->layers.empty() && static_cast<bool>(m_Controller); }

bool Animator::isInitialized() const noexcept { return hasController() && runtime_->playing; }

void Animator::AfterFieldsRead() {
    controllerHold_ = m_Controller.lock();
    Compile(false);
}

// A wrong or invalid asset throws before anything is assigned, so the animator keeps what it had.
// An empty reference clears it. Parameters start from the new controller's defaults.
void Animator::runtimeAnimatorController(const Ref<RuntimeAnimatorController>& value) {
    if (value) {
        auto* controller = dynamic_cast<AnimatorController*>(value.get());
        if (!controller) throw ArgumentException("An animator plays AnimatorController assets only.");
        controller->Validate();
    }
    m_Controller = value;
    controllerHold_ = value.lock();
    Compile(false);
}

void Animator::Rebind() {
    controllerHold_ = m_Controller.lock();
    // Parameters keep their values, while states, layer weights and cached bindings start anew
    // with the fresh runtime.
    Compile(true);
}

// Builds a complete runtime on the side and swaps it in at the end. An advance in progress holds
// the old one and can finish on it.
void Animator::Compile(bool keepParameters) {
    auto fresh = std::make_shared<AnimatorRuntime>();
    auto* controller = dynamic_cast<AnimatorController*>(m_Controller.get());
    if (controller) {
        try {
            controller->Validate();
        } catch (const ArgumentException& e) {
            // Here an invalid asset is logged instead of thrown; the runtime stays without layers,
            // and calls on the animator treat that as having no controller.
            Debug::LogError(e.Message() + " (animator '" + name() + "' plays nothing)", this);
            controller = nullptr;
        }
    }
    if (controller) {
        for (const AnimatorControllerParameter& p : controller->parameters) {
            ParameterValue v;
            v.def = p;
            v.hash = StringToHash(p.name);
            v.f = p.defaultFloat;
            v.i = p.defaultInt;
            v.b = p.defaultBool;
            if (keepParameters) {
                int32_t old = runtime_->FindParameter(v.hash);
                // Values carry over by hash, and only when the type is unchanged, since another
                // type reads another slot. runtime_ is still the old runtime at this point.
                if (old >= 0 && runtime_->parameters[static_cast<std::size_t>(old)].def.type == p.type) {
                    const ParameterValue& o = runtime_->parameters[static_cast<std::size_t>(old)];
                    v.f = o.f;
                    v.i = o.i;
                    v.b = o.b;
                }
            }
            fresh->parameters.push_back(v);
        }
        // Searches the parameters pushed above, so this loop has to be complete before any
        // condition or speed parameter is compiled.
        auto paramIndex = [&](const String& n) {
            return fresh->FindParameter(StringToHash(n));
        };
        for (const auto& layerDef : controller->layers) {
            CompiledLayer layer;
            layer.name = layerDef->name;
            layer.defaultWeight = Mathf::Clamp01(layerDef->defaultWeight);
            // The index fits the compiled states too, because they are pushed in the order of the
            // definitions.
            auto stateIndex = [&](const String& n) {
                for (std::size_t i = 0; i < layerDef->states.size(); ++i) {
                    if (layerDef->states[i]->name == n) return static_cast<int32_t>(i);
                }
                return -1;
            };
            auto compileTransition = [&](const std::shared_ptr<AnimatorStateTransition>& t, bool anyState) {
                CompiledTransition ct;
                ct.def = t;
                ct.anyState = anyState;
                // An exit transition leads back to the layer's default state.
                ct.destination = t->isExit ? stateIndex(layerDef->defaultState) : stateIndex(t->destinationState);
                for (const AnimatorCondition& c : t->conditions) {
                    ct.conditions.push_back({c.mode, paramIndex(c.parameter), c.threshold});
                }
                return ct;
            };
            for (const auto& s : layerDef->states) {
                CompiledState cs;
                cs.def = s;
                cs.clip = s->motion.lock();
                cs.name = s->name;
                cs.shortHash = StringToHash(s->name);
                // The full path, for example "Base.Run" for state Run in layer Base.
                cs.fullHash = StringToHash(layerDef->name + "." + s->name);
                cs.tagHash = StringToHash(s->tag.IsNull() ? String("") : s->tag);
                cs.speedParameter = s->speedParameterActive ? paramIndex(s->speedParameter) : -1;
                for (const auto& t : s->transitions) cs.transitions.push_back(compileTransition(t, false));
                // Each animator works on its own copies of the designer's behaviours.
                for (const auto& b : s->behaviours) {
                    // The behaviour's actual type is looked up so that the copy is made as the
                    // derived class, not as StateMachineBehaviour.
                    const TypeInfo& type = *KindOf<std::shared_ptr<StateMachineBehaviour>>().dynamicType(&b);
                    std::shared_ptr<StateMachineBehaviour> copy;
                    KindOf<std::shared_ptr<StateMachineBehaviour>>().create(&copy, &type);
                    CopyContext ctx;
                    // A dynamic_cast to void yields the address of the whole derived object, which
                    // can differ from the address of its StateMachineBehaviour part.
                    type.CopyFields(dynamic_cast<const void*>(b.get()), dynamic_cast<void*>(copy.get()), ctx);
                    cs.behaviours.push_back(std::move(copy));
                }
                layer.states.push_back(std::move(cs));
            }
            layer.defaultState = stateIndex(layerDef->defaultState);
            for (const auto& t : layerDef->anyStateTransitions) layer.anyTransitions.push_back(compileTransition(t, true));
            fresh->layers.push_back(std::move(layer));
        }
        for (const CompiledLayer& l : fresh->layers) {
            LayerState ls;
            ls.weight = l.defaultWeight;
            fresh->state.push_back(ls);
        }
    }
    runtime_ = std::move(fresh);
    // A disabled animator is left not playing, and EngineEnable starts it later.
    if (isActiveAndEnabled() && hasController()) runtime_->playing = true;
}

// Returns this animator's own copies, layer by layer in state order. The next Compile replaces
// them, so a list kept longer refers to behaviours that are no longer driven.
std::vector<std::shared_ptr<StateMachineBehaviour>> Animator::Behaviours() const {
    std::vector<std::shared_ptr<StateMachineBehaviour>> out;
    for (const CompiledLayer& l : runtime_->layers) {
        for (const CompiledState& s : l.states) out.insert(out.end(), s.behaviours.begin(), s.behaviours.end());
    }
    return out;
}

// Puts the layers back to before their first step, with default weights. Parameters keep their
// values.
void Animator::StartPlaying() {
    runtime_->playing = true;
    for (std::size_t i = 0; i < runtime_->state.size(); ++i) {
        LayerState& ls = runtime_->state[i];
        std::optional<PendingPlay> pending = ls.pending;
        ls = LayerState();
        ls.weight = runtime_->layers[i].defaultWeight;
        ls.pending = pending;  // a Play made before the animator ran still applies
    }
}

void Animator::EngineEnable() {
    auto& list = Enabled();
    // Guards against a second entry, which would advance the animator twice in a frame.
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        // Inserting by instance ID gives the same update order however often animators are
        // switched off and on.
        auto at = std::upper_bound(list.begin(), list.end(), this,
                                   [](const Animator* a, const Animator* b) { return a->GetInstanceID() < b->GetInstanceID(); });
        list.insert(at, this);
    }
    // If playing survived the disable, the states go on where they stopped.
    if (!runtime_->playing && hasController()) StartPlaying();
}

void Animator::EngineDisable() {
    std::erase(Enabled(), this);
    // With the keep option set, playing stays true, and that is what lets the next enable resume
    // instead of restart.
    if (!m_KeepAnimatorStateOnDisable) runtime_->playing = false;
}

void Animator::EngineDestroy() { std::erase(Enabled(), this); }

void Animator::speed(float value) {
    // A NaN would spread into the normalised times and stay there. Negative speeds are accepted
    // and play backwards.
    if (std::isnan(value)) throw ArgumentException("An animator's speed must be a number.");
    m_Speed = value;
}

// ---------------------------------------------------------------------------
// 3. Parameters

namespace {

// Finds a parameter for the Set and Get calls. With no controller, an unknown hash or another type
// it logs a warning and returns null, so misuse does not throw. label and call serve only the
// message text. The pointer leads into rt.parameters and must not outlive that runtime.
ParameterValue* Lookup(Animator& self, AnimatorRuntime& rt, int32_t hash, const String& label,
                       AnimatorControllerParameterType type, const char* call) {
    if (rt.layers.empty()) {
        Debug::LogWarning("Animator '" + self.name() + "' has no controller: " + call + " of '" + label +
                              "' is ignored.",
                          &self);
        return nullptr;
    }
    int32_t index = rt.FindParameter(hash);
    if (index < 0) {
        Debug::LogWarning("Parameter '" + label + "' does not exist (animator '" + self.name() + "').", &self);
        return nullptr;
    }
    ParameterValue& p = rt.parameters[static_cast<std::size_t>(index)];
    if (p.def.type != type) {
        Debug::LogWarning("Parameter '" + p.def.name + "' is a " + TypeName(p.def.type) + ", not a " + TypeName(type) +
                              " (animator '" + self.name() + "', " + call + ").",
                          &self);
        return nullptr;
    }
    return &p;
}

String HashLabel(int32_t id) { return "Hash " + std::to_string(id); }

} // namespace

// Returns the definitions with their default values, not the current ones.
std::vector<AnimatorControllerParameter> Animator::parameters() const {
    std::vector<AnimatorControllerParameter> out;
    for (const ParameterValue& p : runtime_->parameters) out.push_back(p.def);
    return out;
}

int32_t Animator::parameterCount() const { return static_cast<int32_t>(runtime_->parameters.size()); }

AnimatorControllerParameter Animator::GetParameter(int32_t index) const {
    if (index < 0 || index >= parameterCount()) {
        throw ArgumentOutOfRangeException("Parameter index " + std::to_string(index) + " is outside the animator's " +
                                          std::to_string(parameterCount()) + " parameters.");
    }
    return runtime_->parameters[static_cast<std::size_t>(index)].def;
}

// Defines the setter and getter of one type, each by name and by hash. Field is the slot in
// ParameterValue and Default is what a getter returns when Lookup fails. The getters cast const
// away because Lookup takes the animator as the context of its warnings; they change no parameter.
#define ANIMATOR_PARAMETER_CALLS(Name, Cpp, Type, Field, Default)                                                       \
    void Animator::Set##Name(const String& name, Cpp value) {                                                     \
        if (auto* p = Lookup(*this, *runtime_, StringToHash(name), name, AnimatorControllerParameterType::Type,   \
                             "Set" #Name))                                                                        \
            p->Field = value;                                                                                     \
    }                                                                                                             \
    void Animator::Set##Name(int32_t id, Cpp value) {                                                             \
        if (auto* p = Lookup(*this, *runtime_, id, HashLabel(id), AnimatorControllerParameterType::Type, "Set" #Name)) \
            p->Field = value;                                                                                     \
    }                                                                                                             \
    Cpp Animator::Get##Name(const String& name) const {                                                           \
        auto* p = Lookup(const_cast<Animator&>(*this), *runtime_, StringToHash(name), name,                       \
                         AnimatorControllerParameterType::Type, "Get" #Name);                                     \
        return p ? p->Field : Default;                                                                            \
    }                                                                                                             \
    Cpp Animator::Get##Name(int32_t id) const {                                                                   \
        auto* p = Lookup(const_cast<Animator&>(*this), *runtime_, id, HashLabel(id),                              \
                         AnimatorControllerParameterType::Type, "Get" #Name);                                     \
        return p ? p->Field : Default;                                                                            \
    }

ANIMATOR_PARAMETER_CALLS(Bool, bool, Bool, b, false)
ANIMATOR_PARAMETER_CALLS(Float, float, Float, f, 0.0f)
ANIMATOR_PARAMETER_CALLS(Integer, int32_t, Int, i, 0)
#undef ANIMATOR_PARAMETER_CALLS

void Animator::SetTrigger(const String& name) {
    // The trigger stays set until a transition that names it starts or ResetTrigger clears it,
    // possibly many frames later.
    if (auto* p = Lookup(*this, *runtime_, StringToHash(name), name, AnimatorControllerParameterType::Trigger, "SetTrigger"))
        p->b = true;
}
void Animator::SetTrigger(int32_t id) {
    if (auto* p = Lookup(*this, *runtime_, id, HashLabel(id), AnimatorControllerParameterType::Trigger, "SetTrigger"))
        p->b = true;
}
void Animator::ResetTrigger(const String& name) {
    if (auto* p = Lookup(*this, *runtime_, StringToHash(name), name, AnimatorControllerParameterType::Trigger, "ResetTrigger"))
        p->b = false;
}
void Animator::ResetTrigger(int32_t id) {
    if (auto* p = Lookup(*this, *runtime_, id, HashLabel(id), AnimatorControllerParameterType::Trigger, "ResetTrigger"))
        p->b = false;
}

// ---------------------------------------------------------------------------
// 4. The advance

namespace {

// Most loops an advance walks for events; a longer step fires only the last ones.
constexpr int kMaxEventLoops = 64;

// Carries out one advance over the layers. It calls no game code itself: callbacks and events are
// collected in the four lists and delivered by Update. The notes are kept apart by kind, so exits
// from all layers come before the entries, and entries before updates.
struct Stepper {
    Animator& animator;
    AnimatorRuntime& rt;
    float animatorSpeed;
    std::vector<Note> exits;
    std::vector<Note> enters;
    std::vector<Note> updates;
    std::vector<FiredEvent> events;

    AnimatorStateInfo Info(int32_t layer, const Visit& v) const;

    // The result may be zero or negative, in which case the state stands still or runs backwards.
    double StateSpeed(const CompiledState& s) const {
        double speed = static_cast<double>(s.def->speed);
        if (s.speedParameter >= 0) speed *= static_cast<double>(rt.parameters[static_cast<std::size_t>(s.speedParameter)].f);
        return speed;
    }

    // The normalised time `v` reaches after `seconds` of layer time.
    double Reach(const CompiledState& s, const Visit& v, double seconds) const {
        double len = s.length();
        // A state without length is finished at once: its time goes to at least 1, so an exit time
        // of 1 or less is crossed on its first step.
        if (len <= 0.0) return std::max(v.time, 1.0);
        // For a clip of 2 s at speed 1.5, a step of 0.4 s adds 0.3.
        return v.time + seconds * StateSpeed(s) / len;
    }

    // All conditions must hold, and a transition without conditions passes. Bool and Trigger are
    // tested through If and IfNot.
    bool ConditionsHold(const CompiledTransition& t) const {
        for (const CompiledCondition& c : t.conditions) {
            if (c.parameter < 0) return false;
            const ParameterValue& p = rt.parameters[static_cast<std::size_t>(c.parameter)];
            // Greater and Less compare as floats, so an Int is converted first.
            float value = p.def.type == AnimatorControllerParameterType::Int ? static_cast<float>(p.i) : p.f;
            bool ok = false;
            switch (c.mode) {
                case AnimatorConditionMode::If: ok = p.b; break;
                case AnimatorConditionMode::IfNot: ok = !p.b; break;
                case AnimatorConditionMode::Greater: ok = value > c.threshold; break;
                case AnimatorConditionMode::Less: ok = value < c.threshold; break;
                // Equals and NotEqual compare whole numbers; a threshold of 2.7 is cut to 2.
                case AnimatorConditionMode::Equals: ok = p.i == static_cast<int32_t>(c.threshold); break;
                case AnimatorConditionMode::NotEqual: ok = p.i != static_cast<int32_t>(c.threshold); break;
            }
            if (!ok) return false;
        }
        return true;
    }

    // Clears only the triggers named by the transition that starts. Layers share the parameters
    // and are stepped in order, so a later layer no longer sees a trigger consumed by an earlier
    // one.
    void ConsumeTriggers(const CompiledTransition& t) {
        for (const CompiledCondition& c : t.conditions) {
            if (c.parameter < 0) continue;
            ParameterValue& p = rt.parameters[static_cast<std::size_t>(c.parameter)];
            if (p.def.type == AnimatorControllerParameterType::Trigger) p.b = false;
        }
    }

    bool Eligible(const CompiledTransition& t, const Visit& v) const {
        if (t.def->mute) return false;
        // An any-state transition whose condition stays true would otherwise restart its own
        // destination over and over.
        if (t.anyState && t.destination == v.state && !t.def->canTransitionToSelf) return false;
        return ConditionsHold(t);
    }

    // The point in (a, b] where the exit time of `t` is crossed; nullopt when it is not.
    static std::optional<double> ExitPoint(const CompiledTransition& t, double a, double b, bool includeStart) {
        double exit = static_cast<double>(t.def->exitTime);
        // Exit times are not crossed while a state plays backwards.
        if (b < a) return std::nullopt;
        // A fresh visit also counts its starting point, which no earlier step has covered. Later
        // steps leave it out, so a point on the border of two steps counts once.
        auto inWindow = [&](double n) { return (n > a || (includeStart && n == a)) && n <= b; };
        // An exit time of 1 or more is a single point on the running time. A smaller one recurs in
        // each pass, as the loop below shows.
        if (exit >= 1.0) return inWindow(exit) ? std::optional<double>(exit) : std::nullopt;
        // Starts at or just before a. With exit 0.75, a = 1.5 and b = 2, k is 0: the point 0.75 is
        // rejected and 1.75 is returned.
        double k = std::max(0.0, std::floor(a - exit));
        for (double n = k + exit; n <= b; n += 1.0) {
            if (inWindow(n)) return n;
        }
        return std::nullopt;
    }

    // Offers the transitions in order of priority, any-state ones before the state's own, each in
    // list order. fn returns true to stop the search.
    template <class F>
    void ForCandidates(const CompiledLayer& layer, const Visit& v, F&& fn) const {
        for (const CompiledTransition& t : layer.anyTransitions) {
            if (fn(t)) return;
        }
        for (const CompiledTransition& t : layer.states[static_cast<std::size_t>(v.state)].transitions) {
            if (fn(t)) return;
        }
    }

    // A transition that may start before time moves.
    const CompiledTransition* PickAtStart(const CompiledLayer& layer, const Visit& v) const {
        const CompiledTransition* found = nullptr;
        ForCandidates(layer, v, [&](const CompiledTransition& t) {
            if (!Eligible(t, v)) return false;
            // An exit time of 1 or more that has already passed no longer blocks: with exit time 1
            // and time 1.4 the transition starts as soon as its conditions hold. A smaller exit
            // time has to wait for its next crossing, which PickCrossing finds.
            if (t.def->hasExitTime && !(t.def->exitTime >= 1.0f && v.time >= static_cast<double>(t.def->exitTime))) {
                return false;
            }
            found = &t;
            return true;
        });
        return found;
    }

    // The exit-time transition crossed first while time moves from a to b.
    const CompiledTransition* PickCrossing(const CompiledLayer& layer, const Visit& v, double a, double b, double& at) const {
        const CompiledTransition* found = nullptr;
        ForCandidates(layer, v, [&](const CompiledTransition& t) {
            if (!t.def->hasExitTime || !Eligible(t, v)) return false;
            // The earliest crossing wins. The strict comparison leaves a tie with the candidate
            // offered first. at has a meaning only when a transition is returned.
            if (auto n = ExitPoint(t, a, b, v.fresh); n && (!found || *n < at)) {
                found = &t;
                at = *n;
            }
            // Returning false keeps the search going, since a later candidate may be crossed
            // earlier.
            return false;
        });
        return found;
    }

    // Records the clip events passed between a and b in playing order, each with the state's info
    // at the event's own time rather than at the end of the step. The point a belongs to the
    // previous step unless the visit is fresh.
    void CollectEvents(int32_t layer, const Visit& v, double a, double b) {
        const CompiledState& s = rt.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(v.state)];
        if (!s.clip || !s.clip->IsAlive() || s.clip->clipEvents().empty()) return;
        const auto& list = s.clip->clipEvents();
        double len = s.length();
        auto fire = [&](const AnimationClipEvent& e, double n) {
            Visit at = v;
            at.time = n;
            events.push_back({e, s.clip, Info(layer, at)});
        };
        if (len <= 0.0) {
            // Without a length no time passes through the clip, so its events fire together on the
            // first step only.
            if (v.fresh) {
                for (const auto& e : list) fire(e, b);
            }
            return;
        }
        const bool includeStart = v.fresh;
        if (b >= a) {
            auto inWindow = [&](double n) { return (n > a || (includeStart && n == a)) && n <= b; };
            if (!s.loop()) {
                for (const auto& e : list) {
                    // Event times are in seconds and have to be divided by the length before they
                    // compare with a and b.
                    double n = static_cast<double>(e.time) / len;
                    if (inWindow(n)) fire(e, n);
                }
                return;
            }
            // Keeps the last passes of a long step: from 0 to 100.5 it begins at pass 37 and walks
            // the 64 passes up to 100.
            double first = std::max(std::floor(a), std::floor(b) - (kMaxEventLoops - 1));
            for (double k = first; k <= std::floor(b); k += 1.0) {
                for (const auto& e : list) {
                    double n = k + static_cast<double>(e.time) / len;
                    if (inWindow(n)) fire(e, n);
                }
            }
        } else {
            // Playing backwards: events between b and a, latest first.
            auto inWindow = [&](double n) { return (n < a || (includeStart && n == a)) && n >= b; };
            if (!s.loop()) {
                for (auto it = list.rbegin(); it != list.rend(); ++it) {
                    double n = static_cast<double>(it->time) / len;
                    if (inWindow(n)) fire(*it, n);
                }
                return;
            }
            // The same limit mirrored: the passes nearest to b, where the step ends, are kept.
            double last = std::min(std::floor(a), std::floor(b) + (kMaxEventLoops - 1));
            for (double k = last; k >= std::floor(b); k -= 1.0) {
                for (auto it = list.rbegin(); it != list.rend(); ++it) {
                    double n = k + static_cast<double>(it->time) / len;
                    if (inWindow(n)) fire(*it, n);
                }
            }
        }
    }

    // Moves `v` to normalised time b, collecting the events passed.
    void MoveTo(int32_t layer, Visit& v, double b) {
        // Must come before the two assignments, because the window begins at the old time and
        // depends on fresh.
        CollectEvents(layer, v, v.time, b);
        v.time = b;
        v.fresh = false;
    }

    void Exit(int32_t layer, Visit& v) {
        const CompiledState& s = rt.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(v.state)];
        // A visit can end in the step it began. The missing Enter goes into exits, not enters,
        // because exits are delivered first and OnStateEnter has to precede OnStateExit.
        if (!v.entered) exits.push_back({Note::Enter, layer, Info(layer, v), s.behaviours});
        exits.push_back({Note::Exit, layer, Info(layer, v), s.behaviours});
        v.entered = true;
    }

    // A relative duration is measured on the state being left: 0.25 of a 2 s clip is 0.5 s. A
    // source without length gives 0, an immediate change.
    double DurationSeconds(const CompiledState& source, double duration, bool fixed) const {
        return fixed ? duration : duration * source.length();
    }

    void StartTransition(int32_t li, LayerState& ls, int32_t destination, double offset, double seconds, bool anyState) {
        ls.inTransition = true;
        // The target begins as a fresh visit at its offset, while current keeps playing until
        // Finish.
        ls.next = Visit{destination, offset, true, false};
        ls.elapsed = 0.0;
        ls.duration = seconds;
        ls.anyState = anyState;
        (void)li;
    }

    void Start(int32_t li, LayerState& ls, const CompiledTransition& t) {
        const CompiledLayer& layer = rt.layers[static_cast<std::size_t>(li)];
        const CompiledState& source = layer.states[static_cast<std::size_t>(ls.current.state)];
        // Consumed at the start of the transition, so the same trigger cannot start another one
        // while this one blends.
        ConsumeTriggers(t);
        StartTransition(li, ls, t.destination, static_cast<double>(t.def->offset),
                        DurationSeconds(source, static_cast<double>(t.def->duration), t.def->hasFixedDuration),
                        t.anyState);
    }

    void Finish(int32_t li, LayerState& ls) {
        Exit(li, ls.current);
        // The visit moves over with its time and flags, so the target does not receive a second
        // OnStateEnter. Exit has to read the old visit before it is overwritten.
        ls.current = ls.next;
        ls.inTransition = false;
        ls.next = Visit();
    }

    void ApplyPending(int32_t li, LayerState& ls) {
        // Copied out before the reset, so the request applies once.
        PendingPlay p = *ls.pending;
        ls.pending.reset();
        if (!ls.started) {
            const CompiledLayer& layer = rt.layers[static_cast<std::size_t>(li)];
            // The default state is put in place first, because Exit below needs a valid state to
            // close.
            ls.current = Visit{layer.defaultState, static_cast<double>(layer.states[static_cast<std::size_t>(layer.defaultState)].def->cycleOffset), true, false};
            ls.started = true;
            if (p.crossFade) {
                // Nothing played yet to fade from: the state starts outright.
                p.crossFade = false;
            }
        }
        // A new request cuts a running transition short: its target is left, and the state that
        // was fading out stays current as the source of a new crossfade.
        if (ls.inTransition) {
            Exit(li, ls.next);
            ls.inTransition = false;
        }
        if (p.crossFade) {
            const CompiledState& source =
                rt.layers[static_cast<std::size_t>(li)].states[static_cast<std::size_t>(ls.current.state)];
            StartTransition(li, ls, p.state, p.time, DurationSeconds(source, p.duration, p.fixedDuration), false);
            return;
        }
        Exit(li, ls.current);
        ls.current = Visit{p.state, p.time, true, false};
    }

    // Advances one layer by dt. A waiting request goes first, then the default state if nothing
    // has started, then at most one transition begins per step. Time not used up before the
    // transition carries over into it.
    void StepLayer(int32_t li, double dt) {
        LayerState& ls = rt.state[static_cast<std::size_t>(li)];
        const CompiledLayer& layer = rt.layers[static_cast<std::size_t>(li)];
        if (ls.pending) ApplyPending(li, ls);
        if (!ls.started) {
            const CompiledState& def = layer.states[static_cast<std::size_t>(layer.defaultState)];
            ls.current = Visit{layer.defaultState, static_cast<double>(def.def->cycleOffset), true, false};
            ls.started = true;
        }
        // Layer seconds, negative when the animator plays backwards. Transition times are
        // therefore scaled by the animator's speed too.
        double remaining = dt * static_cast<double>(animatorSpeed);

        // Transitions are looked for only while none is running; a running one can be cut short by
        // Play or CrossFade alone.
        if (!ls.inTransition) {
            if (const CompiledTransition* t = PickAtStart(layer, ls.current)) {
                Start(li, ls, *t);
            } else {
                const CompiledState& s = layer.states[static_cast<std::size_t>(ls.current.state)];
                double a = ls.current.time;
                double b = Reach(s, ls.current, remaining);
                double at = 0.0;
                if (const CompiledTransition* c = PickCrossing(layer, ls.current, a, b, at)) {
                    MoveTo(li, ls.current, at);
                    // Leaves the part of the step after the crossing. From 0.5 to 1.0 with the
                    // crossing at 0.75, a step of 0.2 s leaves 0.1 s. The test avoids dividing by
                    // zero when time stood still.
                    remaining = b > a ? remaining * (b - at) / (b - a) : 0.0;
                    Start(li, ls, *c);
                } else {
                    MoveTo(li, ls.current, b);
                    remaining = 0.0;
                }
            }
        }
        if (ls.inTransition) {
            // A change without duration finishes first, and the new state then receives the rest
            // of the step.
            if (ls.duration <= 0.0) {
                Finish(li, ls);
                const CompiledState& s = layer.states[static_cast<std::size_t>(ls.current.state)];
                MoveTo(li, ls.current, Reach(s, ls.current, remaining));
            } else {
                const CompiledState& from = layer.states[static_cast<std::size_t>(ls.current.state)];
                const CompiledState& to = layer.states[static_cast<std::size_t>(ls.next.state)];
                // Both states keep moving during the blend, each at its own speed.
                MoveTo(li, ls.current, Reach(from, ls.current, remaining));
                MoveTo(li, ls.next, Reach(to, ls.next, remaining));
                // The absolute value lets a transition progress when the animator plays backwards
                // as well.
                ls.elapsed += std::fabs(remaining);
                if (ls.elapsed >= ls.duration) Finish(li, ls);
            }
        }

        // Entries and updates of the visits still playing.
        auto close = [&](Visit& v) {
            const CompiledState& s = layer.states[static_cast<std::size_t>(v.state)];
            // A visit gets OnStateEnter on the step it appears and OnStateUpdate from the next
            // step on. A state that has just finished fading in was entered earlier and so gets an
            // update.
            if (v.entered) {
                updates.push_back({Note::Update, li, Info(li, v), s.behaviours});
            } else {
                enters.push_back({Note::Enter, li, Info(li, v), s.behaviours});
                v.entered = true;
            }
        };
        close(ls.current);
        if (ls.inTransition) close(ls.next);
    }
};

AnimatorStateInfo Stepper::Info(int32_t layer, const Visit& v) const {
    const CompiledState& s = rt.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(v.state)];
    // Reads the parameter as it is now, so infos collected in one advance share the same
    // multiplier for a state.
    float multiplier = s.speedParameter >= 0 ? rt.parameters[static_cast<std::size_t>(s.speedParameter)].f : 1.0f;
    return AnimatorRuntime::MakeInfo(s, v.time, multiplier);
}

} // namespace

// ---------------------------------------------------------------------------
// 5. Writing curves

namespace {

double ClipTime(const CompiledState& s, double normalized) {
    double len = s.length();
    if (len <= 0.0) return 0.0;
    if (s.loop()) return (normalized - std::floor(normalized)) * len;
    return std::clamp(normalized, 0.0, 1.0) * len;
}

// Finds the property a curve drives, through a cache in the runtime, as resolving for each curve
// on each advance would repeat the same work. Returns null when the binding cannot be resolved.
// The pointer leads into rt.bindings, whose elements stay in place when others are added.
BoundProperty* Bind(Animator& animator, AnimatorRuntime& rt, const AnimationClip& clip, std::size_t index,
                    const AnimationCurveBinding& binding) {
    std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(&clip)) + "#" + std::to_string(index);
    // The separator keeps different splits of the same characters apart. The signature is needed
    // because the key alone does not change when a clip's curve is edited or a new clip gets an
    // old address.
    std::string signature = binding.path.str() + '\x1f' + binding.type.str() + '\x1f' + binding.propertyName.str();
    CachedBinding& cached = rt.bindings[key];
    if (cached.signature == signature) {
        if (cached.broken) return nullptr;
        // When the target is gone the code falls through and resolves again, so an object
        // recreated on the same path is picked up.
        if (cached.property && cached.property.target) return &cached.property;
    }
    cached = CachedBinding{signature, {}, false};
    try {
        cached.property = AnimationBinding::Resolve(*animator.gameObject(), binding);
    } catch (const ArgumentException& e) {
        cached.broken = true;
        Debug::LogError(e.Message() + " (clip '" + clip.name() + "', animator '" + animator.name() + "')", &animator);
        return nullptr;
    }
    return cached.property ? &cached.property : nullptr;
}

// Blends first and writes afterwards, so a property driven by several states or layers is set once
// with the final value and no half-blended value shows.
void WriteCurves(Animator& animator, AnimatorRuntime& rt) {
    struct Accum {
        BoundProperty* property;
        float value;
    };
    std::unordered_map<std::string, Accum> values;
    // Keeps the order in which properties were first met, because the map has no dependable order
    // to write in.
    std::vector<std::string> order;

    for (std::size_t li = 0; li < rt.layers.size(); ++li) {
        const CompiledLayer& layer = rt.layers[li];
        const LayerState& ls = rt.state[li];
        if (!ls.started) continue;
        float layerWeight = li == 0 ? 1.0f : ls.weight;
        if (layerWeight <= 0.0f) continue;
        std::vector<std::pair<const Visit*, double>> playing;
        if (ls.inTransition) {
            // p runs from 0 to 1 over the transition; the two weights add up to 1.
            double p = ls.duration > 0.0 ? std::clamp(ls.elapsed / ls.duration, 0.0, 1.0) : 1.0;
            playing.emplace_back(&ls.current, 1.0 - p);
            playing.emplace_back(&ls.next, p);
        } else {
            playing.emplace_back(&ls.current, 1.0);
        }
        std::unordered_map<std::string, double> delta;
        std::vector<std::string> touched;
        for (const auto& [visit, weight] : playing) {
            const CompiledState& s = layer.states[static_cast<std::size_t>(visit->state)];
            if (!s.clip || !s.clip->IsAlive() || weight <= 0.0) continue;
            float t = static_cast<float>(ClipTime(s, visit->time));
            const auto& curves = s.clip->curves();
            for (std::size_t i = 0; i < curves.size(); ++i) {
                BoundProperty* property = Bind(animator, rt, *s.clip, i, curves[i]);
                if (!property) continue;
                auto [it, added] = values.try_emplace(property->key, Accum{property, 0.0f});
                if (added) {
                    // Blending starts from the property's present value, read when the first curve
                    // reaches it. Later layers build on the result so far.
                    it->second.value = property->get();
                    order.push_back(property->key);
                }
                auto [d, first] = delta.try_emplace(property->key, 0.0);
                if (first) touched.push_back(property->key);
                // Sums weighted differences from the value below this layer. From 10, with curves
                // at 20 and 40 weighted 0.75 and 0.25, the delta is 15 and the result 25. If only
                // the first state has the curve, the delta is 7.5 and the result 17.5.
                d->second += weight * (static_cast<double>(curves[i].curve.Evaluate(t)) - it->second.value);
            }
        }
        // Applied after both states have been summed, so that both were measured from the same
        // base value.
        for (const std::string& key : touched) {
            Accum& a = values.at(key);
            a.value = static_cast<float>(a.value + layerWeight * delta.at(key));
        }
    }

    std::vector<Component*> written;
    for (const std::string& key : order) {
        Accum& a = values.at(key);
        Object* target = a.property->target.get();
        // An earlier setter may have destroyed this target.
        if (!target) continue;
        // Blending yields fractions, which a discrete property cannot take; halves round away from
        // zero.
        float value = a.property->discrete ? std::round(a.value) : a.value;
        Guarded(target, [&] { a.property->set(value); });
        if (auto* c = dynamic_cast<Component*>(target)) {
            // Each component is listed once, so it is notified once, after all its properties have
            // been written.
            if (std::find(written.begin(), written.end(), c) == written.end()) written.push_back(c);
        }
    }
    for (Component* c : written) {
        if (!c->IsAlive()) continue;
        const TypeInfo& type = c->GetType();
        if (!type.FindReceiver("OnDidApplyAnimationProperties")) continue;
        Guarded(c, [&] { type.Invoke(type.FromObject(c), "OnDidApplyAnimationProperties", MessageArg::None()); });
    }
}

// Sends one clip event to the components of the animator's object. Receivers are looked for first
// so that a missing handler is reported with the names of the event and the clip.
void FireEvent(Animator& animator, const FiredEvent& fired) {
    GameObject* go = animator.gameObject();
    const String& function = fired.event.functionName;
    bool received = false;
    for (const auto& c : go->components()) {
        if (c->IsAlive() && c->GetType().FindReceiver(function)) received = true;
    }
    if (!received) {
        Debug::LogError("AnimationEvent '" + function + "' on animation '" + fired.clip->name() +
                            "' has no receiver! Are you missing a component?",
                        &animator);
        return;
    }
    AnimationEvent evt;
    evt.functionName = function;
    evt.stringParameter = fired.event.stringParameter;
    evt.intParameter = fired.event.intParameter;
    evt.floatParameter = fired.event.floatParameter;
    evt.objectReferenceParameter = fired.event.objectReferenceParameter;
    evt.time = fired.event.time;
    // A shared copy of the info, which AnimatorStateInfo::Of casts back to its type.
    evt.animatorStateInfo = std::make_shared<const AnimatorStateInfo>(fired.info);
    // The check above has already reported a missing receiver, so the send does not require one.
    go->SendMessage(function, MessageArg::Of(evt), SendMessageOptions::DontRequireReceiver);
}

} // namespace

void Animator::Update(float deltaTime) {
    // Time itself cannot run backwards; reverse play comes from a negative speed.
    if (std::isnan(deltaTime) || deltaTime < 0.0f) {
        throw ArgumentException("Animator.Update needs a time of 0 or more seconds.");
    }
    if (!isActiveAndEnabled() || !hasController()) return;
    if (!runtime_->playing) StartPlaying();
    // Game code reached from here may destroy this animator or give it another controller:
    // the advance finishes on what it started with.
    std::shared_ptr<Animator> keep = SharedFrom(this);
    // A handler may call for a new Compile, which replaces runtime_. This pointer keeps rt valid
    // until the method returns.
    std::shared_ptr<AnimatorRuntime> hold = runtime_;
    AnimatorRuntime& rt = *hold;

    // The speed is copied in, so a change made by a handler counts from the next advance.
    Stepper stepper{*this, rt, m_Speed, {}, {}, {}, {}};
    for (std::size_t li = 0; li < rt.layers.size(); ++li) stepper.StepLayer(static_cast<int32_t>(li), deltaTime);
    WriteCurves(*this, rt);

    // Game code runs from here on: it may change this animator or switch it off.
    auto deliver = [&](const std::vector<Note>& notes) {
        for (const Note& n : notes) {
            for (const auto& b : n.behaviours) {
                // Tested before each callback, since the one before may have disabled the
                // animator. The remaining callbacks are then dropped.
                if (!isActiveAndEnabled()) return;
                Guarded(this, [&] {
                    switch (n.kind) {
                        case Note::Enter: b->OnStateEnter(this, n.info, n.layer); break;
                        case Note::Update: b->OnStateUpdate(this, n.info, n.layer); break;
                        case Note::Exit: b->OnStateExit(this, n.info, n.layer); break;
                    }
                });
            }
        }
    };
    // The old state is closed before the new one is entered. Clip events follow below, after the
    // behaviours have been told.
    deliver(stepper.exits);
    deliver(stepper.enters);
    deliver(stepper.updates);
    if (!m_FireEvents) return;
    for (const FiredEvent& e : stepper.events) {
        if (!isActiveAndEnabled()) break;
        FireEvent(*this, e);
    }
}

// ---------------------------------------------------------------------------
// 6. Play and CrossFade

void Animator::PlayRequest(int32_t stateHash, int32_t layer, float time, bool fixedTime, float transitionDuration,
                           bool fixedDuration, const String& label, const char* what) {
    // Shared by the Play and CrossFade calls. A negative transitionDuration marks a plain Play,
    // and kNoTime means that the caller gave no start time. Nothing moves here: the request waits
    // in the layer until the next advance.
    if (std::isnan(time) || std::isnan(transitionDuration)) throw ArgumentException(String(what) + " needs numbers, not NaN.");
    AnimatorRuntime& rt = *runtime_;
    if (rt.layers.empty()) {
        Debug::LogWarning("Animator '" + name() + "' has no controller: " + what + " of '" + label + "' is ignored.", this);
        return;
    }
    const auto layers = static_cast<int32_t>(rt.layers.size());
    // Layer -1 means that the layer is not given and is searched for below.
    if (layer < -1 || layer >= layers) {
        throw ArgumentOutOfRangeException("Invalid Layer Index '" + std::to_string(layer) + "' (animator '" + name() + "').");
    }
    // The state the layer is in or heading for: a waiting Play counts first, then the target of a
    // running transition. A layer that has not begun counts as in its default state.
    auto currentOf = [&](int32_t li) {
        const LayerState& ls = rt.state[static_cast<std::size_t>(li)];
        if (ls.pending && !ls.pending->crossFade) return ls.pending->state;
        if (ls.started) return ls.inTransition ? ls.next.state : ls.current.state;
        return rt.layers[static_cast<std::size_t>(li)].defaultState;
    };
    int32_t li = layer;
    int32_t state = -1;
    // Hash 0 names no state but asks for the one the layer is already in.
    if (stateHash == 0) {
        if (li < 0) li = 0;
        state = currentOf(li);
    } else if (li >= 0) {
        state = AnimatorRuntime::FindState(rt.layers[static_cast<std::size_t>(li)], stateHash);
    } else {
        // The first layer that has the state takes the request.
        for (int32_t i = 0; i < layers && state < 0; ++i) {
            state = AnimatorRuntime::FindState(rt.layers[static_cast<std::size_t>(i)], stateHash);
            if (state >= 0) li = i;
        }
    }
    if (state < 0) {
        Debug::LogWarning("Animator '" + name() + "': " + what + " could not find the state '" + label + "'.", this);
        return;
    }
    const CompiledState& s = rt.layers[static_cast<std::size_t>(li)].states[static_cast<std::size_t>(state)];
    const bool crossFade = transitionDuration >= 0.0f;
    double start = 0.0;
    if (time == kNoTime) {
        // Playing the state that is already running, without a start time, leaves it undisturbed.
        // With a time given it restarts there.
        if (!crossFade && state == currentOf(li) && rt.state[static_cast<std::size_t>(li)].started) return;
    } else if (fixedTime) {
        // Seconds become a fraction of the state: 1.5 s into a 2 s clip is 0.75.
        start = s.length() > 0.0 ? static_cast<double>(time) / s.length() : 0.0;
    } else {
        start = static_cast<double>(time);
    }
    PendingPlay p;
    p.state = state;
    p.time = start;
    p.crossFade = crossFade;
    p.duration = crossFade ? static_cast<double>(transitionDuration) : 0.0;
    p.fixedDuration = fixedDuration;
    // Replaces a request that has not been applied yet.
    rt.state[static_cast<std::size_t>(li)].pending = p;
}

void Animator::Play(const String& stateName, int32_t layer, float normalizedTime) {
    // The -1 duration selects a plain Play.
    PlayRequest(StringToHash(stateName), layer, normalizedTime, false, -1.0f, true, stateName, "Play");
}
void Animator::Play(int32_t stateNameHash, int32_t layer, float normalizedTime) {
    PlayRequest(stateNameHash, layer, normalizedTime, false, -1.0f, true, HashLabel(stateNameHash), "Play");
}
void Animator::PlayInFixedTime(const String& stateName, int32_t layer, float fixedTime) {
    // true marks the time as seconds, which PlayRequest divides by the state's length.
    PlayRequest(StringToHash(stateName), layer, fixedTime, true, -1.0f, true, stateName, "PlayInFixedTime");
}
void Animator::PlayInFixedTime(int32_t stateNameHash, int32_t layer, float fixedTime) {
    PlayRequest(stateNameHash, layer, fixedTime, true, -1.0f, true, HashLabel(stateNameHash), "PlayInFixedTime");
}
void Animator::CrossFade(const String& stateName, float duration, int32_t layer, float offset) {
    // The duration is a fraction of the state being left and the offset a fraction of the target.
    // Raising a negative duration to 0 matters, because PlayRequest would take it for a plain
    // Play.
    PlayRequest(StringToHash(stateName), layer, offset, false, std::max(0.0f, duration), false, stateName, "CrossFade");
}
void Animator::CrossFade(int32_t stateHashName, float duration, int32_t layer, float offset) {
    PlayRequest(stateHashName, layer, offset, false, std::max(0.0f, duration), false, HashLabel(stateHashName), "CrossFade");
}
void Animator::CrossFadeInFixedTime(const String& stateName, float duration, int32_t layer, float offset) {
    // Here both the duration and the offset are in seconds.
    PlayRequest(StringToHash(stateName), layer, offset, true, std::max(0.0f, duration), true, stateName,
                "CrossFadeInFixedTime");
}
void Animator::CrossFadeInFixedTime(int32_t stateHashName, float duration, int32_t layer, float offset) {
    PlayRequest(stateHashName, layer, offset, true, std::max(0.0f, duration), true, HashLabel(stateHashName),
                "CrossFadeInFixedTime");
}

// ---------------------------------------------------------------------------
// 7. Queries

namespace {

// The layer's state, or null without a controller; a bad index throws.
const LayerState* LayerAt(const AnimatorRuntime& rt, int32_t index, const Animator& a) {
    // Tested before the index, so without a controller the queries return empty results even for a
    // layer number that would otherwise throw.
    if (rt.layers.empty()) return nullptr;
    if (index < 0 || index >= static_cast<int32_t>(rt.layers.size())) {
        throw ArgumentOutOfRangeException("Invalid Layer Index '" + std::to_string(index) + "' (animator '" + a.name() + "').");
    }
    return &rt.state[static_cast<std::size_t>(index)];
}

// Before the first advance this reports the default state at its cycle offset, the same visit
// StepLayer will begin with.
Visit CurrentVisit(const AnimatorRuntime& rt, int32_t index) {
    const LayerState& ls = rt.state[static_cast<std::size_t>(index)];
    if (ls.started) return ls.current;
    const CompiledLayer& layer = rt.layers[static_cast<std::size_t>(index)];
    const CompiledState& def = layer.states[static_cast<std::size_t>(layer.defaultState)];
    return Visit{layer.defaultState, static_cast<double>(def.def->cycleOffset), true, false};
}

AnimatorStateInfo InfoOf(const AnimatorRuntime& rt, int32_t layer, const Visit& v) {
    const CompiledState& s = rt.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(v.state)];
    float multiplier = s.speedParameter >= 0 ? rt.parameters[static_cast<std::size_t>(s.speedParameter)].f : 1.0f;
    return AnimatorRuntime::MakeInfo(s, v.time, multiplier);
}

// Empty for a state without a live clip, otherwise one entry with the given weight.
std::vector<AnimatorClipInfo> ClipsOf(const AnimatorRuntime& rt, int32_t layer, const Visit& v, float weight) {
    const CompiledState& s = rt.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(v.state)];
    if (!s.clip || !s.clip->IsAlive()) return {};
    return {AnimatorClipInfo{Ref<AnimationClip>(s.clip), weight}};
}

// The same fraction WriteCurves blends with, so queries agree with what was written. A transition
// without duration counts as complete.
float TransitionProgress(const LayerState& ls) {
    return ls.duration > 0.0 ? static_cast<float>(std::clamp(ls.elapsed / ls.duration, 0.0, 1.0)) : 1.0f;
}

} // namespace

int32_t Animator::layerCount() const { return static_cast<int32_t>(runtime_->layers.size()); }

String Animator::GetLayerName(int32_t layerIndex) const {
    if (!LayerAt(*runtime_, layerIndex, *this)) return {};
    return runtime_->layers[static_cast<std::size_t>(layerIndex)].name;
}

// An unknown name gives -1 rather than an exception. Of layers with the same name the first is
// found.
int32_t Animator::GetLayerIndex(const String& layerName) const {
    for (std::size_t i = 0; i < runtime_->layers.size(); ++i) {
        if (runtime_->layers[i].name == layerName) return static_cast<int32_t>(i);
    }
    return -1;
}

// Returns the stored weight. For the first layer this can differ from what is blended, which is
// full weight.
float Animator::GetLayerWeight(int32_t layerIndex) const {
    const LayerState* ls = LayerAt(*runtime_, layerIndex, *this);
    return ls ? ls->weight : 0.0f;
}

void Animator::SetLayerWeight(int32_t layerIndex, float weight) {
    // Limited to the range 0 to 1. The value lasts until playing starts afresh or the controller
    // is compiled again.
    if (LayerAt(*runtime_, layerIndex, *this)) runtime_->state[static_cast<std::size_t>(layerIndex)].weight = Mathf::Clamp01(weight);
}

// Like FindState it accepts the short and the full path hash.
bool Animator::HasState(int32_t layerIndex, int32_t stateID) const {
    if (!LayerAt(*runtime_, layerIndex, *this)) return false;
    return AnimatorRuntime::FindState(runtime_->layers[static_cast<std::size_t>(layerIndex)], stateID) >= 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layerIndex) const {
    if (!LayerAt(*runtime_, layerIndex, *this)) return {};
    return InfoOf(*runtime_, layerIndex, CurrentVisit(*runtime_, layerIndex));
}

// Outside a transition there is no next state, and a default info is returned.
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int32_t layerIndex) const {
    const LayerState* ls = LayerAt(*runtime_, layerIndex, *this);
    if (!ls || !ls->inTransition) return {};
    return InfoOf(*runtime_, layerIndex, ls->next);
}

// normalizedTime_ is the progress of the blend from 0 to 1, not the time of either state.
// duration_ is in seconds.
AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int32_t layerIndex) const {
    const LayerState* ls = LayerAt(*runtime_, layerIndex, *this);
    AnimatorTransitionInfo info;
    if (!ls || !ls->inTransition) return info;
    info.normalizedTime_ = TransitionProgress(*ls);
    info.duration_ = static_cast<float>(ls->duration);
    info.anyState_ = ls->anyState;
    return info;
}

bool Animator::IsInTransition(int32_t layerIndex) const {
    const LayerState* ls = LayerAt(*runtime_, layerIndex, *this);
    return ls && ls->inTransition;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int32_t layerIndex) const {
    const LayerState* ls = LayerAt(*runtime_, layerIndex, *this);
    if (!ls) return {};
    // The fading state has what the next one lacks: at progress 0.25 the weights are 0.75 and
    // 0.25. The layer's own weight is not included.
    float weight = ls->inTransition ? 1.0f - TransitionProgress(*ls) : 1.0f;
    return ClipsOf(*runtime_, layerIndex, CurrentVisit(*runtime_, layerIndex), weight);
}

int32_t Animator::GetCurrentAnimatorClipInfoCount(int32_t layerIndex) const {
    return static_cast<int32_t>(GetCurrentAnimatorClipInfo(layerIndex).size());
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int32_t layerIndex) const {
    const LayerState* ls = LayerAt(*runtime_, layerIndex, *this);
    if (!ls || !ls->inTransition) return {};
    return ClipsOf(*runtime_, layerIndex, ls->next, TransitionProgress(*ls));
}

int32_t Animator::GetNextAnimatorClipInfoCount(int32_t layerIndex) const {
    return static_cast<int32_t>(GetNextAnimatorClipInfo(layerIndex).size());
}

// ---------------------------------------------------------------------------
// 8. The loop step

void Animator::UpdateAll() {
    // Iterates over a copy, because handlers can enable or disable animators and so change the
    // list. One enabled during the pass is first updated in the next.
    std::vector<Animator*> list = Enabled();
    for (Animator* a : list) {
        const auto& live = Enabled();
        // Looks the pointer up in the live list before using it, since an earlier animator's
        // handlers may have destroyed this one.
        if (std::find(live.begin(), live.end(), a) == live.end()) continue;
        if (!a->IsAlive() || !a->isActiveAndEnabled()) continue;
        // Unscaled animators ignore the time scale and so keep moving while the game is paused
        // through it.
        float dt = a->m_UpdateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        Guarded(a, [&] { a->Update(dt); });
    }
}

AnimatorStateInfo AnimatorStateInfo::Of(const AnimationEvent& evt) {
    // An event that no animator sent has no info and gives a default one. The cast below relies on
    // the pointer having been made from an AnimatorStateInfo, as FireEvent does.
    if (!evt.animatorStateInfo) return {};
    return *std::static_pointer_cast<const AnimatorStateInfo>(evt.animatorStateInfo);
}

// Accepts the bare state name or the full path with its layer, for example "Run" or "Base.Run".
bool AnimatorStateInfo::IsName(const String& name) const {
    int32_t hash = Animator::StringToHash(name);
    return hash == fullPathHash_ || hash == shortNameHash_;
}

bool AnimatorStateInfo::IsTag(const String& tag) const { return Animator::StringToHash(tag) == tagHash_; }

} // namespace Engine
