/*
 * Resolves an entry's type name through the type registry, looked up anew at each call, and tests
 * its labels by a linear search.
 */
#include "engine/assets/CatalogueEntry.h"

#include "engine/core/TypeInfo.h"

namespace Engine {

const TypeInfo* CatalogueEntry::Type() const {
    // The scene test comes first, so a type registered under the scene name would not be returned
    // either.
    if (IsScene() || String::IsNullOrEmpty(type)) return nullptr;
    return TypeInfo::Find(type.view());
}

bool CatalogueEntry::HasLabel(const String& label) const {
    for (const auto& l : labels) {
        if (l == label) return true;
    }
    return false;
}

} // namespace Engine
