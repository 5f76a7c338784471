/*
 * Registers the field names of the shader value types and stores each value in one of four lists,
 * one per kind. The setters keep a name in a single list: they overwrite an entry of the same
 * kind, or else remove the name from the lists and append it to the right one. The finders search
 * one list in order and return a pointer into it. Merge goes through the setters, so it keeps the
 * same rule.
 */
#include "engine/render/MaterialProperties.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Vector4, "Engine") {
    type.Field("x", &Vector4::x);
    type.Field("y", &Vector4::y);
    type.Field("z", &Vector4::z);
    type.Field("w", &Vector4::w);
}

ENGINE_DEFINE_TYPE(MaterialFloat, "Engine") {
    type.Field("name", &MaterialFloat::name);
    type.Field("value", &MaterialFloat::value);
}
ENGINE_DEFINE_TYPE(MaterialColor, "Engine") {
    type.Field("name", &MaterialColor::name);
    type.Field("value", &MaterialColor::value);
}
ENGINE_DEFINE_TYPE(MaterialVector, "Engine") {
    type.Field("name", &MaterialVector::name);
    type.Field("value", &MaterialVector::value);
}
ENGINE_DEFINE_TYPE(MaterialTexture, "Engine") {
    type.Field("name", &MaterialTexture::name);
    type.Field("value", &MaterialTexture::value);
}

ENGINE_DEFINE_TYPE(MaterialProperties, "Engine") {
    type.Field("floats", &MaterialProperties::floats);
    type.Field("colors", &MaterialProperties::colors);
    type.Field("vectors", &MaterialProperties::vectors);
    type.Field("textures", &MaterialProperties::textures);
}

namespace {

// Linear search that returns the first match, or null. The pointer aims into the vector, so it
// holds only until that list grows, shrinks or is cleared.
template <class E>
E* FindIn(std::vector<E>& list, const String& name) {
    for (E& e : list) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

template <class E>
const E* FindIn(const std::vector<E>& list, const String& name) {
    for (const E& e : list) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

// Removes every entry with the name and keeps the order of the rest; a name that isn't there
// changes nothing.
template <class E>
void Erase(std::vector<E>& list, const String& name) {
    std::erase_if(list, [&](const E& e) { return e.name == name; });
}

// The setters call this first, so a null name throws before any list has changed.
void CheckName(const String& name) {
    if (name.IsNull()) throw ArgumentNullException("A shader property needs a name.");
}

} // namespace

void MaterialProperties::Remove(const String& name) {
    Erase(floats, name);
    Erase(colors, name);
    Erase(vectors, name);
    Erase(textures, name);
}

void MaterialProperties::SetFloat(const String& name, float value) {
    CheckName(name);
    if (MaterialFloat* e = FindIn(floats, name)) {
        e->value = value;
        return;
    }
    // Reached only when no float has this name, so what goes is a value of another kind. With
    // "_Glow" held as a colour, SetFloat("_Glow", 0.5) drops the colour and appends the float at
    // the end of floats. Without this step both lists would hold the name.
    Remove(name);
    floats.push_back({name, value});
}

void MaterialProperties::SetColor(const String& name, Color value) {
    CheckName(name);
    if (MaterialColor* e = FindIn(colors, name)) {
        e->value = value;
        return;
    }
    Remove(name);
    colors.push_back({name, value});
}

void MaterialProperties::SetVector(const String& name, Vector4 value) {
    CheckName(name);
    if (MaterialVector* e = FindIn(vectors, name)) {
        e->value = value;
        return;
    }
    Remove(name);
    vectors.push_back({name, value});
}

void MaterialProperties::SetTexture(const String& name, Ref<Texture> value) {
    CheckName(name);
    if (MaterialTexture* e = FindIn(textures, name)) {
        // Overwriting in place keeps the entry's position, and so the order of the list.
        e->value = std::move(value);
        return;
    }
    Remove(name);
    textures.push_back({name, std::move(value)});
}

const float* MaterialProperties::FindFloat(const String& name) const {
    const MaterialFloat* e = FindIn(floats, name);
    return e ? &e->value : nullptr;
}
const Color* MaterialProperties::FindColor(const String& name) const {
    const MaterialColor* e = FindIn(colors, name);
    return e ? &e->value : nullptr;
}
const Vector4* MaterialProperties::FindVector(const String& name) const {
    const MaterialVector* e = FindIn(vectors, name);
    return e ? &e->value : nullptr;
}
const Ref<Texture>* MaterialProperties::FindTexture(const String& name) const {
    const MaterialTexture* e = FindIn(textures, name);
    return e ? &e->value : nullptr;
}

// True for a value of any kind, whereas each finder answers for its own kind only.
bool MaterialProperties::Has(const String& name) const {
    return FindIn(floats, name) || FindIn(colors, name) || FindIn(vectors, name) || FindIn(textures, name);
}

void MaterialProperties::Clear() {
    floats.clear();
    colors.clear();
    vectors.clear();
    textures.clear();
}

// On a clash the value from other wins, kind included: a colour there replaces a float of that
// name here. Names already held with the same kind keep their place, and new ones are appended in
// the order of other.
void MaterialProperties::Merge(const MaterialProperties& other) {
    for (const auto& e : other.floats) SetFloat(e.name, e.value);
    for (const auto& e : other.colors) SetColor(e.name, e.value);
    for (const auto& e : other.vectors) SetVector(e.name, e.value);
    for (const auto& e : other.textures) SetTexture(e.name, e.value);
}

// Turns an id back into its name, since the lists are keyed by name. An id without a name throws,
// so it never reaches a lookup or a setter as a null name.
String MaterialProperties::NameOf(int32_t nameID) {
    String name = Shader::IdToName(nameID);
    if (name.IsNull()) {
        throw ArgumentException("No shader property has the id " + std::to_string(nameID) +
                                " (ids come from Shader.PropertyToID).");
    }
    return name;
}

} // namespace Engine
