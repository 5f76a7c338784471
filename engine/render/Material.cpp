/*
 * Keeps a shader's name, property values and a set of keywords, and registers materials as a
 * loadable asset kind. Values live in MaterialProperties, and the getters here turn a missing
 * entry into a zero value. Loading goes from LoadAsset through the shared asset reader, after
 * which AfterFieldsRead tidies the keywords.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/assets/AssetKinds.h"
#include "engine/render/AssetLoading.h"
#include "engine/render/Texture.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Material, "Engine") {
    type.Field("shader", &Material::m_Shader, FieldAccess::Private);
    type.Field("renderQueue", &Material::m_CustomRenderQueue, FieldAccess::Private);
    type.Field("properties", &Material::m_SavedProperties, FieldAccess::Private);
    type.Field("shaderKeywords", &Material::m_ShaderKeywords, FieldAccess::Private);
    type.AfterRead(&Material::AfterFieldsRead);
}

namespace {
// The comma expression lets the registration run as part of initialising a constant, before any
// material is loaded by kind.
[[maybe_unused]] const bool kMaterialKind = (AssetKinds::Register<Material>(&Material::LoadAsset), true);
}

std::shared_ptr<Material> Material::New(const Ref<Shader>& shader) {
    auto made = std::make_shared<Material>();
    made->name("");
    made->shader(shader);
    return made;
}

std::shared_ptr<Material> Material::New(const Material& source) {
    auto made = std::make_shared<Material>();
    made->name(source.name());
    made->m_Shader = source.m_Shader;
    made->m_CustomRenderQueue = source.m_CustomRenderQueue;
    made->m_SavedProperties = source.m_SavedProperties;
    made->m_ShaderKeywords = source.m_ShaderKeywords;
    return made;
}

// Only the name is stored, so the shader is looked up again on each call.
Ref<Shader> Material::shader() const { return Shader::Find(m_Shader); }

void Material::shader(const Ref<Shader>& value) {
    Shader* s = value.get();
    // A null shader is stored as an empty name.
    m_Shader = s ? s->name() : String();
}

float Material::GetFloat(const String& name) const {
    // The find functions return a pointer so that a missing property can be told from one set to
    // zero; HasProperty makes the same distinction for callers.
    const float* v = m_SavedProperties.FindFloat(name);
    return v ? *v : 0.0f;
}

Color Material::GetColor(const String& name) const {
    const Color* v = m_SavedProperties.FindColor(name);
    return v ? *v : Color();
}

Vector4 Material::GetVector(const String& name) const {
    const Vector4* v = m_SavedProperties.FindVector(name);
    return v ? *v : Vector4();
}

Ref<Texture> Material::GetTexture(const String& name) const {
    const Ref<Texture>* v = m_SavedProperties.FindTexture(name);
    return v ? *v : Ref<Texture>();
}

void Material::EnableKeyword(const String& keyword) {
    // The check keeps the list free of repeats while preserving the order of enabling.
    if (!IsKeywordEnabled(keyword)) m_ShaderKeywords.push_back(keyword);
}

void Material::DisableKeyword(const String& keyword) {
    // Removes every copy, which matters because the shaderKeywords setter stores its list without
    // dropping repeats.
    std::erase(m_ShaderKeywords, keyword);
}

bool Material::IsKeywordEnabled(const String& keyword) const {
    return std::find(m_ShaderKeywords.begin(), m_ShaderKeywords.end(), keyword) != m_ShaderKeywords.end();
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    // The render queue stays as it was, unlike in New(source), which copies it.
    m_SavedProperties = other.m_SavedProperties;
    m_ShaderKeywords = other.m_ShaderKeywords;
}

void Material::AfterFieldsRead() {
    // Keywords are a set: a repeated one in content counts once.
    std::vector<String> unique;
    // The first occurrence keeps its place: A, B, A becomes A, B.
    for (const String& k : m_ShaderKeywords) {
        if (std::find(unique.begin(), unique.end(), k) == unique.end()) unique.push_back(k);
    }
    m_ShaderKeywords = std::move(unique);
}

std::shared_ptr<Object> Material::LoadAsset(AssetLoadContext& context) {
    return Detail::LoadRegisteredAsset<Material>(context);
}

} // namespace Engine
