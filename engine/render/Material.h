#pragma once
// Material: a shader and the values of its properties. Nothing is drawn; the
// values are kept so that tests see what the game asked for. A material is an
// asset kind: its content file names the shader and gives property values
// (see MaterialProperties for the lists):
//   { "shader": "Dunmarrow/Tile", "renderQueue": 3000, "properties": { ... },
//     "shaderKeywords": [ "GLOW_ON" ] }
//
// Property access by name or by the id Shader::PropertyToID gives. A property
// that was never set reads as the kind's zero (black for colours, null for
// textures), as reading an undeclared property does.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/MaterialProperties.h"
#include "engine/render/Shader.h"
#include "engine/render/Vector4.h"

namespace Engine {

class AssetLoadContext;
class Texture;

class Material : public Object {
    ENGINE_TYPE(Material, Object)
public:
    Material() = default;

    // A new material using `shader` (with an empty name), or a copy of `source`
    // (same name, shader, values and keywords).
    static std::shared_ptr<Material> New(const Ref<Shader>& shader);
    static std::shared_ptr<Material> New(const Material& source);

    Ref<Shader> shader() const;
    void shader(const Ref<Shader>& value);
    int32_t renderQueue() const noexcept { return m_CustomRenderQueue; }
    void renderQueue(int32_t value) { m_CustomRenderQueue = value; }

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void color(Color value) { SetColor("_Color", value); }
    Ref<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void mainTexture(Ref<Texture> value) { SetTexture("_MainTex", std::move(value)); }

    void SetFloat(const String& name, float value) { m_SavedProperties.SetFloat(name, value); }
    void SetFloat(int32_t nameID, float value) { SetFloat(MaterialProperties::NameOf(nameID), value); }
    void SetInt(const String& name, int32_t value) { SetFloat(name, static_cast<float>(value)); }
    void SetInt(int32_t nameID, int32_t value) { SetFloat(nameID, static_cast<float>(value)); }
    void SetColor(const String& name, Color value) { m_SavedProperties.SetColor(name, value); }
    void SetColor(int32_t nameID, Color value) { SetColor(MaterialProperties::NameOf(nameID), value); }
    void SetVector(const String& name, Vector4 value) { m_SavedProperties.SetVector(name, value); }
    void SetVector(int32_t nameID, Vector4 value) { SetVector(MaterialProperties::NameOf(nameID), value); }
    void SetTexture(const String& name, Ref<Texture> value) { m_SavedProperties.SetTexture(name, std::move(value)); }
    void SetTexture(int32_t nameID, Ref<Texture> value) { SetTexture(MaterialProperties::NameOf(nameID), std::move(value)); }

    float GetFloat(const String& name) const;
    float GetFloat(int32_t nameID) const { return GetFloat(MaterialProperties::NameOf(nameID)); }
    int32_t GetInt(const String& name) const { return static_cast<int32_t>(GetFloat(name)); }
    int32_t GetInt(int32_t nameID) const { return static_cast<int32_t>(GetFloat(nameID)); }
    Color GetColor(const String& name) const;
    Color GetColor(int32_t nameID) const { return GetColor(MaterialProperties::NameOf(nameID)); }
    Vector4 GetVector(const String& name) const;
    Vector4 GetVector(int32_t nameID) const { return GetVector(MaterialProperties::NameOf(nameID)); }
    Ref<Texture> GetTexture(const String& name) const;
    Ref<Texture> GetTexture(int32_t nameID) const { return GetTexture(MaterialProperties::NameOf(nameID)); }

    bool HasProperty(const String& name) const { return m_SavedProperties.Has(name); }
    bool HasProperty(int32_t nameID) const { return HasProperty(MaterialProperties::NameOf(nameID)); }

    void EnableKeyword(const String& keyword);
    void DisableKeyword(const String& keyword);
    bool IsKeywordEnabled(const String& keyword) const;
    const std::vector<String>& shaderKeywords() const noexcept { return m_ShaderKeywords; }
    void shaderKeywords(std::vector<String> value) { m_ShaderKeywords = std::move(value); }

    // Copies every property value and keyword of `other` (the shader stays).
    void CopyPropertiesFromMaterial(const Material& other);

    const MaterialProperties& properties() const noexcept { return m_SavedProperties; }

    // The asset-kind loader of materials.
    static std::shared_ptr<Object> LoadAsset(AssetLoadContext& context);

private:
    void AfterFieldsRead();

    String m_Shader;
    int32_t m_CustomRenderQueue = -1;
    MaterialProperties m_SavedProperties;
    std::vector<String> m_ShaderKeywords;
};

} // namespace Engine
