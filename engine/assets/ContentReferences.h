#pragma once
// How content files name engine objects: an asset by its key (a string, or
// {"$asset": key}; "" is no reference), and, inside a prefab or scene
// document, one of the document's own objects by its local id ({"$ref": id}).
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/json/JsonReferences.h"

namespace Engine {

class AssetLoadContext;

class ContentReferences : public JsonReferenceResolver {
public:
    // The asset behind a key, loaded and kept by whoever reads.
    using AssetLookup = std::function<std::shared_ptr<Object>(const String& key)>;

    // For a data asset: keys load as dependencies of the asset being loaded.
    explicit ContentReferences(AssetLoadContext* context);
    // For a document: local ids, and keys through `assets` (none when empty).
    explicit ContentReferences(AssetLookup assets, bool localIds = true);

    // False when the id is already taken.
    bool AddLocal(int64_t id, Object* object);

    Object* ReadReference(const JsonValue& value, const FieldKind& kind, FieldReader& reader) override;

private:
    Object* Asset(const std::string& key, FieldReader& reader);

    AssetLookup assets_;
    bool localIds_;
    std::unordered_map<int64_t, Object*> locals_;
};

} // namespace Engine
