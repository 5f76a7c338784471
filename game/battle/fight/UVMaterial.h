#pragma once
// UVMaterial: writes a texture, UV tiling, offset and rotation into a
// renderer's property block.
//
// Declared ahead as the base of UVMaterialTile; the mesh colour and material
// effects complete it with their own issue.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class UVMaterial : public Engine::MonoBehaviour {
    ENGINE_TYPE(UVMaterial, MonoBehaviour)
public:
    UVMaterial() = default;
};

} // namespace DM
