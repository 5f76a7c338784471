/*
 * Turns a curve's path, type name and property name into a pair of closures that read and write
 * one float on a live object. Resolve walks from the root to the game object, finds the component,
 * and then tries the special names before falling back to the type's registered fields. Two
 * outcomes must be kept apart: an object or component that is absent gives an empty BoundProperty,
 * while a binding that could not work on its type throws ArgumentException. The closures hold raw
 * pointers, so they may be called only while the bound object is alive.
 */
#include "engine/animation/AnimationBinding.h"

#include <cctype>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <typeinfo>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Engine {

namespace {

// The key joins the object's address and the property name, so two bindings that reach the same
// object by different paths get equal keys. An address identifies an object only during its
// lifetime, so a key must not be kept beyond that.
std::string KeyOf(const Object* target, std::string_view property) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(target)) + ":" + std::string(property);
}

// Gives the position of a one-letter name in the list: "y" in "xyz" is 1. An empty, longer or
// unlisted name gives -1.
int AxisOf(std::string_view sub, std::string_view names) {
    if (sub.size() != 1) return -1;
    auto pos = names.find(sub[0]);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

// Any axis other than 0 or 1 means z, so a caller has to reject the -1 of AxisOf first.
float& Member(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

[[noreturn]] void NoProperty(const AnimationCurveBinding& b, const String& why) {
    throw ArgumentException("The animation property '" + b.propertyName + "' of " + b.type + " at path '" + b.path +
                            "' " + why + ".");
}

// An empty result means the name is not one of the channels handled here; it is not an error, and
// Resolve then tries the registered fields.
BoundProperty TransformProperty(Transform* t, const AnimationCurveBinding& b) {
    std::string_view name = b.propertyName.view();
    auto dot = name.find('.');
    if (dot == std::string_view::npos) return {};
    std::string_view channel = name.substr(0, dot);
    int axis = AxisOf(name.substr(dot + 1), "xyz");
    if (axis < 0) return {};
    BoundProperty p;
    p.target = Ref<Object>(t);
    p.key = KeyOf(t, name);
    if (channel == "m_LocalPosition") {
        p.get = [t, axis] {
            Vector3 v = t->localPosition();
            return Member(v, axis);
        };
        // The vector is read, changed in one axis and written back whole through the transform's
        // own setter, so the other two axes keep their current values.
        p.set = [t, axis](float value) {
            Vector3 v = t->localPosition();
            Member(v, axis) = value;
            t->localPosition(v);
        };
    } else if (channel == "m_LocalScale") {
        p.get = [t, axis] {
            Vector3 v = t->localScale();
            return Member(v, axis);
        };
        p.set = [t, axis](float value) {
            Vector3 v = t->localScale();
            Member(v, axis) = value;
            t->localScale(v);
        };
    } else if (channel == "localEulerAnglesRaw" || channel == "m_LocalEulerAngles") {
        // Both spellings get the same key: "m_LocalEulerAngles.y" is stored as
        // "localEulerAnglesRaw.y", so they count as one property.
        p.key = KeyOf(t, "localEulerAnglesRaw." + std::string(name.substr(dot + 1)));
        p.get = [t, axis] {
            Vector3 v = t->localEulerAngles();
            return Member(v, axis);
        };
        p.set = [t, axis](float value) {
            Vector3 v = t->localEulerAngles();
            Member(v, axis) = value;
            t->localEulerAngles(v);
        };
    } else {
        return {};
    }
    return p;
}

// A float inside a value field, by the member's one-letter name.
template <class V>
bool SubMember(void* field, std::string_view sub, std::initializer_list<std::pair<char, float V::*>> members,
               float*& out) {
    // The output pointer is set only on a match; on false it is left as it was.
    if (sub.size() != 1) return false;
    for (const auto& [letter, member] : members) {
        if (letter == sub[0]) {
            out = &(static_cast<V*>(field)->*member);
            return true;
        }
    }
    return false;
}

// Splits the name at its first dot, finds the field in the component's type table and binds to its
// memory. With "color.a" the field is "color" and the member "a"; with "alpha" there is no member
// and the whole field is driven.
BoundProperty FieldProperty(Component* c, const AnimationCurveBinding& b) {
    const TypeInfo& type = c->GetType();
    std::string_view name = b.propertyName.view();
    std::string_view fieldName = name;
    std::string_view sub;
    if (auto dot = name.find('.'); dot != std::string_view::npos) {
        fieldName = name.substr(0, dot);
        sub = name.substr(dot + 1);
    }
    const FieldInfo* f = type.FindField(fieldName);
    // The exact name wins; only when it is missing is "m_FillAmount" tried as "fillAmount". The
    // length check guarantees a first letter to lower, and the unsigned char cast keeps tolower
    // defined for negative char values.
    if (!f && fieldName.size() > 2 && fieldName.substr(0, 2) == "m_") {
        std::string alias(fieldName.substr(2));
        alias[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(alias[0])));
        f = type.FindField(alias);
    }
    if (!f) NoProperty(b, "is not a field of " + type.FullName());
    // The field may be declared by a base type, whose part of the object can start at another
    // address, so the pointer is moved to the owner type before the field's address is taken.
    void* self = type.Upcast(type.FromObject(c), *f->owner);
    void* field = f->Address(self);
    const FieldKind& kind = *f->kind;

    BoundProperty p;
    p.target = Ref<Object>(c);
    p.key = KeyOf(c, name);
    if (sub.empty()) {
        switch (kind.category) {
            case FieldCategory::Float: {
                auto* v = static_cast<float*>(field);
                p.get = [v] { return *v; };
                p.set = [v](float x) { *v = x; };
                return p;
            }
            case FieldCategory::Double: {
                auto* v = static_cast<double*>(field);
                p.get = [v] { return static_cast<float>(*v); };
                p.set = [v](float x) { *v = x; };
                return p;
            }
            case FieldCategory::Int32: {
                auto* v = static_cast<int32_t*>(field);
                p.discrete = true;
                p.get = [v] { return static_cast<float>(*v); };
                // lround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. A plain
                // cast would cut 2.9 down to 2.
                p.set = [v](float x) { *v = static_cast<int32_t>(std::lround(x)); };
                return p;
            }
            case FieldCategory::Bool: {
                auto* v = static_cast<bool*>(field);
                p.discrete = true;
                p.get = [v] { return *v ? 1.0f : 0.0f; };
                p.set = [v](float x) { *v = x > 0.5f; };
                return p;
            }
            case FieldCategory::Enum: {
                // The enumeration's C++ type is not known here, so values pass through the kind's
                // integer accessors. The closures copy this pointer along with the field's
                // address.
                const FieldKind* k = &kind;
                p.discrete = true;
                p.get = [k, field] { return static_cast<float>(k->getInteger(field)); };
                p.set = [k, field](float x) { k->setInteger(field, std::lround(x)); };
                return p;
            }
            // A compound field named without a member, such as a Vector3 without ".x", ends here,
            // since one float cannot drive it.
            default: NoProperty(b, "is a field of a kind curves cannot drive");
        }
    }
    float* member = nullptr;
    bool found = false;
    if (kind.cppType) {
        const std::type_info& t = *kind.cppType;
        if (t == typeid(Vector2)) {
            found = SubMember<Vector2>(field, sub, {{'x', &Vector2::x}, {'y', &Vector2::y}}, member);
        } else if (t == typeid(Vector3)) {
            found = SubMember<Vector3>(field, sub, {{'x', &Vector3::x}, {'y', &Vector3::y}, {'z', &Vector3::z}}, member);
        } else if (t == typeid(Quaternion)) {
            found = SubMember<Quaternion>(
                field, sub, {{'x', &Quaternion::x}, {'y', &Quaternion::y}, {'z', &Quaternion::z}, {'w', &Quaternion::w}},
                member);
        } else if (t == typeid(Color)) {
            found = SubMember<Color>(field, sub, {{'r', &Color::r}, {'g', &Color::g}, {'b', &Color::b}, {'a', &Color::a}},
                                     member);
        }
    }
    // Other records are searched through their own type table, where the member name may be longer
    // than one letter. Only float members qualify; an integer or double inside a record is refused
    // below.
    if (!found && kind.category == FieldCategory::Record && kind.type) {
        const TypeInfo* record = kind.type();
        if (const FieldInfo* inner = record->FindField(sub); inner && inner->kind->category == FieldCategory::Float) {
            member = static_cast<float*>(inner->Address(record->Upcast(field, *inner->owner)));
            found = true;
        }
    }
    if (!found) NoProperty(b, "names no float member of the field");
    p.get = [member] { return *member; };
    p.set = [member](float x) { *member = x; };
    return p;
}

} // namespace

BoundProperty AnimationBinding::Resolve(GameObject& root, const AnimationCurveBinding& b) {
    Transform* at = String::IsNullOrEmpty(b.path) ? root.transform() : root.transform()->Find(b.path);
    // The path is checked before the type, so a binding whose path finds no child is skipped even
    // if its type name is wrong.
    if (!at) return {};
    GameObject* go = at->gameObject();
    const TypeInfo* type = TypeInfo::Find(b.type.view());
    if (!type) NoProperty(b, "names a type that is not registered");

    // GameObject has to be handled before the component check, which would otherwise reject it.
    if (type->Is(TypeOf<GameObject>())) {
        if (b.propertyName != String("m_IsActive")) NoProperty(b, "is not m_IsActive, the one property of a game object");
        BoundProperty p;
        p.target = Ref<Object>(go);
        p.key = KeyOf(go, "m_IsActive");
        p.discrete = true;
        p.get = [go] { return go->activeSelf() ? 1.0f : 0.0f; };
        p.set = [go](float x) { go->SetActive(x > 0.5f); };
        return p;
    }
    if (!type->IsComponent()) NoProperty(b, "names a type that is not a component");
    Ref<Component> comp = go->GetComponent(*type);
    Component* c = comp.get();
    if (!c) return {};

    // Handled ahead of the field lookup so that the write goes through enabled() and its setter
    // runs, instead of being stored directly in a field.
    if (b.propertyName == String("m_Enabled")) {
        auto* behaviour = dynamic_cast<Behaviour*>(c);
        if (!behaviour) NoProperty(b, "switches a component that cannot be disabled");
        BoundProperty p;
        p.target = Ref<Object>(c);
        p.key = KeyOf(c, "m_Enabled");
        p.discrete = true;
        p.get = [behaviour] { return behaviour->enabled() ? 1.0f : 0.0f; };
        p.set = [behaviour](float x) { behaviour->enabled(x > 0.5f); };
        return p;
    }
    if (auto* t = dynamic_cast<Transform*>(c)) {
        // A name that TransformProperty does not know falls through to FieldProperty, which throws
        // if the transform's type has no such field.
        if (BoundProperty p = TransformProperty(t, b)) return p;
    }
    return FieldProperty(c, b);
}

} // namespace Engine
