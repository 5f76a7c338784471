#pragma once
// PropertyAttribute: the base of attributes that tell the editor's inspector
// how to show a serialized member. The running game never draws an inspector:
// such attributes only carry their arguments.
//
// An attribute stands on a member of a registered type (a field or a
// property, by name) or on the type itself (an empty member name). Each
// attribute class states where it may stand and how often through a static
// `usage`; without one, the base's usage holds: fields only, once, inherited.
//
//   MemberAttributes::Attach<AttributeTargets::Field>(TypeOf<Door>(), "hits", DisableInInspectorAttribute());
//   const DisableInInspectorAttribute* a = MemberAttributes::Get<DisableInInspectorAttribute>(TypeOf<Door>(), "hits");
//
// Attaching where the usage forbids it does not compile; attaching a second
// attribute of the same class to one member (when the class does not allow
// several) is an InvalidOperationException. Lookups see the attributes of the
// type's registered bases for classes whose usage is inherited.
#include <cstdint>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

// Values as the runtime numbers them (only the targets attributes use here).
enum class AttributeTargets : int32_t {
    Class = 4,
    Struct = 8,
    Property = 128,
    Field = 256,
};
constexpr AttributeTargets operator|(AttributeTargets a, AttributeTargets b) {
    return static_cast<AttributeTargets>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasTarget(AttributeTargets set, AttributeTargets target) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(target)) != 0;
}

struct AttributeUsage {
    AttributeTargets validOn = AttributeTargets::Field;
    bool allowMultiple = false;
    bool inherited = true;
};

class PropertyAttribute {
public:
    static constexpr AttributeUsage usage{AttributeTargets::Field, false, true};

    virtual ~PropertyAttribute() = default;

    // Drawing order among several attributes of one member.
    int32_t order = 0;

protected:
    PropertyAttribute() = default;
    PropertyAttribute(const PropertyAttribute&) = default;
    PropertyAttribute& operator=(const PropertyAttribute&) = default;
};

class MemberAttributes {
public:
    // Attaches `attribute` to `member` of `owner` (empty: to the type itself).
    template <AttributeTargets Target, class A>
        requires std::is_base_of_v<PropertyAttribute, A>
    static void Attach(const TypeInfo& owner, const String& member, A attribute) {
        static_assert(HasTarget(A::usage.validOn, Target), "the attribute may not stand on this kind of member");
        AttachEntry(owner, member, std::type_index(typeid(A)), A::usage, std::make_shared<A>(std::move(attribute)));
    }

    // The first attribute of class A on `member` of `type`, looking through the
    // bases when A is inherited; null when there is none.
    template <class A>
        requires std::is_base_of_v<PropertyAttribute, A>
    static const A* Get(const TypeInfo& type, const String& member) {
        return static_cast<const A*>(Find(type, member, std::type_index(typeid(A)), A::usage.inherited));
    }
    // Every attribute of class A on the member (bases' last), in order attached.
    template <class A>
        requires std::is_base_of_v<PropertyAttribute, A>
    static std::vector<const A*> GetAll(const TypeInfo& type, const String& member) {
        std::vector<const A*> out;
        for (const PropertyAttribute* a : FindAll(type, member, std::type_index(typeid(A)), A::usage.inherited))
            out.push_back(static_cast<const A*>(a));
        return out;
    }

private:
    static void AttachEntry(const TypeInfo& owner, const String& member, std::type_index kind, AttributeUsage usage,
                            std::shared_ptr<PropertyAttribute> attribute);
    static const PropertyAttribute* Find(const TypeInfo& type, const String& member, std::type_index kind,
                                         bool inherited);
    static std::vector<const PropertyAttribute*> FindAll(const TypeInfo& type, const String& member,
                                                         std::type_index kind, bool inherited);
};

} // namespace Engine
