#pragma once
// MaterialProperties: named shader values (floats, colours, vectors,
// textures), the storage shared by Material and MaterialPropertyBlock. Each
// property has one kind; giving a name a value of another kind replaces it.
// Kept in the order the properties were first set, which is also the order
// they are written in content files:
//   { "floats": [ { "name": "_Glow", "value": 0.5 } ],
//     "colors": [ { "name": "_Color", "value": { "r": 1, "g": 1, "b": 1, "a": 1 } } ],
//     "vectors": [ { "name": "_Tiling", "value": { "x": 1, "y": 1, "z": 0, "w": 0 } } ],
//     "textures": [ { "name": "_MainTex", "value": "textures/stone" } ] }
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Vector4.h"

namespace Engine {

class Texture;

struct MaterialFloat {
    ENGINE_TYPE(MaterialFloat, void)
    String name;
    float value = 0.0f;
};
struct MaterialColor {
    ENGINE_TYPE(MaterialColor, void)
    String name;
    Color value;
};
struct MaterialVector {
    ENGINE_TYPE(MaterialVector, void)
    String name;
    Vector4 value;
};
struct MaterialTexture {
    ENGINE_TYPE(MaterialTexture, void)
    String name;
    Ref<Texture> value;
};

struct MaterialProperties {
    ENGINE_TYPE(MaterialProperties, void)

    std::vector<MaterialFloat> floats;
    std::vector<MaterialColor> colors;
    std::vector<MaterialVector> vectors;
    std::vector<MaterialTexture> textures;

    void SetFloat(const String& name, float value);
    void SetColor(const String& name, Color value);
    void SetVector(const String& name, Vector4 value);
    void SetTexture(const String& name, Ref<Texture> value);

    // Null when the property has no value of that kind.
    const float* FindFloat(const String& name) const;
    const Color* FindColor(const String& name) const;
    const Vector4* FindVector(const String& name) const;
    const Ref<Texture>* FindTexture(const String& name) const;

    bool Has(const String& name) const;
    bool empty() const noexcept { return floats.empty() && colors.empty() && vectors.empty() && textures.empty(); }
    int32_t count() const noexcept {
        return static_cast<int32_t>(floats.size() + colors.size() + vectors.size() + textures.size());
    }
    void Clear();
    // Every value of `other` is set here (others kept).
    void Merge(const MaterialProperties& other);

    // The name behind a property id (ArgumentException for an id never made).
    static String NameOf(int32_t nameID);

private:
    void Remove(const String& name);
};

} // namespace Engine
