#pragma once
// Shader: a named program materials refer to. Nothing is compiled or drawn:
// a shader is its name, and it declares no properties of its own (a material
// has a property once a value was given to it).
//
// Property identifiers: PropertyToID gives each property name one integer for
// the whole run (the same name, the same id), so hot code can look
// properties up without strings.
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"

namespace Engine {

class Shader final : public Object {
    ENGINE_TYPE(Shader, Object)
public:
    Shader() = default;

    // The one shader of that name (made on first request); null for a null or empty name.
    static Ref<Shader> Find(const String& name);

    static int32_t PropertyToID(const String& name);
    // The name an id was made from; null for an id PropertyToID never returned.
    static String IdToName(int32_t id);

    // Global values shaders read when a material has none (kept, never drawn).
    static void SetGlobalFloat(const String& name, float value);
    static void SetGlobalFloat(int32_t nameID, float value);
    static float GetGlobalFloat(const String& name);
    static float GetGlobalFloat(int32_t nameID);

private:
    friend struct ShaderRegistry;
};

} // namespace Engine
