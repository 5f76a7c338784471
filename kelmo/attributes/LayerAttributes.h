#pragma once
// Pickers for layer members: the inspector offers the project's sorting layers
// or engine layers. Carry nothing.
#include "engine/core/PropertyAttribute.h"

namespace Kelmo {

class SortingLayerAttribute : public Engine::PropertyAttribute {
public:
    SortingLayerAttribute() = default;
};

class UnityLayerAttribute : public Engine::PropertyAttribute {
public:
    UnityLayerAttribute() = default;
};

} // namespace Kelmo
