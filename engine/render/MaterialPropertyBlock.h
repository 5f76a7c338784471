/*
 * Wraps one MaterialProperties and offers each access by name or by property id. The id overloads
 * turn the id into a name through NameOf and call the name overload, so an unknown id throws even
 * from a getter or HasProperty. Getters return a default when the name has no value of the kind
 * asked for.
 */
#pragma once
// MaterialPropertyBlock: values a renderer applies over its materials' own,
// so objects sharing one material can still differ. A plain value holder:
// Renderer::SetPropertyBlock copies it in, GetPropertyBlock copies it out.
#include <cstdint>

#include "engine/render/MaterialProperties.h"

namespace Engine {

class MaterialPropertyBlock {
public:
    MaterialPropertyBlock() = default;

    bool isEmpty() const noexcept { return properties_.empty(); }
    void Clear() { properties_.Clear(); }

    void SetFloat(const String& name, float value) { properties_.SetFloat(name, value); }
    void SetFloat(int32_t nameID, float value) { SetFloat(MaterialProperties::NameOf(nameID), value); }
    // Integers share the float list, so SetInt and SetFloat on one name overwrite each other. A
    // float holds whole numbers exactly only up to 16777216; 16777217 comes back as 16777216.
    void SetInt(const String& name, int32_t value) { SetFloat(name, static_cast<float>(value)); }
    void SetInt(int32_t nameID, int32_t value) { SetFloat(nameID, static_cast<float>(value)); }
    void SetColor(const String& name, Color value) { properties_.SetColor(name, value); }
    void SetColor(int32_t nameID, Color value) { SetColor(MaterialProperties::NameOf(nameID), value); }
    void SetVector(const String& name, Vector4 value) { properties_.SetVector(name, value); }
    void SetVector(int32_t nameID, Vector4 value) { SetVector(MaterialProperties::NameOf(nameID), value); }
    void SetTexture(const String& name, Ref<Texture> value) { properties_.SetTexture(name, std::move(value)); }
    void SetTexture(int32_t nameID, Ref<Texture> value) { SetTexture(MaterialProperties::NameOf(nameID), std::move(value)); }

    // Zero stands for a missing name, for a name of another kind and for a stored zero alike;
    // FindFloat on properties() tells them apart.
    float GetFloat(const String& name) const {
        const float* v = properties_.FindFloat(name);
        return v ? *v : 0.0f;
    }
    float GetFloat(int32_t nameID) const { return GetFloat(MaterialProperties::NameOf(nameID)); }
    // The cast drops the fraction towards zero: a stored 2.7 reads as 2, and -2.7 as -2.
    int32_t GetInt(const String& name) const { return static_cast<int32_t>(GetFloat(name)); }
    int32_t GetInt(int32_t nameID) const { return static_cast<int32_t>(GetFloat(nameID)); }
    Color GetColor(const String& name) const {
        const Color* v = properties_.FindColor(name);
        return v ? *v : Color();
    }
    Color GetColor(int32_t nameID) const { return GetColor(MaterialProperties::NameOf(nameID)); }
    Vector4 GetVector(const String& name) const {
        const Vector4* v = properties_.FindVector(name);
        return v ? *v : Vector4();
    }
    Vector4 GetVector(int32_t nameID) const { return GetVector(MaterialProperties::NameOf(nameID)); }
    Ref<Texture> GetTexture(const String& name) const {
        const Ref<Texture>* v = properties_.FindTexture(name);
        return v ? *v : Ref<Texture>();
    }
    Ref<Texture> GetTexture(int32_t nameID) const { return GetTexture(MaterialProperties::NameOf(nameID)); }

    // Looks at all four kinds, so it can be true while GetFloat still returns its default because
    // the name holds a colour.
    bool HasProperty(const String& name) const { return properties_.Has(name); }
    bool HasProperty(int32_t nameID) const { return HasProperty(MaterialProperties::NameOf(nameID)); }

    const MaterialProperties& properties() const noexcept { return properties_; }
    // Gives direct access to the lists. Code that edits them without the setters has to keep each
    // name in one list itself.
    MaterialProperties& properties() noexcept { return properties_; }

private:
    MaterialProperties properties_;
};

} // namespace Engine
