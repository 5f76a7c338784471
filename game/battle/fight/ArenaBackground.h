#pragma once
// ArenaBackground: an authoring aid on the arena's background: when selected
// in the editor it outlines the arena rectangle of its width, centred on the
// origin. Nothing at run time.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class ArenaBackground : public Engine::MonoBehaviour {
    ENGINE_TYPE(ArenaBackground, MonoBehaviour)
public:
    ArenaBackground() = default;

    // The width of the outlined rectangle (its height is width / 1.25).
    float width = 10000.0f;

    // Editor drawing: the white outline, one gizmo line per side.
    void OnDrawGizmosSelected();
};

} // namespace DM
