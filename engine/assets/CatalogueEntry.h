#pragma once
// One asset of the content catalogue: its address, GUID and labels, the
// registered type of its main object and where its content comes from (a
// file under the content root, or a factory for assets made in code). Scene
// documents are entries of type "Scene" with the name the loaded scene reports.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/String.h"

namespace Engine {

class Object;
class TypeInfo;

struct CatalogueEntry {
    static constexpr const char* kSceneType = "Scene";

    String address;
    String guid;                  // optional; another key of the same asset
    std::vector<String> labels;
    String type;                  // full (or unique short) registered type name, or "Scene"
    String file;                  // relative to the content root
    String resource;              // the path Resources.Load finds it under; optional
    String scene;                 // scenes: the name the loaded scene reports (default: the file's stem)
    int32_t buildIndex = -1;      // scenes: optional build index
    // An asset made in code instead of read from a file: called for each load.
    std::function<std::shared_ptr<Object>()> factory;

    bool IsScene() const { return type == kSceneType; }
    // The registered type, or null (a scene, or a name no type has).
    const TypeInfo* Type() const;
    bool HasLabel(const String& label) const;
};

} // namespace Engine
