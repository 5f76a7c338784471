/*
 * Builds a set of action maps, actions, bindings and control schemes from JSON text or from calls
 * in code, checks it, and answers lookups by name. Loading runs one way: LoadAsset reads the text,
 * FromJson parses it and builds the objects member by member, Relink sets the back references, and
 * Validate checks names and bindings across the finished whole. Faults travel as ArgumentException
 * until LoadAsset adds the content's source to the message. The maps hold a weak link up to the
 * asset, so the asset must be owned by a shared pointer before Relink or AddActionMap runs.
 */
#include "engine/input/InputActionAsset.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/assets/AssetKinds.h"
#include "engine/assets/ContentException.h"
#include "engine/core/Exceptions.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputSystem.h"

namespace Engine {

ENGINE_DEFINE_TYPE(InputActionAsset, "Engine") {
    type.Field("actionMaps", &InputActionAsset::m_ActionMaps);
    type.Field("controlSchemes", &InputActionAsset::m_ControlSchemes);
    // The link from a map to its asset is not among the fields registered here, so it has to be
    // rebuilt after each read.
    type.AfterRead(&InputActionAsset::Relink);
}

namespace {
// The comma expression runs the registration as a side effect of initializing this constant; its
// value, true, is unused.
[[maybe_unused]] const bool registeredKind = (AssetKinds::Register<InputActionAsset>(&InputActionAsset::LoadAsset), true);
} // namespace

InputActionAsset::InputActionAsset() { InputSystem::EnsureInstalled(); }

InputActionAsset::~InputActionAsset() = default;

// Cannot run from the constructor, since it needs the shared pointer that owns this object. The
// link it stores is weak: the asset already owns its maps, and a strong link back would form a
// cycle that keeps both alive. Null maps are passed over here and reported by Validate.
void InputActionAsset::Relink() {
    auto self = std::static_pointer_cast<InputActionAsset>(SharedFrom(static_cast<Object*>(this)));
    for (const auto& map : m_ActionMaps) {
        if (!map) continue;
        map->asset_ = self;
        map->Relink();
    }
}

// ---------------------------------------------------------------------------
// JSON

namespace {

using Json = nlohmann::json;

// Being noreturn lets ReadActionType end in a call to it without returning a value. The exception
// type matters: LoadAsset catches ArgumentException.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ArgumentException("Input actions JSON: " + where + ": " + what);
}

// The pointer leads into `obj` and is valid only while that value lives. Null means the key is
// absent; a key holding JSON null gives a non-null pointer, which is why the readers below test
// for both.
const Json* Member(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// A missing member and a JSON null count the same: an error when required, a null String
// otherwise. An empty string meets `required`, so an empty name gets past this point and is turned
// down later by Validate.
String ReadString(const Json& obj, const char* key, const std::string& where, bool required) {
    const Json* v = Member(obj, key);
    if (!v || v->is_null()) {
        if (required) Fail(where, std::string("the member \"") + key + "\" is missing.");
        return String();
    }
    if (!v->is_string()) Fail(where + "." + key, "expected a string.");
    return String(v->get<std::string>());
}

bool ReadBool(const Json& obj, const char* key, const std::string& where) {
    const Json* v = Member(obj, key);
    if (!v || v->is_null()) return false;
    if (!v->is_boolean()) Fail(where + "." + key, "expected true or false.");
    return v->get<bool>();
}

const Json* ReadArray(const Json& obj, const char* key, const std::string& where) {
    const Json* v = Member(obj, key);
    if (!v || v->is_null()) return nullptr;
    if (!v->is_array()) Fail(where + "." + key, "expected an array.");
    return v;
}

void ExpectObject(const Json& v, const std::string& where) {
    if (!v.is_object()) Fail(where, "expected an object.");
}

// Read strictly, as content is: a member the reader does not know (a
// misspelling would silently drop what it holds) is an error. A clean object,
// all of whose members are known, is not walked.
void ExpectOnly(const Json& obj, const std::string& where, std::initializer_list<std::string_view> known) {
    // Keys in an object are unique, so the counts agree exactly when nothing unknown is present.
    // With known {"name", "actions"} and an object holding "name", "actions" and "speed", present
    // is 2 and the size 3, so the walk runs and reports "speed".
    std::size_t present = 0;
    for (std::string_view k : known) present += obj.contains(k) ? 1 : 0;
    if (present == obj.size()) return;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
            Fail(where, "unknown member '" + it.key() + "'.");
        }
    }
}

// An absent or null type means Value. Numbers follow the values of InputActionType, and the range
// is checked before the cast because an enum cast accepts a number that names no enumerator. A
// number written as 1.0 is not an integer to the parser and ends at the last Fail.
InputActionType ReadActionType(const Json& obj, const std::string& where) {
    const Json* v = Member(obj, "type");
    if (!v || v->is_null()) return InputActionType::Value;
    if (v->is_number_integer()) {
        auto n = v->get<int64_t>();
        if (n < 0 || n > 2) Fail(where + ".type", "expected 0 (Value), 1 (Button) or 2 (PassThrough), got " + std::to_string(n) + ".");
        return static_cast<InputActionType>(n);
    }
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        if (Detail::InputNameEquals(s, "Value")) return InputActionType::Value;
        if (Detail::InputNameEquals(s, "Button")) return InputActionType::Button;
        if (Detail::InputNameEquals(s, "PassThrough")) return InputActionType::PassThrough;
        Fail(where + ".type", "unknown action type \"" + s + "\" (Value, Button or PassThrough).");
    }
    Fail(where + ".type", "expected an action type name or number.");
}

} // namespace

// Returns a complete, validated asset or throws; on a failure the half-built asset is released
// with the local pointer, so a caller sees no partial result.
std::shared_ptr<InputActionAsset> InputActionAsset::FromJson(const String& json) {
    if (json.IsNull()) throw ArgumentNullException("Input actions JSON: the text is null.");
    Json root;
    try {
        root = Json::parse(json.str());
    } catch (const Json::parse_error& e) {
        throw ArgumentException("Input actions JSON is malformed at byte " + std::to_string(e.byte) + ": " + e.what());
    }
    ExpectObject(root, "the document");
    ExpectOnly(root, "the document", {"name", "actionMaps", "controlSchemes"});
    auto asset = std::make_shared<InputActionAsset>();
    String name = ReadString(root, "name", "the document", false);
    if (!name.IsNull()) asset->name(name);

    if (const Json* maps = ReadArray(root, "actionMaps", "the document")) {
        for (std::size_t m = 0; m < maps->size(); ++m) {
            const Json& mj = (*maps)[m];
            // Positions count from 0 and grow with each level, so an error in the third binding of
            // the first action of the second map is reported at
            // "actionMaps[1].actions[0].bindings[2]".
            std::string mwhere = "actionMaps[" + std::to_string(m) + "]";
            ExpectObject(mj, mwhere);
            ExpectOnly(mj, mwhere, {"name", "actions"});
            auto map = std::make_shared<InputActionMap>(ReadString(mj, "name", mwhere, true));
            if (const Json* actions = ReadArray(mj, "actions", mwhere)) {
                for (std::size_t a = 0; a < actions->size(); ++a) {
                    const Json& aj = (*actions)[a];
                    std::string awhere = mwhere + ".actions[" + std::to_string(a) + "]";
                    ExpectObject(aj, awhere);
                    ExpectOnly(aj, awhere, {"name", "type", "expectedControlType", "bindings"});
                    // The empty binding argument makes the constructor add no binding of its own;
                    // the bindings come from the array below. The other empty strings just fill
                    // the places before expectedControlType.
                    auto action = std::make_shared<InputAction>(ReadString(aj, "name", awhere, true), ReadActionType(aj, awhere),
                                                                String(), String(), String(),
                                                                ReadString(aj, "expectedControlType", awhere, false));
                    if (const Json* bindings = ReadArray(aj, "bindings", awhere)) {
                        for (std::size_t b = 0; b < bindings->size(); ++b) {
                            const Json& bj = (*bindings)[b];
                            std::string bwhere = awhere + ".bindings[" + std::to_string(b) + "]";
                            ExpectObject(bj, bwhere);
                            ExpectOnly(bj, bwhere, {"path", "groups", "processors", "interactions", "name", "isComposite",
                                                    "isPartOfComposite"});
                            // The action's name comes from the enclosing object. A binding has no
                            // "action" member in this format, and ExpectOnly rejects one.
                            InputBinding binding(ReadString(bj, "path", bwhere, false), action->name(),
                                                 ReadString(bj, "groups", bwhere, false),
                                                 ReadString(bj, "processors", bwhere, false),
                                                 ReadString(bj, "interactions", bwhere, false),
                                                 ReadString(bj, "name", bwhere, false));
                            binding.isComposite(ReadBool(bj, "isComposite", bwhere));
                            binding.isPartOfComposite(ReadBool(bj, "isPartOfComposite", bwhere));
                            if (binding.isComposite() && binding.isPartOfComposite()) {
                                Fail(bwhere, "a binding cannot be a composite and a composite part at once.");
                            }
                            // Goes straight into the list instead of through AddBinding; the check
                            // of the bindings waits for CheckBindings, which Validate calls once
                            // the whole asset is built.
                            action->m_Bindings.push_back(std::move(binding));
                        }
                    }
                    map->m_Actions.push_back(std::move(action));
                }
            }
            asset->m_ActionMaps.push_back(std::move(map));
        }
    }
    if (const Json* schemes = ReadArray(root, "controlSchemes", "the document")) {
        for (std::size_t s = 0; s < schemes->size(); ++s) {
            const Json& sj = (*schemes)[s];
            std::string swhere = "controlSchemes[" + std::to_string(s) + "]";
            ExpectObject(sj, swhere);
            ExpectOnly(sj, swhere, {"name", "bindingGroup", "deviceRequirements"});
            std::vector<DeviceRequirement> requirements;
            if (const Json* reqs = ReadArray(sj, "deviceRequirements", swhere)) {
                for (std::size_t r = 0; r < reqs->size(); ++r) {
                    const Json& rj = (*reqs)[r];
                    std::string rwhere = swhere + ".deviceRequirements[" + std::to_string(r) + "]";
                    ExpectObject(rj, rwhere);
                    ExpectOnly(rj, rwhere, {"controlPath", "isOptional"});
                    // A requirement without "isOptional" reads as false, so the device is required
                    // unless the text says otherwise.
                    requirements.emplace_back(ReadString(rj, "controlPath", rwhere, true), ReadBool(rj, "isOptional", rwhere));
                }
            }
            asset->m_ControlSchemes.emplace_back(ReadString(sj, "name", swhere, true), std::move(requirements),
                                                 ReadString(sj, "bindingGroup", swhere, false));
        }
    }
    // The maps were pushed without their link to the asset. Contains depends on that link, so it
    // must be set before the asset is handed out.
    asset->Relink();
    // Validate also works on assets that did not come from JSON, so its messages lack the prefix
    // that Fail gives; it is added here.
    try {
        asset->Validate();
    } catch (const ArgumentException& e) {
        throw ArgumentException("Input actions JSON: " + e.Message());
    }
    return asset;
}

// ReadText stays outside the try block, so its own exceptions pass through unchanged.
std::shared_ptr<Object> InputActionAsset::LoadAsset(AssetLoadContext& context) {
    String text = context.ReadText();
    try {
        auto asset = FromJson(text);
        // Replaces a name that FromJson took from the text: for a loaded asset the context's name
        // wins.
        asset->name(context.name());
        return asset;
    } catch (const ArgumentException& e) {
        throw ContentException(context.source() + ": " + e.Message());
    }
}

// Stops at the first problem by throwing. Each map and action is compared only with those before
// it, which covers every pair once: the map at index 2 is checked against 0 and 1.
void InputActionAsset::Validate() const {
    for (std::size_t i = 0; i < m_ActionMaps.size(); ++i) {
        const auto& map = m_ActionMaps[i];
        if (!map) throw ArgumentException("an action map is null.");
        if (String::IsNullOrEmpty(map->name())) throw ArgumentException("an action map has no name.");
        for (std::size_t j = 0; j < i; ++j) {
            if (m_ActionMaps[j] && Detail::InputNameEquals(m_ActionMaps[j]->name().view(), map->name().view())) {
                throw ArgumentException("two action maps are named '" + map->name() + "'.");
            }
        }
        const auto& actions = map->actions();
        for (std::size_t a = 0; a < actions.size(); ++a) {
            if (!actions[a]) throw ArgumentException("map '" + map->name() + "' holds a null action.");
            if (String::IsNullOrEmpty(actions[a]->name())) throw ArgumentException("map '" + map->name() + "' has an action without a name.");
            for (std::size_t b = 0; b < a; ++b) {
                // Needs no null test, because the outer loop has already thrown for a null at a
                // lower index.
                if (Detail::InputNameEquals(actions[b]->name().view(), actions[a]->name().view())) {
                    throw ArgumentException("map '" + map->name() + "' has two actions named '" + actions[a]->name() + "'.");
                }
            }
            actions[a]->CheckBindings();
        }
    }
    for (std::size_t i = 0; i < m_ControlSchemes.size(); ++i) {
        const auto& scheme = m_ControlSchemes[i];
        if (String::IsNullOrEmpty(scheme.name())) throw ArgumentException("a control scheme has no name.");
        // The lookup gives the first match, so a unique name finds its own index. With schemes
        // "A", "B", "A", index 2 finds 0 and the mismatch exposes the duplicate.
        if (FindControlSchemeIndex(scheme.name()) != static_cast<int32_t>(i)) {
            throw ArgumentException("two control schemes are named '" + scheme.name() + "'.");
        }
        for (const auto& r : scheme.deviceRequirements()) InputControlPath::Validate(r.controlPath().view());
    }
}

// ---------------------------------------------------------------------------
// Lookup

std::shared_ptr<InputActionMap> InputActionAsset::FindActionMap(const String& nameOrId, bool throwIfNotFound) const {
    // The text is compared with map names alone, and null maps are skipped.
    for (const auto& map : m_ActionMaps) {
        if (map && Detail::InputNameEquals(map->name().view(), nameOrId.view())) return map;
    }
    if (throwIfNotFound) throw ArgumentException("No action map '" + nameOrId + "' in asset '" + name() + "'.");
    return nullptr;
}

// Text with a slash is split at the first one: "Player/Move/Fast" looks for the action "Move/Fast"
// in the map "Player". If that fails, there is no second search by bare name. Text without a slash
// returns the first match in map order, so when two maps share an action name, only the prefix
// reaches the later one. A null name skips both branches and counts as not found.
std::shared_ptr<InputAction> InputActionAsset::FindAction(const String& actionNameOrId, bool throwIfNotFound) const {
    std::string_view text = actionNameOrId.view();
    std::size_t slash = text.find('/');
    if (!actionNameOrId.IsNull() && slash != std::string_view::npos) {
        if (auto map = FindActionMap(String(text.substr(0, slash)))) {
            if (auto action = map->FindAction(String(text.substr(slash + 1)))) return action;
        }
    } else if (!actionNameOrId.IsNull()) {
        for (const auto& map : m_ActionMaps) {
            if (!map) continue;
            if (auto action = map->FindAction(actionNameOrId)) return action;
        }
    }
    if (throwIfNotFound) throw ArgumentException("No action '" + actionNameOrId + "' in asset '" + name() + "'.");
    return nullptr;
}

// Unlike FindAction, does not return null: a miss is a KeyNotFoundException.
std::shared_ptr<InputAction> InputActionAsset::operator[](const String& actionNameOrId) const {
    auto action = FindAction(actionNameOrId);
    if (!action) throw KeyNotFoundException("Cannot find action '" + actionNameOrId + "' in asset '" + name() + "'.");
    return action;
}

// Returns the first match, or -1 for a null or unknown name. Validate relies on getting the first
// match to detect duplicates.
int32_t InputActionAsset::FindControlSchemeIndex(const String& schemeName) const {
    if (schemeName.IsNull()) return -1;
    for (std::size_t i = 0; i < m_ControlSchemes.size(); ++i) {
        if (Detail::InputNameEquals(m_ControlSchemes[i].name().view(), schemeName.view())) return static_cast<int32_t>(i);
    }
    return -1;
}

std::optional<InputControlScheme> InputActionAsset::FindControlScheme(const String& schemeName) const {
    int32_t index = FindControlSchemeIndex(schemeName);
    if (index < 0) return std::nullopt;
    // The optional holds a copy, so changing it does not change the asset's scheme.
    return m_ControlSchemes[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------
// Building

std::shared_ptr<InputActionMap> InputActionAsset::AddActionMap(const String& mapName) {
    if (String::IsNullOrEmpty(mapName)) throw ArgumentException("An action map needs a name.");
    if (FindActionMap(mapName)) throw InvalidOperationException("Asset '" + name() + "' already has a map named '" + mapName + "'.");
    auto map = std::make_shared<InputActionMap>(mapName);
    // Sets the link for the new map alone, which saves a Relink of all the others.
    map->asset_ = std::static_pointer_cast<InputActionAsset>(SharedFrom(static_cast<Object*>(this)));
    m_ActionMaps.push_back(map);
    return map;
}

// Every check comes before the push, so a rejected scheme leaves the list as it was.
void InputActionAsset::AddControlScheme(const InputControlScheme& scheme) {
    if (String::IsNullOrEmpty(scheme.name())) throw ArgumentException("A control scheme needs a name.");
    if (FindControlSchemeIndex(scheme.name()) >= 0) {
        throw InvalidOperationException("Asset '" + name() + "' already has a control scheme named '" + scheme.name() + "'.");
    }
    for (const auto& r : scheme.deviceRequirements()) InputControlPath::Validate(r.controlPath().view());
    m_ControlSchemes.push_back(scheme);
}

void InputActionAsset::bindingMask(const std::optional<InputBinding>& value) {
    // Stored before the notification, so that whatever reacts to it reads the new mask. An empty
    // optional removes the mask.
    bindingMask_ = value;
    InputSystem::ConfigurationChanged();
}

void InputActionAsset::devices(const std::optional<std::vector<std::shared_ptr<InputDevice>>>& value) {
    // The same order as for the mask: the new device list must be in place when the change is
    // announced.
    devices_ = value;
    InputSystem::ConfigurationChanged();
}

// Follows the links upward from the action instead of searching the maps. A standalone action has
// no map and gives false, as does a map whose asset is gone.
bool InputActionAsset::Contains(const std::shared_ptr<InputAction>& action) const {
    if (!action) return false;
    auto map = action->actionMap();
    return map && map->asset_.lock().get() == this;
}

// A snapshot in map order, then action order. It shares ownership of the actions, so maps added
// later neither appear in it nor invalidate it.
std::vector<std::shared_ptr<InputAction>> InputActionAsset::GetEnumerator() const {
    std::vector<std::shared_ptr<InputAction>> all;
    for (const auto& map : m_ActionMaps) {
        if (!map) continue;
        for (const auto& a : map->actions()) {
            if (a) all.push_back(a);
        }
    }
    return all;
}

void InputActionAsset::Enable() {
    // Walks a copy because handlers may run meanwhile, and one that calls AddActionMap could
    // reallocate m_ActionMaps under the loop. The copy also keeps each map alive; a map added
    // during the walk is not enabled by it.
    auto keep = m_ActionMaps;
    for (const auto& map : keep) {
        if (map) map->Enable();
    }
}

void InputActionAsset::Disable() {
    // Disabling raises `canceled` at once on actions in progress, so handlers can run inside this
    // loop; the copy guards it as in Enable.
    auto keep = m_ActionMaps;
    for (const auto& map : keep) {
        if (map) map->Disable();
    }
}

// One enabled map is enough, so true does not mean that all maps are enabled. An asset without
// maps gives false.
bool InputActionAsset::enabled() const {
    for (const auto& map : m_ActionMaps) {
        if (map && map->enabled()) return true;
    }
    return false;
}

// Maps and actions are shared and may be held elsewhere after the asset is destroyed; disabling
// them here keeps them from staying enabled without it.
void InputActionAsset::OnObjectDestroy() { Disable(); }

} // namespace Engine
