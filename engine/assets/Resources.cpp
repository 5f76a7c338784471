/*
 * Finds an asset by its resource path, checks its type and acquires it.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/AssetStore.h"

namespace Engine {

Ref<Object> Resources::Load(const String& path) { return Load(path, TypeOf<Object>()); }

Ref<Object> Resources::Load(const String& path, const TypeInfo& type) {
    if (path.IsNull()) throw ArgumentNullException("Resources.Load needs a path.");
    std::shared_ptr<Detail::AssetSlot> slot = Detail::FindResourceSlot(path);
    // The type is checked on the slot, before the asset is acquired, so a mismatch returns null
    // without acquiring anything.
    if (!slot || !Detail::SlotHasType(*slot, type)) return {};
    return Ref<Object>(Detail::AcquireForResources(slot));
}

} // namespace Engine
