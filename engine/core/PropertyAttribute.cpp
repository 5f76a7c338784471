/*
 * Keeps one process-wide list of attributes, each filed under its owner type, member name and C++
 * class, and answers lookups by scanning it from the front. The Attach template in the header
 * wraps its argument in a shared pointer and passes it here. Entries are only ever added, and
 * growth of the list moves the shared pointers but not the attributes, so pointers handed out by
 * lookups stay good.
 */
#include "engine/core/PropertyAttribute.h"

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

struct Entry {
    const TypeInfo* owner;
    String member;
    std::type_index kind;
    std::shared_ptr<PropertyAttribute> attribute;
};

// Types attach their attributes from their registration, which runs during
// static initialisation: the table is made on first use.
std::vector<Entry>& Table() {
    static std::vector<Entry> table;
    return table;
}

// A null name and an empty one give the same key, so both stand for the type itself.
String MemberKey(const String& member) { return member.IsNull() ? String("") : member; }

} // namespace

void MemberAttributes::AttachEntry(const TypeInfo& owner, const String& member, std::type_index kind,
                                   AttributeUsage usage, std::shared_ptr<PropertyAttribute> attribute) {
    String key = MemberKey(member);
    // Compares the exact owner only: a derived type may attach a class its base already carries,
    // and Find then meets the derived entry first.
    if (!usage.allowMultiple) {
        for (const Entry& e : Table()) {
            if (e.owner == &owner && e.member == key && e.kind == kind)
                throw InvalidOperationException("The attribute may stand only once on " + owner.FullName() +
                                                (key.str().empty() ? String("") : "." + key) + ".");
        }
    }
    Table().push_back(Entry{&owner, key, kind, std::move(attribute)});
}

const PropertyAttribute* MemberAttributes::Find(const TypeInfo& type, const String& member, std::type_index kind,
                                                bool inherited) {
    String key = MemberKey(member);
    // Without inheritance the walk ends after `type` itself.
    for (const TypeInfo* t = &type; t; t = inherited ? t->Base() : nullptr) {
        for (const Entry& e : Table()) {
            if (e.owner == t && e.member == key && e.kind == kind) return e.attribute.get();
        }
    }
    return nullptr;
}

std::vector<const PropertyAttribute*> MemberAttributes::FindAll(const TypeInfo& type, const String& member,
                                                                std::type_index kind, bool inherited) {
    String key = MemberKey(member);
    std::vector<const PropertyAttribute*> out;
    for (const TypeInfo* t = &type; t; t = inherited ? t->Base() : nullptr) {
        for (const Entry& e : Table()) {
            if (e.owner == t && e.member == key && e.kind == kind) out.push_back(e.attribute.get());
        }
    }
    return out;
}

} // namespace Engine
