/*
 * Turns a JSON value that stands for an object into a pointer, either through an asset lookup or
 * through a table of local ids. ReadReference sorts out the accepted forms and hands keys to
 * Asset, while AddLocal fills the id table. Ids must be added before the references to them are
 * read, since an id not in the table is an error rather than something resolved later. Failures go
 * out through the FieldReader, which knows the place in the document.
 */
#include "engine/assets/ContentReferences.h"

#include <cstdint>

#include "engine/assets/AssetKinds.h"
#include "engine/core/Object.h"
#include "engine/json/FieldReader.h"

namespace Engine {

ContentReferences::ContentReferences(AssetLoadContext* context) : localIds_(false) {
    // The lambda keeps the bare pointer, so the context must outlive this resolver. With a null
    // context the lookup stays empty and any non-empty key is refused in Asset.
    if (context) assets_ = [context](const String& key) { return context->Dependency(key); };
}

ContentReferences::ContentReferences(AssetLookup assets, bool localIds)
    : assets_(std::move(assets)), localIds_(localIds) {}

// A taken id keeps its first object, because emplace does not overwrite.
bool ContentReferences::AddLocal(int64_t id, Object* object) { return locals_.emplace(id, object).second; }

Object* ContentReferences::Asset(const std::string& key, FieldReader& reader) {
    if (key.empty()) return nullptr;
    if (!assets_) reader.FailWith("found a reference to asset '" + key + "', but assets cannot be referred to here");
    std::shared_ptr<Object> asset;
    try {
        asset = assets_(String(key));
    } catch (const Exception& e) {
        // Lookup errors are reported again through the reader, so the message says where the key
        // was used as well as why it failed.
        reader.FailWith("the asset '" + key + "' could not be loaded: " + e.Message().str());
    }
    if (!asset) reader.FailWith("the asset '" + key + "' could not be loaded");
    // The shared pointer ends here and only the bare pointer goes out, so the lookup itself must
    // keep the asset alive, as a dependency or a hold.
    return asset.get();
}

Object* ContentReferences::ReadReference(const JsonValue& value, const FieldKind&, FieldReader& reader) {
    if (value.is_string()) return Asset(value.get_ref<const std::string&>(), reader);
    if (value.is_object()) {
        // With {"$ref": 1, "x": 2} the loop names "x"; with {"$ref": 1, "$asset": "a"} it finds
        // nothing foreign and the "not both" message follows. When not strict, "$ref" wins over
        // "$asset".
        if (reader.strict() && value.size() > 1) {
            // A reference is its one member; anything beside it is a mistake nothing would read.
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (it.key() != "$ref" && it.key() != "$asset") {
                    reader.FailWith("unknown member '" + it.key() + "' beside the reference (a reference is {\"$ref\": id} or {\"$asset\": key} alone)");
                }
            }
            reader.FailWith("a reference has either \"$ref\" or \"$asset\", not both");
        }
        if (auto it = value.find("$ref"); it != value.end()) {
            if (!localIds_) reader.FailWith("found {\"$ref\": ...}, but only prefab and scene documents have local ids");
            int64_t id = 0;
            // Unsigned values are compared before the cast: 9223372036854775807 is accepted, while
            // one more is refused instead of wrapping to a negative id. Negative integers take the
            // signed branch, and 1.0 is a float and fails.
            if (it->is_number_unsigned() && it->get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX)) id = static_cast<int64_t>(it->get<uint64_t>());
            else if (it->is_number_integer() && !it->is_number_unsigned()) id = it->get<int64_t>();
            else reader.Fail("a reference {\"$ref\": <integer id>}");
            auto found = locals_.find(id);
            if (found == locals_.end()) reader.FailWith("no object of this document has the $id " + std::to_string(id));
            return found->second;
        }
        if (auto it = value.find("$asset"); it != value.end()) {
            if (!it->is_string()) reader.Fail("a reference {\"$asset\": <key>}");
            return Asset(it->get_ref<const std::string&>(), reader);
        }
    }
    reader.Fail(localIds_ ? "a reference (null, an asset key, {\"$asset\": key} or {\"$ref\": id})"
                          : "a reference (null, an asset key or {\"$asset\": key})");
}

} // namespace Engine
