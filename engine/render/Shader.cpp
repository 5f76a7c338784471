/*
 * Hands out shaders by name, numbers property names and stores global floats, with one registry
 * built on first use behind them. The string overloads of the global calls turn the name into an
 * id through PropertyToID, so even reading a global by name registers that name.
 */
#include "engine/render/Shader.h"

#include <unordered_map>
#include <vector>

namespace Engine {

ENGINE_DEFINE_TYPE(Shader, "Engine") {}

// Shaders and property names live for the whole run: ids stay valid across plays.
struct ShaderRegistry {
    std::unordered_map<std::string, std::shared_ptr<Shader>> shaders;
    std::unordered_map<std::string, int32_t> ids;
    std::vector<String> names;  // by id - 1
    std::unordered_map<int32_t, float> globalFloats;

    static ShaderRegistry& Get() {
        static ShaderRegistry registry;
        return registry;
    }
};

Ref<Shader> Shader::Find(const String& name) {
    if (String::IsNullOrEmpty(name)) return {};
    auto& shaders = ShaderRegistry::Get().shaders;
    auto it = shaders.find(name.str());
    // An entry whose shader is no longer alive is replaced; a plain insert would keep the old one,
    // hence insert_or_assign.
    if (it == shaders.end() || !it->second->IsAlive()) {
        auto made = std::make_shared<Shader>();
        made->name(name);
        it = shaders.insert_or_assign(name.str(), made).first;
    }
    return Ref<Shader>(it->second);
}

int32_t Shader::PropertyToID(const String& name) {
    ShaderRegistry& r = ShaderRegistry::Get();
    auto it = r.ids.find(name.str());
    if (it != r.ids.end()) return it->second;
    r.names.push_back(name.IsNull() ? String("") : name);
    // Taken after push_back, so the first name gets id 1 and sits at index 0. No name gets id 0.
    auto id = static_cast<int32_t>(r.names.size());
    r.ids.emplace(name.str(), id);
    return id;
}

String Shader::IdToName(int32_t id) {
    ShaderRegistry& r = ShaderRegistry::Get();
    if (id < 1 || id > static_cast<int32_t>(r.names.size())) return {};
    return r.names[static_cast<std::size_t>(id - 1)];
}

void Shader::SetGlobalFloat(const String& name, float value) { SetGlobalFloat(PropertyToID(name), value); }
void Shader::SetGlobalFloat(int32_t nameID, float value) { ShaderRegistry::Get().globalFloats[nameID] = value; }
float Shader::GetGlobalFloat(const String& name) { return GetGlobalFloat(PropertyToID(name)); }
float Shader::GetGlobalFloat(int32_t nameID) {
    auto& globals = ShaderRegistry::Get().globalFloats;
    auto it = globals.find(nameID);
    // Looking up with find keeps an unset id out of the map, where operator[] would add it.
    return it == globals.end() ? 0.0f : it->second;
}

} // namespace Engine
