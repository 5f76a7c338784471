#pragma once
// The asset-kind registry: which loader turns a content file into the main
// object of an asset of a given type. A type uses the loader registered for it
// or for its nearest registered base. Registering a kind is one line, in the
// module that owns the type:
//   AssetKinds::Register<Material>(&Material::LoadAsset);
// Built in: GameObject (prefab documents), ScriptableObject (data assets read
// through the type registry) and TextAsset (text).
#include <memory>
#include <vector>

#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "engine/assets/CatalogueEntry.h"

namespace Engine {

class Object;

namespace Detail {
struct AssetSlot;
struct AssetHold;
}

struct AssetLoadAccess;

// What a loader gets: the entry, its file, and its dependencies.
class AssetLoadContext {
public:
    const CatalogueEntry& entry() const noexcept { return entry_; }
    // The registered type of the asset's main object.
    const TypeInfo& type() const noexcept { return type_; }
    // The content file's path (the content root joined with the entry's file).
    const String& path() const noexcept { return path_; }
    // How messages name this asset: its file path, or its address for assets made in code.
    const String& source() const noexcept { return source_; }
    // The asset's name: the file's name without extension, else the last part of the address.
    String name() const;

    // The file's text (byte-order marks detected, UTF-8 without one); a file
    // that cannot be read is a ContentException naming it and the asset.
    String ReadText() const;

    // Another asset by address or GUID, loaded now if needed and kept loaded
    // as long as this one is. An unknown key is a ContentException.
    std::shared_ptr<Object> Dependency(const String& key);
    // Makes the object visible to assets that refer back to this one while it
    // is still being read (data assets that refer to each other).
    void Publish(const std::shared_ptr<Object>& asset);

private:
    friend struct AssetLoadAccess;
    AssetLoadContext(Detail::AssetSlot& slot, const TypeInfo& type, String path, String source);

    Detail::AssetSlot& slot_;
    const CatalogueEntry& entry_;
    const TypeInfo& type_;
    String path_;
    String source_;
    std::vector<Detail::AssetHold> dependencies_;
};

using AssetLoader = std::shared_ptr<Object> (*)(AssetLoadContext& context);

struct AssetKinds {
    // Registers (or replaces) the loader of `type` and the types derived from it.
    static void Register(const TypeInfo& type, AssetLoader loader);
    template <class T>
    static void Register(AssetLoader loader) {
        Register(TypeOf<T>(), loader);
    }
    // The loader for `type`: its own or its nearest registered base's; null when none.
    static AssetLoader Find(const TypeInfo& type);
};

} // namespace Engine
