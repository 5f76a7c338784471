#pragma once
// Prefab and scene documents: game objects, their components and field values
// as JSON, read through the type registry.
//
//   { "roots": [
//       { "$id": 1, "name": "Menu", "activeSelf": true, "layer": 5, "tag": "Untagged",
//         "components": [
//           { "$type": "Engine.Transform", "localPosition": { "x": 0, "y": 2, "z": 0 } },
//           { "$type": "DM.MenuView", "$id": 2, "target": { "$ref": 3 }, "icon": "ui/icons/sword" } ],
//         "children": [ { "$id": 3, "name": "Panel" } ] } ] }
//
// An object's members are the game object's fields (name, activeSelf, layer,
// tag), "$id", "components" and "children". A component names its registered
// type in "$type"; its other members are its fields. A transform type among an
// object's components is its transform (a RectTransform replaces the plain
// one); components a listed component requires are added with it, and a later
// entry of that type fills the one added. References inside the document are
// {"$ref": id} (a game object id given to a component field takes that
// object's first component of the field's type); references to assets are
// their keys.
//
// The whole tree is made first, then every field is read (so references may
// point forward). A prefab document has one root and builds an inert asset
// tree (its copies wake); a scene document builds its roots in the scene
// being built, which wakes them once the builder returns. Documents are read
// strictly: a member that names no field (of the game object, the component
// or a record inside it) is an error. Every mistake, broken text included, is
// a ContentException naming the file, the object, the component or member and
// what was expected.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/ContentReferences.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"

namespace Engine {

class AssetLoadContext;

class DocumentReader {
public:
    using AssetLookup = ContentReferences::AssetLookup;

    static std::shared_ptr<GameObject> BuildPrefab(const JsonValue& document, const String& source, const AssetLookup& assets);
    static std::shared_ptr<GameObject> BuildPrefab(std::string_view text, const String& source, const AssetLookup& assets);
    static std::shared_ptr<GameObject> BuildPrefab(const char* text, const String& source, const AssetLookup& assets) {
        return BuildPrefab(std::string_view(text), source, assets);
    }
    // Call from a scene builder. On a failure the objects made so far are destroyed.
    static std::vector<Ref<GameObject>> BuildScene(const JsonValue& document, const String& source, const AssetLookup& assets);

    // The asset-kind loader of prefabs (game objects).
    static std::shared_ptr<Object> LoadPrefab(AssetLoadContext& context);
};

} // namespace Engine
